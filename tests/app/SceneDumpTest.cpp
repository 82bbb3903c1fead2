/*
 * Builds small object trees by hand and compares the whole text that SceneDump::Write gives for
 * them. Each object takes one line, indented two spaces per level, with its active flag and then
 * its components. Exact comparison makes spacing and order part of the format.
 */
#include "app/SceneDump.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

TEST(SceneDump, TheTreeIsIndentedWithActiveFlagsComponentsAndScreenStates) {
    Scene scene;
    GameObject& ui = scene.Create("UI");
    GameObject& menu = scene.Create("Menu Screen", &ui);
    // Hiding the screen leaves its object active, so the line reads "[active]" beside
    // "Screen(hidden)".
    menu.AddComponent<Screen>().Hide();
    GameObject& button = scene.Create("Play Button", &menu);
    // A disabled component and an inactive object are separate states: this one gives "(off)", the
    // next line "[inactive]".
    button.AddComponent<Image>().SetEnabled(false);
    button.SetActive(false);
    scene.Create("Shown Screen", &ui).AddComponent<Screen>();
    scene.Create("Player").AddComponent<SpriteRenderer>();

    std::ostringstream out;
    SceneDump::Write(scene, out);
    EXPECT_EQ(out.str(),
              "UI  [active]\n"
              "  Menu Screen  [active]  Screen(hidden)\n"
              "    Play Button  [inactive]  Image(off)\n"
              "  Shown Screen  [active]  Screen(shown)\n"
              "Player  [active]  SpriteRenderer\n");
}

TEST(SceneDump, LabelsShowTheirTextAndPicturesTheirSprite) {
    Scene scene;
    GameObject& score = scene.Create("Score");
    // Holds a quote, a line break and a backslash; each must come out escaped so that the label
    // stays on one line.
    score.AddComponent<Label>().text = "Best \"12\"\nC:\\";
    scene.Create("Star").AddComponent<Image>().sprite = Sprite::Get("ui/star_slot_on.svg");
    // With no sprite set, the component's name stands alone, without an equals sign.
    scene.Create("Fill").AddComponent<Image>();
    GameObject& shield = scene.Create("Shield");
    auto& sprite = shield.AddComponent<SpriteRenderer>();
    sprite.sprite = Sprite::Get("sprites/life_support.svg");
    // The off mark comes before the sprite's name, and the sprite is written even though the
    // renderer is disabled.
    sprite.SetEnabled(false);

    std::ostringstream out;
    SceneDump::Write(scene, out);
    EXPECT_EQ(out.str(),
              "Score  [active]  Label=\"Best \\\"12\\\"\\nC:\\\\\"\n"
              "Star  [active]  Image=ui/star_slot_on.svg\n"
              "Fill  [active]  Image\n"
              "Shield  [active]  SpriteRenderer(off)=sprites/life_support.svg\n");
}
