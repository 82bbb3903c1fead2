#include "platform/render/SpriteCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "ArtFiles.h"
#include "platform/device/Log.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/Sprite.h"

namespace {
class Cache : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        // LinesNaming counts over the whole log, so lines left by an earlier test must go first.
        Log::Clear();
        target = OffscreenTarget::Create(64, 64);
        ASSERT_TRUE(target);
        cache = std::make_unique<SpriteCache>(target->Renderer());
    }
    void TearDown() override {
        // The cache's textures belong to the target's renderer, so the cache goes while the target
        // still exists.
        cache.reset();
        Log::SetEcho(true);
    }
    static SDL_Point SizeOf(SDL_Texture* texture) {
        SDL_Point size{0, 0};
        SDL_QueryTexture(texture, nullptr, nullptr, &size.x, &size.y);
        return size;
    }
    // Counts log lines containing the full path. The art folder is unique to the test, so other
    // files' messages do not match.
    static long LinesNaming(const std::string& path) {
        const std::vector<std::string> lines = Log::Lines();
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(path) != std::string::npos;
        });
    }

    ArtFiles art;
    std::unique_ptr<OffscreenTarget> target;
    std::unique_ptr<SpriteCache> cache;
};
}  // namespace

// Small sizes go up in steps of 8 and large ones in wider steps: 1577 goes to 1776, 200 above the
// size before it. Zero and negative requests get the smallest size, 8, and nothing exceeds 4096.
TEST(SpriteCacheSizes, RequestsRoundUpToASizeStepWithinTheTextureLimit) {
    const struct {
        int asked, rasterised;
    } cases[] = {{1, 8},       {8, 8},       {9, 16}, {64, 64}, {65, 72},     {100, 104},
                 {1560, 1576}, {1577, 1776}, {0, 8},  {-20, 8}, {4095, 4096}, {100000, 4096}};
    for (auto c : cases) EXPECT_EQ(SpriteCache::RoundedSize(c.asked), c.rasterised) << c.asked;
}

TEST_F(Cache, RequestsInOneSizeStepShareOneTextureAtTheRoundedSize) {
    const Sprite* square = Sprite::Get(art.Svg("square.svg", 10, 10));
    SDL_Texture* first = cache->Get(square, 100, 100);
    ASSERT_NE(first, nullptr);
    cache->BeginFrame();
    // 97 and 103 both round up to 104, as 100 did, so no second texture is made. 105 is past that
    // step and needs a new one.
    EXPECT_EQ(cache->Get(square, 97, 103), first);
    cache->BeginFrame();
    EXPECT_NE(cache->Get(square, 105, 105), first);
    SDL_Point size = SizeOf(first);
    EXPECT_EQ(size.x, 104);
    EXPECT_EQ(size.y, 104);
    EXPECT_EQ(cache->Count(), 2u);
}

TEST_F(Cache, AnSvgKeepsItsOwnShapeInsideTheAskedSize) {
    const Sprite* wide = Sprite::Get(art.Svg("wide.svg", 20, 10));
    // 208 is itself a size step, so rounding plays no part here: the 2:1 picture fills the width
    // and takes half the height.
    SDL_Point size = SizeOf(cache->Get(wide, 208, 208));
    EXPECT_EQ(size.x, 208);
    EXPECT_EQ(size.y, 104);
}

TEST_F(Cache, APngLoadsAtItsOwnSize) {
    // A bitmap is not scaled up to the request; stretching it is left to the draw.
    const Sprite* png = Sprite::Get(art.Png("dot.png", 12, 6));
    SDL_Point size = SizeOf(cache->Get(png, 100, 100));
    EXPECT_EQ(size.x, 12);
    EXPECT_EQ(size.y, 6);
}

TEST_F(Cache, AMissingOrBrokenFileDrawsThePlaceholderAndIsReportedOnce) {
    const std::string missing = art.Missing("nowhere.svg");
    const std::string broken = art.Write("broken.png", "not a picture");
    const std::string brokenSvg = art.Write("broken.svg", "not a picture either");
    const Sprite* good = Sprite::Get(art.Svg("good.svg", 10, 10));
    SDL_Texture* placeholder = cache->Get(Sprite::Get(missing), 40, 40);
    ASSERT_NE(placeholder, nullptr);
    // Failures are remembered per file, not per size: asking again at three sizes gives the same
    // shared placeholder and adds no log line.
    for (int px : {40, 80, 200}) {
        EXPECT_EQ(cache->Get(Sprite::Get(missing), px, px), placeholder);
        EXPECT_EQ(cache->Get(Sprite::Get(broken), px, px), placeholder);
        EXPECT_EQ(cache->Get(Sprite::Get(brokenSvg), px, px), placeholder);
    }
    EXPECT_NE(cache->Get(good, 40, 40), placeholder);
    EXPECT_EQ(LinesNaming(missing), 1);
    EXPECT_EQ(LinesNaming(broken), 1);
    EXPECT_EQ(LinesNaming(brokenSvg), 1);
}

