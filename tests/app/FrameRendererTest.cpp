#include "app/FrameRenderer.h"

#include <gtest/gtest.h>

#include <memory>

#include "../platform/render/ArtFiles.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiSystem.h"

namespace {
constexpr unsigned bar = 0x05070FFF, space = 0x0B1026FF, white = 0xFFFFFFFF;
}

// A landscape output of 320x160: the 90x160 field in the middle, bars of 115 px either side.
TEST(FrameRenderer, TheFieldSitsBetweenBarsAndTheWorldNeverSpillsIntoThem) {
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
    {
        FrameRenderer frame(target->Renderer(), scene, ui);
        SDL_Rect field = frame.Draw();
        EXPECT_EQ(field.x, 115);
        EXPECT_EQ(field.w, 90);
        const int spriteRow = 80 + 3 * 16;
        EXPECT_EQ(target->Pixel(10, 10), bar);
        EXPECT_EQ(target->Pixel(10, spriteRow), bar);
        EXPECT_EQ(target->Pixel(310, spriteRow), bar);
        EXPECT_EQ(target->Pixel(160, 10), space);
        EXPECT_EQ(target->Pixel(116, spriteRow), white);
        EXPECT_EQ(target->Pixel(203, spriteRow), white);
    }
}
