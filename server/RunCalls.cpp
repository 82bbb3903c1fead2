/*
 * Registers the routes that issue run tokens, take in runs and report on them. The token ties the
 * first two together: issuing stores its hash and time, and submitting marks it used and copies
 * that time into the run, where it later bounds how long the run may have lasted. Each handler
 * authenticates first, does its database work in one Transact and replies only after that has
 * returned.
 */
#include "server/RunCalls.h"

#include <cmath>
#include <cstdio>

#include "platform/replay/Replay.h"
#include "server/ApiServer.h"
#include "server/Crypto.h"
#include "server/RunRules.h"

namespace {

// The length is in bytes. The cast matters because isalnum is undefined for a negative char, which
// a byte above 127 can be.
bool Plain(const std::string& text, size_t maxLength) {
    if (text.empty() || text.size() > maxLength) return false;
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
}

// Reads columns by name, so each query that feeds it must return id, level, claimed_score, status
// and reason. The score shown is the claimed one, whatever the status.
nlohmann::json RunState(const pqxx::row& r) {
    nlohmann::json run = {{"id", r["id"].as<long long>()},
                          {"level", r["level"].as<std::string>()},
                          {"score", r["claimed_score"].as<long long>()},
                          {"status", r["status"].as<std::string>()}};
    if (!r["reason"].is_null()) run["reason"] = r["reason"].as<std::string>();
    return run;
}

}  // namespace

