/*
 * Plays a pretend rewarded video as a countdown and reports how it ended. Show answers straight
 * away when it can, or else parks the callback in pending and raises the card. Update, Close and
 * OnDisable can each finish that countdown through End, and cardUp makes sure only the first of
 * them does. Results go out through Deliver, which starts a task so that the callback runs on a
 * later frame.
 */
#include "platform/sdk/LocalVideoAds.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tasks/Tasks.h"
#include "platform/text/Strings.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

const char* ShowResultName(ShowResult result) {
    switch (result) {
        case ShowResult::Failed: return "failed";
        case ShowResult::Skipped: return "skipped";
        case ShowResult::Finished: return "finished";
    }
    return "failed";
}

void LocalVideoAds::Initialize(const std::string& id, bool test) {
    gameId = id;
    testMode = test;
    initialized = true;
}

void LocalVideoAds::Show(const std::string&, ShowOptions options) {
    // A second request fails with its own callback, leaving the pending one and its countdown
    // alone.
    if (!initialized || cardUp) {
        Deliver(std::move(options.resultCallback), ShowResult::Failed);
        return;
    }
    if (answer) {
        Deliver(std::move(options.resultCallback), *answer);
        return;
    }
    pending = std::move(options.resultCallback);
    remaining = countdownSeconds;
    cardUp = true;
    ShowProgress();
    if (card) card->Show();
    if (onCard) onCard(true);
}

void LocalVideoAds::Close() {
    if (cardUp) End(remaining > 0 ? ShowResult::Skipped : ShowResult::Finished);
}

void LocalVideoAds::Update() {
    if (!cardUp) return;
    remaining -= scene().time.UnscaledFrameTime();
    if (remaining <= 0) {
        End(ShowResult::Finished);
        return;
    }
    ShowProgress();
}

// A card taken away with its object ends the video as a player closing it would.
void LocalVideoAds::OnDisable() {
    if (!cardUp) return;
    if (scene().TearingDown()) {
        cardUp = false;
        return;
    }
    End(ShowResult::Skipped);
}

void LocalVideoAds::End(ShowResult result) {
    // Cleared first, so a Close or OnDisable reached from hiding the card or from onCard returns
    // early instead of ending the video twice.
    cardUp = false;
    if (card) card->Hide();
    if (onCard) onCard(false);
    Deliver(std::exchange(pending, nullptr), result);
}

void LocalVideoAds::ShowProgress() {
    // Rounded up: 4.2 seconds left reads 5, and 0 appears only when nothing is left.
    const int seconds = static_cast<int>(std::ceil(std::max(remaining, 0.0f)));
    if (countdown) countdown->text = Strings::Count("video.countdown", seconds);
    if (progressFill)
        if (auto* rect = progressFill->GetComponent<RectTransform>()) {
            // With 2 of 5 seconds left, 1 - 2/5 fills 0.6 of the width; a zero length counts as
            // full rather than dividing by zero.
            const float done = countdownSeconds > 0 ? 1 - remaining / countdownSeconds : 1;
            rect->sizeDelta.x = progressWidth * std::clamp(done, 0.0f, 1.0f);
        }
}

void LocalVideoAds::Deliver(std::function<void(ShowResult)> callback, ShowResult result) {
    if (!callback || !gameObject().ActiveInHierarchy()) return;
    scene().tasks().StartEngineTask(gameObject(), Answer(std::move(callback), result));
}

Task LocalVideoAds::Answer(std::function<void(ShowResult)> callback, ShowResult result) {
    // Both parameters are taken by value because they must outlive Deliver, which has returned by
    // the time this resumes.
    co_await NextFrame{};
    callback(result);
}
