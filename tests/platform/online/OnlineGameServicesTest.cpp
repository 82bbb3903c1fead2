#include "platform/online/OnlineGameServices.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include <unistd.h>

#include "platform/device/Log.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/LocalGameServices.h"
#include "platform/sdk/ServiceListScreen.h"
#include "platform/store/Store.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {
namespace fs = std::filesystem;

const char* achievement = "np.local.ac.000001";
const char* board = "np.local.lb.000001";

// Nothing listens there: the loopback refuses at once, as a phone without network would.
const char* deadServer = "http://127.0.0.1:1";

std::string TestServer() {
    const char* url = std::getenv("NP_TEST_SERVER");
    return url ? url : "";
}

// A clock the test moves: backoffs in minutes without waiting for them.
double fakeNow = 1000;
double FakeClock() { return fakeNow; }

// The local provider with one achievement and one board, its leaderboards screen, and, when
// given a server, the online provider in front of it; on a scene of its own.
struct Providers {
    explicit Providers(const std::string& server, std::unique_ptr<Store> store = nullptr) {
        if (store) scene.SetStore(std::move(store));
        GameObject& managers = scene.Create("Managers");
        local = &scene.Create("Local", &managers).AddComponent<LocalGameServices>();
        local->achievements = {{achievement, "First Step", "Start a run"}};
        local->leaderboards = {{board, "Asteroid Drift"}};
        local->signInSeconds = 0.1f;
        GameObject& screenObject = scene.Create("Leaderboards");
        list = &screenObject.AddComponent<ServiceListScreen>();
        list->screen = &screenObject.AddComponent<Screen>();
        list->summary = &scene.Create("Summary", &screenObject).AddComponent<Label>();
        local->leaderboardsScreen = list;
        provider = local;
        if (!server.empty()) {
            online = &scene.Create("Online", &managers).AddComponent<OnlineGameServices>();
            online->local = local;
            online->serverUrl = server;
            provider = online;
        }
        scene.Start();
    }
    void Frames(int n) {
        for (int i = 0; i < n; i++) scene.Frame(1 / 60.0f);
    }
    // Frames, with real time between them for the network, until `done` or 20 s.
    template <class Done>
    bool FramesUntil(Done done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    Scene scene;
    LocalGameServices* local = nullptr;
    OnlineGameServices* online = nullptr;
    GameServices* provider = nullptr;
    ServiceListScreen* list = nullptr;
};

// Each answer with the frame it came in.
struct Answers {
    std::vector<std::pair<int, bool>> got;
    std::function<void(bool)> Callback(Scene& scene) {
        return [this, &scene](bool ok) { got.emplace_back(scene.FrameCount(), ok); };
    }
};

// The calls of a short session, answered as they are by whichever provider.
std::vector<std::pair<int, bool>> Session(Providers& p) {
    Answers answers;
    p.provider->ReportScore(5, board, answers.Callback(p.scene));  // not signed in yet
    p.provider->Authenticate(answers.Callback(p.scene));
    p.Frames(10);
    p.provider->ReportProgress(achievement, 100, answers.Callback(p.scene));
    p.provider->ReportProgress("np.local.ac.999999", 100, answers.Callback(p.scene));
    p.provider->ReportScore(120, board, answers.Callback(p.scene));
    p.Frames(3);
    return answers.got;
}
}  // namespace

TEST(OnlineGameServices, AnswersEveryCallAsTheLocalProviderDoesWhateverTheNetworkDoes) {
    Providers alone("");
    Providers online(deadServer);
    const auto expected = Session(alone);
    EXPECT_EQ(Session(online), expected);
    ASSERT_EQ(expected.size(), 5u);
    EXPECT_EQ(online.local->Records().Best(board)->value, 120);
    EXPECT_TRUE(online.local->Records().UnlockedOn(achievement));
    // What the local one took is owed to the service too; the refused report is not.
    ASSERT_EQ(online.online->Outbox().Items().size(), 1u);
    const OnlineOutbox::Item& owed = online.online->Outbox().Items()[0];
    EXPECT_EQ(owed.kind, OnlineOutbox::Kind::Achievement);
    EXPECT_EQ(owed.level, achievement);
    EXPECT_EQ(owed.progress, 100);
    EXPECT_EQ(owed.clientId.size(), 32u);
}

