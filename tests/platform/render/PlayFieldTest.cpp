#include "platform/render/PlayField.h"

#include <gtest/gtest.h>

TEST(PlayField, TheFieldIsTheLargestCentredPortraitRectTheOutputHolds) {
    const struct {
        int w, h;
        SDL_Rect field;
    } cases[] = {
        {1080, 1920, {0, 0, 1080, 1920}},  // exactly the reference: no bars at all
        {540, 960, {0, 0, 540, 960}},
        {1920, 1080, {656, 0, 608, 1080}},  // landscape: bars left and right
        {1000, 960, {230, 0, 540, 960}},
        {540, 1200, {0, 120, 540, 960}},  // a tall phone: bars above and below
        {1080, 2400, {0, 240, 1080, 1920}},
        {541, 961, {0, 0, 541, 961}},  // off by a pixel is not worth a bar
        {1, 1000, {0, 499, 1, 2}},
        {0, 960, {0, 0, 0, 0}},
    };
    for (auto c : cases) {
        SDL_Rect got = PlayField::Fit(c.w, c.h);
        EXPECT_TRUE(SDL_RectEquals(&got, &c.field)) << c.w << "x" << c.h << " gave " << got.x << ","
                                                    << got.y << " " << got.w << "x" << got.h;
    }
}
