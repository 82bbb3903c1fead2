/*
 * Drives an InputManager through a receiver button and an overlay image, and checks when touches
 * become input events. The fixture wires the objects by hand and records the manager's trace
 * events in a list. Each test switches the game state or pauses, taps through the button's
 * handlers, then reads that list and the raycast flags of the two images.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameStateManager.h"
#include "core/TimePauser.h"
#include "platform/events/EventTrace.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "steering/InputButton.h"
#include "steering/InputManager.h"

namespace {
class InputSurface : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject& receiverObject = scene.Create("Input Receiver");
        receiver = &receiverObject.AddComponent<Image>();
        receiverObject.AddComponent<Button>();
        button = &receiverObject.AddComponent<InputButton>();
        block = &scene.Create("Input Block").AddComponent<Image>();
        block->raycastTarget = false;
        GameObject& managerObject = scene.Create("InputManager");
        manager = &managerObject.AddComponent<InputManager>();
        manager->inputReceiver = receiver;
        manager->inputBlock = block;
        button->inputManager = manager;
        gsm = &scene.Create("GameStateManager").AddComponent<GameStateManager>();
        pauser = &scene.Create("TimePauser").AddComponent<TimePauser>();
        // The recorder captures this fixture, so TearDown has to take it out before the fixture is
        // gone.
        EventTrace::SetRecorder([this](std::string_view name, std::string_view) {
            // The prefix is 13 characters long, so "InputManager.OnHold" is kept as "OnHold" and
            // other events are dropped.
            if (name.rfind("InputManager.", 0) == 0) inputs.emplace_back(name.substr(13));
        });
        scene.Start();
        scene.Frame(0.1f);  // the manager's first start opens the privacy screen: a switch
        inputs.clear();
    }
    void TearDown() override { EventTrace::SetRecorder(nullptr); }
    // Calls the handlers directly, without a raycast, so a tap that raises nothing was refused
    // behind the button.
    void Tap() {
        button->OnPointerDown();
        button->OnPointerUp();
    }
    void Frames(int n) {
        for (int i = 0; i < n; i++) scene.Frame(0.1f);
    }

    Scene scene;
    Image* receiver = nullptr;
    Image* block = nullptr;
    InputButton* button = nullptr;
    InputManager* manager = nullptr;
    GameStateManager* gsm = nullptr;
    TimePauser* pauser = nullptr;
    std::vector<std::string> inputs;
};
using Lines = std::vector<std::string>;
}  // namespace

TEST_F(InputSurface, AFingerDownAndUpOnTheEnabledReceiverRaisesHoldThenInput) {
    gsm->InGame();
    Tap();
    EXPECT_EQ(inputs, (Lines{"OnHold", "OnInput"}));
}

TEST_F(InputSurface, TheOverlaySwallowsTouchesForItsTimeAfterEverySwitch) {
    // Lets the overlay from the switch in SetUp run out first.
    Frames(10);
    EXPECT_FALSE(block->raycastTarget);
    gsm->LevelSelect();
    EXPECT_TRUE(block->raycastTarget);
    Frames(5);  // 0.5 s later a second switch restarts the wait
    gsm->InGame();
    Frames(5);
    EXPECT_TRUE(block->raycastTarget);  // 1.0 s after the first switch, 0.5 after the second
    // The sixth frame after the second switch clears the overlay; five frames were not enough.
    Frames(1);
    EXPECT_FALSE(block->raycastTarget);
}

TEST_F(InputSurface, TheReceiverIsOffAfterTheRunEndsAndWhilePaused) {
    gsm->InGame();
    struct Case {
        const char* what;
        std::function<void()> action;
        bool tapWorks;
    };
    // The rows build on each other: "unpause" toggles back what "pause" toggled, so their order
    // matters.
    const Case cases[] = {
        {"game end", [&] { gsm->EndGame(); }, false},
        {"new run", [&] { gsm->InGame(); }, true},
        {"pause", [&] { pauser->PauseToggle(); }, false},
        {"unpause", [&] { pauser->PauseToggle(); }, true},
    };
    for (const Case& c : cases) {
        c.action();
        // Drops whatever the action itself raised, so only the tap is counted: two events or none.
        inputs.clear();
        Tap();
        EXPECT_EQ(inputs.size(), c.tapWorks ? 2u : 0u) << c.what;
        EXPECT_EQ(receiver->raycastTarget, c.tapWorks) << c.what;
    }
}

TEST_F(InputSurface, ARevivingRunRaisesExactlyOneInputWithoutATouch) {
    gsm->InGame();
    gsm->EndGame();
    inputs.clear();
    gsm->Revive();
    EXPECT_EQ(inputs, (Lines{"OnInput"}));
    Tap();
    // The list was not cleared after the revive, so its lone OnInput still stands in front of the
    // tap's pair.
    EXPECT_EQ(inputs, (Lines{"OnInput", "OnHold", "OnInput"}));
}
