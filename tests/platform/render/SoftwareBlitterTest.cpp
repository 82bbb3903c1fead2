#include "platform/render/SoftwareBlitter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "ArtFiles.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteCache.h"

namespace {
constexpr int side = 96;

// The same art drawn on two software targets: through SDL's own copies on one and through
// the blitter on the other, to be compared pixel by pixel.
class Blitter : public ::testing::Test {
  protected:
    void SetUp() override {
        for (auto& t : targets) {
            t = OffscreenTarget::Create(side, side);
            ASSERT_TRUE(t);
        }
        for (int k = 0; k < 2; k++)
            caches[k] = std::make_unique<SpriteCache>(targets[k]->Renderer());
        // Red on its left half, white on its right: a turn the wrong way or a mirror shows.
        halves = Sprite::Get(art.HalvesSvg("halves.svg"));
    }
    void TearDown() override {
        blitter.Clear();
        for (auto& c : caches) c.reset();
    }
    void Clear() {
        for (auto& t : targets) {
            SDL_SetRenderDrawColor(t->Renderer(), 0, 0, 64, 255);
            SDL_RenderSetClipRect(t->Renderer(), nullptr);
            SDL_RenderClear(t->Renderer());
        }
    }
    SDL_Texture* Art(int k, int w, int h) { return caches[k]->Get(halves, w, h); }
    SDL_Renderer* R(int k) { return targets[k]->Renderer(); }

    // Pixels inside a shape or outside all (every pixel within two the same colour in SDL's
    // picture) must match within `tolerance`; edges may differ, since the blitter fades them
    // over a texel. Returns how many of those pixels differ.
    int InnerDifferences(int tolerance) {
        int differing = 0;
        for (int y = 2; y + 2 < side; y++)
            for (int x = 2; x + 2 < side; x++) {
                const unsigned want = targets[0]->Pixel(x, y);
                bool inner = true;
                for (int dy = -2; dy <= 2 && inner; dy++)
                    for (int dx = -2; dx <= 2 && inner; dx++)
                        inner = targets[0]->Pixel(x + dx, y + dy) == want;
                if (!inner) continue;
                const unsigned got = targets[1]->Pixel(x, y);
                for (int shift = 8; shift < 32; shift += 8)
                    if (std::abs(int((want >> shift) & 0xFF) - int((got >> shift) & 0xFF)) >
                        tolerance) {
                        differing++;
                        break;
                    }
            }
        return differing;
    }
    int CountColour(int k, unsigned colour) {
        int n = 0;
        for (int y = 0; y < side; y++)
            for (int x = 0; x < side; x++) n += targets[k]->Pixel(x, y) == colour;
        return n;
    }

    ArtFiles art;
    std::unique_ptr<OffscreenTarget> targets[2];
    std::unique_ptr<SpriteCache> caches[2];
    SoftwareBlitter blitter;
    const Sprite* halves = nullptr;
};
}  // namespace

TEST_F(Blitter, OnlyTheSoftwareRendererIsServed) {
    EXPECT_TRUE(SoftwareBlitter::IsSoftware(R(0)));
    EXPECT_FALSE(SoftwareBlitter::IsSoftware(nullptr));
}

