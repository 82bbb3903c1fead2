/*
 * Draws small scenes into an offscreen target and checks single pixels, so the rules for order,
 * colour, transform and visibility are pinned by what ends up on the surface. A test fills the
 * fixture's scene through Add, calls Draw to clear and render it, then reads the result with At in
 * world units or straight from the target in pixels. Where a table adds objects for each case, the
 * case switches them off at its end, since they stay in the scene and would be drawn in the next
 * one.
 */
#include "platform/render/WorldRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ArtFiles.h"
#include "platform/render/Camera.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"

namespace {
// Pixels are packed as 0xRRGGBBAA, so a shift by 24 gives the red byte and a shift by 8 masked
// with 0xFF gives the blue one.
constexpr unsigned black = 0x000000FF, white = 0xFFFFFFFF, red = 0xFF0000FF, blue = 0x0000FFFF;

// A 90x160 field seen by the default camera: 10 units tall, so 16 pixels per unit, with the
// origin at pixel (45, 80).
class World : public ::testing::Test {
  protected:
    void SetUp() override {
        target = OffscreenTarget::Create(90, 160);
        ASSERT_TRUE(target);
        cache = std::make_unique<SpriteCache>(target->Renderer());
        whiteArt = Sprite::Get(art.Svg("white.svg", 10, 10));
    }
    // The cache was built from the target's renderer, so it has to go while the target still
    // exists.
    void TearDown() override { cache.reset(); }

    // The position is local to the parent, so it equals the world position only under a parent at
    // the origin or none. The reference returned lets a test change order, size or sprite before
    // the next Draw.
    SpriteRenderer& Add(const std::string& name, Vec3 at, Colour colour = Colour::White(),
                        GameObject* parent = nullptr) {
        GameObject& o = scene.Create(name, parent);
        o.localPosition = at;
        SpriteRenderer& s = o.AddComponent<SpriteRenderer>();
        s.sprite = whiteArt;
        s.colour = colour;
        return s;
    }
    void Draw() {
        SDL_Renderer* r = target->Renderer();
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        renderer.Draw(scene, r, *cache, {0, 0, 90, 160});
    }
    // Asks the renderer's own view, so the result depends on the scene's camera. With the default
    // view (-2, 0) becomes 45 - 32 and 80, pixel (13, 80); the cast cuts off a fraction.
    unsigned At(float x, float y) const {  // the pixel under a world position
        Vec2 px =
            WorldRenderer::ViewOf(const_cast<Scene&>(scene), {0, 0, 90, 160}).ToPixels({x, y, 0});
        return target->Pixel(static_cast<int>(px.x), static_cast<int>(px.y));
    }

    Scene scene;
    ArtFiles art;
    std::unique_ptr<OffscreenTarget> target;
    std::unique_ptr<SpriteCache> cache;
    WorldRenderer renderer;
    const Sprite* whiteArt = nullptr;
};
}  // namespace

TEST_F(World, ASpriteCoversItsSizeInWorldUnitsAroundItsPositionWithYUp) {
    Add("Dot", {1, 2, 0});
    Draw();
    // The dot is one unit, 16 pixels, across and so reaches 8 from its centre: 6 out is still
    // white, 10 is past the edge.
    EXPECT_EQ(target->Pixel(61, 48), white);  // 45 + 16, 80 - 32
    EXPECT_EQ(target->Pixel(61 + 6, 48 - 6), white);
    EXPECT_EQ(target->Pixel(61 + 10, 48), black);
    EXPECT_EQ(target->Pixel(61, 48 + 10), black);
    EXPECT_EQ(target->Pixel(45, 80), black);
}

TEST_F(World, HigherSortingOrdersDrawOnTopAndEqualOnesInSceneOrder) {
    const struct {
        int first, second;
        unsigned top;
    } cases[] = {{0, 0, blue}, {1, 0, red}, {0, 1, blue}, {-5, -6, red}};
    // Blue is made second, so it covers red when the orders are equal; -5 against -6 shows that
    // negative orders compare by value.
    for (auto c : cases) {
        SpriteRenderer& a = Add("Red", {}, {1, 0, 0, 1});
        SpriteRenderer& b = Add("Blue", {}, {0, 0, 1, 1});
        a.sortingOrder = c.first;
        b.sortingOrder = c.second;
        Draw();
        EXPECT_EQ(At(0, 0), c.top) << c.first << " against " << c.second;
        a.gameObject().SetActive(false);
        b.gameObject().SetActive(false);
    }
}

TEST_F(World, AChildDrawsOverItsParentButUnderALaterSibling) {
    GameObject& parent = Add("Parent", {}, {1, 0, 0, 1}).gameObject();
    Add("Child", {}, {0, 0, 1, 1}, &parent);
    Draw();
    EXPECT_EQ(At(0, 0), blue);
    Add("Later", {}, Colour::White());
    Draw();
    EXPECT_EQ(At(0, 0), white);
}

