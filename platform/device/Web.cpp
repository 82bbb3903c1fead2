#include "platform/device/Web.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/device/Log.h"
#include "platform/text/NoCase.h"
#include "platform/text/Utf8.h"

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

// Characters that show nothing, or change how what follows is shown, yet stay in an address:
// controls, spaces and Unicode's format characters (the bidirectional overrides and isolates
// among them), which could make a link read as another one.
bool IsHiddenCharacter(char32_t c) {
    static constexpr struct {
        char32_t first, last;
    } hidden[] = {
        {0x00, 0x20},       {0x7F, 0xA0},       {0xAD, 0xAD},       {0x600, 0x605},
        {0x61C, 0x61C},     {0x6DD, 0x6DD},     {0x70F, 0x70F},     {0x890, 0x891},
        {0x8E2, 0x8E2},     {0x1680, 0x1680},   {0x180E, 0x180E},   {0x2000, 0x200F},
        {0x2028, 0x202F},   {0x205F, 0x2064},   {0x2066, 0x206F},   {0x3000, 0x3000},
        {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
        {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
        {0xE0020, 0xE007F},
    };
    for (auto range : hidden)
        if (c >= range.first && c <= range.last) return true;
    return false;
}

// The host and port part: `[user@]host[:port]`, the host possibly a bracketed IPv6 address.
// A port, when there is a colon, is a number from 1 to 65535.
bool IsGoodAuthority(std::string_view authority) {
    if (size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    size_t hostEnd = 0;
    if (!authority.empty() && authority.front() == '[') {
        hostEnd = authority.find(']');
        if (hostEnd == std::string_view::npos) return false;
        hostEnd++;
    } else {
        hostEnd = std::min(authority.find(':'), authority.size());
    }
    if (hostEnd == 0) return false;  // no host
    std::string_view port = authority.substr(hostEnd);
    if (port.empty()) return true;
    if (port.front() != ':') return false;
    port.remove_prefix(1);
    unsigned number = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
    return !port.empty() && error == std::errc() && end == port.data() + port.size() &&
           number >= 1 && number <= 65535;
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
    for (std::string_view left = url; !left.empty();) {
        char32_t c = 0;
        const size_t length = DecodeUtf8(left, c);
        if (length == 0 || IsHiddenCharacter(c)) return false;
        left.remove_prefix(length);
    }
    return IsGoodAuthority(rest.substr(0, std::min(rest.find_first_of("/?#"), rest.size())));
}

bool Web::OpenUrl(std::string_view url) {
    const std::string address(url);
    if (!IsOpenableUrl(url)) {
        Log::Write("Refused to open a web address that is not http or https: " + address);
        return false;
    }
    return opener ? opener(address) : OpenInBrowser(address);
}
