/*
 * Plays the local video ad provider through a scene and checks when its card shows, what result a
 * request gets and on which frame. The Ads fixture builds the card and its countdown, initialises
 * the provider and records both the card notifications and the results. Results come on a frame
 * after the request or the close, so the tests look once before a frame and once after it.
 */
#include "platform/sdk/LocalVideoAds.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {
struct Ads {
    Ads() {
        GameObject& object = scene.Create("Ads");
        ads = &object.AddComponent<LocalVideoAds>();
        ads->card = &scene.Create("Card").AddComponent<Screen>();
        // Starts hidden, so that a visible card in a test was put up by Show.
        ads->card->Hide();
        ads->countdown = &scene.Create("Countdown").AddComponent<Label>();
        // Collects the calls in order: true when the card goes up, false when it comes down.
        ads->onCard = [this](bool up) { cardCalls.push_back(up); };
        scene.Start();
        ads->Initialize("1234567", false);
    }
    void Frames(int n) {
        for (int i = 0; i < n; i++) scene.Frame(1 / 60.0f);
    }
    void Show() {
        ads->Show("", {[this](ShowResult r) { results.push_back(r); }});
    }

    Scene scene;
    LocalVideoAds* ads = nullptr;
    std::vector<bool> cardCalls;
    std::vector<ShowResult> results;
};
}  // namespace

TEST(LocalVideoAds, TheCardFinishesAtTheEndOfItsCountdownOnRealTime) {
    Ads a;
    // Frames still pass at full length; only the scaled time stands still.
    a.scene.time.timeScale = 0;  // the game pauses its run under the card
    a.Show();
    EXPECT_TRUE(a.ads->card->Shown());
    EXPECT_EQ(a.ads->countdown->text, "Reward in 5");
    // 126 frames are 2.1 seconds. Of the 5 seconds 2.9 are left, which the label rounds up to 3.
    a.Frames(2 * 60 + 6);
    EXPECT_EQ(a.ads->countdown->text, "Reward in 3");
    EXPECT_TRUE(a.results.empty());
    // Brings the total to 306 frames, or 5.1 seconds, just past the end.
    a.Frames(3 * 60);
    EXPECT_FALSE(a.ads->card->Shown());
    EXPECT_EQ(a.results, std::vector<ShowResult>{ShowResult::Finished});
    EXPECT_EQ(a.cardCalls, (std::vector<bool>{true, false}));
}

TEST(LocalVideoAds, ClosingTheCardEarlySkipsAndTheResultComesAFrameLater) {
    Ads a;
    a.Show();
    a.Frames(60);
    a.ads->Close();
    EXPECT_FALSE(a.ads->card->Shown());
    EXPECT_TRUE(a.results.empty()) << "never from inside the close";
    a.Frames(1);
    EXPECT_EQ(a.results, std::vector<ShowResult>{ShowResult::Skipped});
    // Runs well past the point where the 5 seconds would have ended, to show that a closed card
    // does not finish as well.
    a.Frames(400);
    EXPECT_EQ(a.results.size(), 1u) << "called once";
}

TEST(LocalVideoAds, AnAnswerGivenAheadIsDeliveredWithoutTheCard) {
    for (ShowResult answer : {ShowResult::Finished, ShowResult::Skipped, ShowResult::Failed}) {
        Ads a;
        // Set before the request, it replaces the card, yet the result still waits for the next
        // frame.
        a.ads->answer = answer;
        a.Show();
        EXPECT_FALSE(a.ads->card->Shown());
        EXPECT_TRUE(a.results.empty());
        a.Frames(1);
        EXPECT_EQ(a.results, std::vector<ShowResult>{answer}) << ShowResultName(answer);
        EXPECT_TRUE(a.cardCalls.empty());
    }
}

TEST(LocalVideoAds, ARequestBeforeInitialiseOrWhileTheCardIsUpFails) {
    Ads a;
    a.Show();
    a.Show();  // the card is up
    a.Frames(1);
    // Just the second request has been answered by now; the first is still waiting for its
    // countdown.
    EXPECT_EQ(a.results, std::vector<ShowResult>{ShowResult::Failed});
    EXPECT_TRUE(a.ads->card->Shown()) << "the first video plays on";

    Scene other;
    // Initialize is left out on purpose, so the request must fail, again on a later frame.
    LocalVideoAds& fresh = other.Create("Ads").AddComponent<LocalVideoAds>();
    other.Start();
    std::optional<ShowResult> result;
    fresh.Show("", {[&result](ShowResult r) { result = r; }});
    other.Frame(1 / 60.0f);
    EXPECT_EQ(result, ShowResult::Failed);
}
