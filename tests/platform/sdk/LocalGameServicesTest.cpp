/*
 * Drives the local game services through a scene, frame by frame, and checks sign-in, achievement
 * and score reports, the unlock banner, the achievements list and what is kept in the save file.
 * Provider wires the services to a toast and a fixed date, and can be given a file store.
 * Callbacks are answered on later frames and rows reach the file with a frame's commit, so the
 * tests run frames between an action and its check. Relaunches are played by destroying one
 * Provider and opening another on the same file.
 */
#include "platform/sdk/LocalGameServices.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

#include "platform/scene/Scene.h"
#include "platform/sdk/ServiceListScreen.h"
#include "platform/sdk/UnlockToast.h"
#include "platform/store/Store.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {
namespace fs = std::filesystem;

// A plain function so that its address can serve as the services' source of today's date, which
// makes the recorded days predictable.
Date Christmas() { return {2026, 12, 24}; }

// The provider alone, with one achievement, one board and a toast, on a scene of its own.
struct Provider {
    // The store goes into the scene before the services are created and the scene is started, so
    // that saved records can be there from the start. Without a store the scene keeps its own.
    explicit Provider(std::unique_ptr<Store> store = nullptr) {
        if (store) scene.SetStore(std::move(store));
        services = &scene.Create("Services").AddComponent<LocalGameServices>();
        services->achievements = {{"np.local.ac.000001", "First Step", "Start a run"}};
        services->leaderboards = {{"np.local.lb.000001", "Asteroid Drift"}};
        services->today = &Christmas;
        GameObject& toastObject = scene.Create("Toast");
        toast = &toastObject.AddComponent<UnlockToast>();
        toast->screen = &toastObject.AddComponent<Screen>();
        toast->title = &toastObject.AddComponent<Label>();
        services->toast = toast;
        scene.Start();
    }
    void Frames(int n) {
        // Frames are a sixtieth of a second long, so 30 of them make half a second.
        for (int i = 0; i < n; i++) scene.Frame(1 / 60.0f);
    }
    void SignIn() {
        // No callback is needed here. The 70 frames come to about 1.17 seconds, which is longer
        // than the sign-in takes; fewer could leave the player signed out and the reports after it
        // refused.
        services->Authenticate(nullptr);
        Frames(70);
    }

    Scene scene;
    // Points into the scene, like `toast`, and so is good for as long as this Provider lives.
    LocalGameServices* services = nullptr;
    UnlockToast* toast = nullptr;
};

// The one number a query gives, read from the file itself; -1 when it cannot be read.
int CountInFile(const fs::path& file, const char* query) {
    sqlite3* db = nullptr;
    // Stays -1 when the open or the query fails, so a failure cannot pass for a count of 0.
    int count = -1;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK)
        sqlite3_exec(
            db, query,
            [](void* out, int, char** values, char**) {
                *static_cast<int*>(out) = std::stoi(values[0]);
                // Zero tells SQLite to carry on; another value would abort the query.
                return 0;
            },
            &count, nullptr);
    // Closed even after a failed open, since SQLite usually hands out a handle in that case too.
    sqlite3_close(db);
    return count;
}

// What a callback said, and whether it had said it by the time the call returned.
struct Answer {
    // Empty until the callback runs, which keeps "not answered yet" apart from "answered with
    // false".
    std::optional<bool> success;
    std::function<void(bool)> Callback() {
        // Captures this Answer by address, so it has to stay in place until the services have
        // answered.
        return [this](bool ok) { success = ok; };
    }
};
}  // namespace

TEST(LocalGameServices, ReportsAreAnsweredOnALaterFrameAndTakenOnlyFromASignedInPlayer) {
    struct Case {
        const char* what;
        bool signedIn;
        bool achievement;  // else a score
        // The two ids ending in 99 are not in the lists that Provider sets up, which is what makes
        // them unknown.
        std::string id;
        bool accepted;
    };
    const Case cases[] = {
        {"an achievement, signed out", false, true, "np.local.ac.000001", false},
        {"an achievement, signed in", true, true, "np.local.ac.000001", true},
        {"an unknown achievement", true, true, "np.local.ac.000099", false},
        {"a score, signed out", false, false, "np.local.lb.000001", false},
        {"a score, signed in", true, false, "np.local.lb.000001", true},
        {"a score on an unknown board", true, false, "np.local.lb.000099", false},
    };
    for (const Case& c : cases) {
        Provider p;
        // Signing in uses up its frames before the report is made, so the single frame below
        // counts from the report.
        if (c.signedIn) p.SignIn();
        Answer answer;
        if (c.achievement)
            p.services->ReportProgress(c.id, 100.0, answer.Callback());
        else
            p.services->ReportScore(1200, c.id, answer.Callback());
        // The caller can finish its own work before it hears back, for a refusal as well as for a
        // success.
        EXPECT_FALSE(answer.success.has_value()) << c.what << ": never from inside the call";
        p.Frames(1);
        ASSERT_TRUE(answer.success.has_value()) << c.what;
        EXPECT_EQ(*answer.success, c.accepted) << c.what;
        // The record is compared with the answer in both directions: an accepted report must be
        // stored and a refused one must leave nothing behind.
        const bool recorded = c.achievement ? p.services->Records().UnlockedOn(c.id).has_value()
                                            : p.services->Records().Best(c.id).has_value();
        EXPECT_EQ(recorded, c.accepted) << c.what;
    }
}

