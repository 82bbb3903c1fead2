#include "server/DisplayName.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char* name;
    const char* stored;  // null: refused
};

TEST(DisplayName, TakesVisibleNamesOfThreeToTwentyCharactersInTheirComposedForm) {
    const NameCase cases[] = {
        {"Nebula Cat", "Nebula Cat"},
        {"Zo\u0065\u0301", "Zo\u00e9"},                // e + combining acute becomes one é
        {"\u732b\u732b\u732b", "\u732b\u732b\u732b"},  // three CJK characters are three
        {"abc", "abc"},
        {"ab", nullptr},
        {"aaaaaaaaaaaaaaaaaaaaa", nullptr},  // 21
        {"ab\u200bc", nullptr},              // zero-width space
        {"ab\u202ecd", nullptr},             // right-to-left override
        {"ab\tcd", nullptr},
        {"ab\x01"
         "cd",
         nullptr},
        {" abc", nullptr},
        {"ab  cd", nullptr},
        {"ab\xff"
         "cd",
         nullptr},                   // not UTF-8
        {"ab\u00a0cd", nullptr},     // no-break space looks like a space but is another name
        {"ab\U000f0000c", nullptr},  // private use
    };
    for (const NameCase& c : cases) {
        std::string reason;
        const auto stored = DisplayName::Normalise(c.name, reason);
        if (c.stored) {
            EXPECT_EQ(stored.value_or("(refused: " + reason + ")"), c.stored) << c.name;
        } else {
            EXPECT_FALSE(stored) << c.name;
            EXPECT_FALSE(reason.empty()) << c.name;
        }
    }
}

}  // namespace