TEST_F(Cache, ANullSpriteHasNoTexture) { EXPECT_EQ(cache->Get(nullptr, 10, 10), nullptr); }

// A pop animation asks for a new size every frame; only the newest sizes may stay.
TEST_F(Cache, PastItsBudgetTheLongestUnusedTexturesGoButNeverOnesOfThisFrame) {
    const Sprite* square = Sprite::Get(art.Svg("pop.svg", 10, 10));
    cache->budgetBytes = 80000;  // room for the 88 and 104 px squares together, not three
    // These round to 64, 72, 88, 88 and 104. At 4 bytes a pixel the last two sizes take 30976 +
    // 43264 = 74240 bytes; the 72 px square would add 20736 and break the budget.
    for (int px = 64; px <= 96; px += 8) {
        cache->BeginFrame();
        cache->Get(square, px, px);
    }
    EXPECT_EQ(cache->Count(), 2u);
    EXPECT_LE(cache->Bytes(), cache->budgetBytes);

    cache->BeginFrame();
    // Raised so that every new size below is really made in this one frame instead of being
    // replaced by the nearest size already there.
    cache->rastersPerFrame = 100;
    // Sixteen requests make 13 sizes: eight from 8 to 64, then 72, 88, 104, 120 and 136, since 80
    // shares 88, 96 shares 104 and 112 shares 120.
    for (int px = 8; px <= 128; px += 8) cache->Get(square, px, px);
    EXPECT_EQ(cache->Count(), 13u);  // over budget rather than pull a texture from this frame
}

TEST_F(Cache, ArtAskedForWhileCollectingArrivesWhenCollectingFinishes) {
    const Sprite* big = Sprite::Get(art.Svg("big.svg", 10, 20));
    const Sprite* small = Sprite::Get(art.Svg("small.svg", 10, 10));
    const std::string missing = art.Missing("gone.svg");
    cache->BeginCollecting();
    // While collecting, a request for art not yet made is only noted down and answered with the
    // placeholder.
    SDL_Texture* placeholder = cache->Get(big, 600, 1200);
    EXPECT_EQ(cache->Get(small, 40, 40), placeholder);
    EXPECT_EQ(cache->Get(big, 600, 1200), placeholder);  // asked twice, made once
    EXPECT_EQ(cache->Get(Sprite::Get(missing), 40, 40), placeholder);
    cache->FinishCollecting();

    // Five requests so far, but only three different pictures.
    EXPECT_EQ(cache->Count(), 3u);
    SDL_Texture* made = cache->Get(big, 600, 1200);
    EXPECT_NE(made, placeholder);
    SDL_Point size = SizeOf(made);
    // Collected art is made at exactly the size asked for.
    EXPECT_EQ(size.x, 600);
    EXPECT_EQ(size.y, 1200);
    EXPECT_NE(cache->Get(small, 40, 40), placeholder);
    EXPECT_EQ(cache->Get(Sprite::Get(missing), 40, 40), placeholder);
    EXPECT_EQ(LinesNaming(missing), 1);
}

// The switch to an exact size comes after the third frame in a row and by the twelfth. Until then
// 60 is served by the 64 px step.
TEST_F(Cache, ASizeAskedForInEveryFrameForAWhileGetsATextureOfItsOwnToCopyUnstretched) {
    const Sprite* square = Sprite::Get(art.Svg("square.svg", 10, 10));
    const struct {
        const char* what;
        int sizeStep;  // px the asked size changes by each frame
        int frames;
        int side;  // of the texture got in the last frame
        bool passing = false;
    } cases[] = {
        {"a first look gets the rounded size", 0, 1, 64},
        {"not yet steady", 0, 3, 64},
        {"steady: its own size", 0, 12, 60},
        {"an animation keeps the rounded sizes", 1, 12, 72},
        {"a passing sprite keeps the rounded size, steady or not", 0, 12, 64, true},
    };
    for (const auto& c : cases) {
        // Drops the textures of the case before, so that each case starts from a first look.
        cache->Clear();
        SDL_Texture* last = nullptr;
        for (int k = 0; k < c.frames; k++) {
            cache->BeginFrame();
            // With a step of 1 the twelfth request is for 71, which rounds to 72; no size is
            // repeated, so none becomes steady.
            last = cache->Get(square, 60 + k * c.sizeStep, 60 + k * c.sizeStep, c.passing);
        }
        EXPECT_EQ(SizeOf(last).x, c.side) << c.what;
    }
}