TEST(LocalGameServices, SignInTakesAMomentOfRealTimeAndNeverSucceedsOffline) {
    for (bool offline : {false, true}) {
        Provider p;
        p.services->offline = offline;
        // With scaled time at a standstill, only a timer on real time can finish the sign-in.
        p.scene.time.timeScale = 0;  // a paused run does not hold the sign-in up
        Answer answer;
        p.services->Authenticate(answer.Callback());
        // Half a second is still too early for an answer; the 40 further frames bring the total to
        // about 1.17 seconds.
        p.Frames(30);
        EXPECT_FALSE(answer.success.has_value()) << "offline " << offline;
        p.Frames(40);
        ASSERT_TRUE(answer.success.has_value()) << "offline " << offline;
        // Offline, the callback still comes, with false, so a caller is not left waiting.
        EXPECT_EQ(*answer.success, !offline);
        EXPECT_EQ(p.services->IsAuthenticated(), !offline);
    }
}

TEST(LocalGameServices, OnlyTheFirstUnlockOfAnAchievementShowsTheBanner) {
    Provider p;
    p.SignIn();
    p.services->ReportProgress("np.local.ac.000001", 100.0, nullptr);
    // The banner is up as soon as the report returns, with no frame in between.
    EXPECT_TRUE(p.toast->Showing());
    EXPECT_EQ(p.toast->title->text, "First Step");
    // 150 frames are 2.5 seconds, longer than one banner stays.
    p.Frames(150);  // the banner has gone
    EXPECT_FALSE(p.toast->Showing());
    EXPECT_FALSE(p.toast->screen->Shown());
    p.services->ReportProgress("np.local.ac.000001", 100.0, nullptr);
    EXPECT_FALSE(p.toast->Showing());
    // The second report leaves the unlock and its day in place.
    EXPECT_EQ(p.services->Records().UnlockedOn("np.local.ac.000001"), Christmas());
}

TEST(LocalGameServices, ABoardKeepsItsBestScoreAndTheDayItWasPosted) {
    Provider p;
    p.SignIn();
    // An earlier day for the first score, so that the check below can tell which post the stored
    // date belongs to.
    p.services->today = [] { return Date{2026, 12, 20}; };
    p.services->ReportScore(500, "np.local.lb.000001", nullptr);
    p.services->today = &Christmas;
    // Lower than 500, so neither the value nor the day may change, although it is posted on a
    // later day.
    p.services->ReportScore(300, "np.local.lb.000001", nullptr);
    auto best = p.services->Records().Best("np.local.lb.000001");
    ASSERT_TRUE(best);
    EXPECT_EQ(best->value, 500);
    // The extra parentheses keep the macro from taking the commas inside the braces as separators
    // of its arguments.
    EXPECT_EQ(best->postedOn, (Date{2026, 12, 20}));
    // One point more is enough to replace the best, and this time the day moves along with it.
    p.services->ReportScore(501, "np.local.lb.000001", nullptr);
    best = p.services->Records().Best("np.local.lb.000001");
    EXPECT_EQ(best->value, 501);
    EXPECT_EQ(best->postedOn, Christmas());
}

TEST(LocalGameServices, UnlocksAndScoresSurviveARelaunchInTablesOfTheirOwn) {
    // Of this process: other test runs on the machine use the same names.
    const fs::path folder =
        fs::temp_directory_path() / ("nebula_local_services_" + std::to_string(getpid()));
    // Clears what an interrupted run with the same process id may have left.
    fs::remove_all(folder);
    const fs::path file = folder / "save.db";
    {
        // The inner scope ends the Provider, and with it the store, before the file is opened a
        // second time.
        Provider p(Store::Open(file));
        // An entry of the game's own, to show below that the two kinds of data share a file
        // without mixing.
        p.scene.store().SetInt("Shard", 12);
        p.SignIn();
        p.services->ReportProgress("np.local.ac.000001", 100.0, nullptr);
        p.services->ReportScore(777, "np.local.lb.000001", nullptr);
        p.Frames(1);  // committed with the frame
    }
    {
        Provider p(Store::Open(file));
        // Nothing is reported and nobody signs in during this launch, so the records can only come
        // from the file.
        EXPECT_EQ(p.services->Records().UnlockedOn("np.local.ac.000001"), Christmas());
        const auto best = p.services->Records().Best("np.local.lb.000001");
        ASSERT_TRUE(best);
        EXPECT_EQ(best->value, 777);
        EXPECT_EQ(p.scene.store().GetInt("Shard"), 12);
        // The game's own entries hold nothing of the services.
        EXPECT_FALSE(p.scene.store().HasKey("np.local.ac.000001"));
    }
    // One achievement row, one score row and no services key among the entries make 2; a record
    // that leaked into the entries would make it 3.
    EXPECT_EQ(CountInFile(file,
                          "SELECT (SELECT COUNT(*) FROM service_achievements) + (SELECT COUNT(*) "
                          "FROM service_scores) + (SELECT COUNT(*) FROM entries WHERE key LIKE "
                          "'np.local%')"),
              2);
    fs::remove_all(folder);
}

