/*
 * Draws UI into an in-memory surface with SDL's software renderer and reads the pixels back. The
 * Drawing fixture builds a scene with one screen, and its Draw goes through UiSystem as a whole.
 * TextTextures adds a TextCache that is asked directly, to see when a label gets a new texture and
 * when a sweep frees it. ComposedTexts puts two more caches beside that one, to compare text put
 * together from glyphs with the same text rendered in one go.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "platform/render/SpriteCache.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextCache.h"
#include "platform/ui/UiSystem.h"

namespace {
// The reference screen at a fifth of its size, drawn in software on black.
class Drawing : public ::testing::Test {
  protected:
    // 1080 / 5 = 216 and 1920 / 5 = 384, so a position in the reference screen is divided by five
    // to find its pixel.
    static constexpr int width = 216, height = 384;

    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        sprites = std::make_unique<SpriteCache>(renderer);
        screen = &scene.Create("Screen").AddComponent<Screen>();
    }
    void TearDown() override {
        // The order matters: the sprite cache works with the renderer and the renderer draws into
        // the surface, so each goes before what it depends on.
        sprites.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // Places an object by its top-left corner in reference units: with anchors and pivot at zero,
    // the offset and the size are the rectangle itself.
    GameObject& Make(const std::string& name, UiRect rect) {
        GameObject& object = scene.Create(name, &screen->gameObject());
        auto& t = object.AddComponent<RectTransform>();
        t.anchorMin = t.anchorMax = t.pivot = {0, 0};
        t.anchoredPosition = {rect.x, rect.y};
        t.sizeDelta = {rect.w, rect.h};
        return object;
    }
    void Draw() {
        // Started on the first draw, so a test can add its objects beforehand and still draw
        // several times.
        if (!scene.Started()) scene.Start();
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        ui.Draw(renderer, *sprites, {0, 0, width, height});
    }
    SDL_Color Pixel(int x, int y) const {
        // The pitch counts bytes while the pointer steps over 4-byte pixels, hence the division by
        // 4.
        const Uint32 value =
            static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
        SDL_Color c;
        SDL_GetRGBA(value, surface->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    // Counts the pixel rows that hold something bright, which measures the height of light text on
    // black.
    int LitRows() const {
        int rows = 0;
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++)
                if (Pixel(x, y).r > 128) {
                    rows++;
                    break;
                }
        return rows;
    }
    int BrightestRed() const {
        int red = 0;
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++) red = std::max<int>(red, Pixel(x, y).r);
        return red;
    }

    Scene scene;
    UiSystem ui{scene};
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SpriteCache> sprites;
    Screen* screen = nullptr;
};
}  // namespace

TEST_F(Drawing, AnImageWithoutSpriteIsAFlatColourRect) {
    Make("Green", {100, 100, 500, 500}).AddComponent<Image>().colour = {0, 1, 0, 1};
    Draw();
    // Pixel 60 is 300 in reference units, inside the rectangle from 100 to 600; pixel 10 is 50,
    // outside it.
    EXPECT_EQ(Pixel(60, 60).g, 255);
    EXPECT_EQ(Pixel(10, 10).g, 0);
}

TEST_F(Drawing, ANonInteractableButtonIsDrawnInTheColourTheGameGaveIt) {
    GameObject& object = Make("Button", {0, 0, 1080, 1920});
    object.AddComponent<Image>();
    // Only the field is set here, not SetUsable, which would change the image's colour itself.
    object.AddComponent<Button>().interactable = false;
    Draw();
    const SDL_Color c = Pixel(100, 100);
    EXPECT_EQ((std::array<int, 3>{c.r, c.g, c.b}), (std::array<int, 3>{255, 255, 255}));
}

TEST_F(Drawing, AHiddenScreenDrawsNothing) {
    Make("White", {0, 0, 1080, 1920}).AddComponent<Image>();
    screen->Hide();
    Draw();
    EXPECT_EQ(Pixel(100, 100).r, 0);
}

// The colour from the tag replaces the label's own, so the label's alpha has to be applied on top
// of it. Over black, full red at alpha 0.5 reads about 128.
TEST_F(Drawing, FadingALabelFadesTheRunsThatHaveTheirOwnColour) {
    Label& label = Make("Label", {0, 0, 1080, 1920}).AddComponent<Label>();
    label.text = "<color=red>MMM</color>";
    // At a fifth of the size this is still 80 pixels, with strokes wide enough to hold fully
    // covered pixels.
    label.fontSize = 400;
    label.shadow = false;
    Draw();
    EXPECT_GE(BrightestRed(), 250);
    label.colour.a = 0.5f;
    Draw();
    EXPECT_NEAR(BrightestRed(), 128, 8);
    label.colour.a = 0;
    Draw();
    EXPECT_EQ(BrightestRed(), 0);
}

TEST_F(Drawing, AScaledLabelGrowsItsTextWithIt) {
    GameObject& object = Make("Label", {0, 0, 540, 960});  // scaled from its top-left corner
    Label& label = object.AddComponent<Label>();
    label.text = "M";
    label.fontSize = 200;
    label.shadow = false;
    Draw();
    const int unscaled = LitRows();
    // Doubled, the 540 by 960 rectangle just fills the reference screen.
    object.localScale = {2, 2, 1};
    Draw();
    // The larger text need not have exactly twice the rows, since glyph edges land on whole
    // pixels, so 15 percent of the first height is allowed.
    EXPECT_NEAR(LitRows(), 2 * unscaled, unscaled * 0.15);
}

namespace {
// The lit box of the white text: left, top, right, bottom.
std::array<int, 4> WhiteBox(const std::function<SDL_Color(int, int)>& pixel, int w, int h) {
    // Starts inside out, so the first lit pixel sets all four sides. If nothing is lit, the left
    // side stays greater than the right.
    std::array<int, 4> box{w, h, -1, -1};
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            if (pixel(x, y).r > 200)
                box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x),
                       std::max(box[3], y)};
    return box;
}
}  // namespace

// The background is mid grey, about 128, so that a dark shadow shows against it. The box counts
// only pixels above 200, which leaves out both the grey and the shadow and so measures the text
// alone.
TEST_F(Drawing, AShadowDarkensBelowTheTextWithoutMovingIt) {
    Make("Grey", {0, 0, 1080, 1920}).AddComponent<Image>().colour = {0.5f, 0.5f, 0.5f, 1};
    Label& label = Make("Label", {0, 0, 1080, 1920}).AddComponent<Label>();
    label.text = "MMM";
    label.fontSize = 300;
    label.shadow = false;
    const auto pixel = [this](int x, int y) { return Pixel(x, y); };
    Draw();
    const auto plain = WhiteBox(pixel, width, height);
    label.shadow = true;
    Draw();
    EXPECT_EQ(WhiteBox(pixel, width, height), plain);
    int foot = plain[0];  // a column where the text reaches its bottom row
    while (foot < plain[2] && Pixel(foot, plain[3]).r <= 200) foot++;
    // One row under the lowest text pixel of that column, where only background and shadow can be.
    const SDL_Color below = Pixel(foot, plain[3] + 1);
    EXPECT_LT(below.r, 110);
    EXPECT_GT(below.b, below.r);  // navy, not black
}

namespace {
// Asks the cache for a label that belongs to no scene, so nothing but the test decides when a text
// is fetched or swept.
class TextTextures : public Drawing {
  protected:
    void SetUp() override {
        Drawing::SetUp();
        label.text = "Score";
    }
    // Returns the bare pointer, as the tests compare identity: the same texture means nothing was
    // made anew.
    SDL_Texture* Get() { return cache.Get(renderer, label, 1, 500).texture; }
    Fonts fonts;
    TextCache cache{fonts};
    Label label;
};
}  // namespace

// Earlier textures stay in the cache until a sweep, so a new one cannot reuse an old address and
// pass for it.
TEST_F(TextTextures, ALabelIsRenderedAgainOnlyWhenWhatItShowsChanges) {
    SDL_Texture* first = Get();
    ASSERT_NE(first, nullptr);
    label.colour.a = 0.2f;  // fades are applied when drawing
    EXPECT_EQ(Get(), first);
    label.text = "Best";
    SDL_Texture* second = Get();
    EXPECT_NE(second, first);
    label.shadow = false;
    EXPECT_NE(Get(), second);
    // "Score", "Best" with its shadow and "Best" without it.
    EXPECT_EQ(cache.Size(), 3u);
}

// The first sweep finds the text fetched since the start and keeps it; nothing fetches it before
// the second, so that one frees it.
TEST_F(TextTextures, ASweepFreesTheTextsNotDrawnSinceTheLastOne) {
    Get();
    cache.Sweep();
    EXPECT_EQ(cache.Size(), 1u);  // drawn before this sweep
    cache.Sweep();
    EXPECT_EQ(cache.Size(), 0u);
}

// The overlay lands on the screen that asks for it and under every screen above that one.
TEST_F(Drawing, TheWorldOverlayIsDrawnRightOverTheScreenThatAsksForIt) {
    Make("Red", {0, 0, 1080, 1920}).AddComponent<Image>().colour = {1, 0, 0, 1};
    screen->worldOverlay = true;
    Screen& above = scene.Create("Above").AddComponent<Screen>();
    above.sortOrder = 1;
    GameObject& box = scene.Create("Box", &above.gameObject());
    auto& rect = box.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    // Half the width, so the blue covers pixels 0 to 107: column 20 looks at the screen above and
    // column 200 past it.
    rect.sizeDelta = {540, 1920};
    box.AddComponent<Image>().colour = {0, 0, 1, 1};
    if (!scene.Started()) scene.Start();

    int overlays = 0;
    // Calls UiSystem directly because the fixture's Draw passes no overlay.
    ui.Draw(renderer, *sprites, {0, 0, width, height}, [&] {
        overlays++;
        SDL_SetRenderDrawColor(renderer, 0, 255, 0, 255);
        SDL_RenderFillRect(renderer, nullptr);  // the overlay covers everything drawn so far
    });
    EXPECT_EQ(overlays, 1);
    EXPECT_EQ(Pixel(200, 100).g, 255);  // the overlay over the red screen
    EXPECT_EQ(Pixel(200, 100).r, 0);
    EXPECT_EQ(Pixel(20, 100).b, 255);  // the screen above covers the overlay
    EXPECT_EQ(Pixel(20, 100).g, 0);

    overlays = 0;
    screen->worldOverlay = false;
    ui.Draw(renderer, *sprites, {0, 0, width, height}, [&] { overlays++; });
    EXPECT_EQ(overlays, 0);
}

namespace {
// Plain counters are composed from single glyphs; they must look as the whole rendering.
class ComposedTexts : public TextTextures {
  protected:
    // What `cache` draws of the label at `scale`, from a corner well inside the target.
    std::vector<Uint32> Shown(TextCache& from, float scale) {
        // The background has three different channel values, so a fault in how the text blends
        // shows in at least one of them.
        SDL_SetRenderDrawColor(renderer, 40, 90, 60, 255);
        SDL_RenderClear(renderer);
        Label blank;
        // The cache named empty gets a blank label, which makes its picture the bare background to
        // compare against.
        const TextCache::Text& text =
            from.Get(renderer, &from == &empty ? blank : label, scale, width - 20);
        if (text.texture) {
            // Drawn at (10, 20) plus the text's own offset, because what is drawn may begin away
            // from the corner of the laid-out area. The source rectangle picks the part of the
            // texture to show.
            const SDL_Rect at{10 + text.drawn.x, 20 + text.drawn.y, text.drawn.w, text.drawn.h};
            SDL_RenderCopy(renderer, text.texture, &text.source, &at);
        }
        const auto* pixels = static_cast<const Uint32*>(surface->pixels);
        // Copied out because the next call clears the same surface. One block is enough, as 32-bit
        // rows need no padding: 216 * 4 = 864 bytes.
        return {pixels, pixels + width * height};
    }
    // The largest gap in any one colour channel over all pixels. Shifts 0, 8 and 16 reach blue,
    // green and red; the alpha byte at 24 is left out.
    static int Difference(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
        int most = 0;
        for (size_t i = 0; i < a.size(); i++)
            for (int shift = 0; shift < 24; shift += 8)
                most = std::max(most, std::abs(static_cast<int>(a[i] >> shift & 255) -
                                               static_cast<int>(b[i] >> shift & 255)));
        return most;
    }
    TextCache whole{fonts};
    TextCache empty{fonts};  // given no text, shows the background
    void SetUp() override {
        TextTextures::SetUp();
        // Turns composing off in this cache alone, which makes it the reference for the others.
        whole.composeGlyphs = false;
    }
};
}  // namespace

// The cases vary scale, shadow, weight, alignment and colour, since each can move or tint the
// glyphs.
TEST_F(ComposedTexts, APlainCounterLooksAsTheTextRenderedWhole) {
    const struct {
        const char* text;
        float scale;
        bool shadow, bold;
        TextAlign align;
        Colour colour;
    } cases[] = {
        {"0", 0.2f, false, false, TextAlign::Centre, Colour::White()},
        {"1234567", 0.2f, false, false, TextAlign::Left, Colour::White()},
        {"1234567", 0.2f, true, true, TextAlign::Centre, {1, 0.85f, 0.3f, 1}},
        {"98,760", 0.35f, true, false, TextAlign::Right, Colour::White()},
        {"+15 ", 0.2f, true, false, TextAlign::Centre, Colour::White()},  // rendered whole
        {"4/7", 1.0f, true, true, TextAlign::Right, {0.4f, 0.9f, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        label.text = c.text;
        label.shadow = c.shadow;
        label.bold = c.bold;
        label.align = c.align;
        label.colour = c.colour;
        const TextCache::Text& composed = cache.Get(renderer, label, c.scale, width - 20);
        const TextCache::Text& rendered = whole.Get(renderer, label, c.scale, width - 20);
        // The measurements must agree as well as the pixels, because a wrong width would shift
        // text that is not aligned to the left.
        EXPECT_EQ(composed.width, rendered.width);
        EXPECT_EQ(composed.height, rendered.height);
        EXPECT_EQ(composed.drawn.x, rendered.drawn.x);
        EXPECT_EQ(composed.drawn.w, rendered.drawn.w);
        const std::vector<Uint32> expected = Shown(whole, c.scale);
        // Guards the check below: if neither cache drew anything, the two pictures would match and
        // prove nothing.
        ASSERT_GT(Difference(expected, Shown(empty, c.scale)), 100);  // the text is there
        // Two steps out of 255 leave room for rounding, as glyphs blended into a texture first are
        // rounded once more than text rendered whole.
        EXPECT_LE(Difference(Shown(cache, c.scale), expected), 2);
    }
}

TEST_F(ComposedTexts, ACounterShowsEachNewValueInTheTextureItKeeps) {
    label.text = "7";
    SDL_Texture* texture = Get();
    ASSERT_NE(texture, nullptr);
    // The values grow from one digit to four and fall back to one, so the kept texture must take
    // longer texts and show nothing left over from them.
    for (const char* value : {"8", "19", "250", "1000", "3"}) {
        SCOPED_TRACE(value);
        label.text = value;
        EXPECT_EQ(Get(), texture);
        const std::vector<Uint32> shown = Shown(cache, 1);
        EXPECT_LE(Difference(shown, Shown(whole, 1)), 2);
        // Swept after each value as if a frame had passed. The counter was drawn since the last
        // sweep, so its texture has to survive.
        cache.Sweep();
        whole.Sweep();
    }
    // The earlier values left no entries of their own.
    EXPECT_EQ(cache.Size(), 1u);
}
