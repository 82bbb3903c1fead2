#include "app/FrameRenderer.h"

#include <gtest/gtest.h>

#include <memory>

#include "../platform/render/ArtFiles.h"
#include "platform/render/Camera.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiSystem.h"

namespace {
constexpr unsigned space = 0x0B1026FF, white = 0xFFFFFFFF;
}

// A landscape output of 320x160: the world keeps the scale of the 90x160 field in the middle
// and is drawn out to the output's edges, with space under it; nothing is barred off.
TEST(FrameRenderer, TheWorldFillsTheOutputAtTheFieldsScale) {
    ArtFiles art;
    Scene scene;
    GameObject& wide = scene.Create("Wide Asteroid");
    SpriteRenderer& sprite = wide.AddComponent<SpriteRenderer>();
    sprite.sprite = Sprite::Get(art.Svg("wide.svg", 40, 10));
    sprite.size = {40, 1};  // far wider than the 5.6 units the field shows
    wide.localPosition = {0, -3, 0};
    auto target = OffscreenTarget::Create(320, 160);
    ASSERT_TRUE(target);
    UiSystem ui(scene);
    FrameRenderer frame(target->Renderer(), scene, ui);
    SDL_Rect field = frame.Draw();
    EXPECT_EQ(field.x, 115);
    EXPECT_EQ(field.w, 90);
    const int spriteRow = 80 + 3 * 16;  // 16 pixels a unit, as in the field
    EXPECT_EQ(target->Pixel(10, 10), space);
    EXPECT_EQ(target->Pixel(10, spriteRow), white);
    EXPECT_EQ(target->Pixel(310, spriteRow), white);
    EXPECT_EQ(target->Pixel(160, 10), space);
    EXPECT_EQ(target->Pixel(160, spriteRow - 10), space);
}

// On a tall output a backdrop made for the field grows to cover it, and the camera's edge
// fade shades the world beyond its lines; on the field's own shape neither changes a pixel.
TEST(FrameRenderer, ABackdropCoversATallOutputAndTheEdgeFadeShadesPastTheLines) {
    ArtFiles art;
    Scene scene;
    Camera& camera = scene.Create("Camera").AddComponent<Camera>();
    camera.edgeFadeFrom = 5.5f;
    camera.edgeFadeTo = 6;
    camera.edgeFadeColour = {0, 0, 0, 1};
    SpriteRenderer& backdrop = scene.Create("Backdrop").AddComponent<SpriteRenderer>();
    backdrop.sprite = Sprite::Get(art.Svg("white.svg", 9, 16));
    backdrop.size = {5.625f, 10};  // just the field
    backdrop.coversView = true;
    UiSystem ui(scene);
    struct Case {
        int width, height;
        unsigned top, middle;  // at the top edge's middle and at the output's centre
    };
    // 90x240: the field is 90x160 (16 pixels a unit), the view reaches 7.5 units up and down.
    const Case cases[] = {{90, 160, white, white}, {90, 240, 0x000000FF, white}};
    for (const Case& c : cases) {
        auto target = OffscreenTarget::Create(c.width, c.height);
        ASSERT_TRUE(target);
        FrameRenderer frame(target->Renderer(), scene, ui);
        frame.Draw();
        EXPECT_EQ(target->Pixel(c.width / 2, 0), c.top) << c.height;
        EXPECT_EQ(target->Pixel(c.width / 2, c.height / 2), c.middle) << c.height;
        EXPECT_EQ(target->Pixel(0, c.height / 2), white) << c.height << ": the backdrop covers";
        // Between the lines, the fade is on its way: darker than white, not yet black.
        if (c.height == 240) {
            const unsigned between = target->Pixel(45, 120 - int(5.75f * 16));
            EXPECT_NE(between, white);
            EXPECT_NE(between, 0x000000FFu);
        }
    }
}
