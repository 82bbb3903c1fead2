#include "app/SceneDump.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

TEST(SceneDump, TheTreeIsIndentedWithActiveFlagsComponentsAndScreenStates) {
    Scene scene;
    GameObject& ui = scene.Create("UI");
    GameObject& menu = scene.Create("Menu Screen", &ui);
    menu.AddComponent<Screen>().Hide();
    GameObject& button = scene.Create("Play Button", &menu);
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