void RunCalls::Register(ApiServer& api) {
    api.Route(
        "POST", "/v1/runs/token", [&api](const httplib::Request& req, httplib::Response& res) {
            const std::string account = api.Authenticate(req);
            // The body may be left out; one that is sent is held against an empty list of fields.
            if (!req.body.empty()) ApiServer::Body(req, {});
            const std::string token = Crypto::RandomHex(32);
            std::string issued;
            // Limit comes before the insert, so a throw from it issues no token. The table gets
            // only the hash; the token itself goes out in the reply. Old rows are cleared here
            // too: with tokenHours at 24, a token is refused after 24 hours and its row goes at
            // the first issue after 48.
            api.Db().Transact([&](pqxx::work& w) {
                api.Limit(w, "account:" + account, api.Config().accountCallsPerMinute);
                auto r = w.exec_params(
                    "INSERT INTO run_tokens (token_hash, account_id) VALUES ($1, $2) "
                    "RETURNING to_char(issued_at AT TIME ZONE 'UTC', "
                    "'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"')",
                    pqxx::binarystring(Crypto::Sha256(token)), account);
                issued = r[0][0].as<std::string>();
                // Tokens past their time are of no use to anyone.
                w.exec_params(
                    "DELETE FROM run_tokens WHERE issued_at < now() - make_interval(hours => $1)",
                    2 * api.Config().tokenHours);
            });
            ApiServer::Reply(res, 201, {{"token", token}, {"issued_at", issued}});
        });

    api.Route("POST", "/v1/runs", [&api](const httplib::Request& req, httplib::Response& res) {
        const std::string account = api.Authenticate(req);
        using T = RequestBody::Type;
        const auto body = ApiServer::Body(req, {{"client_id", T::Text},
                                                {"level", T::Text},
                                                {"seed", T::Integer},
                                                {"data_version", T::Text},
                                                {"replay", T::Text},
                                                {"token", T::Text},
                                                {"score", T::Integer}});
        const std::string clientId = body["client_id"];
        if (!Plain(clientId, 64)) throw ApiError{400, "client_id: 1 to 64 letters, digits, - or _"};
        const std::string level = body["level"];
        if (level.empty() || level.size() > 64) throw ApiError{400, "level: 1 to 64 bytes"};
        const auto seed = body["seed"].get<long long>();
        // The bounds keep the later cast to uint32_t exact; 4294967296 would turn into seed 0.
        if (seed < 0 || seed > 0xffffffffll) throw ApiError{400, "seed: 0 to 4294967295"};
        const auto score = body["score"].get<long long>();
        const std::string dataVersion = body["data_version"];
        const std::string& encoded = body["replay"].get_ref<const std::string&>();
        // Four base64 characters carry three bytes, so the size is judged before anything is
        // decoded. The 3 spare bytes allow for padding: a replay of exactly 524288 bytes takes
        // 699052 characters, which count as 524289 here and still pass.
        if (encoded.size() / 4 * 3 > api.Config().maxReplayBytes + 3)
            throw ApiError{413, "the replay is larger than " +
                                    std::to_string(api.Config().maxReplayBytes) + " bytes"};
        const auto bytes = Crypto::FromBase64(encoded);
        if (!bytes) throw ApiError{400, "replay: not base64"};
        std::string error;
        const auto replay = Replay::Decode(*bytes, error);
        if (!replay) throw ApiError{400, "the replay does not parse: " + error};
        if (auto fault =
                RunRules::Check(*replay, dataVersion, static_cast<uint32_t>(seed), api.Config()))
            throw ApiError{400, *fault};
        const std::string tokenHash = Crypto::Sha256(body["token"].get<std::string>());

        nlohmann::json answer;
        int status = 202;
        api.Db().Transact([&](pqxx::work& w) {
            // Looked up before the limits and the token, so a client that lost the first reply can
            // send again: its token is already used by then, and it still gets its run.
            auto existing = w.exec_params(
                "SELECT id, level, claimed_score, status, reason FROM runs "
                "WHERE account_id = $1 AND client_id = $2",
                account, clientId);
            if (!existing.empty()) {
                answer = RunState(existing[0]);
                status = 200;
                return;
            }
            api.Limit(w, "account:" + account + ":runs", api.Config().runsPerAccountPerMinute);
            api.Limit(w, "address:" + req.remote_addr + ":runs",
                      api.Config().addressCallsPerMinute);
            // Test and mark are one statement, so of two submissions racing with the same token
            // only one gets a row back. Should the insert below fail, the transaction is not
            // committed and the token stays unused.
            auto token = w.exec_params(
                "UPDATE run_tokens SET used = true WHERE token_hash = $1 AND account_id = $2 "
                "AND NOT used AND issued_at > now() - make_interval(hours => $3) RETURNING "
                "issued_at",
                pqxx::binarystring(tokenHash), account, api.Config().tokenHours);
            if (token.empty()) throw ApiError{403, "the run token is unknown, used or expired"};
            // The token's time goes back as the text PostgreSQL gave, with no conversion that
            // could lose precision.
            auto r = w.exec_params(
                "INSERT INTO runs (account_id, client_id, level, seed, data_version, replay, "
                "claimed_score, token_issued_at) VALUES ($1, $2, $3, $4, $5, $6, $7, $8) "
                "RETURNING id, level, claimed_score, status, reason",
                account, clientId, level, seed, dataVersion, pqxx::binarystring(*bytes), score,
                token[0][0].c_str());
            answer = RunState(r[0]);
        });
        ApiServer::Reply(res, status, answer);
    });

    // At most 18 digits always fit a long long, so stoll cannot overflow.
    api.Route("GET", R"(/v1/runs/(\d{1,18}))",
              [&api](const httplib::Request& req, httplib::Response& res) {
                  const std::string account = api.Authenticate(req);
                  const long long id = std::stoll(req.matches[1].str());
                  nlohmann::json answer;
                  api.Db().Transact([&](pqxx::work& w) {
                      auto r = w.exec_params(
                          "SELECT id, level, claimed_score, status, reason FROM runs WHERE id = $1 "
                          "AND account_id = $2",
                          id, account);
                      // Another account's run gets the same answer as one that does not exist.
                      if (r.empty()) throw ApiError{404, "no such run of this account"};
                      answer = RunState(r[0]);
                  });
                  ApiServer::Reply(res, 200, answer);
              });
}
