#include "platform/online/OnlineGameServices.h"

#include <charconv>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <random>
#include <thread>

#include "platform/device/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/LocalGameServices.h"
#include "platform/sdk/ServiceListScreen.h"
#include "platform/store/Store.h"
#include "platform/text/Strings.h"
#include "platform/ui/Label.h"

namespace {
// The service keeps a token 24 hours; one older than this is asked for again before use.
constexpr long long tokenKeptSeconds = 20 * 60 * 60;

long long UnixSeconds() { return static_cast<long long>(std::time(nullptr)); }

// A number the provider wrote itself; 0 for anything else (a file edited by hand).
long long Number(const std::optional<std::string>& text) {
    long long value = 0;
    if (text) std::from_chars(text->data(), text->data() + text->size(), value);
    return value;
}
}  // namespace

double OnlineGameServices::SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void OnlineGameServices::OnCreate() {
    scene().store().Attach(outbox);
    attached = true;
}

void OnlineGameServices::OnDestroy() {
    // Answers still under way are dropped with the client: nothing calls back into a gone
    // provider, and what they were about is still in the outbox for the next launch.
    client.reset();
    http.reset();
    if (attached) scene().store().Detach(outbox);
    attached = false;
}

void OnlineGameServices::Activate() { local->Activate(); }
void OnlineGameServices::SignOut() { local->SignOut(); }
bool OnlineGameServices::IsAuthenticated() const { return local->IsAuthenticated(); }

void OnlineGameServices::Authenticate(std::function<void(bool)> callback) {
    local->Authenticate(std::move(callback));
}

void OnlineGameServices::ReportProgress(const std::string& achievementId, double progress,
                                        std::function<void(bool)> callback) {
    // The local provider decides, and its answer comes a frame later through the scheduler;
    // what it took is owed to the service too. The outbox lives as long as this provider,
    // and the local one's answers stop with the scene, before either goes.
    local->ReportProgress(achievementId, progress,
                          [this, achievementId, progress, callback](bool success) {
                              if (success) {
                                  OnlineOutbox::Item item;
                                  item.kind = OnlineOutbox::Kind::Achievement;
                                  item.clientId = NewClientId();
                                  item.level = achievementId;
                                  item.progress = progress;
                                  outbox.Add(std::move(item));
                              }
                              if (callback) callback(success);
                          });
}

void OnlineGameServices::ReportScore(int64_t score, const std::string& leaderboardId,
                                     std::function<void(bool)> callback) {
    // A board of the service takes a score only with its run: RunEnded sends that.
    local->ReportScore(score, leaderboardId, std::move(callback));
}

void OnlineGameServices::ShowAchievementsUI() {
    local->ShowAchievementsUI();
    if (local->achievementsScreen && local->achievementsScreen->summary)
        local->achievementsScreen->summary->text += "\n" + StateText();
}

void OnlineGameServices::ShowLeaderboardUI() {
    local->ShowLeaderboardUI();
    if (local->leaderboardsScreen && local->leaderboardsScreen->summary)
        local->leaderboardsScreen->summary->text += "\n" + StateText();
}

std::string OnlineGameServices::StateText() const {
    const size_t owed = outbox.Items().size();
    const std::string waiting =
        owed == 0 ? std::string() : ": " + Strings::Count("online.waiting", (long long)owed);
    switch (reach) {
        case Reach::Online:
            return owed == 0 ? Strings::Get("online.online")
                             : Strings::Get("online.sending") + waiting;
        case Reach::Offline: return Strings::Get("online.offline") + waiting;
        case Reach::Connecting: break;
    }
    return Strings::Get("online.connecting") + waiting;
}

void OnlineGameServices::RunStarted() {
    runToken.clear();
    const auto token = outbox.Value("token");
    if (!token) return;
    runToken = *token;
    outbox.EraseValue("token");
    outbox.EraseValue("token.at");
}

void OnlineGameServices::RunEnded(const std::string& level, long long score, std::string replay,
                                  uint32_t seed, uint64_t dataHash) {
    const std::string token = std::exchange(runToken, std::string());
    // Every run that scored: the service keeps the best of each board, and a week's board
    // starts empty, so a run below the player's best of all time may still lead this week's.
    const bool worth = score > 0 && !level.empty();
    if (!worth || token.empty()) {
        if (worth)
            Log::Write("Online: a run of " + level + " started without a run token stays local");
        // Issued before the next run too, so it serves that one.
        if (!token.empty() && !outbox.Value("token")) {
            outbox.SetValue("token", token);
            outbox.SetValue("token.at", std::to_string(UnixSeconds()));
        }
        return;
    }
    char version[17];
    std::snprintf(version, sizeof version, "%016" PRIx64, dataHash);
    OnlineOutbox::Item item;
    item.kind = OnlineOutbox::Kind::Run;
    item.clientId = NewClientId();
    item.level = level;
    item.seed = seed;
    item.dataVersion = version;
    item.replay = std::move(replay);
    item.token = token;
    item.score = score;
    Log::Write("Online: run " + item.clientId + " of " + level + " (score " +
               std::to_string(score) + ") waits to be sent");
    outbox.Add(std::move(item));
}

