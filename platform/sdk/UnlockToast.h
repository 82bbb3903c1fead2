#pragma once

#include <deque>
#include <string>

#include "platform/scene/Component.h"

class Screen;
class Label;

// The banner the game services slide in at the top when an achievement unlocks: in, a
// moment to read, out, about two seconds in all. It runs on real time, so a paused run does
// not hold it on screen, and takes no touches. Unlocks that come together take turns. While
// held, unlocks wait in turn (one cut short by the hold comes back first) until it is let go.
class UnlockToast : public Behaviour<UnlockToast> {
  public:
    Screen* screen = nullptr;
    GameObject* banner = nullptr;  // slides on its RectTransform's y
    Label* title = nullptr;
    float hiddenY = -260;  // above the top edge
    float shownY = 48;
    float slideSeconds = 0.25f;
    float holdSeconds = 1.5f;

    void Show(const std::string& achievementTitle);
    void Hold(bool hold);
    bool Held() const { return held; }
    bool Showing() const { return elapsed >= 0; }
    size_t Waiting() const { return queue.size(); }

    void Update() override;

  protected:
    void OnCreate() override;

  private:
    void Begin();
    void Place(float y);

    std::deque<std::string> queue;
    float elapsed = -1;  // seconds since the shown banner began; -1 while none is
    bool held = false;
    std::string shown;  // the title of the banner up now
};
