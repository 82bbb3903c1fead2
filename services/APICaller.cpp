/*
 * Connects game events and button presses to the two SDKs and turns their answers into log lines
 * and events. OnCreate subscribes and starts a delayed sign-in; each successful sign-in posts the
 * stored bests, and later bests are posted as the game announces them. Revive videos are numbered,
 * so an answer counts only while the end that asked for it still waits. Either SDK pointer may be
 * null, and its calls are then skipped.
 */
#include "services/APICaller.h"

#include "core/AppOpenTracker.h"
#include "core/GameStateManager.h"
#include "core/SaveKeys.h"
#include "level/LevelInfo.h"
#include "level/LevelSpawner.h"
#include "platform/device/Log.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/GameServices.h"
#include "platform/sdk/VideoAds.h"
#include "platform/store/Store.h"
#include "platform/tasks/Tasks.h"
#include "progress/InGameScore.h"
#include "stats/StatisticsManager.h"

void APICaller::OnCreate() {
    Subscribe(StatisticsManager::OnUnlockOnlineAchievement, &APICaller::UnlockOnlineAchievement);
    Subscribe(AppOpenTracker::OnFirstAppOpen, &APICaller::FirstAppOpenAchievement);
    Subscribe(InGameScore::OnNewHighscoreName, &APICaller::UpdateOnlineLeaderboards);
    Subscribe(GameStateManager::OnGameEnd, &APICaller::AwaitRevive);
    Subscribe(GameStateManager::OnGameRevive, &APICaller::EndReviveWait);
    Subscribe(GameStateManager::OnGameStart, &APICaller::EndReviveWait);
    Subscribe(GameStateManager::OnGameExit, &APICaller::EndReviveWait);
    // An open announced before the subscription above would go unheard, so the stored key is
    // looked at as well.
    if (scene().store().HasKey(SaveKeys::FirstAppOpen)) FirstAppOpenAchievement();
    scene().tasks().StartEngineTask(gameObject(), DelaySignIn());
}

// Every launch begins signed out and signs in again a little later.
Task APICaller::DelaySignIn() {
    if (videoAds) videoAds->Initialize(gameId, false);
    if (gameServices) {
        gameServices->Activate();
        gameServices->SignOut();
    }
    // Other code runs during the wait, so the pointer is tested again afterwards.
    co_await WaitSeconds{2};
    if (gameServices) gameServices->Activate();
    ServicesLogin();
}

bool APICaller::Authenticated() const { return gameServices && gameServices->IsAuthenticated(); }

void APICaller::ServicesLogin() {
    // Logs the state before the attempt; the callback logs the outcome as a second line.
    OnConnectionResponse(Authenticated());
    if (gameServices)
        gameServices->Authenticate([this](bool success) {
            OnConnectionResponse(success);
            if (success) PostStoredBests();
        });
}

// A best set while signed out would otherwise reach its board only once it is beaten again.
void APICaller::PostStoredBests() {
    const Store& store = scene().store();
    for (const LevelInfo* level : levels) {
        if (!level || level->id.empty()) continue;
        // The stored best is found by the level's name, but its board by the level's id.
        const std::string key = SaveKeys::LevelHighScore(level->name);
        // Without the HasKey test, a level with no stored best would post a 0.
        if (store.HasKey(key)) ReportBest(level->id, store.GetInt(key, 0));
    }
}

// Needs a non-null gameServices: callers get here only after Authenticated() or from a sign-in
// callback. The id and score are captured by value because the answer comes after this call has
// returned.
void APICaller::ReportBest(const std::string& leaderboardId, long long score) {
    gameServices->ReportScore(score, leaderboardId, [leaderboardId, score](bool success) {
        Log::Write(success ? "Leaderboards Updated"
                           : "Leaderboard update failed: " + leaderboardId + " (score " +
                                 std::to_string(score) + ")");
    });
}

void APICaller::OnConnectionResponse(bool authenticated) {
    Log::Write(authenticated ? "Connected" : "Not Connected");
}

void APICaller::Login() { ServicesLogin(); }

void APICaller::ShowLeaderboards() {
    scene().tasks().StartEngineTask(gameObject(), LeaderboardsDelay());
}

