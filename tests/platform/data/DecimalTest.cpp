/*
 * Two tables pin which texts Decimal turns into a number and which it answers with nullopt. Read
 * takes unsigned decimals with an optional point and exponent, ReadWhole bare digits that fit the
 * integer type asked for.
 */
#include "platform/data/Decimal.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(Decimal, OnlyPlainDecimalReadsAsANumber) {
    const struct {
        const char* text;
        // nullopt marks a text that must be refused whole, not read up to its first bad character:
        // "1s" does not give 1.
        std::optional<double> number;
    } cases[] = {
        {"5", 5},
        {"0.016", 0.016},
        {".25", 0.25},
        {"2.", 2},
        {"1e1", 10},
        {"1E-2", 0.01},
        {"007", 7},
        {"", std::nullopt},
        {".", std::nullopt},
        {" 0.01", std::nullopt},
        {"0.01 ", std::nullopt},
        {"+1", std::nullopt},
        {"-1", std::nullopt},
        {"0x10", std::nullopt},
        {"0x1p-4", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1e400", std::nullopt},
        {"1,5", std::nullopt},
        {"1s", std::nullopt},
        {"1e", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Decimal::Read(c.text), c.number) << '"' << c.text << '"';
}

// 4294967295 is 2^32 - 1, the largest uint32_t; one more must be refused, not wrapped to 0.
TEST(Decimal, WholeNumbersAreDigitsWithinTheirType) {
    const struct {
        const char* text;
        std::optional<uint32_t> number;
    } cases[] = {
        {"0", 0u},
        {"4294967295", 4294967295u},
        {"4294967296", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"+5", std::nullopt},
        {"-5", std::nullopt},
        {"5.0", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Decimal::ReadWhole<uint32_t>(c.text), c.number) << '"' << c.text << '"';
    // -1 would fit in a long, so only the sign can be the reason for this refusal.
    EXPECT_EQ(Decimal::ReadWhole<long>("-1"), std::nullopt) << "a signed type takes no sign";
}
