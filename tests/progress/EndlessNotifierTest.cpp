/*
 * Plays a real level flow, touches the end of the newest level and watches the notice about
 * endless mode. One half of the checks counts the announcements per run, across a revive and a
 * retry; the other follows the label's alpha through its fade in, hold and fade out, and when the
 * run is left early.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/events/EventTrace.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Label.h"
#include "progress/EndlessNotifier.h"
#include "tests/level/LevelRun.h"

namespace {
// The real level flow (its spawner names the level "Tall") with the notice's label.
class Endless : public LevelRun {
  protected:
    void SetUp() override {
        LevelRun::SetUp();
        // Set before the launch, so that events from the launch on are recorded. The payload is
        // kept for this one event, as it carries the level's name.
        EventTrace::SetRecorder([this](std::string_view name, std::string_view payload) {
            events.emplace_back(name);
            if (name == "EndlessNotifier.OnLevelToEndless") toEndless.emplace_back(payload);
        });
        Launch(Tall());
        game.InGame();
    }
    float Alpha() const { return label.colour.a; }

    GameObject& notice = scene.Create("Endless Notice");
    Label& label = notice.AddComponent<Label>();
    EndlessNotifier& notifier = notice.AddComponent<EndlessNotifier>();
    std::vector<std::string> toEndless;
};
}  // namespace

TEST_F(Endless, OnlyTheFirstLevelEndOfARunAnnouncesEndlessMode) {
    EXPECT_EQ(Alpha(), 0);
    TouchEnd(*Levels().back());
    Seconds(3.5f);  // the repetition is placed
    game.EndGame();
    game.Revive();
    // A revive continues the same run, so this second level end must not announce again.
    TouchEnd(*Levels().back());
    EXPECT_EQ(Count("EndlessNotifier.OnEndlessStart"), 1);
    EXPECT_EQ(toEndless, std::vector<std::string>{"Tall"});

    game.InGame();  // a retry: a new run announces again
    TouchEnd(*Levels().back());
    EXPECT_EQ(Count("EndlessNotifier.OnEndlessStart"), 2);
}

// Seconds since the touch: still rising at 1.5, full at 1.8, still full at 4.1 (the hold ends near
// 1.7 + 2.5 = 4.2), falling at 4.3 and gone at 6.2.
TEST_F(Endless, TheNoticeFadesInHoldsAndFadesOutOnItsOwnEvenWhenTheRunEnds) {
    TouchEnd(*Levels().back());
    Seconds(1.0f);
    game.EndGame();
    Seconds(0.5f);
    EXPECT_LT(Alpha(), 1) << "about 1.7 s to appear";
    Seconds(0.3f);
    EXPECT_GE(Alpha(), 1);
    Seconds(2.3f);
    EXPECT_GE(Alpha(), 1) << "held for 2.5 s";
    Seconds(0.2f);
    EXPECT_LT(Alpha(), 1);
    Seconds(1.9f);
    EXPECT_LE(Alpha(), 0) << "about 1.7 s to go";
    Seconds(1.0f);
    EXPECT_LE(Alpha(), 0);
}

TEST_F(Endless, LeavingWhileTheNoticeShowsHidesItAtOnceForGood) {
    const std::pair<const char*, std::function<void()>> leaves[] = {
        {"for the menu", [this] { game.MainMenu(); }},
        {"for a new run", [this] { game.InGame(); }},
    };
    for (const auto& [how, leave] : leaves) {
        SCOPED_TRACE(how);
        // Begins a new run for each row; without it, the second row's level end could not announce
        // anything.
        game.InGame();
        TouchEnd(*Levels().back());
        Seconds(1.0f);
        ASSERT_GT(Alpha(), 0);
        leave();
        EXPECT_EQ(label.colour, Colour::White(0));
        // Longer than the whole notice of about 5.9 s, so every phase of a fade would have had its
        // turn.
        Seconds(7.0f);
        EXPECT_EQ(Alpha(), 0) << "the fade went on";
    }
}