TEST_F(Blitter, TurnedAndMirroredCopiesLandWhereSdlPutsThem) {
    const struct {
        const char* what;
        SDL_Rect rect;
        int texW, texH;
        double angle;
        int flip;
    } cases[] = {
        {"a sixth of a turn", {20, 30, 48, 24}, 48, 24, 60, 0},
        {"a quarter turn", {20, 30, 48, 24}, 48, 24, 90, 0},
        {"back a little", {24, 36, 40, 20}, 40, 20, -25, 0},
        {"upside down", {24, 36, 40, 20}, 40, 20, 180, 0},
        {"mirrored", {10, 10, 40, 20}, 40, 20, 0, SDL_FLIP_HORIZONTAL},
        {"flipped", {10, 10, 40, 20}, 40, 20, 0, SDL_FLIP_VERTICAL},
        {"mirrored and turned", {20, 30, 48, 24}, 48, 24, 40, SDL_FLIP_HORIZONTAL},
        {"turned and stretched", {20, 30, 60, 30}, 40, 20, 30, 0},
        {"turned over the edge", {-20, 60, 60, 30}, 60, 30, 20, 0},
    };
    for (const auto& c : cases) {
        Clear();
        blitter.BeginFrame();
        SDL_Texture* sdlArt = Art(0, c.texW, c.texH);
        SDL_RenderCopyEx(R(0), sdlArt, nullptr, &c.rect, c.angle, nullptr,
                         static_cast<SDL_RendererFlip>(c.flip));
        ASSERT_TRUE(blitter.Copy(R(1), Art(1, c.texW, c.texH), halves, c.rect, c.angle, c.flip, {}))
            << c.what;
        EXPECT_EQ(InnerDifferences(8), 0) << c.what;
        // The same amount of each colour, give or take the edges.
        for (unsigned colour : {0xFF0000FFu, 0xFFFFFFFFu}) {
            const int want = CountColour(0, colour), got = CountColour(1, colour);
            EXPECT_GT(want, 50) << c.what;
            EXPECT_NEAR(got, want, want / 8 + 8) << c.what;
        }
    }
}

TEST_F(Blitter, AStretchedCopyCutByTheEdgeOrTheClipKeepsItsProportion) {
    const struct {
        const char* what;
        SDL_Rect rect;
        bool clip;
    } cases[] = {
        {"inside", {10, 20, 70, 30}, false},
        {"over the left and top edges", {-31, -9, 90, 40}, false},
        {"over the right and bottom edges", {50, 70, 90, 40}, false},
        {"cut by the clip rect", {5, 30, 90, 40}, true},
    };
    const SDL_Rect clip{16, 0, 50, 60};
    for (const auto& c : cases) {
        Clear();
        blitter.BeginFrame();
        for (int k = 0; k < 2; k++)
            if (c.clip) SDL_RenderSetClipRect(R(k), &clip);
        SDL_RenderCopy(R(0), Art(0, 40, 20), nullptr, &c.rect);
        ASSERT_TRUE(blitter.Copy(R(1), Art(1, 40, 20), halves, c.rect, 0, 0, {})) << c.what;
        EXPECT_EQ(InnerDifferences(8), 0) << c.what;
        // Not a pixel past the rect or the clip, not one short.
        for (int k = 0; k < 2; k++) {
            SDL_Rect edge = c.rect;
            if (c.clip) SDL_IntersectRect(&edge, &clip, &edge);
            SDL_Rect in{};
            const SDL_Rect all{0, 0, side, side};
            SDL_IntersectRect(&edge, &all, &in);
            for (int y = 0; y < side; y++)
                for (int x = 0; x < side; x++) {
                    const SDL_Point p{x, y};
                    EXPECT_EQ(targets[k]->Pixel(x, y) != 0x000040FF,
                              SDL_PointInRect(&p, &in) == SDL_TRUE)
                        << c.what << " at " << x << "," << y << (k ? " (blitter)" : " (SDL)");
                }
        }
    }
}

TEST_F(Blitter, ACopyRedrawnInAKeptPadShowsWhatItIsNow) {
    // The same rect two frames running, with other art, a new tint, another turn.
    const SDL_Rect rect{20, 20, 40, 20};
    const Sprite* white = Sprite::Get(art.Svg("white.svg", 20, 10));
    for (int frame = 0; frame < 2; frame++) {
        Clear();
        blitter.BeginFrame();
        SDL_Texture* texture = frame ? caches[1]->Get(white, 40, 20) : Art(1, 40, 20);
        const SoftwareBlitter::Tint tint =
            frame ? SoftwareBlitter::Tint{0, 255, 0, 255} : SoftwareBlitter::Tint{};
        ASSERT_TRUE(blitter.Copy(R(1), texture, frame ? white : halves, rect, 0,
                                 SDL_FLIP_HORIZONTAL, tint));
        EXPECT_EQ(targets[1]->Pixel(25, 30), frame ? 0x00FF00FFu : 0xFFFFFFFFu) << frame;
        EXPECT_EQ(targets[1]->Pixel(55, 30), frame ? 0x00FF00FFu : 0xFF0000FFu) << frame;
    }
}