void APICaller::ShowAchievements() {
    scene().tasks().StartEngineTask(gameObject(), AchievementsDelay());
}

// Starts a sign-in if there is none and gives it one second. The screen is then asked for whether
// or not the sign-in has answered.
Task APICaller::LeaderboardsDelay() {
    if (!Authenticated()) {
        if (gameServices) gameServices->Activate();
        ServicesLogin();
    }
    co_await WaitSeconds{1};
    if (gameServices) gameServices->ShowLeaderboardUI();
}

Task APICaller::AchievementsDelay() {
    if (!Authenticated()) {
        if (gameServices) gameServices->Activate();
        ServicesLogin();
    }
    co_await WaitSeconds{1};
    if (gameServices) gameServices->ShowAchievementsUI();
}

void APICaller::ReviveAd() { PlayAd("Revive"); }

void APICaller::AdForShardAd() { PlayAd("AdForShard"); }

void APICaller::AwaitRevive() { reviveAwaited = true; }

// The end is revived or left: a video still under way for it answers for nothing.
void APICaller::EndReviveWait() {
    reviveAwaited = false;
    reviveVideo = 0;
}

void APICaller::PlayAd(const std::string& adType) {
    // A type other than the two below still shows a video, but its result changes nothing here.
    std::function<void(ShowResult)> callback = [](ShowResult) {};
    if (adType == "Revive") {
        // One end allows one revive: a video only for an end that awaits it, one at a time.
        if (!reviveAwaited || ReviveAdUnderway()) return;
        // Counting up before use makes the first video 1 and keeps 0 free for "none". If video 1
        // is still playing when its end is left, reviveVideo goes to 0 and the next end asks for
        // video 2; the late answer of 1 then matches neither.
        reviveVideo = ++videosAsked;
        callback = [this, video = reviveVideo](ShowResult result) { ReviveAds(result, video); };
    } else if (adType == "AdForShard")
        callback = [this](ShowResult result) { AdForShardAds(result); };
    if (videoAds) videoAds->Show("", ShowOptions{std::move(callback)});
    // Raised when a video is asked for, not when it has been watched.
    OnWatchAd.Raise();
}

void APICaller::ReviveAds(ShowResult result, int video) {
    if (video != reviveVideo) return;  // its end was revived another way, or left
    // Cleared for every result, so after a skipped or failed video the player can ask again while
    // the end still waits. It is also cleared before the event, so listeners see no video under
    // way.
    reviveVideo = 0;
    if (result == ShowResult::Finished) OnReviveAd.Raise();
}

void APICaller::AdForShardAds(ShowResult result) {
    if (result != ShowResult::Finished) return;
    // The shards are stored before either event is raised, so listeners can already read the new
    // total.
    const int granted = SaveKeys::AddShards(scene().store(), adForShardAmount);
    OnAdForShardAd.Raise();
    // What was granted, not what was offered: the statistics count shards the player got.
    OnAdForShardAdAmount.Raise(granted);
}

void APICaller::UnlockOnlineAchievement(const std::string& achievementID) {
    // Authenticated() is false for a null gameServices too, which is what allows the unchecked
    // call below.
    if (!Authenticated()) return;
    gameServices->ReportProgress(achievementID, 100.0, [achievementID](bool success) {
        Log::Write(success ? "Achievement Unlocks" : "Achievement unlock failed: " + achievementID);
    });
}

void APICaller::FirstAppOpenAchievement() {
    if (!firstAppOpenID.empty()) UnlockOnlineAchievement(firstAppOpenID);
}

void APICaller::UpdateOnlineLeaderboards(std::string levelName) {
    if (!Authenticated()) return;
    const LevelInfo* level = LevelSpawner::i ? LevelSpawner::i->curLevelInfo : nullptr;
    // No level in play means no board to post to.
    if (!level || level->id.empty()) return;
    // The event carries only a name, and the score is read from the store. The new best must
    // therefore be saved before the event is raised, or the previous one is posted.
    ReportBest(level->id, scene().store().GetInt(SaveKeys::LevelHighScore(levelName), 0));
}

void APICaller::Rate() { OnRate.Raise(); }
