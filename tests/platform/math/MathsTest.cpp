/*
 * Measures the game's float maths against the C library. Sweeps walk evenly through a range and
 * count how many representable floats lie between each result and the library's double result
 * rounded to float; one step is the most allowed. A table then pins zeros, infinities and whole
 * powers, where both value and sign have to match. Inputs without a real answer are checked last,
 * for NaN.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>

#include "platform/math/Maths.h"

namespace {
// How many floats lie between a and b (0: the same float).
int64_t UlpsApart(float a, float b) {
    // Turns the bits into an integer that rises with the float's value, so that a subtraction
    // counts steps. The raw bits of negative floats run the other way, hence the flip: -0 has the
    // bits INT32_MIN and becomes 0, the same as +0, and the next float below becomes -1.
    auto ordered = [](float f) {
        int32_t i;
        // Copying the bytes is the allowed way to see a float's bits; reading it through an
        // int32_t pointer would be undefined.
        std::memcpy(&i, &f, sizeof i);
        // The result is 64 bits wide because two large floats of opposite sign lie about four
        // thousand million steps apart, too many for 32.
        return i < 0 ? int64_t{INT32_MIN} - i : int64_t{i};
    };
    return std::llabs(ordered(a) - ordered(b));
}

// Both functions take a single argument, so Atan2 and Pow are wrapped with the other one fixed.
struct Sweep {
    const char* name;
    std::function<float(float)> ours;
    std::function<double(double)> exact;  // the C library in double: near enough to exact
    float from, to;
};
}  // namespace

TEST(Maths, EveryFunctionIsWithinAnUlpOfTheTrueValueOverTheRangesTheGameUses) {
    // The exact side widens the float constant, as in double{-0.3f}: plain -0.3 is a slightly
    // different number, and its difference would be counted as an error of the function. Exp stops
    // at -87 and 88 because its results there are still finite, normal floats.
    const Sweep sweeps[] = {
        {"Sin", Maths::Sin, [](double x) { return std::sin(x); }, -40, 40},
        {"Cos", Maths::Cos, [](double x) { return std::cos(x); }, -40, 40},
        {"Sin far out", Maths::Sin, [](double x) { return std::sin(x); }, 1e5f, 1.01e5f},
        {"Asin", Maths::Asin, [](double x) { return std::asin(x); }, -1, 1},
        {"Exp", Maths::Exp, [](double x) { return std::exp(x); }, -87, 88},
        {"Atan2 over x = 1", [](float y) { return Maths::Atan2(y, 1); },
         [](double y) { return std::atan2(y, 1.0); }, -1e4f, 1e4f},
        {"Atan2 over x = -0.3", [](float y) { return Maths::Atan2(y, -0.3f); },
         [](double y) { return std::atan2(y, double{-0.3f}); }, -50, 50},
        {"Pow of 2 (the expo eases)", [](float e) { return Maths::Pow(2, e); },
         [](double e) { return std::pow(2.0, e); }, -20, 20},
        {"Pow of 0.7", [](float e) { return Maths::Pow(0.7f, e); },
         [](double e) { return std::pow(double{0.7f}, e); }, -100, 100},
        {"Pow to 2.5", [](float b) { return Maths::Pow(b, 2.5f); },
         [](double b) { return std::pow(b, 2.5); }, 0, 1000},
    };
    // An odd count gives 20000 equal steps with both ends included. From -40 to 40 that is a step
    // of 0.004, and sample 10000 falls on 0 itself.
    constexpr int samples = 20001;
    for (const Sweep& s : sweeps) {
        int64_t worst = 0;
        float worstAt = s.from;
        for (int i = 0; i < samples; i++) {
            const float x = s.from + (s.to - s.from) * static_cast<float>(i) / (samples - 1);
            // The reference is rounded to float only after the double computation, which gives the
            // float nearest to it.
            const int64_t apart = UlpsApart(s.ours(x), static_cast<float>(s.exact(x)));
            if (apart > worst) {
                worst = apart;
                worstAt = x;
            }
        }
        EXPECT_LE(worst, 1) << s.name << " at " << worstAt;
    }
}

TEST(Maths, SpecialValuesComeOutAsTheCLibraryGivesThem) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* what;
        float ours, expected;
    } cases[] = {
        {"sin 0", Maths::Sin(0), 0},
        {"sin -0", Maths::Sin(-0.0f), -0.0f},
        {"cos 0", Maths::Cos(0), 1},
        {"atan2 of +0, +0", Maths::Atan2(0, 0), 0},
        {"atan2 of +0, -0", Maths::Atan2(0, -0.0f), std::atan2(0.0f, -0.0f)},
        {"atan2 of -0, -1", Maths::Atan2(-0.0f, -1), std::atan2(-0.0f, -1.0f)},
        {"atan2 of 1, 0", Maths::Atan2(1, 0), std::atan2(1.0f, 0.0f)},
        {"atan2 of -1, -inf", Maths::Atan2(-1, -inf), std::atan2(-1.0f, -inf)},
        {"atan2 of inf, inf", Maths::Atan2(inf, inf), std::atan2(inf, inf)},
        {"atan2 of inf, 3", Maths::Atan2(inf, 3), std::atan2(inf, 3.0f)},
        {"asin 1", Maths::Asin(1), std::asin(1.0f)},
        {"asin -0", Maths::Asin(-0.0f), -0.0f},
        {"exp 0", Maths::Exp(0), 1},
        {"exp of a huge number", Maths::Exp(1000), inf},
        {"exp of a huge negative number", Maths::Exp(-1000), 0},
        {"exp -inf", Maths::Exp(-inf), 0},
        {"pow to 0", Maths::Pow(-5, 0), 1},
        {"pow of 1", Maths::Pow(1, inf), 1},
        {"pow of 0 to a positive power", Maths::Pow(0, 3), 0},
        {"pow of -0 to an odd power", Maths::Pow(-0.0f, 3), -0.0f},
        {"pow of 0 to a negative power", Maths::Pow(0, -1), inf},
        {"pow of -2 to an odd power", Maths::Pow(-2, 3), -8},
        {"pow of -2 to an even power", Maths::Pow(-2, 2), 4},
        {"pow of 2 to a whole power", Maths::Pow(2, 10), 1024},
        {"pow of 0.5 to inf", Maths::Pow(0.5f, inf), 0},
        {"pow of 3 to -inf", Maths::Pow(3, -inf), 0},
        {"pow of inf to -1", Maths::Pow(inf, -1), 0},
        {"pow of -inf to 3", Maths::Pow(-inf, 3), -inf},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.ours, c.expected) << c.what;
        // EXPECT_EQ takes -0 and +0 as equal, so the sign needs its own check; the atan2 and odd
        // power cases depend on it.
        EXPECT_EQ(std::signbit(c.ours), std::signbit(c.expected)) << c.what;
    }
    // NaN is not equal even to itself, so these cannot go in the table above.
    const float nans[] = {Maths::Sin(inf),      Maths::Cos(-inf),
                          Maths::Asin(1.5f),    Maths::Atan2(std::nanf(""), 1),
                          Maths::Pow(-2, 0.5f), Maths::Exp(std::nanf(""))};
    for (float n : nans) EXPECT_TRUE(std::isnan(n));
}