TEST_F(World, SpritesThatAreOffOrInvisibleDrawNothing) {
    const struct {
        const char* what;
        std::function<void(SpriteRenderer&)> hide;
    } cases[] = {
        {"renderer disabled", [](SpriteRenderer& s) { s.SetEnabled(false); }},
        {"object inactive", [](SpriteRenderer& s) { s.gameObject().SetActive(false); }},
        {"parent inactive", [](SpriteRenderer& s) { s.gameObject().Parent()->SetActive(false); }},
        {"fully transparent", [](SpriteRenderer& s) { s.colour.a = 0; }},
        {"no sprite", [](SpriteRenderer& s) { s.sprite = nullptr; }},
        {"scaled to nothing",
         [](SpriteRenderer& s) {
             s.gameObject().localScale = {0, 0, 1};
         }},
    };
    for (const auto& c : cases) {
        // Each case gets a holder of its own, because one of them hides the sprite by switching
        // its parent off. Nothing else is active, so the pixel must keep the clear colour.
        GameObject& parent = scene.Create(std::string("Holder ") + c.what);
        SpriteRenderer& s = Add(c.what, {}, Colour::White(), &parent);
        c.hide(s);
        Draw();
        EXPECT_EQ(At(0, 0), black) << c.what;
        parent.SetActive(false);
    }
}

TEST_F(World, TheColourTintsAndFadesTheArt) {
    SpriteRenderer& s = Add("Tinted", {}, {1, 0, 0, 1});
    Draw();
    EXPECT_EQ(At(0, 0), red);
    s.colour = Colour::White(0.5f);
    Draw();
    // Half-transparent white over black gives about 0.5 * 255 = 128 in the red byte; the tolerance
    // allows for rounding in the blend.
    unsigned grey = At(0, 0) >> 24;
    EXPECT_NEAR(grey, 128, 2);
}

// The halves art is red on its left (-x) and white on its right (+x).
TEST_F(World, RotationTurnsCounterClockwiseAndNegativeScaleMirrors) {
    const Sprite* halves = Sprite::Get(art.HalvesSvg("halves.svg"));
    // A size of 2 by 1 puts the middle of each half 0.5 from the centre. A turn of 90 degrees
    // carries the white middle from (0.5, 0) to (0, 0.5); a scale of -1 in x carries it to (-0.5,
    // 0).
    const struct {
        const char* what;
        float degrees;
        Vec3 scale;
        Vec2 whiteAt, redAt;  // world positions
    } cases[] = {
        {"plain", 0, {1, 1, 1}, {0.5f, 0}, {-0.5f, 0}},
        {"quarter turn", 90, {1, 1, 1}, {0, 0.5f}, {0, -0.5f}},
        {"mirrored", 0, {-1, 1, 1}, {-0.5f, 0}, {0.5f, 0}},
    };
    for (const auto& c : cases) {
        SpriteRenderer& s = Add(c.what, {});
        s.sprite = halves;
        s.size = {2, 1};
        s.gameObject().SetLocalEulerAngles({0, 0, c.degrees});
        s.gameObject().localScale = c.scale;
        Draw();
        EXPECT_EQ(At(c.whiteAt.x, c.whiteAt.y), white) << c.what;
        EXPECT_EQ(At(c.redAt.x, c.redAt.y), red) << c.what;
        s.gameObject().SetActive(false);
    }
}

TEST_F(World, TheViewFollowsTheCamerasWorldPositionSoShakingItsParentShakesTheView) {
    GameObject& rig = scene.Create("Camera Rig");
    GameObject& cameraObject = scene.Create("Main Camera", &rig);
    Camera& camera = cameraObject.AddComponent<Camera>();
    Add("Dot", {2, 1, 0});
    // The camera inherits this offset and looks straight at the dot. The test reads pixels
    // directly, since At would move along with the view and hide a wrong one.
    rig.localPosition = {2, 1, 0};
    Draw();
    EXPECT_EQ(target->Pixel(45, 80), white);

    // The size is half the height in view, so 10 means 20 units over 160 pixels, 8 per unit. The
    // dot at (2, 1) is then 16 right and 8 up, and ends 4 pixels from its centre.
    camera.orthographicSize = 10;  // twice the world in view: the dot is 8 px wide
    rig.localPosition = {0, 0, 0};
    Draw();
    EXPECT_EQ(target->Pixel(45 + 16, 80 - 8), white);
    EXPECT_EQ(target->Pixel(45 + 16 + 6, 80 - 8), black);
}

