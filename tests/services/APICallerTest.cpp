/*
 * Tests the game's calls to sign-in, achievements, leaderboards and video ads by running the whole
 * game with its local providers. Game builds and starts it, and the tests then move time on in
 * frames of a sixtieth of a second. Results are read from the recorded events, the filtered log,
 * the saved values and the services' screens. Timing is part of what is checked: the launch
 * sign-in begins about two seconds in and answers about a second later, and a list opens about a
 * second after its button. Tests that need a signed-in player therefore call PastSignIn before
 * they play.
 */
#include "services/APICaller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/GameStateManager.h"
#include "core/SaveKeys.h"
#include "core/TimePauser.h"
#include "level/LevelInfo.h"
#include "level/LevelSpawner.h"
#include "platform/device/Log.h"
#include "platform/events/EventTrace.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/LocalGameServices.h"
#include "platform/sdk/LocalVideoAds.h"
#include "platform/sdk/ServiceListScreen.h"
#include "platform/sdk/UnlockToast.h"
#include "platform/store/Store.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"
#include "scene/GameScene.h"
#include "services/OnlineIds.h"
#include "stats/StatisticCheckData.h"
#include "tests/scene/WholeGame.h"
#include "ui/LevelSelectUI.h"
#include "ui/OptionsUI.h"

namespace {
using Lines = std::vector<std::string>;

// The whole game past the privacy gate, with the local providers as the app builds them:
// `answer` is what every video answers at once (the --ads option), none for the card.
struct Game : WholeGame {
    // The log is cleared before Build so that it holds only this game's lines. The providers exist
    // only after Build, and their settings have to be in place before the scene starts.
    explicit Game(bool offline = false, std::optional<ShowResult> answer = ShowResult::Finished) {
        Log::SetEcho(false);
        Log::Clear();
        Build();
        g.services.gameServices->offline = offline;
        g.services.videoAds->answer = answer;
        scene.Start();
        scene.Frame(1 / 60.0f);  // the first starts: the game opens on the main menu
    }
    // Runs before the base destructor, which then removes the event recorder. Echo is switched
    // back on for the tests that follow.
    ~Game() { Log::SetEcho(true); }

    void Seconds(float seconds) {
        // Half a frame is added before the cast because the product can land just under a whole
        // number: 113.99 must give 114 frames and not 113.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); i++) scene.Frame(1 / 60.0f);
    }
    // Signed out at launch, back in two seconds later and a moment after that.
    void PastSignIn() { Seconds(3.2f); }
    // Goes through the states a player does: level select, the choice of a level, then the run. A
    // step of 0 keeps the level already selected and 1 takes the next one. No frame runs in here,
    // so callers advance time themselves.
    void StartRun(int levelStep = 0) {
        g.gameStateManager->LevelSelect();
        g.screens.levelSelectUI->Navigate(levelStep);
        g.screens.levelSelectUI->SelectLevel();
        g.gameStateManager->InGame();
    }
    // The bridge's own lines of the log.
    static Lines ServiceLog() {
        Lines out;
        // The two connection lines must match exactly. The prefixes let both successes and
        // failures through, such as "Leaderboards Updated" and "Leaderboard update failed: ...".
        for (const std::string& line : Log::Lines())
            if (line == "Connected" || line == "Not Connected" ||
                line.rfind("Achievement", 0) == 0 || line.rfind("Leaderboard", 0) == 0)
                out.push_back(line);
        return out;
    }
};
}  // namespace

