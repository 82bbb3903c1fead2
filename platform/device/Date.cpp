#include "platform/device/Date.h"

#include <ctime>
#include <iomanip>
#include <sstream>

Date Date::Today() {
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
    when.tm_hour = 12;
    std::mktime(&when);  // fills in the weekday and day of year some locales print
    std::ostringstream out;
    out.imbue(locale);
    out << std::put_time(&when, "%x");
    return out.str();
}
