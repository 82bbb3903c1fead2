#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/sdk/VideoAds.h"
#include "platform/tasks/Task.h"

class Screen;
class Label;
class GameObject;

// The rewarded videos of this build, without an ads network: a full-screen card above every
// other screen counts down a few seconds of "video". Closing it before the end is Skipped,
// reaching the end is Finished. The countdown runs on real time, since the game pauses its
// run (time scale 0) while the card is up; the card swallows every touch but its close button.
//
// `answer` (the --ads option) answers every request at once, without the card, for scripts.
// A request before Initialize, or while the card is up, fails, as a real service does.
class LocalVideoAds : public Behaviour<LocalVideoAds>, public VideoAds {
  public:
    std::optional<ShowResult> answer;
    float countdownSeconds = 5;

    Screen* card = nullptr;
    Label* countdown = nullptr;
    GameObject* progressFill = nullptr;  // its width grows with the video
    float progressWidth = 0;
    // Told when the card goes up (true) and down (false), before the result is delivered.
    std::function<void(bool up)> onCard;

    void Initialize(const std::string& gameId, bool testMode) override;
    void Show(const std::string& placementId, ShowOptions options) override;
    // The card's close button: before the end, the video is skipped.
    void Close();

    bool CardUp() const { return cardUp; }
    bool Initialized() const { return initialized; }
    const std::string& GameId() const { return gameId; }
    bool TestMode() const { return testMode; }

    void Update() override;

  protected:
    void OnDisable() override;

  private:
    void End(ShowResult result);
    void ShowProgress();
    void Deliver(std::function<void(ShowResult)> callback, ShowResult result);
    Task Answer(std::function<void(ShowResult)> callback, ShowResult result);

    std::string gameId;
    bool testMode = false;
    bool initialized = false;
    bool cardUp = false;
    float remaining = 0;
    std::function<void(ShowResult)> pending;
};
