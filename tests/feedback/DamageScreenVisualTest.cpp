#include "feedback/DamageScreenVisual.h"

#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "tests/feedback/FeedbackRun.h"

// Frames of 0.1 s: the fade-in adds 0.075 a frame, every fade-out takes 0.05 a frame.
namespace {
class DamageScreenVisualTest : public FeedbackRun {
  protected:
    void SetUp() override {
        overlay.AddComponent<DamageScreenVisual>();
        Launch();
        StartRun();
    }
    float Alpha() const { return image.colour.a; }
    // Two hits of three lives leave the last one, which starts the pulse; then `frames` frames.
    void PulseFor(int frames) {
        LoseLives(2);
        Frames(frames);
    }

    GameObject& overlay = scene.Create("DamageOverlay");
    Image& image = overlay.AddComponent<Image>();
};

struct Checkpoint {
    int frame;  // frames since the hit that left one life
    float alpha;
};
}  // namespace

TEST_F(DamageScreenVisualTest, TheLaunchClearsTheOverlayAndAHitThatLeavesTwoLivesDoesNotShowIt) {
    EXPECT_EQ(image.colour, Colour::White(0));
    LoseLives(1);
    Frames(5);
    EXPECT_EQ(image.colour, Colour::White(0));
}

// The fades are not clamped: 0.8 is passed to 0.825, 0.35 to 0.325. Each end rests 0.35 s,
// which at 0.1 s frames ends on the fourth frame.
TEST_F(DamageScreenVisualTest, TheLastLifeFadesTheOverlayInAndPulsesItBetween08And035WithPauses) {
    const Checkpoint timeline[] = {
        {0, 0.075f},   // the losing step fades in already
        {10, 0.825f},  // first at or above 0.8
        {14, 0.825f},  // resting
        {15, 0.775f},  // fading out at 0.5 a second
        {24, 0.325f},  // first at or below 0.35
        {28, 0.325f},  // resting
        {29, 0.4f},    // fading in again at 0.75 a second
    };
    LoseLives(2);
    int frame = 0;
    for (const auto& point : timeline) {
        Frames(point.frame - frame);
        frame = point.frame;
        SCOPED_TRACE(frame);
        EXPECT_NEAR(Alpha(), point.alpha, 1e-4f);
        EXPECT_EQ(image.colour.r + image.colour.g + image.colour.b, 3);  // always white
    }
}

TEST_F(DamageScreenVisualTest, AReviveDuringThePulseFadesOutFromTheCurrentAlphaAtHalfASecond) {
    PulseFor(4);  // 0.375
    game.Revive();
    EXPECT_NEAR(Alpha(), 0.325f, 1e-4f);
    Frames(7);
    EXPECT_NEAR(Alpha(), -0.025f, 1e-4f);  // the last step may pass 0
    Frames(10);
    EXPECT_NEAR(Alpha(), -0.025f, 1e-4f);  // and the pulse does not come back
}

// The last hit raises OnZeroLives, after which the game state manager ends the run with
// OnGameEnd: both restart the fade-out, so that frame fades twice.
TEST_F(DamageScreenVisualTest, TheHitThatLeavesNoLifeFadesTheOverlayOut) {
    PulseFor(4);  // 0.375
    LoseLives(1);
    EXPECT_NEAR(Alpha(), 0.275f, 1e-4f);
    Frames(6);
    EXPECT_NEAR(Alpha(), -0.025f, 1e-4f);
    Frames(10);
    EXPECT_NEAR(Alpha(), -0.025f, 1e-4f);
}

TEST_F(DamageScreenVisualTest, LeavingForTheMainMenuClearsTheOverlayAtOnceEvenMidFade) {
    for (const bool fadingOut : {false, true}) {
        SCOPED_TRACE(fadingOut ? "fading out" : "pulsing");
        StartRun();
        PulseFor(4);
        if (fadingOut) game.Revive();
        game.MainMenu();
        EXPECT_EQ(image.colour, Colour::White(0));
        Frames(5);
        EXPECT_EQ(image.colour, Colour::White(0));
    }
}

// Reduced motion: the last life fades the warning in once and holds it, without flashing;
// it fades away with the run's end as always.
TEST_F(DamageScreenVisualTest, WithReducedMotionTheLastLifeHoldsTheOverlayWithoutPulsing) {
    scene.store().SetInt(SaveKeys::ReducedMotion, 1);
    PulseFor(7);
    const float held = Alpha();
    EXPECT_NEAR(held, 0.525f, 1e-4f);  // first at or above 0.5
    for (int i = 0; i < 40; i++) {
        Frames(1);
        EXPECT_FLOAT_EQ(Alpha(), held) << i;
    }
    LoseLives(1);
    Frames(20);
    EXPECT_LE(Alpha(), 0);
}