TEST(Services, OnlyAFinishedReviveVideoRevivesTheRun) {
    const struct {
        ShowResult result;
        Lines raised;
    } cases[] = {
        {ShowResult::Finished,
         {"APICaller.OnWatchAd", "APICaller.OnReviveAd", "GameStateManager.OnGameRevive"}},
        {ShowResult::Skipped, {"APICaller.OnWatchAd"}},
        {ShowResult::Failed, {"APICaller.OnWatchAd"}},
    };
    for (const auto& c : cases) {
        Game game(false, c.result);
        game.StartRun();
        game.g.gameStateManager->EndGame();
        // Drops the events of the run and its end, so that what follows comes from the video
        // alone.
        game.events.clear();
        game.g.screens.apiCaller->ReviveAd();
        // Even with an answer set beforehand, nothing but the start of the video is raised during
        // the call. The result arrives in a later frame.
        EXPECT_EQ(game.events, Lines{"APICaller.OnWatchAd"}) << ShowResultName(c.result);
        game.Seconds(1);
        // The revive event is appended after the APICaller ones, so the list is grouped by source
        // and does not prove the order between the two groups.
        Lines raised = game.Raised("APICaller.");
        for (const std::string& e : game.Raised("GameStateManager.OnGameRevive"))
            raised.push_back(e);
        EXPECT_EQ(raised, c.raised) << ShowResultName(c.result);
        // The statistic counts finished videos only, so a skipped or failed one leaves it at 0.
        EXPECT_EQ(game.scene.store().GetInt(SaveKeys::Statistic("Total", "ReviveAd"), 0),
                  c.result == ShowResult::Finished ? 1 : 0);
    }
}