// Not the scene's random numbers: those are the simulation's, and a replay must not see this.
std::string OnlineGameServices::NewClientId() {
    static std::mt19937_64 bits{std::random_device{}()};
    char text[33];
    std::snprintf(text, sizeof text, "%016" PRIx64 "%016" PRIx64, bits(), bits());
    return text;
}

void OnlineGameServices::Update() { Pump(); }

void OnlineGameServices::Flush(double seconds) {
    const double until = clock() + seconds;
    // Done when nothing is owed, and an account and a spare token are in hand for next time.
    const auto done = [this] {
        return !busy && outbox.Items().empty() && HasAccount() && outbox.Value("token");
    };
    while (!done() && clock() < until && reach != Reach::Offline) {
        Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void OnlineGameServices::Pump() {
    if (serverUrl.empty() || !local) return;
    if (!http) {
        http = std::make_shared<HttpClient>();
        client = std::make_shared<OnlineClient>(*http, serverUrl);
        const auto id = outbox.Value("account.id");
        const auto secret = outbox.Value("account.secret");
        if (id && secret) client->SetAccount({*id, *secret});
    }
    http->Deliver();
    if (busy || clock() < nextTry) return;

    if (!client->CurrentAccount().Known()) {
        busy = true;
        client->CreateAccount(
            [this](const OnlineClient::Result& result, const OnlineClient::Account& made) {
                busy = false;
                Answered(result);
                if (!result.Ok()) return;
                outbox.SetValue("account.id", made.id);
                outbox.SetValue("account.secret", made.secret);
                client->SetAccount(made);
                Log::Write("Online: a device account is made, " + made.id);
            });
        return;
    }
    const auto tokenAt = outbox.Value("token.at");
    if (tokenAt && UnixSeconds() - Number(tokenAt) > tokenKeptSeconds) {
        outbox.EraseValue("token");
        outbox.EraseValue("token.at");
    }
    if (!outbox.Value("token")) {
        busy = true;
        client->RunToken([this](const OnlineClient::Result& result, const std::string& token) {
            busy = false;
            Answered(result);
            if (!result.Ok() || token.empty()) return;
            outbox.SetValue("token", token);
            outbox.SetValue("token.at", std::to_string(UnixSeconds()));
        });
        return;
    }
    if (!outbox.Items().empty()) SendItem(outbox.Items().front());
}

void OnlineGameServices::SendItem(const OnlineOutbox::Item& item) {
    busy = true;
    const int64_t id = item.id;
    if (item.kind == OnlineOutbox::Kind::Achievement) {
        client->ReportAchievement(item.level, item.progress,
                                  [this, id](const OnlineClient::Result& r) { ItemDone(id, r); });
        return;
    }
    client->SubmitRun({item.clientId, item.level, item.seed, item.dataVersion, item.replay,
                       item.token, item.score},
                      [this, id](const OnlineClient::Result& r, const OnlineClient::RunState&) {
                          ItemDone(id, r);
                      });
}

void OnlineGameServices::ItemDone(int64_t id, const OnlineClient::Result& result) {
    busy = false;
    Answered(result);
    if (result.Ok()) {
        outbox.Remove(id);
    } else if (Definite(result)) {
        Log::Write("Online: the service refused a result for good (" +
                   std::to_string(result.status) + ": " + result.error + "); it is dropped");
        outbox.Remove(id);
    }
}

// A refusal that the same request cannot change. An unknown account (401) is not one of them:
// a server restored from a backup, or given its pepper back, knows it again.
bool OnlineGameServices::Definite(const OnlineClient::Result& result) {
    switch (result.status) {
        case 400:
        case 403:
        case 404:
        case 409:
        case 413:
        case 422: return true;
        default: return false;
    }
}

void OnlineGameServices::Answered(const OnlineClient::Result& result) {
    const bool reached = result.Answered() && result.status < 500;
    const bool retry = !result.Ok() && !Definite(result);
    if (reached && reach != Reach::Online) Log::Write("Online: the service answers");
    if (!reached && reach != Reach::Offline)
        Log::Write("Online: offline (" +
                   (result.error.empty() ? std::to_string(result.status) : result.error) + ")");
    reach = reached ? Reach::Online : Reach::Offline;
    if (!retry) {
        backoff = 0;
        nextTry = 0;
        return;
    }
    backoff = backoff == 0 ? firstRetrySeconds : std::min(maxRetrySeconds, backoff * 2);
    nextTry = clock() + backoff;
}
