/*
 * Answers the reads of a level's board: its top, the records around the caller, and the replay
 * behind one record. A board request is validated first, then authenticated if it needs or offers
 * credentials; an anonymous one may end at the cache, and the rest read through ReadDb. The SQL
 * text is put together once at start-up from shared ordering pieces, and Around turns its rows
 * back into board order.
 */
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
    // The length test comes before std::stoi, so a long run of digits gets a 400 instead of an
    // overflow exception. "007" passes as 7; "-1", "1000" and an empty value do not.
    const bool digits =
        !t.empty() && t.size() <= 3 && t.find_first_not_of("0123456789") == std::string::npos;
    if (!digits || std::stoi(t) < 1 || std::stoi(t) > 100) throw ApiError{400, "top: 1 to 100"};
    return std::stoi(t);
}

// The rank is passed in because the top list counts it while reading, whereas the other rows bring
// it from board_rank. An account without a name gets a JSON null.
nlohmann::json Entry(const pqxx::row& r, long long rank) {
    return {{"rank", rank},
            {"account", r["account_id"].as<std::string>()},
            {"name",
             r["name"].is_null() ? nlohmann::json() : nlohmann::json(r["name"].as<std::string>())},
            {"score", r["score"].as<long long>()}};
}

// In board order: the higher score first, of equal ones the earlier. $2 is the period asked
// for ("all", "week"), made the board's own by board_period.
const std::string entrySelect =
    "SELECT s.account_id, a.name, s.score, s.achieved_at FROM scores s JOIN accounts a ON a.id = "
    "s.account_id "
    "WHERE s.level = $1 AND s.period = board_period($2, now()) ";
// These two must stay exact opposites, down to the account id that settles full ties, or the rows
// around a record would not join up with the top list. They also have to be defined above
// aroundSelect, which reads them during static initialisation.
const std::string order = " ORDER BY s.score DESC, s.achieved_at, s.account_id";
const std::string reverse = " ORDER BY s.score, s.achieved_at DESC, s.account_id DESC";
// The caller's record with its rank.
const std::string ownSelect =
    "SELECT s.account_id, a.name, s.score, s.achieved_at, s.period, "
    "board_rank(s.level, s.period, s.score) AS rank FROM scores s JOIN accounts a "
    "ON a.id = s.account_id "
    "WHERE s.level = $1 AND s.period = board_period($2, now()) AND s.account_id = $3";
// The records around the caller's (score $4, achieved $5, account $3) in one statement: up to
// $6 above and $7 below, each side nearest first (`part` and `n` order them), each with its
// rank, counted only for the rows kept. Each part is its own index range: one query with an
// OR would walk the board.
const std::string aroundSelect = [] {
    // `n` numbers each part's rows nearest first: a UNION ALL keeps no order of its own.
    auto part = [](const char* number, const std::string& where, const std::string& by,
                   const char* limit) {
        // Here $2 is compared directly, without board_period, because Around passes the period
        // already resolved in the caller's own row.
        return "(SELECT s.account_id, a.name, s.score, s.achieved_at, " + std::string(number) +
               " AS part, row_number() OVER (" + by +
               ") AS n FROM scores s JOIN accounts a ON a.id = s.account_id WHERE s.level = $1 "
               "AND s.period = $2 " +
               where + by + " LIMIT " + limit + ")";
    };
    const std::string tied = "AND s.score = $4 AND (s.achieved_at, s.account_id) ";
    // Tied but earlier records are nearer than higher scores, so part 1 fills the places before
    // part 2. With $6 = 2, one tied record and higher scores 90 and 95, the outer limit keeps the
    // tied one and 90.
    const std::string above = "(SELECT * FROM (" + part("1", tied + "< ($5, $3)", reverse, "$6") +
                              " UNION ALL " + part("2", "AND s.score > $4", reverse, "$6") +
                              ") AS above ORDER BY part, n LIMIT $6)";
    // The mirror image: tied but later records first, then lower scores.
    const std::string below = "(SELECT * FROM (" + part("3", tied + "> ($5, $3)", order, "$7") +
                              " UNION ALL " + part("4", "AND s.score < $4", order, "$7") +
                              ") AS below ORDER BY part, n LIMIT $7)";
    return "SELECT around.*, board_rank($1, $2, around.score) AS rank FROM (" + above +
           " UNION ALL " + below + ") AS around ORDER BY part, n";
}();

