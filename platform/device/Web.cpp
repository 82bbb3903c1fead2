#include "platform/device/Web.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/device/Log.h"
#include "platform/text/NoCase.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {
Web::Opener opener;

#ifdef __EMSCRIPTEN__
// A new tab. Popup blockers let a page open one only while it handles the player's own tap,
// so this must run inside that tap's event handler: the page hands taps to the game at once
// for that reason (see WebPage::OnTapEnd). The new page gets no handle back on ours.
// clang-format off (the body is JavaScript)
EM_JS(bool, OpenInNewTab, (const char* address), {
    var tab = window.open(UTF8ToString(address), "_blank");
    if (!tab) return false;
    tab.opener = null;
    return true;
});
// clang-format on
#endif

bool OpenInBrowser(const std::string& address) {
#ifdef __EMSCRIPTEN__
    if (OpenInNewTab(address.c_str())) return true;
    Log::Write("The browser did not open a tab for " + address);
    return false;
#else
    // SDL hands the address to the system (xdg-open on Linux) and does not wait for it.
    if (SDL_OpenURL(address.c_str()) == 0) return true;
    Log::Write("Cannot open " + address + ": " + SDL_GetError());
    return false;
#endif
}
}  // namespace

void Web::SetOpener(Opener newOpener) { opener = std::move(newOpener); }

bool Web::IsOpenableUrl(std::string_view url) {
    std::string_view rest;
    if (NoCase::StartsWith(url, "https://"))
        rest = url.substr(8);
    else if (NoCase::StartsWith(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#')
        return false;  // no host
    return std::none_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u <= ' ' || u == 0x7F;
    });
}

bool Web::OpenUrl(std::string_view url) {
    const std::string address(url);
    if (!IsOpenableUrl(url)) {
        Log::Write("Refused to open a web address that is not http or https: " + address);
        return false;
    }
    return opener ? opener(address) : OpenInBrowser(address);
}