TEST_F(Cache, ArtWithoutASeeThroughPixelIsOpaque) {
    // The rect covers the left 10 of 20 units, leaving the right half transparent.
    const std::string halfClear =
        art.Write("half.svg",
                  "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 20 10'><rect width='10' "
                  "height='10' fill='#ff0000'/></svg>");
    EXPECT_TRUE(SpriteCache::Opaque(cache->Get(Sprite::Get(art.Svg("solid.svg", 10, 10)), 32, 32)));
    EXPECT_FALSE(SpriteCache::Opaque(cache->Get(Sprite::Get(halfClear), 32, 16)));
    EXPECT_FALSE(SpriteCache::Opaque(nullptr));
}

TEST_F(Cache, PastAFramesRasterBudgetTheNearestSizeMadeIsDrawnUntilALaterFrame) {
    // With `none` no picture counts as large. With `small` the 208 px square does, having 43264
    // pixels against a limit of 10000.
    constexpr size_t none = SIZE_MAX, small = 100 * 100;
    // Asking for 200 means the 208 step. Nearness goes by ratio: 400 is 2 times 200 while 200 is
    // 3.1 times 64, so 400 wins although 64 is closer in pixels. Large art asked at 216 or 214 is
    // within 4% of the 208 it has, so it stays with that in later frames too.
    const struct {
        const char* what;
        int cached[2];  // sides made in earlier frames (0: none)
        bool spent;     // other art was rasterised first in this frame
        size_t large;   // the cache's largePixels
        bool threads;
        int asked;
        int thisFrame;  // side of the texture got for `asked`
        int nextFrame;  // and in a frame after the threads are done
    } cases[] = {
        {"never seen: made at once", {0, 0}, false, none, false, 200, 208, 208},
        {"never seen, budget spent: still made", {0, 0}, true, none, false, 200, 208, 208},
        {"never seen large art: made at once", {0, 0}, false, small, true, 200, 208, 208},
        {"a new size within the budget", {64, 0}, false, none, false, 200, 208, 208},
        {"budget spent: the nearest made", {64, 120}, true, none, false, 200, 120, 208},
        {"budget spent: nearest by ratio", {64, 400}, true, none, false, 200, 400, 208},
        {"no threads: large art near a made size keeps it",
         {200, 0},
         false,
         small,
         false,
         216,
         208,
         208},
        {"no threads: large art far from any made size",
         {64, 0},
         false,
         small,
         false,
         200,
         208,
         208},
        {"large art on a thread, the nearest meanwhile", {64, 0}, false, small, true, 200, 64, 208},
        {"large art within a few percent of a made size keeps it",
         {200, 0},
         false,
         small,
         true,
         214,
         208,
         208},
    };
    for (const auto& c : cases) {
        cache->Clear();
        cache->largePixels = c.large;
        cache->threads = c.threads;
        const Sprite* square = Sprite::Get(art.Svg("budget.svg", 10, 10));
        const Sprite* other = Sprite::Get(art.Svg("other.svg", 10, 10));
        for (int side : c.cached) {
            // One frame for each side, so that making one does not use up the budget of the next.
            cache->BeginFrame();
            if (side) cache->Get(square, side, side);
        }
        cache->BeginFrame();
        // One picture made first is enough to spend this frame's budget.
        if (c.spent) cache->Get(other, 40, 40);
        EXPECT_EQ(SizeOf(cache->Get(square, c.asked, c.asked)).x, c.thisFrame) << c.what;
        // Without the wait, the size found in the next frame would depend on how fast the thread
        // was.
        cache->FinishCollecting();  // waits for the threads
        cache->BeginFrame();
        EXPECT_EQ(SizeOf(cache->Get(square, c.asked, c.asked)).x, c.nextFrame) << c.what;
    }
}

// A new screen gives its art its own sizes at once, but not a large picture within a few
// percent of a size it has (a breathing backdrop under the screen), nor art on its way out.
TEST_F(Cache, ANewScreenKeepsNearLargeArtAndRoundsPassingArt) {
    const Sprite* backdrop = Sprite::Get(art.Svg("backdrop.svg", 10, 10));
    const Sprite* pickup = Sprite::Get(art.Svg("pickup.svg", 10, 10));
    cache->largePixels = 100 * 100;
    cache->BeginFrame();
    SDL_Texture* made = cache->Get(backdrop, 200, 200);
    cache->BeginFrame();
    cache->BeginCollecting();
    // 204 is within 2% of the 208 px texture made above, so that one is returned even while
    // collecting, not the placeholder.
    EXPECT_EQ(cache->Get(backdrop, 204, 204), made);
    // The last argument marks the pickup as passing, which keeps it from getting a 60 px texture
    // of its own.
    cache->Get(pickup, 60, 60, true);
    cache->FinishCollecting();
    cache->BeginFrame();
    EXPECT_EQ(cache->Get(backdrop, 204, 204), made);
    EXPECT_EQ(SizeOf(cache->Get(pickup, 60, 60, true)).x, 64) << "the rounded size";
    EXPECT_EQ(cache->Count(), 2u) << "nothing made at the exact sizes";
}