// The caller's record and `top` around it, in board order.
nlohmann::json Around(pqxx::transaction_base& w, const std::string& level, const pqxx::row& own,
                      int top) {
    // `top` includes the caller: 10 gives 5 above and 4 below, and 1 gives none, so the query is
    // skipped. Places left empty on one side are not given to the other; the leader of a board
    // asking for 10 gets at most 5 entries.
    const int above = top / 2, below = top - above - 1;
    pqxx::result rows;
    if (above + below > 0)
        rows = w.exec_params(aroundSelect, level, own["period"].as<std::string>(),
                             own["account_id"].as<std::string>(), own["score"].as<long long>(),
                             own["achieved_at"].as<std::string>(), above, below);
    std::vector<pqxx::row> before;
    nlohmann::json entries = nlohmann::json::array(), after = nlohmann::json::array();
    // Parts 1 and 2 arrive nearest first, which is upwards, so they are set aside and walked
    // backwards: 80, 90 above a caller's 70 come out as 90, 80, 70.
    for (const auto& r : rows)
        if (r["part"].as<int>() <= 2)
            before.push_back(r);
        else
            after.push_back(Entry(r, r["rank"].as<long long>()));
    for (auto r = before.rbegin(); r != before.rend(); ++r)
        entries.push_back(Entry(*r, (*r)["rank"].as<long long>()));
    entries.push_back(Entry(own, own["rank"].as<long long>()));
    for (auto& e : after) entries.push_back(std::move(e));
    return entries;
}

}  // namespace

void BoardCalls::Register(ApiServer& api) {
    // Shared ownership keeps the one cache alive in the stored handler, and any copy of that
    // handler uses the same entries.
    auto cache = std::make_shared<BoardCache>(api.Config().boardCacheSeconds);
    api.Route(
        "GET", R"(/v1/boards/([^/]{1,64}))",
        [&api, cache](const httplib::Request& req, httplib::Response& res) {
            const std::string level = req.matches[1].str();
            const std::string period = Period(req);
            const int top = Top(req);
            const bool around = req.has_param("around");
            if (around && req.get_param_value("around") != "me") throw ApiError{400, "around: me"};
            // Credentials that are sent are checked even for a plain top read, so wrong ones give
            // 401, not the anonymous answer.
            const std::string me =
                around || req.has_header("Authorization") ? api.Authenticate(req) : "";
            // Built from the parsed values, so leaving out `period` and `top` shares an entry with
            // asking for "all" and 10.
            const std::string cacheKey = level + "\n" + period + "\n" + std::to_string(top);
            if (me.empty())
                if (auto body = cache->Get(cacheKey)) {
                    res.set_content(*body, "application/json");
                    return;
                }

            // `mine` stays null for an anonymous caller or one without a record here; in the
            // latter case `around` also leaves `entries` empty.
            nlohmann::json entries = nlohmann::json::array(), mine;
            api.ReadDb().Read([&](pqxx::transaction_base& w) {
                pqxx::result own;
                if (!me.empty()) {
                    own = w.exec_params(ownSelect, level, period, me);
                    if (!own.empty())
                        mine = {{"rank", own[0]["rank"].as<long long>()},
                                {"score", own[0]["score"].as<long long>()}};
                }
                if (around && !own.empty()) {
                    entries = Around(w, level, own[0], top);
                } else if (!around) {
                    long long rank = 0, position = 0, last = 0;
                    for (const auto& r :
                         w.exec_params(entrySelect + order + " LIMIT $3", level, period, top)) {
                        position++;
                        const long long score = r["score"].as<long long>();
                        // Equal scores share a rank and the next one skips ahead: 50, 50, 40 rank
                        // 1, 1, 3. The test for the first row matters when its score is 0, which
                        // equals the initial `last` and would leave the rank at 0.
                        if (position == 1 || score != last) rank = position;
                        last = score;
                        entries.push_back(Entry(r, rank));
                    }
                }
            });
            ApiServer::Reply(
                res, 200,
                {{"level", level}, {"period", period}, {"entries", entries}, {"me", mine}});
            // An answer made for an account carries its own `me`, so it must not be kept for
            // others. A read that throws never gets here, so no error is cached.
            if (me.empty()) cache->Put(cacheKey, res.body);
        });

    api.Route("GET", R"(/v1/boards/([^/]{1,64})/entries/([0-9a-f]{32})/replay)",
              [&api](const httplib::Request& req, httplib::Response& res) {
                  const std::string period = Period(req);
                  std::string replay;
                  api.ReadDb().Read([&](pqxx::transaction_base& w) {
                      auto r = w.exec_params(
                          "SELECT r.replay FROM scores s JOIN runs r ON r.id = s.run_id "
                          "WHERE s.level = $1 AND s.period = board_period($2, now()) AND "
                          "s.account_id = $3",
                          req.matches[1].str(), period, req.matches[2].str());
                      // Thrown out of the read, this becomes the 404 reply in Route's wrapper, and
                      // the content below is never set.
                      if (r.empty())
                          throw ApiError{404, "no verified run of this account on this board"};
                      // The column arrives in the database's text escaping; binarystring turns it
                      // back into the raw bytes.
                      replay = pqxx::binarystring(r[0][0]).str();
                  });
                  res.set_content(replay, "application/octet-stream");
              });
}
