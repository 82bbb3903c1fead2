/*
 * Drives a button with pointer calls and scene frames, and checks how ButtonPress changes the
 * object's scale and the image's colour. The colour answers the pointer at once, while the scale
 * moves as frames run, so the tests step frames before reading it. A separate test follows a
 * Screen's intro along the scene's real time.
 */
#include "platform/ui/ButtonPress.h"

#include <gtest/gtest.h>

#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"

namespace {
// One button in the middle of a shown screen; the window is the reference screen.
class Press : public ::testing::Test {
  protected:
    Press() {
        GameObject& root = scene.Create("Screen");
        root.AddComponent<Screen>();
        GameObject& object = scene.Create("Button", &root);
        object.AddComponent<RectTransform>().sizeDelta = {400, 200};
        image = &object.AddComponent<Image>();
        image->colour = {1, 1, 1, 0.8f};
        button = &object.AddComponent<Button>();
        press = &object.AddComponent<ButtonPress>();
        button->onClick.push_back([this] { clicks++; });
        scene.Start();
    }
    // 30 frames make half a second, enough for the squash or the return to settle.
    void Frames(int n) {
        for (int i = 0; i < n; i++) scene.Frame(1.0f / 60);
    }
    float Scale() const { return button->gameObject().localScale->x; }

    Scene scene;
    // Declared after the scene it refers to, so it is built later and destroyed first.
    UiSystem ui{scene};
    const Vec2 centre{540, 960};
    Image* image = nullptr;
    Button* button = nullptr;
    ButtonPress* press = nullptr;
    int clicks = 0;
};
}  // namespace

TEST_F(Press, AHeldButtonSquashesAndDarkensThenSpringsBackOnRelease) {
    ui.PointerDown(centre);
    EXPECT_TRUE(press->Pressed());
    // White drops to 0.78 in red, green and blue; the alpha stays at 0.8.
    EXPECT_EQ(image->colour, (Colour{0.78f, 0.78f, 0.78f, 0.8f}));
    Frames(30);
    EXPECT_NEAR(Scale(), 0.93f, 1e-3);
    ui.PointerUp(centre);
    EXPECT_EQ(image->colour, (Colour{1, 1, 1, 0.8f}));
    EXPECT_EQ(clicks, 1);
    Frames(30);
    // Compared exactly: the spring has to end on the size it started from, or repeated presses
    // would drift.
    EXPECT_EQ(Scale(), 1);
}

TEST_F(Press, TheSquashRunsOnRealTimeSoThePauseMenuResponds) {
    scene.time.timeScale = 0;
    ui.PointerDown(centre);
    Frames(30);
    EXPECT_NEAR(Scale(), 0.93f, 1e-3);
}

TEST_F(Press, AnUnusableButtonDoesNotGiveAndAChangeMadeWhileHeldIsKept) {
    button->SetUsable(false);
    ui.PointerDown(centre);
    EXPECT_FALSE(press->Pressed());
    ui.PointerUp(centre);
    button->SetUsable(true);
    ui.PointerDown(centre);
    button->SetUsable(false);  // say the shop ran out while the finger was down
    ui.PointerUp(centre);
    // The colour set while the finger was down has to win; putting back the one from before the
    // press would make an unusable button look usable.
    EXPECT_EQ(image->colour, Colour::White(Button::disabledAlpha));
}

TEST(ScreenIntro, AScreenWithAnIntroFadesInOverItsTimeEachTimeItIsShown) {
    Scene scene;
    Screen& screen = scene.Create("Screen").AddComponent<Screen>();
    scene.Start();
    EXPECT_EQ(screen.IntroProgress(scene.time.RealTime()), 1) << "no intro by default";
    screen.introSeconds = 0.2f;
    // Showing the screen again starts the intro, now with the new length.
    screen.Hide();
    screen.Show();
    EXPECT_EQ(screen.IntroProgress(scene.time.RealTime()), 0);
    scene.Frame(0.1f);
    const float half = screen.IntroProgress(scene.time.RealTime());
    EXPECT_GT(half, 0.5f);  // eased: most of the way in the first half
    EXPECT_LT(half, 1);
    scene.Frame(0.1f);
    EXPECT_EQ(screen.IntroProgress(scene.time.RealTime()), 1);
}

TEST_F(Press, ASizeSetByTheButtonsOwnerMeanwhileStands) {
    ui.PointerDown(centre);
    Frames(3);
    ui.PointerUp(centre);
    button->gameObject().localScale = {1.5f, 1.5f, 1};  // say a shop marks its choice larger
    Frames(30);
    // No frame ran between the release and the owner's write, so the way back was unfinished and
    // had to give up instead of overwriting 1.5.
    EXPECT_EQ(Scale(), 1.5f);
    ui.PointerDown(centre);  // pressed again, it gives from its new size and returns to it
    Frames(30);
    EXPECT_NEAR(Scale(), 1.5f * 0.93f, 1e-3);
    ui.PointerUp(centre);
    Frames(30);
    EXPECT_EQ(Scale(), 1.5f);
}
