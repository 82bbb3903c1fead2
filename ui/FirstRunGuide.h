#pragma once

#include <string_view>

#include "platform/scene/Component.h"
#include "platform/tasks/TaskSlot.h"

class Label;
class PathNav;
struct Vec3;

// A new player's first run teaches the two gestures while the level's own field is still
// empty: a prompt asks for a tap, then for a hold, and moves on the moment it sees each; and
// one extra rock comes down at the cat within a few seconds, so the lesson has a use at once.
// The run never waits for the player: an idle one simply meets the rock.
// A player who has started a run before (the saved statistics count them), or who has seen
// the guide, never gets it; deleting all data makes a new player, who gets it again.
class FirstRunGuide : public Behaviour<FirstRunGuide> {
  public:
    // Every word the guide shows.
    static constexpr std::string_view tapKey = "guide.tap";
    static constexpr std::string_view holdKey = "guide.hold";
    static constexpr std::string_view doneKey = "guide.done";

    static constexpr float rockLead = 4.5f;  // seconds from the run's start to the rock at the cat
    static constexpr float holdNeeded = 0.4f;  // seconds a press must last to count as a hold
    static constexpr float fadeSpd = 4;        // alpha per second, in and out
    static constexpr float doneTime = 2;       // seconds the last words stay

    Label* prompt = nullptr;  // the label the guide writes to; invisible while it is off

  protected:
    void OnCreate() override;

  private:
    enum class Step { Off, Tap, Hold, Done };

    void Begin();
    void Stop();
    void Pressed();
    void Released();
    void CheckNewPlayer();
    void SpawnRock();
    static Vec3 IdleCatAt(const PathNav& nav, float seconds);
    Task Guide();
    void Say(std::string_view key);
    void FadeTowards(float alpha);  // one frame's step of the fade

    bool newPlayer = false;
    Step step = Step::Off;
    bool holding = false;
    float heldFor = 0;
    TaskSlot guideTag{this, TaskSlot::WhileAlive};
};
