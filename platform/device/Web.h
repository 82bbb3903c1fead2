#pragma once

#include <string_view>

// Opens web addresses in the device's browser.
class Web {
  public:
    // Only http:// and https:// addresses with a host and no spaces or control characters;
    // anything else is refused with a line on the log, so that an address from a data file
    // can never start a program or open a local file. True when the browser was asked.
    static bool OpenUrl(std::string_view url);
    static bool IsOpenableUrl(std::string_view url);
};
