/*
 * Serves an account's achievements and its one versioned save over HTTP. Each handler
 * authenticates first and touches only that account's rows. Bodies are checked before a
 * transaction opens, and the reply is written after it ends, so a throw from inside skips the
 * success reply. Achievement progress only rises, while a save is replaced only by a put that
 * names its stored version.
 */
#include "server/ProgressCalls.h"

#include "server/ApiServer.h"

namespace {
// This is 262144, which the 413 message below spells out by hand: change both together.
constexpr size_t maxSaveBytes = 256u << 10;

bool PlainId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    // The cast is needed because isalnum is undefined for a negative char, which a byte of UTF-8
    // text can be.
    for (char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.')
            return false;
    return true;
}
}  // namespace

// The handlers keep a reference to api, so it must outlive every call to them.
void ProgressCalls::Register(ApiServer& api) {
    api.Route(
        "POST", "/v1/achievements", [&api](const httplib::Request& req, httplib::Response& res) {
            const std::string account = api.Authenticate(req);
            const auto body = ApiServer::Body(
                req, {{"id", RequestBody::Type::Text}, {"progress", RequestBody::Type::Number}});
            const std::string id = body["id"];
            const double progress = body["progress"];
            if (!PlainId(id)) throw ApiError{400, "id: 1 to 64 letters, digits, '.', '-' or '_'"};
            // Written as a negated range so that NaN, which fails both comparisons, would be
            // refused too.
            if (!(progress >= 0 && progress <= 100)) throw ApiError{400, "progress: 0 to 100"};
            double kept = progress;
            api.Db().Transact([&](pqxx::work& w) {
                // Comes before the write: if Limit throws, the achievement is not stored.
                api.Limit(w, "account:" + account, api.Config().accountCallsPerMinute);
                // The upsert returns a row whether it inserts or updates, so [0][0] exists. With
                // 60 stored, sending 40 answers 60 and sending 75 answers 75.
                kept =
                    w.exec_params(
                         "INSERT INTO achievements (account_id, id, progress) VALUES ($1, $2, $3) "
                         "ON CONFLICT (account_id, id) DO UPDATE SET progress = "
                         "greatest(achievements.progress, "
                         "excluded.progress), updated_at = now() RETURNING progress",
                         account, id, progress)[0][0]
                        .as<double>();
            });
            ApiServer::Reply(res, 200, {{"id", id}, {"progress", kept}});
        });

    api.Route(
        "GET", "/v1/achievements", [&api](const httplib::Request& req, httplib::Response& res) {
            const std::string account = api.Authenticate(req);
            // Starts as an array so that an account without achievements gets [] and not null.
            nlohmann::json list = nlohmann::json::array();
            api.Db().Transact([&](pqxx::work& w) {
                for (const auto& r : w.exec_params(
                         "SELECT id, progress FROM achievements WHERE account_id = $1 ORDER BY id",
                         account))
                    list.push_back(
                        {{"id", r[0].as<std::string>()}, {"progress", r[1].as<double>()}});
            });
            ApiServer::Reply(res, 200, {{"achievements", list}});
        });

    api.Route("PUT", "/v1/save", [&api](const httplib::Request& req, httplib::Response& res) {
        const std::string account = api.Authenticate(req);
        const auto body = ApiServer::Body(
            req, {{"version", RequestBody::Type::Integer}, {"data", RequestBody::Type::Text}});
        const long long version = body["version"];
        const std::string data = body["data"];
        if (version < 0) throw ApiError{400, "version: 0 or more"};
        // Measures the decoded text in bytes, not characters or the size of the request.
        if (data.size() > maxSaveBytes) throw ApiError{413, "data: at most 262144 bytes"};
        nlohmann::json answer;
        int status = 200;
        api.Db().Transact([&](pqxx::work& w) {
            api.Limit(w, "account:" + account, api.Config().accountCallsPerMinute);
            // Made at version 0 by the first put; then only a put that saw the stored one wins.
            w.exec_params(
                "INSERT INTO saves (account_id, version, data) VALUES ($1, 0, '') ON CONFLICT DO "
                "NOTHING",
                account);
            // On a new row, a put naming version 0 matches and answers 1; a second client still at
            // 0 then matches nothing. When two puts name the same version at once, the row lock
            // makes the second wait and test the WHERE again, so only one wins.
            auto updated = w.exec_params(
                "UPDATE saves SET version = version + 1, data = $3, updated_at = now() "
                "WHERE account_id = $1 AND version = $2 RETURNING version",
                account, version, data);
            if (!updated.empty()) {
                answer = {{"version", updated[0][0].as<long long>()}};
                return;
            }
            // The insert above ensures there is a row to read. The client gets what is stored, so
            // it can merge and put again with that version.
            auto current =
                w.exec_params("SELECT version, data FROM saves WHERE account_id = $1", account);
            status = 409;
            answer = {{"error", "the save was changed since that version"},
                      {"version", current[0][0].as<long long>()},
                      {"data", current[0][1].as<std::string>()}};
        });
        ApiServer::Reply(res, status, answer);
    });

    api.Route("GET", "/v1/save", [&api](const httplib::Request& req, httplib::Response& res) {
        const std::string account = api.Authenticate(req);
        nlohmann::json answer;
        api.Db().Transact([&](pqxx::work& w) {
            // A first put that named a version other than 0 leaves a row at version 0, which does
            // not count as a save.
            auto r = w.exec_params(
                "SELECT version, data FROM saves WHERE account_id = $1 AND version > 0", account);
            // Run does not retry an ApiError: it hands the connection back and passes the error
            // on.
            if (r.empty()) throw ApiError{404, "no save yet"};
            answer = {{"version", r[0][0].as<long long>()}, {"data", r[0][1].as<std::string>()}};
        });
        ApiServer::Reply(res, 200, answer);
    });
}