TEST_F(Blitter, AParticleGetsATextureOfItsOwnSideThatCopiesLikeSdlsStretch) {
    for (int px : {1, 3, 7, 12}) {
        Clear();
        SDL_Texture* sized = blitter.Sized(R(1), Art(1, 48, 24), halves, px, {});
        ASSERT_TRUE(sized) << px;
        int w = 0, h = 0;
        SDL_QueryTexture(sized, nullptr, nullptr, &w, &h);
        EXPECT_EQ(w, px);
        EXPECT_EQ(h, px);
        EXPECT_EQ(blitter.Sized(R(1), Art(1, 48, 24), halves, px, {}), sized) << "kept";
        const SDL_Rect at{30, 30, px, px};
        SDL_RenderCopy(R(0), Art(0, 48, 24), nullptr, &at);
        SDL_RenderCopy(R(1), sized, nullptr, &at);
        EXPECT_EQ(InnerDifferences(8), 0) << px;
    }
    // Art that cannot be read (not the cache's) is left to SDL.
    SDL_Texture* unreadable =
        SDL_CreateTexture(R(1), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 8, 8);
    EXPECT_EQ(blitter.Sized(R(1), unreadable, nullptr, 4, {}), nullptr);
    EXPECT_FALSE(blitter.Copy(R(1), unreadable, nullptr, {0, 0, 16, 16}, 30, 0, {}));
    SDL_DestroyTexture(unreadable);
}

TEST_F(Blitter, ACopyThatStandsStillKeepsItsPadWhileAnotherComesAndGoes) {
    // A stretched image standing still, and before it, every other frame, a fading one that
    // would fit the first one's pad: the still one is worked out once, not in every frame.
    const Sprite* white = Sprite::Get(art.Svg("white.svg", 20, 10));
    const SDL_Rect still{10, 10, 60, 30}, fading{20, 50, 30, 15};
    constexpr int frames = 10;
    const uint64_t before = blitter.Bakes();
    for (int frame = 0; frame < frames; frame++) {
        Clear();
        blitter.BeginFrame();
        if (frame % 2) {
            const SoftwareBlitter::Tint tint{255, 255, 255, static_cast<uint8_t>(100 + frame)};
            ASSERT_TRUE(
                blitter.Copy(R(1), caches[1]->Get(white, 20, 10), white, fading, 0, 0, tint));
        }
        ASSERT_TRUE(blitter.Copy(R(1), Art(1, 40, 20), halves, still, 0, 0, {}));
        EXPECT_EQ(targets[1]->Pixel(15, 25), 0xFF0000FFu) << frame;
        EXPECT_EQ(targets[1]->Pixel(65, 25), 0xFFFFFFFFu) << frame;
    }
    EXPECT_EQ(blitter.Bakes() - before, 1u + frames / 2);
}

TEST_F(Blitter, AFadeTintedFromItsKeptStretchShowsWhatAFreshStretchShows) {
    // The same stretched copy fading in over frames, through one blitter that keeps its
    // untinted stretch and a fresh one each frame: the same pixels every frame.
    const SDL_Rect rect{5, 10, 80, 50};
    for (int frame = 0; frame < 6; frame++) {
        Clear();
        const SoftwareBlitter::Tint tint{255, 255, 255, static_cast<uint8_t>(40 + 40 * frame)};
        blitter.BeginFrame();
        ASSERT_TRUE(blitter.Copy(R(1), Art(1, 40, 20), halves, rect, 0, 0, tint));
        SoftwareBlitter fresh;
        ASSERT_TRUE(fresh.Copy(R(0), Art(0, 40, 20), halves, rect, 0, 0, tint));
        for (int y = 0; y < side; y++)
            for (int x = 0; x < side; x++)
                ASSERT_EQ(targets[1]->Pixel(x, y), targets[0]->Pixel(x, y))
                    << "frame " << frame << " at " << x << "," << y;
        fresh.Clear();
    }
}
