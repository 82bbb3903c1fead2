/*
 * Turns calls on the online service into HTTP requests, and the JSON answers into plain values.
 * Apart from CreateAccount, each request goes through Call, which adds the credentials and hands
 * it to HttpClient; the lambda sent along runs later, from HttpClient's Deliver. There ResultOf
 * judges the status while Text and Number read the fields, giving an empty string or 0 for
 * anything absent or of the wrong type. A callback therefore gets values even after a failure and
 * has to look at its Result first.
 */
#include "platform/online/OnlineClient.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "platform/net/HttpClient.h"

namespace {

using json = nlohmann::json;

// Standard Base64 with padding: three bytes become four characters of six bits each. The reserve
// rounds up to whole groups, so 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
std::string Base64(const std::string& bytes) {
    static const char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts to uint8_t matter where char is signed: a byte of 0x80 or more would otherwise
        // spread its sign bits over the other two.
        const uint32_t n = static_cast<uint8_t>(bytes[i]) << 16 |
                           static_cast<uint8_t>(bytes[i + 1]) << 8 |
                           static_cast<uint8_t>(bytes[i + 2]);
        out += alphabet[n >> 18 & 63];
        out += alphabet[n >> 12 & 63];
        out += alphabet[n >> 6 & 63];
        out += alphabet[n & 63];
    }
    // One or two bytes are left over. A single "M" (0x4D) gives n = 0x4D0000, indices 19 and 16,
    // hence "TQ=="; with two bytes the third character carries data and only the last is '='.
    if (i < bytes.size()) {
        uint32_t n = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        out += alphabet[n >> 18 & 63];
        out += alphabet[n >> 12 & 63];
        out += i + 1 < bytes.size() ? alphabet[n >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

// A level's name as one path segment: level names may hold spaces or other characters.
std::string PathSegment(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because isalnum must not be given a negative value and c >> 4 has to stay within 0
    // to 15. Bytes are escaped one at a time: a space (0x20) becomes "%20", and a slash becomes
    // "%2F" and so cannot split the segment.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// The body as JSON, or a discarded value when it is not JSON (a proxy's error page).
json Parse(const HttpResponse& response) { return json::parse(response.body, nullptr, false); }

// The object check also covers the discarded value Parse returns for a body that is not JSON, so
// callers need no check of their own.
std::string Text(const json& body, const char* key) {
    if (!body.is_object()) return {};
    auto it = body.find(key);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Only JSON integers count: 12 is read as 12, while 12.0 and "12" both give 0.
int64_t Number(const json& body, const char* key) {
    if (!body.is_object()) return 0;
    auto it = body.find(key);
    return it != body.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
}

// Three outcomes: no answer takes the transport's error, a refused request takes the server's own
// "error" text, and a good one leaves the error unset. A 502 with an HTML page has no such text
// and reads "the server answered 502".
OnlineClient::Result ResultOf(const HttpResponse& response, const json& body) {
    OnlineClient::Result result;
    result.status = response.status;
    if (!response.Answered())
        result.error = response.error.empty() ? "no answer from the server" : response.error;
    else if (!result.Ok())
        result.error = Text(body, "error").empty()
                           ? "the server answered " + std::to_string(response.status)
                           : Text(body, "error");
    return result;
}

// The values are matched to RunState's fields by position, so this list has to follow the order in
// which they are declared. EntryOf below depends on BoardEntry in the same way.
OnlineClient::RunState RunStateOf(const json& body) {
    return {Number(body, "id"), Text(body, "status"), Text(body, "reason")};
}

OnlineClient::BoardEntry EntryOf(const json& e) {
    return {Number(e, "rank"), Text(e, "account"), Text(e, "name"), Number(e, "score")};
}

}  // namespace

// The paths all begin with a slash, so the ones at the end of the base are dropped to avoid a
// double one. `this->` is needed in the body: the bare name is the parameter, which has already
// been moved from. `http` is used by every call and must outlive this object.
OnlineClient::OnlineClient(HttpClient& http, std::string serverUrl)
    : http(http), serverUrl(std::move(serverUrl)) {
    while (!this->serverUrl.empty() && this->serverUrl.back() == '/') this->serverUrl.pop_back();
}

// Affects later calls only, since a request already sent carries the credentials it was built
// with.
void OnlineClient::SetAccount(Account a) { account = std::move(a); }

// Every call goes through here: the account's credentials when there is one, a JSON body.
// The answer's callback holds no pointer to this client, so a client gone before its answers
// is harmless (HttpClient drops them with itself).
static void Call(HttpClient& http, const std::string& base, const OnlineClient::Account& account,
                 const std::string& method, const std::string& path, const json* body,
                 std::function<void(const HttpResponse&)> done) {
    // `body` is turned into text before this returns, so callers can pass the address of a local.
    // Null means no body and no Content-Type.
    HttpRequest request;
    request.method = method;
    request.url = base + path;
    if (body) {
        request.body = body->dump();
        request.headers.emplace_back("Content-Type", "application/json");
    }
    if (account.Known())
        request.headers.emplace_back("Authorization",
                                     "Bearer " + account.id + ":" + account.secret);
    http.Send(std::move(request), std::move(done));
}

// Does not go through Call, so no credentials are sent even when an account is set. The new
// account is only passed to `done`; it comes into use when someone calls SetAccount with it.
void OnlineClient::CreateAccount(std::function<void(const Result&, const Account&)> done) {
    HttpRequest request;
    request.method = "POST";
    request.url = serverUrl + "/v1/accounts";
    http.Send(std::move(request), [done = std::move(done)](const HttpResponse& r) {
        const json body = Parse(r);
        Account made{Text(body, "id"), Text(body, "secret")};
        Result result = ResultOf(r, body);
        // A good status without a usable id and secret is turned into a failure, with status 0 as
        // if no answer had come.
        if (result.Ok() && !made.Known()) {
            result.status = 0;
            result.error = "the server's answer holds no account";
        }
        done(result, result.Ok() ? made : Account{});
    });
}

// The path says "me" and holds no id, so the Authorization header is all that tells the server
// which account is meant.
void OnlineClient::SetName(const std::string& name, std::function<void(const Result&)> done) {
    const json body = {{"name", name}};
    Call(http, serverUrl, account, "PUT", "/v1/accounts/me/name", &body,
         [done = std::move(done)](const HttpResponse& r) { done(ResultOf(r, Parse(r))); });
}

// The token is an empty string when the request failed or the answer has none.
void OnlineClient::RunToken(std::function<void(const Result&, const std::string&)> done) {
    Call(http, serverUrl, account, "POST", "/v1/runs/token", nullptr,
         [done = std::move(done)](const HttpResponse& r) {
             const json body = Parse(r);
             done(ResultOf(r, body), Text(body, "token"));
         });
}

void OnlineClient::SubmitRun(const Run& run,
                             std::function<void(const Result&, const RunState&)> done) {
    // The replay is raw bytes, and json's dump() throws on text that is not valid UTF-8, so it
    // travels as Base64.
    const json body = {{"client_id", run.clientId},
                       {"level", run.level},
                       {"seed", run.seed},
                       {"data_version", run.dataVersion},
                       {"replay", Base64(run.replay)},
                       {"token", run.token},
                       {"score", run.score}};
    Call(http, serverUrl, account, "POST", "/v1/runs", &body,
         [done = std::move(done)](const HttpResponse& r) {
             const json answer = Parse(r);
             done(ResultOf(r, answer), RunStateOf(answer));
         });
}

// The answer is read just as SubmitRun's is, so both report a run in the same form.
void OnlineClient::RunStatus(int64_t runId,
                             std::function<void(const Result&, const RunState&)> done) {
    Call(http, serverUrl, account, "GET", "/v1/runs/" + std::to_string(runId), nullptr,
         [done = std::move(done)](const HttpResponse& r) {
             const json answer = Parse(r);
             done(ResultOf(r, answer), RunStateOf(answer));
         });
}

void OnlineClient::ReadBoard(const std::string& level, Period period, int top, bool aroundMe,
                             std::function<void(const Result&, const Board&)> done) {
    // For level "Hill 2", the week, top 10 and aroundMe this gives
    // "/v1/boards/Hill%202?period=week&top=10&around=me". Any period other than Week asks for
    // "all".
    std::string path = "/v1/boards/" + PathSegment(level) +
                       (period == Period::Week ? "?period=week" : "?period=all") +
                       "&top=" + std::to_string(top);
    if (aroundMe) path += "&around=me";
    Call(http, serverUrl, account, "GET", path, nullptr,
         [done = std::move(done)](const HttpResponse& r) {
             // `answer` is const, and [] on a const json must not be given a missing key, so
             // contains is tested first each time. Without "entries" the list stays empty; without
             // "me" that field keeps its default.
             const json answer = Parse(r);
             Board board;
             if (answer.is_object() && answer.contains("entries") && answer["entries"].is_array())
                 for (const json& e : answer["entries"]) board.entries.push_back(EntryOf(e));
             if (answer.is_object() && answer.contains("me") && answer["me"].is_object())
                 board.me = EntryOf(answer["me"]);
             done(ResultOf(r, answer), board);
         });
}

void OnlineClient::DownloadReplay(const std::string& level, const std::string& accountId,
                                  std::function<void(const Result&, const std::string&)> done) {
    Call(http, serverUrl, account, "GET",
         "/v1/boards/" + PathSegment(level) + "/entries/" + PathSegment(accountId) + "/replay",
         nullptr, [done = std::move(done)](const HttpResponse& r) {
             // The replay's bytes are the body itself; an error's body is JSON.
             const bool ok = r.status >= 200 && r.status < 300;
             // A replay is not parsed as JSON; ResultOf gets a null value in its place. On failure
             // the bytes passed on are empty, so an error page is not mistaken for a replay.
             done(ResultOf(r, ok ? json() : Parse(r)), ok ? r.body : std::string());
         });
}

void OnlineClient::ReportAchievement(const std::string& id, double progress,
                                     std::function<void(const Result&)> done) {
    const json body = {{"id", id}, {"progress", progress}};
    Call(http, serverUrl, account, "POST", "/v1/achievements", &body,
         [done = std::move(done)](const HttpResponse& r) { done(ResultOf(r, Parse(r))); });
}

void OnlineClient::ListAchievements(
    std::function<void(const Result&, const std::vector<std::pair<std::string, double>>&)> done) {
    Call(http, serverUrl, account, "GET", "/v1/achievements", nullptr,
         [done = std::move(done)](const HttpResponse& r) {
             // Items whose progress is missing or not a number are left out rather than listed as
             // 0. Whole numbers are accepted, so 1 becomes 1.0.
             const json answer = Parse(r);
             std::vector<std::pair<std::string, double>> list;
             if (answer.is_object() && answer.contains("achievements") &&
                 answer["achievements"].is_array())
                 for (const json& a : answer["achievements"])
                     if (a.is_object() && a.contains("progress") && a["progress"].is_number())
                         list.emplace_back(Text(a, "id"), a["progress"].get<double>());
             done(ResultOf(r, answer), list);
         });
}

// `save` is copied into the lambda because the caller's reference may be gone when the answer
// comes. If the server accepts and answers version 5, `done` gets version 5 with the sent data; if
// it refuses with version 7 and data of its own, `done` gets those. With no answer at all it gets
// version 0 and empty data.
void OnlineClient::PutSave(const Save& save, std::function<void(const Result&, const Save&)> done) {
    const json body = {{"version", save.version}, {"data", save.data}};
    Call(http, serverUrl, account, "PUT", "/v1/save", &body,
         [done = std::move(done), sent = save](const HttpResponse& r) {
             const json answer = Parse(r);
             const Result result = ResultOf(r, answer);
             // Taken: the sent data at its new version. Stale: the one the server holds.
             Save stored = result.Ok() ? Save{Number(answer, "version"), sent.data}
                                       : Save{Number(answer, "version"), Text(answer, "data")};
             done(result, stored);
         });
}

// A failed request also yields version 0 and empty data, so only the Result tells it from an
// answer without a save.
void OnlineClient::GetSave(std::function<void(const Result&, const Save&)> done) {
    Call(http, serverUrl, account, "GET", "/v1/save", nullptr,
         [done = std::move(done)](const HttpResponse& r) {
             const json answer = Parse(r);
             done(ResultOf(r, answer), Save{Number(answer, "version"), Text(answer, "data")});
         });
}

// Leaves the account set in this object unchanged, so later calls go on sending its credentials
// until SetAccount replaces them.
void OnlineClient::DeleteAccount(std::function<void(const Result&)> done) {
    Call(http, serverUrl, account, "DELETE", "/v1/accounts/me", nullptr,
         [done = std::move(done)](const HttpResponse& r) { done(ResultOf(r, Parse(r))); });
}
