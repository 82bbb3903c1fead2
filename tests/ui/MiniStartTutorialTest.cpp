/*
 * Follows the alpha of the start hint through runs that are started, paused, ended and revived.
 * The hint sits on the same object as its label and reacts to the game state manager, while the
 * tests step frames of 0.05 s and read the alpha. A new run starts the fade from nothing, but a
 * revive must not.
 */
#include "ui/MiniStartTutorial.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/GameStateManager.h"
#include "core/SaveKeys.h"
#include "core/TimePauser.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/ui/Label.h"

namespace {
// The hint's label with the game state manager that starts and ends runs, and the pauser.
class StartHint : public ::testing::Test {
  protected:
    void SetUp() override {
        scene.store().SetInt(SaveKeys::AcceptedPolicy, 0);
        label.text = "Tap to turn, hold to stop";
        hint.AddComponent<MiniStartTutorial>();
        scene.Start();
        scene.Frame(dt);
    }
    void Seconds(float s) {
        // Rounds to the nearest frame: 2.3 s becomes 46 frames even if the division lands just
        // below.
        for (int i = 0; i < static_cast<int>(s / dt + 0.5f); i++) scene.Frame(dt);
    }
    float Alpha() const { return label.colour.a; }

    static constexpr float dt = 0.05f;
    Scene scene;
    GameStateManager& game = scene.Create("States").AddComponent<GameStateManager>();
    TimePauser& pauser = scene.Create("Pauser").AddComponent<TimePauser>();
    GameObject& hint = scene.Create("Start Hint");
    Label& label = hint.AddComponent<Label>();
};
}  // namespace

TEST_F(StartHint, ItIsInvisibleUntilARunStartsThenFadesInHoldsAndFadesOut) {
    EXPECT_EQ(label.colour, Colour::White(0));
    // The checks fall at 1, 2, 4.3, 4.9, 6.9 and 9.9 s of the run: rising, full, still held,
    // fading, gone, still gone.
    game.InGame();
    Seconds(1.0f);
    EXPECT_GT(Alpha(), 0.4f);
    EXPECT_LT(Alpha(), 1) << "about 1.8 s to appear";
    Seconds(1.0f);
    EXPECT_GE(Alpha(), 1);
    Seconds(2.3f);
    EXPECT_GE(Alpha(), 1) << "held for 2.5 s";
    Seconds(0.6f);
    EXPECT_LT(Alpha(), 1);
    EXPECT_GT(Alpha(), 0);
    Seconds(2.0f);
    EXPECT_LE(Alpha(), 0);
    Seconds(3.0f);
    EXPECT_LE(Alpha(), 0) << "it came back by itself";
}

TEST_F(StartHint, ARunEndingEarlyCutsItAtOnceAndTheNextRunFadesInFromNothing) {
    const std::pair<const char*, std::function<void()>> ends[] = {
        {"the last life lost", [this] { game.EndGame(); }},
        {"back to the menu", [this] { game.MainMenu(); }},
    };
    for (const auto& [how, end] : ends) {
        SCOPED_TRACE(how);
        game.InGame();
        Seconds(1.0f);
        ASSERT_GT(Alpha(), 0);
        // No frame runs before the next check, so the cut must happen within the call itself.
        end();
        EXPECT_EQ(Alpha(), 0);
        Seconds(4.0f);
        EXPECT_EQ(Alpha(), 0) << "the old fade went on";
        game.InGame();
        scene.Frame(dt);
        EXPECT_GT(Alpha(), 0);
        // One frame of a fade of about 1.8 s gives roughly 0.03; a leftover alpha would be higher.
        EXPECT_LT(Alpha(), 0.1f);
        game.MainMenu();
    }
}

TEST_F(StartHint, APauseFreezesTheFadeAndAReviveDoesNotStartItAgain) {
    game.InGame();
    Seconds(0.5f);
    const float before = Alpha();
    pauser.PauseToggle();
    Seconds(2.0f);
    EXPECT_EQ(Alpha(), before);
    pauser.PauseToggle();
    Seconds(7.0f);
    ASSERT_LE(Alpha(), 0);
    game.EndGame();
    game.Revive();
    Seconds(1.0f);
    EXPECT_LE(Alpha(), 0);
}
