/*
 * Makes calendar days from text or from the device's clock, and writes them out in a locale's
 * short form. Parse checks the shape of the text first, then the digits, then whether the day
 * exists. Today prefers the day held in fixedToday, which the whole process shares, and asks the
 * clock only when none is set.
 */
#include "platform/device/Date.h"

#include <ctime>
#include <iomanip>
#include <sstream>

namespace {
std::optional<Date> fixedToday;

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysIn(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must already be 1 to 12, as it indexes the table unchecked.
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Exactly `digits` decimal digits, no sign.
std::optional<int> Digits(std::string_view text, size_t digits) {
    if (text.size() != digits) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}
}  // namespace

void Date::SetToday(std::optional<Date> day) { fixedToday = day; }
std::optional<Date> Date::FixedToday() { return fixedToday; }

std::optional<Date> Date::Parse(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto year = Digits(text.substr(0, 4), 4);
    const auto month = Digits(text.substr(5, 2), 2);
    const auto day = Digits(text.substr(8, 2), 2);
    // The month is tested before DaysIn uses it as an index. 2023-02-29 is refused because that
    // month has 28 days.
    if (!year || !month || !day || *year < 1900 || *month < 1 || *month > 12 || *day < 1 ||
        *day > DaysIn(*year, *month))
        return std::nullopt;
    return Date{*year, *month, *day};
}

Date Date::Today() {
    if (fixedToday) return *fixedToday;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::locale Date::UserLocale() {
    try {
        return std::locale("");
    } catch (const std::runtime_error&) {
        return std::locale::classic();  // LANG names a locale this device does not have
    }
}

std::string Date::ShortText() const { return ShortText(UserLocale()); }

std::string Date::ShortText(const std::locale& locale) const {
    std::tm when{};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    // mktime may move the hour for daylight saving; from noon such a shift stays within the same
    // day, while from midnight it could reach the day before.
    when.tm_hour = 12;
    std::mktime(&when);  // fills in the weekday and day of year some locales print
    std::ostringstream out;
    out.imbue(locale);
    out << std::put_time(&when, "%x");
    return out.str();
}
