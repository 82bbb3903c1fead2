#include "platform/device/Web.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/device/Log.h"
#include "platform/text/NoCase.h"

namespace {
Web::Opener opener;

bool OpenInBrowser(const std::string& address) {
    return opener ? opener(address) : OpenInBrowser(address);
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
