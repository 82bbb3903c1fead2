#pragma once

#include <locale>
#include <optional>
#include <string>
#include <string_view>

// A calendar day on the device's local clock.
class Date {
  public:
    int year = 1970;
    int month = 1;  // 1 .. 12
    int day = 1;    // 1 .. 31

    // The device's local day, or the day set with SetToday.
    static Date Today();
    // Fixes the day Today() gives for the rest of the run, so that a run can be played on a
    // chosen date (the command line's --today); nullopt goes back to the device's clock.
    static void SetToday(std::optional<Date> day);
    static std::optional<Date> FixedToday();  // the day SetToday fixed, if any
    // A real calendar day written "YYYY-MM-DD" (years 1900 to 9999), or nullopt.
    static std::optional<Date> Parse(std::string_view text);
    // The day as the player's locale writes a short date ("23/12/2024", "12/23/24", ...).
    // Falls back to the classic "C" form when the player's locale is missing or broken.
    std::string ShortText() const;
    std::string ShortText(const std::locale& locale) const;
    // The player's locale, or the classic one when it cannot be made.
    static std::locale UserLocale();

    friend bool operator==(const Date&, const Date&) = default;
};
