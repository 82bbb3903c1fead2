#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/device/Date.h"
#include "platform/scene/Component.h"
#include "platform/sdk/GameServices.h"
#include "platform/sdk/LocalServiceRecords.h"
#include "platform/tasks/Task.h"

class ServiceListScreen;
class UnlockToast;
class Sprite;

// The game services of this build, without a network: a local player who signs in a moment
// after being asked (never, when `offline`), achievements and leaderboards kept in the
// saved-state file (LocalServiceRecords), an unlock banner and the two services screens.
// Like a real service it knows the game's achievements and boards by identifier and refuses
// reports for others, and for a player who is not signed in.
//
// Sign-in waits on real time, as a network would: a paused run does not hold it up.
class LocalGameServices : public Behaviour<LocalGameServices>, public GameServices {
  public:
    struct Achievement {
        std::string id;
        std::string title;
        std::string description;
    };
    struct Leaderboard {
        std::string id;
        std::string title;
    };

    bool offline = false;  // the player never manages to sign in
    float signInSeconds = 1;
    std::vector<Achievement> achievements;  // in the order the screen lists them
    std::vector<Leaderboard> leaderboards;
    ServiceListScreen* achievementsScreen = nullptr;
    ServiceListScreen* leaderboardsScreen = nullptr;
    UnlockToast* toast = nullptr;
    const Sprite* unlockedIcon = nullptr;
    const Sprite* lockedIcon = nullptr;
    const Sprite* boardIcon = nullptr;
    Date (*today)() = &Date::Today;

    void Activate() override { activated = true; }
    void SignOut() override { authenticated = false; }
    bool IsAuthenticated() const override { return authenticated; }
    void Authenticate(std::function<void(bool)> callback) override;
    void ReportProgress(const std::string& achievementId, double progress,
                        std::function<void(bool)> callback) override;
    void ReportScore(int64_t score, const std::string& leaderboardId,
                     std::function<void(bool)> callback) override;
    void ShowAchievementsUI() override;
    void ShowLeaderboardUI() override;

    bool Activated() const { return activated; }
    const LocalServiceRecords& Records() const { return records; }

  protected:
    void OnCreate() override;
    void OnDestroy() override;

  private:
    const Achievement* FindAchievement(const std::string& id) const;
    bool KnowsBoard(const std::string& id) const;
    std::string NotSignedInNote() const;
    // The achievement's title as the player reads it: the string table's (under the check's
    // English title), else the check's.
    static std::string Title(const Achievement& achievement);
    void Deliver(std::function<void(bool)> callback, bool success);
    Task Answer(std::function<void(bool)> callback, bool success);
    Task SignIn(std::function<void(bool)> callback);

    LocalServiceRecords records;
    bool activated = false;
    bool authenticated = false;
    bool attached = false;
};
