/*
 * Holds whole conversations with a running service: make an account, sign calls with it, report,
 * save, submit a run, delete. Calls on the client only start a request on the HttpClient it was
 * given, so each test runs Settle before it looks at what its callbacks stored. Tests on the
 * fixture begin with a new account, so none depends on data left by another. The last test needs
 * no service, only an address that refuses.
 */
#include "platform/online/OnlineClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/net/HttpClient.h"

// These talk to a real online service with its database: server/tests/online_run.sh starts
// one and gives its address in NP_TEST_SERVER. Without it they skip.
namespace {

// getenv gives null for an unset variable, which must not reach a std::string, so unset and empty
// both come out as the empty string.
std::string TestServer() {
    const char* url = std::getenv("NP_TEST_SERVER");
    return url ? url : "";
}

// Delivers until every request has answered, as the game's frames would.
void Settle(HttpClient& http) {
    // Bounds the wait so that a service that hangs fails the checks after it instead of stopping
    // the whole run.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (http.Pending() > 0 && std::chrono::steady_clock::now() < giveUp) {
        http.Deliver();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// GoogleTest builds this anew for each test, so each one makes its own account on the service.
class OnlineClientLive : public ::testing::Test {
  protected:
    // The skip leaves SetUp before any request is sent and keeps the test's body from running.
    void SetUp() override {
        if (TestServer().empty())
            GTEST_SKIP() << "NP_TEST_SERVER is not set (online_run.sh sets it)";
        client.CreateAccount([this](const OnlineClient::Result& r, const OnlineClient::Account& a) {
            ASSERT_EQ(r.status, 201) << r.error;
            client.SetAccount(a);
        });
        Settle(http);
        // An ASSERT inside the callback leaves only the callback, and a callback that never came
        // asserts nothing. This check catches both before a test goes on without an account.
        ASSERT_TRUE(client.CurrentAccount().Known());
    }

    // The order matters: the client is given http, so http must be built before it and destroyed
    // after it.
    HttpClient http;
    // The added slash makes the live tests also show that a server address ending in one still
    // works.
    OnlineClient client{http, TestServer() + "/"};
};

}  // namespace

TEST_F(OnlineClientLive, AnAccountIsMadeWithALongSecretAndSignsItsCalls) {
    EXPECT_EQ(client.CurrentAccount().id.size(), 32u);
    EXPECT_EQ(client.CurrentAccount().secret.size(), 64u);  // 256 bits in hex
    OnlineClient::Result named;
    // The callback writes to this local by reference, so it must live until Settle has delivered
    // the answer.
    client.SetName("Zoe Cat", [&](const OnlineClient::Result& r) { named = r; });
    Settle(http);
    EXPECT_EQ(named.status, 200) << named.error;

    // A refusal carries the server's reason, and one with the wrong secret is refused.
    OnlineClient::Result refused;
    // Two different refusals: this one is signed properly and fails on the name, a 400, while the
    // stranger's name is not the problem and fails on who is asking, a 401.
    client.SetName("a", [&](const OnlineClient::Result& r) { refused = r; });
    OnlineClient stranger(http, client.ServerUrl());
    // Keeps the real account id and the length of the secret, so the secret itself is what differs
    // from a good call.
    stranger.SetAccount({client.CurrentAccount().id, std::string(64, '0')});
    OnlineClient::Result wrongSecret;
    stranger.SetName("Zed Cat", [&](const OnlineClient::Result& r) { wrongSecret = r; });
    Settle(http);
    EXPECT_EQ(refused.status, 400);
    EXPECT_FALSE(refused.error.empty());
    EXPECT_EQ(wrongSecret.status, 401);
}

TEST_F(OnlineClientLive, AchievementsAndTheCloudSaveGoAndComeBack) {
    OnlineClient::Result reported;
    // Progress of 40 is not yet complete, and the list must give back that same number.
    client.ReportAchievement("first_run", 40, [&](const OnlineClient::Result& r) { reported = r; });
    Settle(http);
    EXPECT_TRUE(reported.Ok()) << reported.error;
    std::vector<std::pair<std::string, double>> listed;
    client.ListAchievements([&](const OnlineClient::Result&, const auto& list) { listed = list; });
    Settle(http);
    EXPECT_EQ(listed, (std::vector<std::pair<std::string, double>>{{"first_run", 40}}));

    OnlineClient::Result none;
    // A new account has no save, and the service says so with a 404 instead of an empty save.
    client.GetSave([&](const OnlineClient::Result& r, const OnlineClient::Save&) { none = r; });
    Settle(http);
    EXPECT_EQ(none.status, 404);

    OnlineClient::Save first;
    // The number is the version this save builds on: 0 when none has been seen, after which the
    // stored one becomes version 1.
    client.PutSave({0, "shards=3"},
                   [&](const OnlineClient::Result& r, const OnlineClient::Save& s) {
                       EXPECT_TRUE(r.Ok()) << r.error;
                       first = s;
                   });
    Settle(http);
    EXPECT_EQ(first.version, 1);
    // A put from an older version gets the stored save back, for the game to choose.
    OnlineClient::Result stale;
    OnlineClient::Save stored;
    // Still says 0 although version 1 is stored, as a second device that never fetched the save
    // would. The answer is a 409 carrying version 1 and "shards=3".
    client.PutSave({0, "shards=9"},
                   [&](const OnlineClient::Result& r, const OnlineClient::Save& s) {
                       stale = r;
                       stored = s;
                   });
    Settle(http);
    EXPECT_EQ(stale.status, 409);
    EXPECT_EQ(stored.version, 1);
    EXPECT_EQ(stored.data, "shards=3");
    // Reads the save once more to show that the refused put did not replace it.
    OnlineClient::Save got;
    client.GetSave([&](const OnlineClient::Result&, const OnlineClient::Save& s) { got = s; });
    Settle(http);
    EXPECT_EQ(got.data, "shards=3");
}

TEST_F(OnlineClientLive, ARunGoesWithItsTokenAndABrokenReplayIsRefusedWithTheReason) {
    std::string token;
    // The token is asked for before any run is sent, because SubmitRun carries it along.
    client.RunToken([&](const OnlineClient::Result& r, const std::string& t) {
        EXPECT_EQ(r.status, 201) << r.error;
        token = t;
    });
    Settle(http);
    ASSERT_EQ(token.size(), 64u);
    // Bytes that base64 pads both ways, and that are not a replay.
    for (const std::string bytes : {"NPRP", "NPRPx", "NPRPxy"}) {
        OnlineClient::Result refused;
        // The 4, 5 and 6 bytes leave 1, 2 and 0 over from groups of three, so base64 ends in two
        // padding signs, one and none. The length also makes each run's id different. All three
        // carry the same token, and each must still be refused for its bytes.
        client.SubmitRun(
            {"broken-" + std::to_string(bytes.size()), "Basis", 1, "0000000000000000", bytes, token,
             10},
            [&](const OnlineClient::Result& r, const OnlineClient::RunState&) { refused = r; });
        Settle(http);
        EXPECT_EQ(refused.status, 400) << bytes;
        EXPECT_NE(refused.error.find("does not parse"), std::string::npos) << refused.error;
    }
    OnlineClient::Result missing;
    client.RunStatus(
        999999, [&](const OnlineClient::Result& r, const OnlineClient::RunState&) { missing = r; });
    Settle(http);
    EXPECT_EQ(missing.status, 404);
}

TEST_F(OnlineClientLive, AnEmptyBoardAndAMissingReplayAreToldApart) {
    // A level name with a space travels as one path segment.
    OnlineClient::Result read;
    OnlineClient::Board board;
    // One entry is put in beforehand, so the empty list checked below proves that the answer
    // replaced the board and not merely that nothing touched it.
    board.entries.resize(1);
    client.ReadBoard("No Such Level", OnlineClient::Period::Week, 10, true,
                     [&](const OnlineClient::Result& r, const OnlineClient::Board& b) {
                         read = r;
                         board = b;
                     });
    OnlineClient::Result download;
    client.DownloadReplay("Basis", client.CurrentAccount().id,
                          [&](const OnlineClient::Result& r, const std::string&) { download = r; });
    Settle(http);
    // A level nobody has played is a successful read of an empty board, whereas a replay that does
    // not exist is a 404 with a reason. Callers can therefore tell "nothing yet" from "not there".
    EXPECT_EQ(read.status, 200) << read.error;
    EXPECT_TRUE(board.entries.empty());
    EXPECT_FALSE(board.me.has_value());
    EXPECT_EQ(download.status, 404);
    EXPECT_FALSE(download.error.empty());
}

TEST_F(OnlineClientLive, ADeletedAccountIsGone) {
    OnlineClient::Result deleted, after;
    client.DeleteAccount([&](const OnlineClient::Result& r) { deleted = r; });
    // The deletion has to be answered before the next call is sent; with both under way, the list
    // could be served while the account still existed.
    Settle(http);
    client.ListAchievements([&](const OnlineClient::Result& r, const auto&) { after = r; });
    Settle(http);
    EXPECT_EQ(deleted.status, 204);
    // The service no longer accepts the account, so the call fails as unsigned ones would, not
    // with an empty list.
    EXPECT_EQ(after.status, 401);
}

TEST(OnlineClient, ADeadServerIsNoAnswerWithAReason) {
    HttpClient http;
    // A port nothing listens on: the loopback refuses at once.
    OnlineClient client(http, "http://127.0.0.1:1");
    OnlineClient::Result result;
    // A value the callback has to overwrite, so a result that was never touched does not pass for
    // one that reports no answer.
    result.status = -1;
    client.CreateAccount([&](const OnlineClient::Result& r, const OnlineClient::Account& a) {
        result = r;
        // The callback runs on failure too, with an account that is not Known, so callers must
        // check before they keep it.
        EXPECT_FALSE(a.Known());
    });
    Settle(http);
    EXPECT_FALSE(result.Answered());
    EXPECT_FALSE(result.error.empty());
}