// A revive video is for a run's end that still awaits its revive: asked for at any other time
// it is not shown, and it revives nothing.
TEST(Services, ARevivalVideoIsShownOnlyForAnEndThatAwaitsItsRevive) {
    const struct {
        const char* what;
        std::function<void(Game&)> before;
    } cases[] = {
        {"on the main menu", [](Game&) {}},
        {"during a run",
         [](Game& game) {
             game.StartRun();
             game.Seconds(0.5f);
         }},
        {"after the end was revived",
         [](Game& game) {
             game.StartRun();
             game.Seconds(0.5f);
             game.g.gameStateManager->EndGame();
             game.g.gameStateManager->Revive();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The default answer is Finished, so a video shown by mistake would raise OnWatchAd at
        // once and its reward soon after, and either would fail the checks below.
        Game game;
        c.before(game);
        game.events.clear();
        game.g.screens.apiCaller->ReviveAd();
        game.Seconds(0.5f);
        EXPECT_EQ(game.Raised("APICaller."), Lines{});
        EXPECT_EQ(game.Raised("GameStateManager.OnGameRevive"), Lines{});
    }
}

// The events carry the shards actually granted, so the statistics never count shards the
// balance did not take.
TEST(Services, AFinishedShardVideoAddsUpToTheCapAndSaysHowManyItAdded) {
    // A finished video is worth 15 shards and the balance stops at 9999. From 9990 the sum would
    // be 10005, so 9 are added. From 9999 none are, yet the events are still raised, with an
    // amount of 0.
    const struct {
        int stored;
        int balance;
        int added;
    } cases[] = {{0, 15, 15}, {9990, 9999, 9}, {9999, 9999, 0}};
    for (const auto& c : cases) {
        Game game;
        // Stored once the game is running, so the short wait lets a few frames pass before the
        // video is asked for.
        game.scene.store().SetInt(SaveKeys::Shard, c.stored);
        game.Seconds(0.1f);
        const std::string total = SaveKeys::Statistic("Total", "ShardCollect");
        game.g.screens.apiCaller->AdForShardAd();
        game.Seconds(0.1f);
        EXPECT_EQ(game.scene.store().GetInt(SaveKeys::Shard), c.balance) << c.stored;
        // This prefix covers both shard events and leaves out OnWatchAd, which is raised for any
        // video shown.
        EXPECT_EQ(game.Raised("APICaller.OnAdForShard"),
                  (Lines{"APICaller.OnAdForShardAd",
                         "APICaller.OnAdForShardAdAmount " + std::to_string(c.added)}))
            << c.stored;
        EXPECT_EQ(game.scene.store().GetInt(total, 0), c.added) << c.stored;
        // The counter on screen must agree with the saved balance, so a value that was saved but
        // not displayed fails here.
        EXPECT_EQ(game.Text("Shard Count"), std::to_string(c.balance)) << c.stored;
    }
}

TEST(Services, AnAdOfAnotherTypeIsStillShownAndItsResultIgnored) {
    for (const char* type : {"revive", "Shards", ""}) {
        // With no answer set the card really comes up and has to be played through.
        Game game(false, std::nullopt);
        game.Seconds(0.1f);
        game.events.clear();
        game.g.screens.apiCaller->PlayAd(type);
        EXPECT_TRUE(game.g.services.videoAds->CardUp()) << type;
        game.Seconds(6);  // the whole video
        EXPECT_FALSE(game.g.services.videoAds->CardUp()) << type;
        // The video ran to its end, so the missing reward is due to the type and not to a skip.
        EXPECT_EQ(game.Raised("APICaller."), Lines{"APICaller.OnWatchAd"}) << type;
        EXPECT_EQ(game.scene.store().GetInt(SaveKeys::Shard, 0), 0) << type;
    }
}

TEST(Services, AtLaunchTheSignInStateIsLoggedFromItsFirstStepAndFromTheAnswer) {
    const struct {
        bool offline;
        Lines log;
    } cases[] = {{false, {"Not Connected", "Connected"}},
                 {true, {"Not Connected", "Not Connected"}}};
    for (const auto& c : cases) {
        Game game(c.offline);
        // The waits add up to 1.9, 2.1 and 3.2 seconds: before the sign-in begins, just after it
        // has begun, and after its answer. The line at 2.1 seconds is "Not Connected" in both
        // cases, as no answer has come yet. Only the second line tells them apart.
        game.Seconds(1.9f);
        EXPECT_EQ(Game::ServiceLog(), Lines{}) << "offline " << c.offline;
        game.Seconds(0.2f);
        EXPECT_EQ(Game::ServiceLog(), Lines{"Not Connected"}) << "offline " << c.offline;
        game.Seconds(1.1f);
        EXPECT_EQ(Game::ServiceLog(), c.log) << "offline " << c.offline;
        EXPECT_EQ(game.g.services.gameServices->IsAuthenticated(), !c.offline);
    }
}

TEST(Services, ANewHighScoreReachesTheCurrentLevelsBoardOnlyWhileSignedIn) {
    for (bool offline : {false, true}) {
        Game game(offline);
        game.PastSignIn();
        game.StartRun(1);  // the second level, so the board is not simply the first one's
        game.Seconds(1);
        // Removes the sign-in lines and anything logged for the start of the run, leaving only
        // what the end of the run causes.
        Log::Clear();
        game.g.gameStateManager->EndGame();
        const LevelInfo* level = LevelSpawner::i->curLevelInfo;
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->id, game.g.level.levels[1]->id);
        EXPECT_NE(level->id, game.g.level.levels[0]->id);
        // The saved best is filed under the level's name, while the board is filed under its id.
        const int highScore = game.scene.store().GetInt(SaveKeys::LevelHighScore(level->name), 0);
        // The run has to have scored, or there would be no new best to post and the signed-in case
        // would prove nothing.
        ASSERT_GT(highScore, 0);
        game.Seconds(0.1f);
        const auto best = game.g.services.gameServices->Records().Best(level->id);
        // The lost run also reaches an achievement; only the board's line counts here.
        const Lines log = Game::ServiceLog();
        const auto posted = std::count(log.begin(), log.end(), "Leaderboards Updated");
        if (offline) {
            EXPECT_FALSE(best.has_value());
            // Signed out, the whole filtered log stays empty, so no achievement is reported
            // either.
            EXPECT_EQ(log, Lines{});
        } else {
            ASSERT_TRUE(best.has_value());
            EXPECT_EQ(best->value, highScore);
            EXPECT_EQ(posted, 1);
        }
    }
}

// A best set while signed out, or on a launch that never signed in, reaches its board at the
// next sign-in without having to be beaten again. Levels without a best post nothing.
TEST(Services, AtSignInEveryLevelsStoredBestIsPosted) {
    Game game;
    const auto& levels = game.g.level.levels;
    ASSERT_GE(levels.size(), 3u);
    Store& store = game.scene.store();
    // Written after launch but before the sign-in has answered, so they stand for bests that no
    // board has received. The level between them is left without one.
    store.SetInt(SaveKeys::LevelHighScore(levels[0]->name), 120);
    store.SetInt(SaveKeys::LevelHighScore(levels[2]->name), 45);
    const LocalServiceRecords& records = game.g.services.gameServices->Records();
    // By 2.5 seconds the sign-in has begun but not answered, so nothing may have been posted.
    game.Seconds(2.5f);
    EXPECT_FALSE(records.Best(levels[0]->id).has_value()) << "not signed in yet";
    game.PastSignIn();
    // Two posts for two stored bests, both after "Connected". A third line would mean that a level
    // without a best was posted too.
    EXPECT_EQ(Game::ServiceLog(), (Lines{"Not Connected", "Connected", "Leaderboards Updated",
                                         "Leaderboards Updated"}));
    game.g.screens.apiCaller->ShowLeaderboards();
    // The list opens a second after the request, so the rows are read only after 1.1 seconds.
    game.Seconds(1.1f);
    const auto& rows = game.g.services.leaderboardsScreen->rows;
    EXPECT_EQ(rows[0].status->text, "120");
    EXPECT_EQ(rows[1].detail->text, "No score yet");
    EXPECT_EQ(rows[2].status->text, "45");
}

// The bridge says which report the services refused instead of announcing it as done.
TEST(Services, AReportTheServicesRefuseIsLoggedAsAFailureNamingIt) {
    for (bool achievement : {true, false}) {
        SCOPED_TRACE(achievement ? "an achievement" : "a score");
        Game game;
        LocalGameServices& services = *game.g.services.gameServices;
        std::string failure;
        if (achievement) {
            // The first run's achievement, which the services no longer know.
            const auto first =
                std::find_if(services.achievements.begin(), services.achievements.end(),
                             [](const auto& a) { return a.title == "First Step"; });
            ASSERT_NE(first, services.achievements.end());
            // The message is put together before the erase, which invalidates the iterator.
            failure = "Achievement unlock failed: " + first->id;
            services.achievements.erase(first);
        } else {
            // With no boards left, the score of any level is refused.
            services.leaderboards.clear();
        }
        game.PastSignIn();
        game.StartRun();
        game.Seconds(1);
        game.g.gameStateManager->EndGame();
        game.Seconds(0.1f);
        // The score is part of the message and is known only once the run has ended, so this text
        // cannot be prepared earlier.
        if (!achievement) {
            const LevelInfo& level = *game.g.level.levels[0];
            failure =
                "Leaderboard update failed: " + level.id + " (score " +
                std::to_string(game.scene.store().GetInt(SaveKeys::LevelHighScore(level.name), 0)) +
                ")";
        }
        const Lines log = Game::ServiceLog();
        EXPECT_NE(std::find(log.begin(), log.end(), failure), log.end()) << failure;
        // A refused report must not be logged as a success as well.
        EXPECT_EQ(std::count(log.begin(), log.end(),
                             achievement ? "Achievement Unlocks" : "Leaderboards Updated"),
                  0);
    }
}

TEST(Services, TheLeaderboardsOpenASecondLaterAfterSigningInEvenWhenSignInFails) {
    const struct {
        const char* what;
        bool offline;
        float before;  // seconds from launch to the button
        Lines atOnce;
        Lines after;
    } cases[] = {
        {"signed out for good", true, 3.2f, {"Not Connected"}, {"Not Connected", "Not Connected"}},
        {"before the launch sign-in",
         false,
         0.5f,
         {"Not Connected"},
         {"Not Connected", "Connected"}},
        {"signed in", false, 3.2f, {}, {}},
    };
    for (const auto& c : cases) {
        Game game(c.offline);
        game.Seconds(c.before);
        // Clears the launch lines, so the log shows only what the button sets off. When already
        // signed in that is nothing, as no new sign-in is tried.
        Log::Clear();
        game.g.screens.apiCaller->ShowLeaderboards();
        EXPECT_EQ(Game::ServiceLog(), c.atOnce) << c.what;
        // The two waits bracket the opening between 0.9 and 1.1 seconds. In the case that starts
        // at 0.5 the last check falls at 1.6 seconds, before the launch sign-in could add lines of
        // its own.
        game.Seconds(0.9f);
        EXPECT_FALSE(game.g.services.leaderboardsScreen->IsOpen()) << c.what;
        game.Seconds(0.2f);
        EXPECT_TRUE(game.g.services.leaderboardsScreen->IsOpen()) << c.what;
        EXPECT_EQ(Game::ServiceLog(), c.after) << c.what;
    }
}

TEST(Services, TheBoardsListTheLevelsWithTheirBestScores) {
    Game game;
    game.PastSignIn();
    game.StartRun();
    game.Seconds(1);
    game.g.gameStateManager->EndGame();
    game.g.gameStateManager->MainMenu();
    game.g.screens.apiCaller->ShowLeaderboards();
    game.Seconds(1.1f);
    const std::string name = game.g.level.levels[0]->name;
    const int best = game.scene.store().GetInt(SaveKeys::LevelHighScore(name), 0);
    const auto& rows = game.g.services.leaderboardsScreen->rows;
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0].title->text, name);
    EXPECT_EQ(rows[0].status->text, std::to_string(best));
    EXPECT_EQ(rows[1].title->text, game.g.level.levels[1]->name);
    EXPECT_EQ(rows[1].detail->text, "No score yet");
    // Entries holds one item for each level, whereas rows holds only the labels of the page being
    // shown.
    EXPECT_EQ(game.g.services.leaderboardsScreen->Entries().size(), game.g.level.levels.size());
}

