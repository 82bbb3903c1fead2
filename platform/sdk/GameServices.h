#pragma once

#include <cstdint>
#include <functional>
#include <string>

// A game-services provider (sign-in, achievements, leaderboards), shaped like the vendors'
// SDKs so that one of them can take the place of the local provider without the game
// noticing. Every callback is called once, on the main thread through the task scheduler,
// never from inside the call that asked for it.
class GameServices {
  public:
    virtual ~GameServices() = default;

    // Makes this the provider of the calls below.
    virtual void Activate() = 0;
    virtual void SignOut() = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual void Authenticate(std::function<void(bool success)> callback) = 0;
    // Progress 100 unlocks the achievement.
    virtual void ReportProgress(const std::string& achievementId, double progress,
                                std::function<void(bool success)> callback) = 0;
    virtual void ReportScore(int64_t score, const std::string& leaderboardId,
                             std::function<void(bool success)> callback) = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void ShowLeaderboardUI() = 0;
};
