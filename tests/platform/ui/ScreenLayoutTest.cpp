#include "platform/ui/ScreenLayout.h"

#include <gtest/gtest.h>

TEST(ScreenLayout, TheReferenceBoxStaysInTheMiddleOfAnyOutput) {
    struct Case {
        int width, height;
        SafeInsets insets;
        UiRect screen, safe;
        float scale;
    };
    const Case cases[] = {
        // The reference shape itself, at any density: the screen is the reference.
        {1080, 1920, {}, {0, 0, 1080, 1920}, {0, 0, 1080, 1920}, 1},
        {540, 960, {}, {0, 0, 1080, 1920}, {0, 0, 1080, 1920}, 0.5f},
        // Taller: the screen reaches above and below; the insets are in output pixels.
        {540, 1200, {60, 0, 30, 0}, {0, -240, 1080, 2400}, {0, -120, 1080, 2220}, 0.5f},
        // Wider: to the sides.
        {1536, 2048, {}, {-180, 0, 1440, 1920}, {-180, 0, 1440, 1920}, 1.0667f},
        // A status bar on a 9:16 phone: the reference shrinks to fit under it.
        {1080,
         1920,
         {72, 0, 0, 0},
         {-21.04f, -37.40f, 1122.08f, 1994.81f},
         {-21.04f, 37.40f, 1122.08f, 1920},
         0.9625f},
        // Insets that meet leave a safe area of no height, never a negative one.
        {1080, 1920, {1500, 0, 1500, 0}, {0, 0, 1080, 1920}, {0, 1500, 1080, 0}, 1},
    };
    for (const Case& c : cases) {
        const ScreenLayout layout =
            ScreenLayout::Of(ScreenLayout::ShapeOf(c.width, c.height, c.insets), c.width, c.height);
        const auto near = [](UiRect a, UiRect b) {
            return std::abs(a.x - b.x) < 0.1f && std::abs(a.y - b.y) < 0.1f &&
                   std::abs(a.w - b.w) < 0.1f && std::abs(a.h - b.h) < 0.1f;
        };
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_TRUE(near(layout.screen, c.screen)) << what;
        EXPECT_TRUE(near(layout.safe, c.safe)) << what;
        EXPECT_NEAR(layout.scale, c.scale, 1e-3f) << what;
        // The screen's corners are the output's.
        EXPECT_NEAR(layout.ToOutput({layout.screen.x, layout.screen.y}).x, 0, 0.01f) << what;
        EXPECT_NEAR(layout.ToOutput({layout.screen.x, layout.screen.y}).y, 0, 0.01f) << what;
        const Vec2 back = layout.ToReference(layout.ToOutput({100, 200}));
        EXPECT_NEAR(back.x, 100, 0.01f) << what;
        EXPECT_NEAR(back.y, 200, 0.01f) << what;
    }
}

// A replay keeps the shape it was recorded on: shown in a window of another shape it is fitted
// whole and centred, with the same rects, so every button is where the player touched it.
TEST(ScreenLayout, ARecordedShapeShownOnAnotherOutputKeepsItsRects) {
    const ScreenShape tall = ScreenLayout::ShapeOf(1170, 2532, {141, 0, 102, 0});
    const ScreenLayout there = ScreenLayout::Of(tall, 1170, 2532);
    const ScreenLayout here = ScreenLayout::Of(tall, 540, 960);
    EXPECT_EQ(here.screen, there.screen);
    EXPECT_EQ(here.safe, there.safe);
    const Vec2 top = here.ToOutput({here.screen.x, here.screen.y});
    const Vec2 bottom =
        here.ToOutput({here.screen.x + here.screen.w, here.screen.y + here.screen.h});
    EXPECT_NEAR(bottom.y - top.y, 960, 0.5f);  // as tall as the window
    EXPECT_NEAR(top.x, 540 - bottom.x, 0.5f);  // and centred across it
}
