#pragma once

#include <string>
#include <vector>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/tasks/Task.h"

class VideoAds;
class GameServices;
class LevelInfo;
enum class ShowResult;

// The one bridge to the video-ads and game-services SDKs: buttons call its public
// operations, it listens to the game for achievements, high scores, the first app open and
// the ends that await a revive, and turns the SDKs' results into game events. Both SDKs
// answer on the main thread, later than the call, through the task scheduler.
class APICaller : public Behaviour<APICaller> {
  public:
    static inline Event<APICaller> OnRate{"APICaller.OnRate"};
    static inline Event<APICaller> OnWatchAd{"APICaller.OnWatchAd"};
    static inline Event<APICaller> OnReviveAd{"APICaller.OnReviveAd"};
    static inline Event<APICaller> OnAdForShardAd{"APICaller.OnAdForShardAd"};
    // The shards a finished video actually added: less than adForShardAmount near the cap.
    static inline Event<APICaller, int> OnAdForShardAdAmount{"APICaller.OnAdForShardAdAmount"};

    int adForShardAmount = 15;
    std::string gameId;  // the video-ads game identifier (configuration)
    VideoAds* videoAds = nullptr;
    GameServices* gameServices = nullptr;
    // Every level with a board: each one's stored best is posted at every sign-in.
    std::vector<const LevelInfo*> levels;

    void ReviveAd();
    void AdForShardAd();
    void PlayAd(const std::string& adType);
    void Rate();
    void Login();
    void ShowLeaderboards();
    void ShowAchievements();
    // A revive video has been asked for the end on screen and has not answered yet.
    bool ReviveAdUnderway() const { return reviveVideo != 0; }

  protected:
    void OnCreate() override;

  private:
    void UnlockOnlineAchievement(const std::string& achievementID);
    void FirstAppOpenAchievement();
    void UpdateOnlineLeaderboards(std::string levelName);
    void PostStoredBests();
    void ReportBest(const std::string& leaderboardId, long long score);
    void ServicesLogin();
    void OnConnectionResponse(bool authenticated);
    void ReviveAds(ShowResult result, int video);
    void AwaitRevive();
    void EndReviveWait();
    void AdForShardAds(ShowResult result);
    bool Authenticated() const;

    Task DelaySignIn();
    Task LeaderboardsDelay();
    Task AchievementsDelay();

    // The achievement for opening the app. Nothing names one yet, and an empty identifier is
    // never reported.
    std::string firstAppOpenID;

    // A run's end waits for its revive, from the end until it is revived or left.
    bool reviveAwaited = false;
    // The revive video under way for that end, by its number; 0 for none.
    int reviveVideo = 0;
    int videosAsked = 0;
};
