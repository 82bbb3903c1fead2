#include "tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
constexpr float twoToMinus10 = 0.0009765625f;
constexpr float twoToMinus11 = 0.00048828125f;
constexpr float twoToMinus12 = 0.000244140625f;

struct EndValues {
    const char* name;
    Easer curve;
    float atStart;
    float atEnd;
};

struct Sample {
    const char* name;
    Easer curve;
    float t;
    float expected;
};

struct TypeEntry {
    EaseType type;
    int32_t storedValue;
    Easer curve;
};
}  // namespace

// A tween applies curve(1) on its last frame, so the end values are pinned to the bit: most
// curves land exactly on 0 and 1, Expo and Elastic a known hair away from them.
TEST(Ease, EveryCurveGivesExactlyItsEndValuesAtZeroAndOne) {
    const EndValues table[] = {
        {"Linear", Ease::Linear, 0.0f, 1.0f},
        {"QuadIn", Ease::QuadIn, 0.0f, 1.0f},
        {"QuadOut", Ease::QuadOut, 0.0f, 1.0f},
        {"QuadInOut", Ease::QuadInOut, 0.0f, 1.0f},
        {"CubeIn", Ease::CubeIn, 0.0f, 1.0f},
        {"CubeOut", Ease::CubeOut, 0.0f, 1.0f},
        {"CubeInOut", Ease::CubeInOut, 0.0f, 1.0f},
        {"BackIn", Ease::BackIn, 0.0f, 1.0f},
        {"BackOut", Ease::BackOut, 0.0f, 1.0f},
        {"BackInOut", Ease::BackInOut, 0.0f, 1.0f},
        {"ExpoIn", Ease::ExpoIn, twoToMinus10, 1.0f},
        {"ExpoOut", Ease::ExpoOut, 0.0f, 1.0f - twoToMinus10},
        {"ExpoInOut", Ease::ExpoInOut, twoToMinus11, 1.0f - twoToMinus11},
        {"SineIn", Ease::SineIn, 0.0f, 1.0f},
        {"SineOut", Ease::SineOut, 0.0f, 1.0f},
        {"SineInOut", Ease::SineInOut, 0.0f, 1.0f},
        {"ElasticIn", Ease::ElasticIn, -twoToMinus11, 1.0f},
        {"ElasticOut", Ease::ElasticOut, 0.0f, 1.0f + twoToMinus11},
        {"ElasticInOut", Ease::ElasticInOut, -twoToMinus12, 1.0f + twoToMinus12},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.curve(0.0f), row.atStart);
        EXPECT_EQ(row.curve(1.0f), row.atEnd);
    }
}