TEST(Services, AnAchievementReachedInPlayGetsOneBannerAndIsListedAsUnlocked) {
    Game game;
    game.PastSignIn();
    game.StartRun();  // the first run reaches the first-run achievement
    game.Seconds(0.1f);
    EXPECT_EQ(Game::ServiceLog(), (Lines{"Not Connected", "Connected", "Achievement Unlocks"}));
    const UnlockToast& toast = *game.g.services.gameServices->toast;
    EXPECT_FALSE(toast.Showing()) << "the banner waits while the run is on";
    // The unlock is queued and not dropped, which is why the banner can appear as soon as the run
    // is left.
    EXPECT_EQ(toast.Waiting(), 1u);

    game.g.gameStateManager->MainMenu();  // announced again: reported, but no new banner
    EXPECT_TRUE(toast.Showing());
    EXPECT_EQ(toast.title->text, "First Step");
    // Three seconds are enough for the banner to come and go. The empty queue afterwards shows
    // that the second announcement added nothing.
    game.Seconds(3);
    EXPECT_FALSE(toast.Showing());
    EXPECT_EQ(toast.Waiting(), 0u);
    game.g.screens.apiCaller->ShowAchievements();
    game.Seconds(1.1f);
    ServiceListScreen& list = *game.g.services.achievementsScreen;
    ASSERT_TRUE(list.IsOpen());
    EXPECT_EQ(list.summary->text, "1 of 30 unlocked");
    EXPECT_EQ(list.Entries().size(), 30u);
    EXPECT_EQ(list.PageCount(), 5);
    EXPECT_EQ(list.rows[0].title->text, "First Step");
    // Only the start is compared, because the text goes on after the line break and the clock is
    // not fixed in this test.
    EXPECT_EQ(list.rows[0].status->text.rfind("Unlocked\n", 0), 0u) << list.rows[0].status->text;
    EXPECT_EQ(list.rows[1].status->text, "Locked");
    list.Turn(+1);
    EXPECT_EQ(list.pageText->text, "2 / 5");
    // A page has six rows, so 30 entries make 5 pages and the second one starts with the entry at
    // index 6.
    EXPECT_EQ(list.rows[0].title->text, game.g.services.gameServices->achievements[6].title);
}

