/*
 * Polls the database for pending runs, checks and replays each, and records the outcome. Start has
 * to succeed before VerifyOne or Run: it fills judges, where VerifyOne looks up the run's data
 * version. With that map empty, pending runs would be rejected for their version instead of
 * played.
 */
#include "server/Verifier.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/replay/DataHash.h"
#include "server/RunRules.h"

// db reads the member config, as c has been moved from by then; this relies on config being
// declared before db. One connection is enough for one run at a time.
Verifier::Verifier(ServerConfig c) : config(std::move(c)), db(config.database, 1) {}

bool Verifier::Start(std::string& error) {
    for (const std::string& folder : config.assets) {
        if (!std::filesystem::is_directory(std::filesystem::path(folder) / "levels")) {
            error = "no game data (levels/) in " + folder;
            return false;
        }
        // The key has the same 16-digit form as a run's data_version. Two folders of the same
        // version share a key, and the later one replaces the earlier.
        judges[RunRules::VersionText(DataHash::Of(folder))] = std::make_unique<ReplayJudge>(
            folder, config.cpuSecondsPerReplay, config.timeToleranceSeconds);
    }
    if (judges.empty()) {
        error = "no game data to verify with: --assets FOLDER";
        return false;
    }
    try {
        db.Migrate(serverSchema);
    } catch (const std::exception& e) {
        error = std::string("cannot prepare the database: ") + e.what();
        return false;
    }
    for (const auto& [version, judge] : judges)
        std::fprintf(stderr, "verifying data version %s\n", version.c_str());
    return true;
}

bool Verifier::VerifyOne() {
    bool found = false;
    db.Transact([&](pqxx::work& w) {
        // Oldest first. wall is the seconds from the token's issue to the submission.
        auto r = w.exec(
            "SELECT id, account_id, level, seed, data_version, replay, claimed_score, "
            "extract(epoch FROM submitted_at - token_issued_at)::float8 AS wall FROM runs "
            "WHERE status = 'pending' ORDER BY id LIMIT 1 FOR UPDATE SKIP LOCKED");
        found = !r.empty();
        if (!found) return;
        const pqxx::row run = r[0];
        const long long id = run["id"].as<long long>();
        const std::string version = run["data_version"].as<std::string>();
        ReplayJudge::Verdict verdict;
        std::string error;
        const auto replay = Replay::Decode(pqxx::binarystring(run["replay"]).str(), error);
        const auto judge = judges.find(version);
        // The order matters: Check needs a decoded replay and Judge a judge that was found, and
        // playing, the costly step, comes last.
        if (!replay)
            verdict = {false, "the replay does not parse: " + error};
        else if (judge == judges.end())
            verdict = {false, "data version " + version + " is not one this server accepts"};
        else if (auto fault = RunRules::Check(
                     *replay, version, static_cast<uint32_t>(run["seed"].as<long long>()), config))
            verdict = {false, *fault};
        else
            verdict = judge->second->Judge(
                *replay, {run["level"].as<std::string>(), run["claimed_score"].as<long long>(),
                          run["wall"].as<double>()});
        // Either verdict moves the run off 'pending', so it is not taken again. An exception
        // before the commit leaves it pending for another try. A verified run gets a null reason,
        // which the API leaves out of its answer.
        w.exec_params(
            "UPDATE runs SET status = $2, reason = $3, verified_at = now(), verified_by = $4, "
            "verdicts = verdicts + 1 WHERE id = $1",
            id, verdict.verified ? "verified" : "rejected",
            verdict.verified ? std::optional<std::string>()
                             : std::optional<std::string>(verdict.reason),
            config.name);
        // One run offers a row to two boards, each decided on its own: with a best of 900 overall
        // and 600 this week, a 700 changes only the week's row.
        if (verdict.verified)
            // The best run per account and board; of two equal scores the first stays.
            w.exec_params(
                "INSERT INTO scores (level, period, account_id, score, run_id, achieved_at) "
                "SELECT level, board_period(p, submitted_at), account_id, claimed_score, id, "
                "submitted_at "
                "FROM runs, unnest(ARRAY['all', 'week']) AS p WHERE id = $1 "
                "ON CONFLICT (level, period, account_id) DO UPDATE SET score = excluded.score, "
                "run_id = excluded.run_id, achieved_at = excluded.achieved_at WHERE excluded.score "
                "> scores.score",
                id);
        std::fprintf(stderr, "run %lld %s%s%s\n", id,
                     verdict.verified ? "verified" : "rejected: ", verdict.reason.c_str(), "");
    });
    return found;
}

// stop is looked at between runs, so a replay under way is finished first. After an exception
// worked is still false, so a failing database is also retried only after the pause.
void Verifier::Run(const std::atomic<bool>& stop) {
    while (!stop) {
        bool worked = false;
        try {
            worked = VerifyOne();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "verifier: %s\n", e.what());
        }
        if (!worked) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}
