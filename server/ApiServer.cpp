#include "server/ApiServer.h"

#include <sys/socket.h>

#include <chrono>
#include <cstdio>

#include "server/Crypto.h"

namespace {
std::pair<std::string, int> HostPort(const std::string& listen) {
    const size_t colon = listen.rfind(':');
    if (colon == std::string::npos) return {listen, 8080};
    return {listen.substr(0, colon), std::stoi(listen.substr(colon + 1))};
}
// cpp-httplib listens with a backlog of 5. A crowd connecting at once (a game's players after
// an outage, a thousand test clients) overflows it, and the kernel then drops handshakes that
// the clients retry a second or more later. Listening again on the bound socket widens the
// queue to the system's limit. The library keeps the socket for its subclasses: naming the
// member through one gives its address.
bool WidenBacklog(httplib::Server& server) {
    struct Listener : httplib::Server {
        static int Socket(httplib::Server& s) { return (s.*(&Listener::svr_sock_)).load(); }
    };
    return ::listen(Listener::Socket(server), SOMAXCONN) == 0;
}

}  // namespace

ApiServer::ApiServer(ServerConfig c)
    : config(std::move(c)), db(config.database, config.connections) {
    if (!config.readDatabase.empty())
        readDb = std::make_unique<Database>(config.readDatabase, config.connections);
    if (config.tlsCert.empty())
        http = std::make_unique<httplib::Server>();
    else
        http = std::make_unique<httplib::SSLServer>(config.tlsCert.c_str(), config.tlsKey.c_str());
}

ApiServer::~ApiServer() = default;

bool ApiServer::Start(std::string& error) {
    try {
        db.Migrate(serverSchema);
    } catch (const std::exception& e) {
        error = std::string("cannot prepare the database: ") + e.what();
        return false;
    }
    if (!http->is_valid()) {
        error = "cannot use the TLS certificate " + config.tlsCert + " and key " + config.tlsKey;
        return false;
    }
    http->set_payload_max_length(config.maxBodyBytes);
    // Without it a small answer waits for the client's delayed acknowledgement, some 40 ms.
    http->set_tcp_nodelay(true);
    http->set_keep_alive_max_count(1000);
    http->set_read_timeout(10);
    http->set_write_timeout(10);
    http->new_task_queue = [threads = config.threads] { return new httplib::ThreadPool(threads); };
    http->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        const std::string origin = req.get_header_value("Origin");
        if (!origin.empty() && origin == config.corsOrigin) {
            res.set_header("Access-Control-Allow-Origin", origin);
            res.set_header("Vary", "Origin");
            if (req.method == "OPTIONS") {
                res.set_header("Access-Control-Allow-Methods", "GET, POST, PUT, DELETE");
                res.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
                res.set_header("Access-Control-Max-Age", "600");
                res.status = 204;
                return httplib::Server::HandlerResponse::Handled;
            }
        } else if (req.method == "OPTIONS") {
            Reply(res, 403, {{"error", "this origin may not call the service"}});
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    http->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return;
        const char* reason = res.status == 413   ? "the body is too large"
                             : res.status == 404 ? "no such call"
                             : res.status == 400 ? "the request is malformed"
                                                 : "the call failed";
        Reply(res, res.status, {{"error", reason}});
    });
    http->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        Log(req, res.status);
    });
    // cpp-httplib's listening socket has SO_REUSEPORT: several API processes may listen on
    // one port and the kernel spreads the connections over them (how the service, keeping
    // nothing between calls, grows on one machine).
    const auto [host, wanted] = HostPort(config.listen);
    port = wanted == 0 ? http->bind_to_any_port(host)
                       : (http->bind_to_port(host, wanted) ? wanted : -1);
    if (port <= 0 || !WidenBacklog(*http)) {
        error = "cannot listen on " + config.listen;
        return false;
    }
    return true;
}

void ApiServer::Serve() { http->listen_after_bind(); }
void ApiServer::Stop() {
    if (http) http->stop();
}

void ApiServer::Route(const std::string& method, const std::string& pattern, Handler handler) {
    auto wrapped = [handler = std::move(handler)](const httplib::Request& req,
                                                  httplib::Response& res) {
        try {
            handler(req, res);
        } catch (const ApiError& e) {
            Reply(res, e.status, {{"error", e.reason}});
        } catch (const pqxx::broken_connection&) {
            Reply(res, 503, {{"error", "the database cannot be reached; try again"}});
        } catch (const pqxx::in_doubt_error&) {
            Reply(res, 503, {{"error", "the database went away mid-call; try again"}});
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s %s failed: %s\n", req.method.c_str(),
                         req.matches.empty() ? "" : req.matches[0].str().c_str(), e.what());
            Reply(res, 500, {{"error", "the call failed on the server"}});
        }
    };
    if (method == "GET")
        http->Get(pattern, wrapped);
    else if (method == "POST")
        http->Post(pattern, wrapped);
    else if (method == "PUT")
        http->Put(pattern, wrapped);
    else if (method == "DELETE")
        http->Delete(pattern, wrapped);
}

std::string ApiServer::SecretHash(const std::string& secret) const {
    return Crypto::HmacSha256(config.pepper, secret);
}

std::string ApiServer::Authenticate(const httplib::Request& req) {
    const std::string header = req.get_header_value("Authorization");
    const std::string scheme = "Bearer ";
    const size_t colon = header.find(':');
    if (header.rfind(scheme, 0) != 0 || colon == std::string::npos)
        throw ApiError{401, "no credentials: Authorization: Bearer <id>:<secret>"};
    const std::string id = header.substr(scheme.size(), colon - scheme.size());
    const std::string given = SecretHash(header.substr(colon + 1));
    std::string stored;
    Db().Read([&](pqxx::transaction_base& w) {
        auto r = w.exec_params("SELECT secret_hash FROM accounts WHERE id = $1", id);
        if (!r.empty()) stored = pqxx::binarystring(r[0][0]).str();
    });
    // The same compare whether the account exists or not.
    const std::string expected = stored.empty() ? std::string(given.size(), '\0') : stored;
    if (!Crypto::SameBytes(given, expected) || stored.empty())
        throw ApiError{401, "unknown account or wrong secret"};
    return id;
}

void ApiServer::Limit(pqxx::work& w, const std::string& key, int limit) {
    const long long minute = std::chrono::duration_cast<std::chrono::minutes>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    auto r = w.exec_params(
        "INSERT INTO rate_windows (key, minute, n) VALUES ($1, $2, 1) "
        "ON CONFLICT (key, minute) DO UPDATE SET n = rate_windows.n + 1 RETURNING n",
        key, minute);
    if (r[0][0].as<int>() > limit) throw ApiError{429, "too many calls; wait a minute"};
    // Now and then, whoever counts clears the windows that are over.
    if (minute % 7 == 0 && r[0][0].as<int>() == 1)
        w.exec_params("DELETE FROM rate_windows WHERE minute < $1", minute - 1);
}

void ApiServer::Reply(httplib::Response& res, int status, const nlohmann::json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

nlohmann::json ApiServer::Body(const httplib::Request& req,
                               const std::vector<RequestBody::Field>& fields) {
    std::string error;
    auto json = RequestBody::Parse(req.body, fields, error);
    if (!json) throw ApiError{400, error};
    return *json;
}

// Method, path without the query, status and the client's address: never a header or a body,
// where the secrets, tokens and replays are.
void ApiServer::Log(const httplib::Request& req, int status) const {
    std::fprintf(stderr, "%s %s %d %s\n", req.method.c_str(), req.path.c_str(), status,
                 req.remote_addr.c_str());
}
