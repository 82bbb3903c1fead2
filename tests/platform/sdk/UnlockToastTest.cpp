/*
 * Runs an unlock banner through a scene and checks how holding it affects the titles that are
 * showing or waiting. The fixture looks at the banner after each frame and notes its title, which
 * gives the order in which titles appeared.
 */
#include "platform/sdk/UnlockToast.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {
// A toast alone, with the titles it showed, in order, each once.
struct Toast {
    Toast() {
        GameObject& object = scene.Create("Toast");
        toast = &object.AddComponent<UnlockToast>();
        toast->screen = &object.AddComponent<Screen>();
        toast->title = &object.AddComponent<Label>();
        scene.Start();
    }
    void Frames(int n) {
        for (int i = 0; i < n; i++) {
            scene.Frame(1 / 60.0f);
            // A title is added when it differs from the last one noted, so a banner that stays up
            // for many frames, or comes back after a hold, counts once.
            if (toast->Showing() && (seen.empty() || seen.back() != toast->title->text))
                seen.push_back(toast->title->text);
        }
    }

    Scene scene;
    UnlockToast* toast = nullptr;
    std::vector<std::string> seen;
};
}  // namespace

TEST(UnlockToast, WhileHeldUnlocksWaitInTurnAndOneCutShortComesBackFirst) {
    Toast t;
    t.toast->Show("First Step");
    // 30 frames are half a second, so the first banner is still up when the hold begins.
    t.Frames(30);  // half way through
    t.toast->Hold(true);
    EXPECT_FALSE(t.toast->Showing());
    EXPECT_FALSE(t.toast->screen->Shown());
    t.toast->Show("Buff Cat");
    t.Frames(300);
    EXPECT_FALSE(t.toast->Showing()) << "nothing shows while held";
    // The banner that was cut short has joined the new one in the queue.
    EXPECT_EQ(t.toast->Waiting(), 2u);

    t.toast->Hold(false);
    // Letting go brings the next title up at once, without a frame.
    EXPECT_TRUE(t.toast->Showing());
    // Five seconds give both banners time to run out one after the other.
    t.Frames(300);
    EXPECT_EQ(t.seen, (std::vector<std::string>{"First Step", "Buff Cat"}));
    EXPECT_EQ(t.toast->Waiting(), 0u);
    EXPECT_FALSE(t.toast->screen->Shown());
}

TEST(UnlockToast, AHoldLetGoWithNothingWaitingShowsNothing) {
    Toast t;
    t.toast->Hold(true);
    t.toast->Hold(false);
    t.Frames(10);
    EXPECT_FALSE(t.toast->Showing());
    EXPECT_TRUE(t.seen.empty());
}
