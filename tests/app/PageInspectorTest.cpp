/*
 * Asks PageInspector questions made of a verb and an object's name and compares the JSON text it
 * answers. The fixture builds a small layout in which every object made by Fill covers its whole
 * parent, so the order of drawing alone decides which one a touch reaches. The cover starts
 * inactive, and only the second test switches it on.
 */
#include "app/PageInspector.h"

#include <gtest/gtest.h>

#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"

namespace {
// A shown screen with a full-screen label, a hidden screen with a button, and an inactive
// object on the shown one.
class PageInspectorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ui.SetOutput(1080, 1920);
        GameObject& menu = Make("Menu Screen", true);
        Fill(menu, "Shard Count").AddComponent<Label>().text = "12";
        Fill(menu, "Gone Button").SetActive(false);
        Fill(Make("Privacy Screen", false), "Accept Button");
        // Creation order matters: the coin's icon is made after this image and covers the same
        // area, so it lies above and takes the touch. The Coin Button has no image of its own and
        // is reached only through that icon.
        Fill(menu, "Play Button").AddComponent<Image>();
        Fill(Fill(menu, "Coin Button"), "Coin Icon").AddComponent<Image>();
        GameObject& block = Make("Input Block Screen", true);
        // Lifts the block above the menu, so that its image takes the touches once the cover is
        // active.
        block.GetComponent<Screen>()->sortOrder = 10;
        cover = &Fill(block, "Input Block");
        cover->AddComponent<Image>();
        cover->SetActive(false);
    }
    GameObject& Make(const std::string& name, bool shown) {
        Screen& screen = scene.Create(name).AddComponent<Screen>();
        // A hidden screen is a disabled Screen component; its object stays active.
        screen.SetEnabled(shown);
        return screen.gameObject();
    }
    GameObject& Fill(GameObject& parent, const std::string& name) {
        GameObject& object = scene.Create(name, &parent);
        auto& t = object.AddComponent<RectTransform>();
        // Anchors at opposite corners with no extra size stretch the object over its parent. That
        // puts the centre of a 1080x1920 output at 540, 960, the answer expected for the label.
        t.anchorMin = {0, 0};
        t.anchorMax = {1, 1};
        t.sizeDelta = {0, 0};
        return object;
    }

    GameObject* cover = nullptr;
    // The scene is declared before the UI system and the inspector, which are both built on it.
    Scene scene;
    UiSystem ui{scene};
    PageInspector inspector{scene, ui};
};
}  // namespace

TEST_F(PageInspectorTest, AnswersOnlyForWhatAPlayerCanSee) {
    struct Case {
        const char* question;
        const char* answer;
    };
    // "null" covers what can't be seen, doesn't exist or wasn't understood; "false" is kept for a
    // visible object that a touch would not reach.
    const Case cases[] = {
        {"where Shard Count", R"({"x":540.0,"y":960.0})"},
        {"text Shard Count", R"("12")"},
        {"where Accept Button", "null"},  // on a hidden screen
        {"where Gone Button", "null"},    // inactive
        {"text Accept Button", "null"},
        {"where Nothing Here", "null"},
        {"text Menu Screen", "null"},  // there, but no label
        {"where", "null"},
        {"", "null"},
        {"jump Shard Count", "null"},
        {"touchable Coin Button", "true"},   // through its icon, a child
        {"touchable Play Button", "false"},  // the coin's icon lies above it
        {"touchable Shard Count", "false"},  // a label takes no touch
        {"touchable Accept Button", "null"},
    };
    for (const Case& c : cases) EXPECT_EQ(inspector.Answer(c.question), c.answer) << c.question;
}

TEST_F(PageInspectorTest, AControlUnderTheTouchBlockIsNotTouchableUntilItGoes) {
    cover->SetActive(true);
    EXPECT_EQ(inspector.Answer("touchable Coin Button"), "false");
    cover->SetActive(false);
    // The same inspector is asked again, so an answer remembered from before would show up here.
    EXPECT_EQ(inspector.Answer("touchable Coin Button"), "true");
}
