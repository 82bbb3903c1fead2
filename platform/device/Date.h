#pragma once

#include <locale>
#include <string>

// A calendar day on the device's local clock.
class Date {
  public:
    int year = 1970;
    int month = 1;  // 1 .. 12
    int day = 1;    // 1 .. 31

    static Date Today();
    // The day as the player's locale writes a short date ("23/12/2024", "12/23/24", ...).
    // Falls back to the classic "C" form when the player's locale is missing or broken.
    std::string ShortText() const;
    std::string ShortText(const std::locale& locale) const;
    // The player's locale, or the classic one when it cannot be made.
    static std::locale UserLocale();

    friend bool operator==(const Date&, const Date&) = default;
};