// Deleting all data leaves nothing of the player on the device: the services' screens read as
// on a first launch, as level select does.
TEST(Services, DeletingAllDataEmptiesTheAchievementsAndTheBoards) {
    Game game;
    game.PastSignIn();
    game.StartRun();
    game.Seconds(1);
    game.g.gameStateManager->EndGame();  // a best, and the first run's achievement
    game.g.gameStateManager->MainMenu();
    game.Seconds(0.2f);
    ServiceListScreen& achievements = *game.g.services.achievementsScreen;
    ServiceListScreen& boards = *game.g.services.leaderboardsScreen;
    const auto open = [&game](ServiceListScreen& list) {
        // Closing first means the list is opened anew, so its rows are filled again and the IsOpen
        // check cannot pass on a list left open earlier.
        list.Close();
        if (&list == game.g.services.achievementsScreen)
            game.g.screens.apiCaller->ShowAchievements();
        else
            game.g.screens.apiCaller->ShowLeaderboards();
        game.Seconds(1.1f);
        EXPECT_TRUE(list.IsOpen());
    };
    open(achievements);
    // Both lists must hold something before the deletion, or finding them empty afterwards would
    // prove nothing.
    ASSERT_NE(achievements.summary->text, "0 of 30 unlocked");
    open(boards);
    ASSERT_NE(boards.rows[0].detail->text, "No score yet");

    boards.Close();
    game.g.screens.optionsUI->Open();
    game.g.screens.optionsUI->DeleteData();
    game.g.screens.optionsUI->DeleteDataConfirm(true);
    // The policy is accepted again, as on a first launch, before the lists are reopened.
    game.g.gameStateManager->AcceptPrivacyPolicy();
    game.Seconds(0.2f);
    open(achievements);
    EXPECT_EQ(achievements.summary->text, "0 of 30 unlocked");
    // The rows cover only the page in view. The summary above is what speaks for all 30.
    for (const auto& row : achievements.rows) EXPECT_EQ(row.status->text, "Locked");
    open(boards);
    for (const auto& row : boards.rows) {
        EXPECT_EQ(row.detail->text, "No score yet");
        EXPECT_EQ(row.status->text, "\u2014");
    }
}

