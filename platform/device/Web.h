#pragma once

#include <functional>
#include <string>
#include <string_view>

// Opens web addresses in the device's browser.
class Web {
  public:
    // Only http:// and https:// addresses with a host, a port (if any) of 1 to 65535, in
    // well-formed UTF-8 with no spaces, control or invisible format characters (bidirectional
    // overrides among them, which could make the address read as another); anything else is
    // refused with a line on the log, so that an address from a data file can never start a
    // program or open a local file. True when the browser was asked.
    static bool OpenUrl(std::string_view url);
    static bool IsOpenableUrl(std::string_view url);

    // What really opens a checked address; true when it did. Headless runs and tests put a
    // stand-in here that only notes the address, so that no browser starts; an empty one puts
    // the device's browser back.
    using Opener = std::function<bool(const std::string& url)>;
    static void SetOpener(Opener opener);
};
