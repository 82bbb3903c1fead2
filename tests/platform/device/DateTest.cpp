/*
 * Covers how Date is written as short text, read from year-month-day text and taken from the clock
 * or from a fixed day. The environment and the fixed day belong to the whole process, so a test
 * that changes one puts it back before it ends.
 */
#include "platform/device/Date.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {
// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    // The old value is copied before setenv runs, since the text getenv points to may change with
    // the variable.
    ScopedEnv(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) before = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (before)
            setenv(name, before->c_str(), 1);
        else
            unsetenv(name);
    }

  private:
    // Only the pointer is kept, so the name must outlive this object, as a literal does.
    const char* name;
    // Empty when the variable was not set at all; the destructor then removes it instead of
    // leaving an empty value.
    std::optional<std::string> before;
};
}  // namespace

TEST(Date, TheClassicShortDateIsMonthDayAndTwoDigitYear) {
    const struct {
        Date date;
        const char* text;
    } cases[] = {
        {{2024, 12, 23}, "12/23/24"},
        {{2025, 1, 2}, "01/02/25"},
        {{2000, 2, 29}, "02/29/00"},
    };
    for (auto c : cases) EXPECT_EQ(c.date.ShortText(std::locale::classic()), c.text) << c.text;
}

// The daily reward compares these texts: a broken locale must still give a stable text.
TEST(Date, AMissingUserLocaleFallsBackToTheClassicOne) {
    // LC_ALL overrides LANG and the single LC_ variables, so this unknown name decides the user's
    // locale whatever the machine has set.
    ScopedEnv all("LC_ALL", "xx_NOWHERE.UTF-8");
    const Date day{2024, 12, 23};
    EXPECT_EQ(day.ShortText(), "12/23/24");
}

TEST(Date, TodayIsARealCalendarDay) {
    Date today = Date::Today();
    EXPECT_GE(today.year, 2024);
    EXPECT_GE(today.month, 1);
    EXPECT_LE(today.month, 12);
    EXPECT_GE(today.day, 1);
    EXPECT_LE(today.day, 31);
    EXPECT_FALSE(today.ShortText().empty());
}

// 2000 divides by 400 and has a February 29th; 1900 divides by 100 only and has none. 1899-12-31
// is a real day yet refused, so the year has a lower limit.
TEST(Date, OnlyRealCalendarDaysWrittenYearMonthDayAreRead) {
    const struct {
        const char* text;
        std::optional<Date> day;
    } cases[] = {
        {"2025-12-24", Date{2025, 12, 24}},
        {"2024-02-29", Date{2024, 2, 29}},
        {"2000-02-29", Date{2000, 2, 29}},
        {"2025-01-31", Date{2025, 1, 31}},
        {"2025-02-29", std::nullopt},
        {"1900-02-29", std::nullopt},
        {"2025-04-31", std::nullopt},
        {"2025-13-01", std::nullopt},
        {"2025-00-10", std::nullopt},
        {"2025-01-00", std::nullopt},
        {"1899-12-31", std::nullopt},
        {"2025-1-5", std::nullopt},
        {"25-12-2025", std::nullopt},
        {"2025/12/24", std::nullopt},
        {"2025-12-24 ", std::nullopt},
        {"+025-12-24", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Date::Parse(c.text), c.day) << '"' << c.text << '"';
}

TEST(Date, AFixedDayStandsForTodayUntilItIsLifted) {
    Date::SetToday(Date{2031, 7, 4});
    EXPECT_EQ(Date::Today(), (Date{2031, 7, 4}));
    EXPECT_EQ(Date::Today().ShortText(std::locale::classic()), "07/04/31");
    // Without this, tests that run later in the same process would still get the fixed day.
    Date::SetToday(std::nullopt);
    EXPECT_NE(Date::Today(), (Date{2031, 7, 4}));
}