TEST(Services, TheVideoCardHoldsARunStillAndKeepsTapsOffThePlayField) {
    // Without a preset answer the card stays up, so the state behind it can be examined.
    Game game(false, std::nullopt);
    UiSystem ui(game.scene);
    game.StartRun();
    game.Seconds(1);
    game.g.screens.apiCaller->AdForShardAd();
    ASSERT_TRUE(game.g.services.videoAds->CardUp());
    // The run is held by the time scale alone: the game stays on its in-game screen, with neither
    // the end nor the pause screen put up.
    EXPECT_TRUE(game.g.screens.inGame->Shown());
    EXPECT_FALSE(game.g.screens.end->Shown());
    EXPECT_EQ(game.scene.time.timeScale, 0);
    // Cleared just before the tap, so any InputManager event found below can only come from it.
    game.events.clear();
    const auto field = ui.CentreOf(*game.g.screens.inputReceiver);
    ASSERT_TRUE(field);
    ui.PointerDown(*field);
    ui.PointerUp(*field);
    EXPECT_EQ(game.Raised("InputManager."), Lines{});
    // Two seconds are well short of the whole video, so the close that follows counts as a skip.
    game.Seconds(2);
    EXPECT_TRUE(game.g.services.videoAds->CardUp()) << "the countdown runs while the run is paused";
    game.g.services.videoAds->Close();
    EXPECT_EQ(game.scene.time.timeScale, 1);
    EXPECT_FALSE(game.g.screens.pause->Shown());
    game.Seconds(0.1f);
    // The prefix matches the reward event and also the one with the amount, so neither may have
    // been raised.
    EXPECT_EQ(game.Raised("APICaller.OnAdForShardAd"), Lines{}) << "skipped";
}