TEST(Ease, CurvesFollowTheirShapeIncludingOvershootAndInputsOutsideZeroToOne) {
    const Sample table[] = {
        // Symmetric curves cross the middle at the middle.
        {"Linear", Ease::Linear, 0.5f, 0.5f},
        {"SineInOut", Ease::SineInOut, 0.5f, 0.5f},
        {"QuadInOut", Ease::QuadInOut, 0.5f, 0.5f},
        {"CubeInOut", Ease::CubeInOut, 0.5f, 0.5f},
        {"BackInOut", Ease::BackInOut, 0.5f, 0.5f},
        {"ExpoInOut", Ease::ExpoInOut, 0.5f, 0.5f},
        {"ElasticInOut", Ease::ElasticInOut, 0.5f, 0.5f},

        // Halfway values that are easy to work out by hand.
        {"QuadIn", Ease::QuadIn, 0.5f, 0.25f},
        {"QuadOut", Ease::QuadOut, 0.5f, 0.75f},
        {"CubeIn", Ease::CubeIn, 0.5f, 0.125f},
        {"CubeOut", Ease::CubeOut, 0.5f, 0.875f},
        {"ExpoIn", Ease::ExpoIn, 0.5f, 0.03125f},
        {"ExpoOut", Ease::ExpoOut, 0.5f, 0.96875f},
        {"SineIn", Ease::SineIn, 0.5f, 0.29289322f},
        {"SineOut", Ease::SineOut, 0.5f, 0.70710678f},
        {"SineInOut", Ease::SineInOut, 0.25f, 0.14644661f},

        // Combined curves use the In curve for the first half and the Out curve for the second.
        {"QuadInOut", Ease::QuadInOut, 0.25f, 0.125f},
        {"QuadInOut", Ease::QuadInOut, 0.75f, 0.875f},
        {"CubeInOut", Ease::CubeInOut, 0.25f, 0.0625f},
        {"ExpoInOut", Ease::ExpoInOut, 0.75f, 0.984375f},

        // Back pulls below 0 before it starts and BackOut passes 1 before it settles.
        {"BackIn", Ease::BackIn, 0.1f, -0.01431422f},
        {"BackIn", Ease::BackIn, 0.5f, -0.0876975f},
        {"BackOut", Ease::BackOut, 0.5f, 1.0876975f},
        {"BackInOut", Ease::BackInOut, 0.25f, -0.04384875f},

        // Elastic swings past 1 on its first wobble, and ElasticIn below 0 near its end.
        {"ElasticOut", Ease::ElasticOut, 0.075f, 1.0f},
        {"ElasticOut", Ease::ElasticOut, 0.15f, 1.35355339f},
        {"ElasticIn", Ease::ElasticIn, 0.85f, -0.35355339f},

        // Nothing is clamped: callers may feed values past either end.
        {"Linear", Ease::Linear, -0.5f, -0.5f},
        {"Linear", Ease::Linear, 1.5f, 1.5f},
        {"QuadIn", Ease::QuadIn, 2.0f, 4.0f},
        {"QuadIn", Ease::QuadIn, -1.0f, 1.0f},
        {"CubeIn", Ease::CubeIn, -1.0f, -1.0f},
        {"QuadOut", Ease::QuadOut, 2.0f, 0.0f},
        {"ExpoIn", Ease::ExpoIn, 2.0f, 1024.0f},
        {"SineOut", Ease::SineOut, -1.0f, -1.0f},
        {"QuadInOut", Ease::QuadInOut, -0.5f, 0.5f},
        {"QuadInOut", Ease::QuadInOut, 1.5f, 0.5f},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(testing::Message() << row.name << " at " << row.t);
        const float tolerance = 1e-6f * std::max(1.0f, std::fabs(row.expected));
        EXPECT_NEAR(row.curve(row.t), row.expected, tolerance);
    }
}

// The numbers are what data files store, so both the numbering and the mapping are checked.
TEST(Ease, FromTypeGivesTheCurveOfTheSameNameForEveryStoredNumber) {
    const TypeEntry table[] = {
        {EaseType::Linear, 0, Ease::Linear},
        {EaseType::QuadIn, 1, Ease::QuadIn},
        {EaseType::QuadOut, 2, Ease::QuadOut},
        {EaseType::QuadInOut, 3, Ease::QuadInOut},
        {EaseType::CubeIn, 4, Ease::CubeIn},
        {EaseType::CubeOut, 5, Ease::CubeOut},
        {EaseType::CubeInOut, 6, Ease::CubeInOut},
        {EaseType::BackIn, 7, Ease::BackIn},
        {EaseType::BackOut, 8, Ease::BackOut},
        {EaseType::BackInOut, 9, Ease::BackInOut},
        {EaseType::ExpoIn, 10, Ease::ExpoIn},
        {EaseType::ExpoOut, 11, Ease::ExpoOut},
        {EaseType::ExpoInOut, 12, Ease::ExpoInOut},
        {EaseType::SineIn, 13, Ease::SineIn},
        {EaseType::SineOut, 14, Ease::SineOut},
        {EaseType::SineInOut, 15, Ease::SineInOut},
        {EaseType::ElasticIn, 16, Ease::ElasticIn},
        {EaseType::ElasticOut, 17, Ease::ElasticOut},
        {EaseType::ElasticInOut, 18, Ease::ElasticInOut},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.storedValue);
        EXPECT_EQ(static_cast<int32_t>(row.type), row.storedValue);
        EXPECT_EQ(Ease::FromType(static_cast<EaseType>(row.storedValue)), row.curve);
    }
}

TEST(Ease, FromTypeFallsBackToLinearForNumbersThatNameNoCurve) {
    for (const int32_t stored : {19, -1, 1000, INT32_MAX, INT32_MIN}) {
        SCOPED_TRACE(stored);
        EXPECT_EQ(Ease::FromType(static_cast<EaseType>(stored)), Ease::Linear);
    }
}
