/*
 * Checks RectTransform::Layout, which turns anchors, pivot, offset and size into a rectangle
 * inside a given parent. Each table row holds the inputs and the expected rectangle, and the
 * parameterised test copies them into a bare RectTransform with no scene around it. Y grows
 * downwards, so anchor {0, 0} is the parent's top-left corner.
 */
#include <gtest/gtest.h>

#include "platform/ui/RectTransform.h"

namespace {
struct LayoutCase {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    UiRect parent;
    UiRect expected;
};

// On each axis the size is the parent's size times the anchor span, plus sizeDelta. The position
// is the parent's origin, plus the anchor point at the pivot's fraction of the span, plus
// anchoredPosition, minus pivot times size. First row: x = 0 + 540 + 0 - 0.5 * 200 = 440.
// Off-centre pivot row: y = 0 + 100 - 10 - 1 * 80 = 10.
const LayoutCase layoutCases[] = {
    {"a fixed size at the centre anchor is centred on it",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {200, 100},
     {0, 0, 1080, 1920},
     {440, 910, 200, 100}},
    {"a top-left pivot puts the corner at the anchored position",
     {0, 0},
     {0, 0},
     {0, 0},
     {48, 120},
     {160, 160},
     {0, 0, 1080, 1920},
     {48, 120, 160, 160}},
    {"a bottom-right pivot and anchor count the offset inwards",
     {1, 1},
     {1, 1},
     {1, 1},
     {-48, -48},
     {160, 160},
     {0, 0, 1080, 1920},
     {872, 1712, 160, 160}},
    {"full anchors fill the parent",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {0, 0},
     {0, 0, 1080, 1920},
     {0, 0, 1080, 1920}},
    {"a negative size delta insets a stretched rect on both sides",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {-96, -96},
     {0, 0, 1080, 1920},
     {48, 48, 984, 1824}},
    {"stretching on one axis keeps the other one fixed",
     {0, 0},
     {1, 0},
     {0.5f, 0},
     {0, 20},
     {0, 100},
     {0, 0, 1080, 1920},
     {0, 20, 1080, 100}},
    {"a fill anchored at a quarter of the width follows the anchor",
     {0, 0},
     {0.25f, 1},
     {0.5f, 0.5f},
     {0, 0},
     {0, 0},
     {0, 0, 400, 40},
     {0, 0, 100, 40}},
    {"an off-centre pivot of a stretched rect moves it by the anchored position",
     {0, 0},
     {1, 1},
     {0, 1},
     {10, -10},
     {-20, -20},
     {0, 0, 100, 100},
     {10, 10, 80, 80}},
    {"the parent's place carries over",
     {0.5f, 0},
     {0.5f, 0},
     {0.5f, 0},
     {0, 70},
     {280, 280},
     {120, 330, 840, 1120},
     {400, 400, 280, 280}},
};

class RectLayout : public ::testing::TestWithParam<LayoutCase> {};
}  // namespace

TEST_P(RectLayout, PlacesTheRectInItsParent) {
    const LayoutCase& c = GetParam();
    RectTransform rect;
    rect.anchorMin = c.anchorMin;
    rect.anchorMax = c.anchorMax;
    rect.pivot = c.pivot;
    rect.anchoredPosition = c.anchoredPosition;
    rect.sizeDelta = c.sizeDelta;
    const UiRect got = rect.Layout(c.parent);
    // The message carries the row's description, since the generated test names hold only an
    // index.
    EXPECT_FLOAT_EQ(got.x, c.expected.x) << c.what;
    EXPECT_FLOAT_EQ(got.y, c.expected.y) << c.what;
    EXPECT_FLOAT_EQ(got.w, c.expected.w) << c.what;
    EXPECT_FLOAT_EQ(got.h, c.expected.h) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, RectLayout, ::testing::ValuesIn(layoutCases));
