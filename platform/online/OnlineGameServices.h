#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/online/OnlineClient.h"
#include "platform/online/OnlineOutbox.h"
#include "platform/scene/Component.h"
#include "platform/sdk/GameServices.h"

class HttpClient;
class LocalGameServices;

// The game services with the game's own online service behind them. Every call the game
// makes is answered by the local provider, exactly as without a network (the same records,
// the same sign-in, the same toasts, at the same frames), so a recorded launch plays the same
// online or not and nothing the network does ever reaches the simulation. On the side,
// what should reach the service goes into the outbox in the saved state, and is sent from
// there whenever the service answers: every finished run that scored (the server puts a
// score on a board only once it has replayed its run, and keeps each board's best), and
// achievement reports. An item leaves the outbox once the service has taken it, or refused it for
// good.
//
// The device's account is made silently the first time the service answers. A run needs a
// token issued before it starts, so one token is always asked for ahead and kept: a run
// started while offline still takes the one in hand. A run that started with none (the
// service never reached since the last one was used) stays local.
class OnlineGameServices : public Behaviour<OnlineGameServices>, public GameServices {
  public:
    enum class Reach { Connecting, Online, Offline };

    LocalGameServices* local = nullptr;  // answers every call; required
    std::string serverUrl;
    // The wait after a failed exchange doubles from the first to the last of these.
    double firstRetrySeconds = 1, maxRetrySeconds = 300;
    // Wall-clock seconds (steady); tests step their own.
    double (*clock)() = &SteadySeconds;

    void Activate() override;
    void SignOut() override;
    bool IsAuthenticated() const override;
    void Authenticate(std::function<void(bool)> callback) override;
    void ReportProgress(const std::string& achievementId, double progress,
                        std::function<void(bool)> callback) override;
    void ReportScore(int64_t score, const std::string& leaderboardId,
                     std::function<void(bool)> callback) override;
    void ShowAchievementsUI() override;
    void ShowLeaderboardUI() override;

    // The game's runs, from the recording: a run begins, and one ended with its launch's
    // replay (whose last run it is) and the seed and data version that launch ran with.
    void RunStarted();
    void RunEnded(const std::string& level, long long score, std::string replay, uint32_t seed,
                  uint64_t dataHash);

    // The service answered the last exchange (a refusal is an answer too).
    bool Online() const { return reach == Reach::Online; }
    Reach State() const { return reach; }
    // What the summary line of the services screens says about the service.
    std::string StateText() const;
    const OnlineOutbox& Outbox() const { return outbox; }
    // When the next exchange may go, on `clock`: later after each failure in a row.
    double RetryAt() const { return nextTry; }
    OnlineClient* Client() { return client.get(); }
    bool HasAccount() const { return client && client->CurrentAccount().Known(); }
    // At quit, not in a frame: goes on sending until nothing is owed or `seconds` have gone.
    void Flush(double seconds);

    static double SteadySeconds();
    void Update() override;

  protected:
    void OnCreate() override;
    void OnDestroy() override;

  private:
    void Pump();
    void Answered(const OnlineClient::Result& result);
    void SendItem(const OnlineOutbox::Item& item);
    void ItemDone(int64_t id, const OnlineClient::Result& result);
    static bool Definite(const OnlineClient::Result& result);
    static std::string NewClientId();

    std::shared_ptr<HttpClient> http;
    std::shared_ptr<OnlineClient> client;
    OnlineOutbox outbox;
    bool attached = false;
    bool busy = false;  // one exchange at a time, in the outbox's order
    double nextTry = 0;
    double backoff = 0;
    Reach reach = Reach::Connecting;
    std::string runToken;  // the token the run in play started with
};
