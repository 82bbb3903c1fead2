#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class HttpClient;

// The game's side of its online service's calls (`/v1/...`, see the README's online service
// section): one typed call per request, each answered once, on the main thread, when the
// owner's HttpClient delivers. Nothing here waits, retries or keeps anything: the provider
// above it decides when to try again and what to keep in the saved state.
class OnlineClient {
  public:
    struct Account {
        std::string id;
        std::string secret;  // never logged, never shown
        bool Known() const { return !id.empty() && !secret.empty(); }
    };

    // How a call ended. `status` 0: no answer (offline, refused, timed out); `error` then says
    // which. Otherwise the server's status and, for a refusal, its reason.
    struct Result {
        int status = 0;
        std::string error;
        bool Ok() const { return status >= 200 && status < 300; }
        bool Answered() const { return status != 0; }
    };

    enum class Period { AllTime, Week };

    struct BoardEntry {
        int64_t rank = 0;
        std::string account;
        std::string name;
        int64_t score = 0;
    };
    struct Board {
        std::vector<BoardEntry> entries;
        std::optional<BoardEntry> me;  // when signed in and on the board
    };

    struct Run {
        std::string clientId;  // made once by the game; a resend is the same run
        std::string level;
        uint32_t seed = 0;
        std::string dataVersion;  // the replay's data hash, 16 hex digits
        std::string replay;       // the NPRP bytes (sent as base64)
        std::string token;        // from RunToken, asked at the run's start
        int64_t score = 0;
    };
    struct RunState {
        int64_t id = 0;
        std::string status;  // "pending", "verified" or "rejected"
        std::string reason;  // why it was rejected
    };

    struct Save {
        int64_t version = 0;
        std::string data;
    };

    OnlineClient(HttpClient& http, std::string serverUrl);

    const std::string& ServerUrl() const { return serverUrl; }
    void SetAccount(Account account);
    const Account& CurrentAccount() const { return account; }

    void CreateAccount(std::function<void(const Result&, const Account&)> done);
    void SetName(const std::string& name, std::function<void(const Result&)> done);
    void RunToken(std::function<void(const Result&, const std::string& token)> done);
    void SubmitRun(const Run& run, std::function<void(const Result&, const RunState&)> done);
    void RunStatus(int64_t runId, std::function<void(const Result&, const RunState&)> done);
    // `top` entries from the first, or, with `aroundMe`, the records around the account's own.
    void ReadBoard(const std::string& level, Period period, int top, bool aroundMe,
                   std::function<void(const Result&, const Board&)> done);
    // The verified best run of an account on a level, as NPRP bytes.
    void DownloadReplay(const std::string& level, const std::string& accountId,
                        std::function<void(const Result&, const std::string& replay)> done);
    void ReportAchievement(const std::string& id, double progress,
                           std::function<void(const Result&)> done);
    void ListAchievements(
        std::function<void(const Result&, const std::vector<std::pair<std::string, double>>&)>
            done);
    // A stale `version` is refused (status 409) with the stored save in the answer.
    void PutSave(const Save& save, std::function<void(const Result&, const Save& stored)> done);
    void GetSave(std::function<void(const Result&, const Save&)> done);
    void DeleteAccount(std::function<void(const Result&)> done);

  private:
    HttpClient& http;
    std::string serverUrl;
    Account account;
};