// A preview on a menu card is a root on the overlay layer: drawn over its screen by the UI's
// overlay pass, never in the world pass under every screen.
TEST_F(World, RootsOnTheOverlayLayerAreDrawnOnlyInTheOverlayPass) {
    Add("Field", {-2, 0, 0}, Colour{1, 0, 0, 1});
    GameObject& preview = scene.Create("Preview");
    // The layer is set on the root alone, and the dot under it is drawn in that root's pass.
    preview.layer = WorldRenderer::overlayLayer;
    Add("Dot", {2, 0, 0}, Colour::White(), &preview);
    Draw();
    EXPECT_EQ(At(-2, 0), red);
    EXPECT_EQ(At(2, 0), black);

    // Draw() uses the default pass, so the overlay pass needs its own clear; without it the
    // field's red would remain.
    SDL_Renderer* r = target->Renderer();
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    renderer.Draw(scene, r, *cache, {0, 0, 90, 160}, WorldRenderer::Pass::Overlay);
    EXPECT_EQ(At(-2, 0), black);
    EXPECT_EQ(At(2, 0), white);
}

TEST_F(World, ParticlesDrawTintedAtTheirPlaceAmongTheSpritesByOrder) {
    Add("Low", {1, 1, 0}, {0, 0, 1, 1}).sortingOrder = 0;
    Add("High", {-1, -1, 0}, {0, 0, 1, 1}).sortingOrder = 10;
    ParticleSystem& sparks = scene.Create("Sparks").AddComponent<ParticleSystem>();
    sparks.sprite = whiteArt;
    sparks.sortingOrder = 5;
    sparks.rateOverTime = 0;
    sparks.startSize = {1, 1};
    sparks.startColourA = sparks.startColourB = {1, 0, 0, 1};
    sparks.fadeIn = sparks.fadeOut = 0;
    sparks.Emit(1, {1, 1, 0});
    sparks.Emit(1, {-1, -1, 0});
    Draw();
    EXPECT_EQ(At(1, 1), red);     // over the lower sprite
    EXPECT_EQ(At(-1, -1), blue);  // under the higher one
    EXPECT_EQ(At(1, -1), black);
    sparks.SetEnabled(false);
    Draw();
    EXPECT_EQ(At(1, 1), blue);
}

// A backdrop over the whole view hides what is under it only when nothing of it shows through.
TEST_F(World, WhatAnOpaqueBackdropCoversStaysHiddenAndAFadedOneLetsItShow) {
    // Half white over red keeps red at 255 and lifts green and blue to about 128, hence
    // 0xFF8080FF; over the black clear colour all three come to about 128.
    const struct {
        const char* what;
        Colour backdrop;
        float angle;
        unsigned spot;  // the pixel where the small red sprite is, under the backdrop
        unsigned away;  // a pixel of the backdrop alone
    } cases[] = {
        {"opaque", Colour::White(), 0, white, white},
        {"tinted is still opaque", {0, 0, 1, 1}, 0, blue, blue},
        {"faded", Colour::White(0.5f), 0, 0xFF8080FF, 0x808080FF},
        {"turned: corners may show", Colour::White(), 30, white, white},
    };
    for (const auto& c : cases) {
        GameObject& holder = scene.Create(std::string("Holder ") + c.what);
        SpriteRenderer& below = Add("Below", {2, 2, 0}, {1, 0, 0, 1}, &holder);
        SpriteRenderer& backdrop = Add("Backdrop", {}, c.backdrop, &holder);
        // The view is 10 units tall and under 6 wide, so this backdrop covers all of it, even when
        // turned by 30 degrees.
        backdrop.size = {20, 20};
        backdrop.sortingOrder = 1;
        backdrop.gameObject().SetLocalEulerAngles({0, 0, c.angle});
        (void)below;
        Draw();
        // The bytes are compared one by one, because a tolerance of 2 on the whole packed number
        // would only reach the alpha.
        EXPECT_NEAR(At(2, 2) >> 24, c.spot >> 24, 2) << c.what;
        EXPECT_NEAR((At(2, 2) >> 8) & 0xFF, (c.spot >> 8) & 0xFF, 2) << c.what;
        EXPECT_NEAR((At(-2, -2) >> 8) & 0xFF, (c.away >> 8) & 0xFF, 2) << c.what;
        holder.SetActive(false);
    }
}

// A renderer that asks for marks draws the marked variant of whatever art it shows, and the
// plain art where there is none.
TEST_F(World, AMarkedSpriteDrawsTheMarkedVariantOfItsArtWhereThereIsOne) {
    const Sprite* plain = Sprite::Get(art.Svg("plain.svg", 10, 10, "#ff0000"));
    const Sprite* marked = Sprite::Get(art.Svg("plain_marked.svg", 10, 10, "#0000ff"));
    // The link goes by path and one way: the marked art has no variant of its own, so asking for
    // marks on it leaves it as it is, just like the white art.
    Sprite::SetMarked(plain->Path(), marked->Path());
    const struct {
        const Sprite* shown;
        bool marks;
        unsigned drawn;
    } cases[] = {
        {plain, false, red}, {plain, true, blue}, {whiteArt, true, white}, {marked, true, blue}};
    SpriteRenderer& s = Add("Hazard", {});
    for (auto c : cases) {
        s.sprite = c.shown;
        s.marked = c.marks;
        Draw();
        EXPECT_EQ(At(0, 0), c.drawn) << c.shown->Path() << (c.marks ? " marked" : "");
    }
}
