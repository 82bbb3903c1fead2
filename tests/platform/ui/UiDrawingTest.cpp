#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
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
    static constexpr int width = 216, height = 384;

    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        sprites = std::make_unique<SpriteCache>(renderer);
        screen = &scene.Create("Screen").AddComponent<Screen>();
    }
    void TearDown() override {
        sprites.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    GameObject& Make(const std::string& name, UiRect rect) {
        GameObject& object = scene.Create(name, &screen->gameObject());
        auto& t = object.AddComponent<RectTransform>();
        t.anchorMin = t.anchorMax = t.pivot = {0, 0};
        t.anchoredPosition = {rect.x, rect.y};
        t.sizeDelta = {rect.w, rect.h};
        return object;
    }
    void Draw() {
        if (!scene.Started()) scene.Start();
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        ui.Draw(renderer, *sprites, {0, 0, width, height});
    }
    SDL_Color Pixel(int x, int y) const {
        const Uint32 value =
            static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
        SDL_Color c;
        SDL_GetRGBA(value, surface->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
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
    EXPECT_EQ(Pixel(60, 60).g, 255);
    EXPECT_EQ(Pixel(10, 10).g, 0);
}

TEST_F(Drawing, ANonInteractableButtonIsDrawnInTheColourTheGameGaveIt) {
    GameObject& object = Make("Button", {0, 0, 1080, 1920});
    object.AddComponent<Image>();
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

TEST_F(Drawing, FadingALabelFadesTheRunsThatHaveTheirOwnColour) {
    Label& label = Make("Label", {0, 0, 1080, 1920}).AddComponent<Label>();
    label.text = "<color=red>MMM</color>";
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
    object.localScale = {2, 2, 1};
    Draw();
    EXPECT_NEAR(LitRows(), 2 * unscaled, unscaled * 0.15);
}

namespace {
class TextTextures : public Drawing {
  protected:
    void SetUp() override {
        Drawing::SetUp();
        label.text = "Score";
    }
    SDL_Texture* Get() { return cache.Get(renderer, label, 1, 500).texture; }
    Fonts fonts;
    TextCache cache{fonts};
    Label label;
};
}  // namespace

TEST_F(TextTextures, ALabelIsRenderedAgainOnlyWhenWhatItShowsChanges) {
    SDL_Texture* first = Get();
    ASSERT_NE(first, nullptr);
    label.colour.a = 0.2f;  // fades are applied when drawing
    EXPECT_EQ(Get(), first);
    label.text = "Best";
    EXPECT_NE(Get(), first);
    EXPECT_EQ(cache.Size(), 2u);
}

TEST_F(TextTextures, ASweepFreesTheTextsNotDrawnSinceTheLastOne) {
    Get();
    cache.Sweep();
    EXPECT_EQ(cache.Size(), 1u);  // drawn before this sweep
    cache.Sweep();
    EXPECT_EQ(cache.Size(), 0u);
}
