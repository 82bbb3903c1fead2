#include "server/BoardCalls.h"

#include "server/ApiServer.h"
#include "server/BoardCache.h"

namespace {

std::string Period(const httplib::Request& req) {
    const std::string period = req.has_param("period") ? req.get_param_value("period") : "all";
    if (period != "all" && period != "week") throw ApiError{400, "period: all or week"};
    return period;
}

int Top(const httplib::Request& req) {
    if (!req.has_param("top")) return 10;
    const std::string t = req.get_param_value("top");
    const bool digits =
        !t.empty() && t.size() <= 3 && t.find_first_not_of("0123456789") == std::string::npos;
    if (!digits || std::stoi(t) < 1 || std::stoi(t) > 100) throw ApiError{400, "top: 1 to 100"};
    return std::stoi(t);
}

nlohmann::json Entry(const pqxx::row& r, long long rank) {
    return {{"rank", rank},
            {"account", r["account_id"].as<std::string>()},
            {"name",
             r["name"].is_null() ? nlohmann::json() : nlohmann::json(r["name"].as<std::string>())},
            {"score", r["score"].as<long long>()}};
}

// In board order: the higher score first, of equal ones the earlier.
const std::string entrySelect =
    "SELECT s.account_id, a.name, s.score, s.achieved_at FROM scores s JOIN accounts a ON a.id = "
    "s.account_id "
    "WHERE s.level = $1 AND s.period = $2 ";
const std::string order = " ORDER BY s.score DESC, s.achieved_at, s.account_id LIMIT $3";
const std::string reverse = " ORDER BY s.score, s.achieved_at DESC, s.account_id DESC LIMIT $3";

}  // namespace

void BoardCalls::Register(ApiServer& api) {
    auto cache = std::make_shared<BoardCache>(api.Config().boardCacheSeconds);
    api.Route(
        "GET", R"(/v1/boards/([^/]{1,64}))",
        [&api, cache](const httplib::Request& req, httplib::Response& res) {
            const std::string level = req.matches[1].str();
            const std::string period = Period(req);
            const int top = Top(req);
            const bool around = req.has_param("around");
            if (around && req.get_param_value("around") != "me") throw ApiError{400, "around: me"};
            const std::string me =
                around || req.has_header("Authorization") ? api.Authenticate(req) : "";
            const std::string cacheKey = level + "\n" + period + "\n" + std::to_string(top);
            if (me.empty())
                if (auto body = cache->Get(cacheKey)) {
                    res.set_content(*body, "application/json");
                    return;
                }

            nlohmann::json entries = nlohmann::json::array(), mine;
            api.ReadDb().Transact([&](pqxx::work& w) {
                const std::string board =
                    w.exec_params("SELECT board_period($1, now())", period)[0][0].as<std::string>();
                pqxx::result own;
                if (!me.empty()) {
                    own = w.exec_params(entrySelect + "AND s.account_id = $3", level, board, me);
                    if (!own.empty()) {
                        const long long rank =
                            w.exec_params("SELECT board_rank($1, $2, $3)", level, board,
                                          own[0]["score"].as<long long>())[0][0]
                                .as<long long>();
                        mine = {{"rank", rank}, {"score", own[0]["score"].as<long long>()}};
                    }
                }
                if (around && !own.empty()) {
                    // Each side is its own index range: one query with an OR would walk the board.
                    const long long score = own[0]["score"].as<long long>();
                    const std::string at = own[0]["achieved_at"].c_str();
                    const int side = top / 2;
                    auto tiedAbove = w.exec_params(
                        entrySelect +
                            "AND s.score = $4 AND (s.achieved_at, s.account_id) < ($5, $6)" +
                            reverse,
                        level, board, side, score, at, me);
                    auto above = w.exec_params(entrySelect + "AND s.score > $4" + reverse, level,
                                               board, side, score);
                    auto tiedBelow = w.exec_params(
                        entrySelect +
                            "AND s.score = $4 AND (s.achieved_at, s.account_id) > ($5, $6)" + order,
                        level, board, top - side, score, at, me);
                    auto below = w.exec_params(entrySelect + "AND s.score < $4" + order, level,
                                               board, top - side, score);
                    std::vector<pqxx::row> rows;
                    for (const auto& r : tiedAbove) rows.push_back(r);
                    for (const auto& r : above) rows.push_back(r);
                    if (rows.size() > static_cast<size_t>(side)) rows.resize(side);
                    std::reverse(rows.begin(), rows.end());
                    rows.push_back(own[0]);
                    size_t wanted = rows.size() + (top - side) - 1;
                    for (const auto& r : tiedBelow) rows.push_back(r);
                    for (const auto& r : below) rows.push_back(r);
                    if (rows.size() > wanted) rows.resize(wanted);
                    for (const auto& r : rows)
                        entries.push_back(
                            Entry(r, w.exec_params("SELECT board_rank($1, $2, $3)", level, board,
                                                   r["score"].as<long long>())[0][0]
                                         .as<long long>()));
                } else if (!around) {
                    long long rank = 0, position = 0, last = 0;
                    for (const auto& r : w.exec_params(entrySelect + order, level, board, top)) {
                        position++;
                        const long long score = r["score"].as<long long>();
                        if (position == 1 || score != last) rank = position;
                        last = score;
                        entries.push_back(Entry(r, rank));
                    }
                }
            });
            ApiServer::Reply(
                res, 200,
                {{"level", level}, {"period", period}, {"entries", entries}, {"me", mine}});
            if (me.empty()) cache->Put(cacheKey, res.body);
        });

    api.Route("GET", R"(/v1/boards/([^/]{1,64})/entries/([0-9a-f]{32})/replay)",
              [&api](const httplib::Request& req, httplib::Response& res) {
                  const std::string period = Period(req);
                  std::string replay;
                  api.ReadDb().Transact([&](pqxx::work& w) {
                      auto r = w.exec_params(
                          "SELECT r.replay FROM scores s JOIN runs r ON r.id = s.run_id "
                          "WHERE s.level = $1 AND s.period = board_period($2, now()) AND "
                          "s.account_id = $3",
                          req.matches[1].str(), period, req.matches[2].str());
                      if (r.empty())
                          throw ApiError{404, "no verified run of this account on this board"};
                      replay = pqxx::binarystring(r[0][0]).str();
                  });
                  res.set_content(replay, "application/octet-stream");
              });
}