// Deleting everything the store keeps takes the services' records with it, from memory and
// from the file, so the board takes a lower score as its best again.
TEST(LocalGameServices, DeletingAllSavedStateForgetsTheUnlocksAndTheBests) {
    const fs::path folder =
        fs::temp_directory_path() / ("nebula_local_services_delete_" + std::to_string(getpid()));
    fs::remove_all(folder);
    const fs::path file = folder / "save.db";
    const char* serviceRows =
        "SELECT (SELECT COUNT(*) FROM service_achievements) + (SELECT COUNT(*) FROM "
        "service_scores)";
    {
        Provider p(Store::Open(file));
        p.SignIn();
        p.services->ReportProgress("np.local.ac.000001", 100.0, nullptr);
        p.services->ReportScore(777, "np.local.lb.000001", nullptr);
        p.Frames(1);
        // Proves that the rows had reached the file, so the 0 found after the deletion means
        // something.
        ASSERT_EQ(CountInFile(file, serviceRows), 2);
        p.scene.store().DeleteAll();
        // Memory is cleared by the call itself; the file follows with the commit of the next
        // frame.
        EXPECT_FALSE(p.services->Records().UnlockedOn("np.local.ac.000001"));
        EXPECT_FALSE(p.services->Records().Best("np.local.lb.000001"));
        p.Frames(1);
        EXPECT_EQ(CountInFile(file, serviceRows), 0);
        // Far below the deleted 777, so it can become the best only if the old score is really
        // forgotten.
        p.services->ReportScore(5, "np.local.lb.000001", nullptr);
        p.Frames(1);
    }
    {
        // A relaunch shows that the deletion and the new score both lasted in the file.
        Provider p(Store::Open(file));
        EXPECT_FALSE(p.services->Records().UnlockedOn("np.local.ac.000001"));
        const auto best = p.services->Records().Best("np.local.lb.000001");
        ASSERT_TRUE(best);
        EXPECT_EQ(best->value, 5);
    }
    fs::remove_all(folder);
}

TEST(LocalGameServices, TheAchievementsScreenListsEveryAchievementLockedOrWithItsDay) {
    Provider p;
    // Added after the scene has started, so the list has to take the achievements as they are when
    // it is shown.
    p.services->achievements.push_back({"np.local.ac.000002", "Star Catcher", "Collect 5 stars"});
    GameObject& screenObject = p.scene.Create("Achievements");
    ServiceListScreen& list = screenObject.AddComponent<ServiceListScreen>();
    list.screen = &screenObject.AddComponent<Screen>();
    list.summary = &p.scene.Create("Summary", &screenObject).AddComponent<Label>();
    for (int r = 0; r < 2; r++) {
        GameObject& row = p.scene.Create("Row", &screenObject);
        // One row for each of the two achievements, in the same order. The second field is left
        // null, and the checks below do not depend on it.
        list.rows.push_back({&row, nullptr, &p.scene.Create("Title", &row).AddComponent<Label>(),
                             &p.scene.Create("Detail", &row).AddComponent<Label>(),
                             &p.scene.Create("Status", &row).AddComponent<Label>()});
    }
    p.services->achievementsScreen = &list;

    // The list opens for a signed-out player as well, with a summary that tells why results are
    // missing.
    p.services->ShowAchievementsUI();
    EXPECT_TRUE(list.IsOpen());
    EXPECT_EQ(list.summary->text, "Not signed in: new results wait until you are");
    p.SignIn();
    p.services->ReportProgress("np.local.ac.000002", 100.0, nullptr);
    // Shown again so that the texts are filled from the new state: one unlock out of two
    // achievements.
    p.services->ShowAchievementsUI();
    EXPECT_EQ(list.summary->text, "1 of 2 unlocked");
    EXPECT_EQ(list.rows[0].title->text, "First Step");
    EXPECT_EQ(list.rows[0].status->text, "Locked");
    EXPECT_EQ(list.rows[1].detail->text, "Collect 5 stars");
    // The status carries the day on a second line, which comes from the fixed date.
    EXPECT_EQ(list.rows[1].status->text, "Unlocked\n" + Christmas().ShortText());
}
