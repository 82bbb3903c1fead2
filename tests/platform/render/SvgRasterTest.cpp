/*
 * Compares the project's SVG rasteriser, which cuts large pictures into bands, with SDL_image
 * drawing the same text in one go. Both surfaces are made at the same requested size and compared
 * byte by byte. Pictures that are not cut must match exactly, banded ones within a small rounding
 * difference, and text that is no picture must give an error.
 */
#include "platform/render/SvgRaster.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {
// Shapes that cross every band seam: a gradient sky, a big soft circle, a thin stroke.
const std::string picture =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 300 600" width="300" height="600">
<defs><linearGradient id="sky" x1="0%" y1="0%" x2="0%" y2="100%">
<stop offset="0" stop-color="#0B1026"/><stop offset="1" stop-color="#2A1F5C"/></linearGradient>
<radialGradient id="blob" cx="50%" cy="50%" r="50%"><stop offset="0" stop-color="#3B2F7A" stop-opacity="0.8"/>
<stop offset="1" stop-color="#3B2F7A" stop-opacity="0"/></radialGradient></defs>
<rect width="300" height="600" fill="url(#sky)"/>
<circle cx="150" cy="300" r="260" fill="url(#blob)"/>
<rect x="20" y="20" width="260" height="560" rx="40" fill="none" stroke="#FFD54A" stroke-width="3"/>
</svg>)svg";

// The reference picture. The stream reads straight from `svg` without copying it, and the loader
// leaves it open, so it is closed here. The caller frees the surface.
SDL_Surface* Whole(const std::string& svg, int w, int h) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return s;
}

// The largest difference of any channel of any pixel; -1 when the sizes differ.
int LargestDifference(SDL_Surface* a, SDL_Surface* b) {
    // Checked first, since the loops below walk both surfaces by the size of `a`.
    if (a->w != b->w || a->h != b->h) return -1;
    int largest = 0;
    for (int y = 0; y < a->h; y++) {
        // Rows are found by each surface's own pitch, which may include padding. Both must have 4
        // bytes a pixel in the same channel order.
        auto* pa = static_cast<Uint8*>(a->pixels) + y * a->pitch;
        auto* pb = static_cast<Uint8*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < a->w * 4; x++) largest = std::max(largest, std::abs(pa[x] - pb[x]));
    }
    return largest;
}
}  // namespace

TEST(SvgRaster, ALargePictureCutIntoBandsHasThePixelsOfTheWholeOne) {
    // Only the first size has the picture's 1:2 shape. The others must shrink to fit just as the
    // loader does: 1080 x 1920 gives 960 x 1920.
    const struct { int w, h; } sizes[] = {{540, 1080}, {1080, 1920}, {600, 1000}, {333, 700}};
    for (auto size : sizes) {
        std::string error;
        SDL_Surface* banded = SvgRaster::FromText(picture, size.w, size.h, error);
        SDL_Surface* whole = Whole(picture, size.w, size.h);
        ASSERT_TRUE(banded) << error;
        ASSERT_TRUE(whole);
        EXPECT_LE(LargestDifference(banded, whole), 2) << size.w << "x" << size.h;
        // Needed beside the upper limit, which the -1 for differing sizes would pass.
        EXPECT_GE(LargestDifference(banded, whole), 0)
            << size.w << "x" << size.h << ": sizes differ";
        SDL_FreeSurface(banded);
        SDL_FreeSurface(whole);
    }
}

TEST(SvgRaster, PicturesWithoutAPlainSizeAreDrawnWholeAsTheLoaderDoes) {
    // In turn: no width and height, no viewBox, and a size in millimetres.
    const std::string cases[] = {
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 300 600"><rect width="300" height="600" fill="#FF0000"/></svg>)svg",
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="600"><rect width="300" height="600" fill="#00FF00"/></svg>)svg",
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 300 600" width="30mm" height="60mm"><rect width="300" height="600"/></svg>)svg",
    };
    for (const std::string& svg : cases) {
        std::string error;
        SDL_Surface* ours = SvgRaster::FromText(svg, 540, 1080, error);
        SDL_Surface* whole = Whole(svg, 540, 1080);
        ASSERT_TRUE(ours) << error;
        // Zero, not a tolerance of 2, because without bands both are the same drawing.
        EXPECT_EQ(LargestDifference(ours, whole), 0) << svg;
        SDL_FreeSurface(ours);
        SDL_FreeSurface(whole);
    }
}

TEST(SvgRaster, TextThatIsNotAPictureIsAnError) {
    std::string error;
    EXPECT_EQ(SvgRaster::FromText("this is not svg", 600, 600, error), nullptr);
    // The null result comes with a message the caller can report.
    EXPECT_FALSE(error.empty());
}