TEST(OnlineGameServices, ADeadServerIsShownOfflineAndTriedAgainLaterEachTime) {
    Providers p(deadServer);
    p.online->clock = &FakeClock;
    p.online->firstRetrySeconds = 1;
    p.online->maxRetrySeconds = 8;
    std::vector<double> waits;
    for (int attempt = 0; attempt < 6; attempt++) {
        fakeNow = p.online->RetryAt();
        const double before = p.online->RetryAt();
        ASSERT_TRUE(p.FramesUntil([&] { return p.online->RetryAt() != before; }));
        waits.push_back(p.online->RetryAt() - fakeNow);
    }
    EXPECT_EQ(waits, (std::vector<double>{1, 2, 4, 8, 8, 8}));
    EXPECT_EQ(p.online->State(), OnlineGameServices::Reach::Offline);
    EXPECT_FALSE(p.online->HasAccount());

    // The player sees it where the boards are.
    p.provider->Authenticate(nullptr);
    p.Frames(10);
    p.provider->ReportProgress(achievement, 100, nullptr);
    p.Frames(2);
    p.provider->ShowLeaderboardUI();
    EXPECT_EQ(p.list->summary->text,
              "Your best score on each level\nOffline: 1 result waits to be sent");
}

TEST(OnlineGameServices, TheOutboxAndTheAccountSurviveARelaunchApartFromTheGamesEntries) {
    const fs::path folder =
        fs::temp_directory_path() / ("nebula_online_outbox_" + std::to_string(getpid()));
    fs::remove_all(folder);
    const fs::path file = folder / "save.db";
    {
        Providers p(deadServer, Store::Open(file));
        p.provider->Authenticate(nullptr);
        p.Frames(10);
        p.provider->ReportProgress(achievement, 100, nullptr);
        p.Frames(2);  // answered, then committed with the frame
    }
    {
        Providers p(deadServer, Store::Open(file));
        ASSERT_EQ(p.online->Outbox().Items().size(), 1u);
        EXPECT_EQ(p.online->Outbox().Items()[0].level, achievement);
        // The saved state's entries go into every recorded launch: none of this is among them.
        bool any = false;
        p.scene.store().Visit([&](const std::string& key, const long long*, const std::string*) {
            any = any || key.find("account") != std::string::npos ||
                  key.find("token") != std::string::npos;
        });
        EXPECT_FALSE(any);
    }
    fs::remove_all(folder);
}

TEST(OnlineGameServicesLive, MakesAnAccountSilentlyKeepsASpareTokenAndSendsWhatIsOwed) {
    if (TestServer().empty()) GTEST_SKIP() << "NP_TEST_SERVER is not set (online_run.sh sets it)";
    Log::Clear();
    Providers p(TestServer());
    p.provider->Authenticate(nullptr);
    ASSERT_TRUE(p.FramesUntil([&] {
        return p.online->HasAccount() && p.online->Outbox().Value("token") &&
               p.provider->IsAuthenticated();
    }));
    EXPECT_TRUE(p.online->Online());
    const std::string secret = p.online->Client()->CurrentAccount().secret;
    p.provider->ReportProgress(achievement, 100, nullptr);
    p.Frames(2);  // the local provider's answer, which puts it in the outbox
    ASSERT_EQ(p.online->Outbox().Items().size(), 1u);
    ASSERT_TRUE(p.FramesUntil([&] { return p.online->Outbox().Items().empty(); }));
    std::vector<std::pair<std::string, double>> listed;
    bool asked = false;
    p.online->Client()->ListAchievements([&](const OnlineClient::Result&, const auto& list) {
        listed = list;
        asked = true;
    });
    ASSERT_TRUE(p.FramesUntil([&] { return asked; }));
    EXPECT_EQ(listed, (std::vector<std::pair<std::string, double>>{{achievement, 100}}));

    // A run takes the spare token and a new one is asked for. The service refuses this one
    // for good (its replay is no replay): it is dropped, with the reason in the log.
    const std::string spare = *p.online->Outbox().Value("token");
    p.online->RunStarted();
    EXPECT_FALSE(p.online->Outbox().Value("token"));
    p.online->RunEnded("Asteroid Drift", 42, "not a replay", 7, 0x0123456789abcdefull);
    ASSERT_EQ(p.online->Outbox().Items().size(), 1u);
    EXPECT_EQ(p.online->Outbox().Items()[0].token, spare);
    EXPECT_EQ(p.online->Outbox().Items()[0].dataVersion, "0123456789abcdef");
    ASSERT_TRUE(p.FramesUntil(
        [&] { return p.online->Outbox().Items().empty() && p.online->Outbox().Value("token"); }));
    EXPECT_TRUE(Log::Contains("refused a result for good (400: the replay does not parse"));
    EXPECT_NE(*p.online->Outbox().Value("token"), spare);

    // A run that scored nothing is not sent, and its token serves the next one.
    const std::string next = *p.online->Outbox().Value("token");
    p.online->RunStarted();
    p.online->RunEnded("Asteroid Drift", 0, "not a replay", 7, 1);
    EXPECT_TRUE(p.online->Outbox().Items().empty());
    EXPECT_EQ(p.online->Outbox().Value("token"), next);

    for (const std::string& line : Log::Lines())
        EXPECT_EQ(line.find(secret), std::string::npos) << line;
}
