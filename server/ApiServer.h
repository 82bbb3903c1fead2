#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

#include "server/Database.h"
#include "server/RequestBody.h"
#include "server/ServerConfig.h"

// What a call's handler throws to answer with an error: the status and {"error": reason}.
struct ApiError {
    int status;
    std::string reason;
};

// The HTTP side of the service: the listening server (plain, or TLS with the configured
// certificate), the CORS answer for the one allowed origin, the error shape, authentication
// and the limits every call shares. The calls themselves register with Route. It keeps no
// state of its own between calls: any number of these can serve one database.
class ApiServer {
  public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    // Connects lazily; the schema is applied by Start.
    explicit ApiServer(ServerConfig config);
    ~ApiServer();

    // Applies the schema, binds the listening address; false with `error` set when either fails.
    bool Start(std::string& error);
    int Port() const { return port; }
    // Serves until Stop (from another thread or a signal handler's thread).
    void Serve();
    void Stop();

    void Route(const std::string& method, const std::string& pattern, Handler handler);
    // The account the request's "Authorization: Bearer <id>:<secret>" names; throws 401.
    std::string Authenticate(const httplib::Request& req);
    // Counts a call of `key` in this minute; throws 429 once there were more than `limit`.
    void Limit(pqxx::work& w, const std::string& key, int limit);

    static void Reply(httplib::Response& res, int status, const nlohmann::json& body);
    // The body as checked by RequestBody::Parse; throws 400 with its reason.
    static nlohmann::json Body(const httplib::Request& req,
                               const std::vector<RequestBody::Field>& fields);

    std::string SecretHash(const std::string& secret) const;
    const ServerConfig& Config() const { return config; }
    Database& Db() { return db; }
    Database& ReadDb() { return readDb ? *readDb : db; }

  private:
    void Log(const httplib::Request& req, int status) const;

    ServerConfig config;
    Database db;
    std::unique_ptr<Database> readDb;
    std::unique_ptr<httplib::Server> http;
    int port = 0;
};
