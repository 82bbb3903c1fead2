/*
 * Slides queued titles in and out one at a time. Show and Hold start a banner through Begin when
 * none is up, and Update moves it by elapsed time, then begins the next. A negative elapsed means
 * idle.
 */
#include "platform/sdk/UnlockToast.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

void UnlockToast::OnCreate() {
    Place(hiddenY);
    if (screen) screen->Hide();
}

void UnlockToast::Show(const std::string& achievementTitle) {
    queue.push_back(achievementTitle);
    if (!Showing() && !held) Begin();
}

void UnlockToast::Hold(bool hold) {
    held = hold;
    if (held && Showing()) {
        // Begin already took this title off the queue, so it goes back to the front and later
        // plays again from the start.
        queue.push_front(shown);
        elapsed = -1;
        Place(hiddenY);
        if (screen) screen->Hide();
    }
    if (!held && !Showing() && !queue.empty()) Begin();
}

void UnlockToast::Begin() {
    shown = queue.front();
    if (title) title->text = shown;
    queue.pop_front();
    elapsed = 0;
    Place(hiddenY);
    if (screen) screen->Show();
}

void UnlockToast::Update() {
    if (!Showing()) return;
    elapsed += scene().time.UnscaledFrameTime();
    const float total = 2 * slideSeconds + holdSeconds;
    if (elapsed >= total) {
        elapsed = -1;
        Place(hiddenY);
        if (screen) screen->Hide();
        if (!queue.empty() && !held) Begin();
        return;
    }
    // Eased in and out, so the banner settles instead of stopping dead.
    const float in = std::clamp(elapsed / slideSeconds, 0.0f, 1.0f);
    const float out = std::clamp((total - elapsed) / slideSeconds, 0.0f, 1.0f);
    const float t = std::min(in, out);
    // Halfway through the slide in, t is 0.5 and eased 0.75, so the default positions give -260 +
    // 308 * 0.75 = -29.
    const float eased = 1 - (1 - t) * (1 - t);
    Place(hiddenY + (shownY - hiddenY) * eased);
}

void UnlockToast::Place(float y) {
    if (!banner) return;
    if (auto* rect = banner->GetComponent<RectTransform>()) rect->anchoredPosition.y = y;
}
