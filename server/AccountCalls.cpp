/*
 * Registers the three account calls on the server, each answering through the error shape that
 * Route wraps around its handler. Creation needs no credentials and is limited by the caller's
 * address; renaming and deletion first learn the account from Authenticate, and their SQL uses
 * that id, so a caller can touch no account but its own.
 */
#include "server/AccountCalls.h"

#include "server/ApiServer.h"
#include "server/Crypto.h"
#include "server/DisplayName.h"

void AccountCalls::Register(ApiServer& api) {
    api.Route("POST", "/v1/accounts", [&api](const httplib::Request& req, httplib::Response& res) {
        // A body is optional, but one that is sent must still pass the parser, or the call ends in
        // 400 before an account is made.
        if (!req.body.empty()) ApiServer::Body(req, {});
        // 128 bits of id are enough to never collide; the secret has 256.
        const std::string id = Crypto::RandomHex(16);
        const std::string secret = Crypto::RandomHex(32);
        api.Db().Transact([&](pqxx::work& w) {
            api.Limit(w, "address:" + req.remote_addr + ":accounts",
                      api.Config().addressCallsPerMinute);
            w.exec_params("INSERT INTO accounts (id, secret_hash) VALUES ($1, $2)", id,
                          pqxx::binarystring(api.SecretHash(secret)));
        });
        // The reply is the one place the secret is handed out: the table gets its hash, from which
        // it cannot be read back.
        ApiServer::Reply(res, 201, {{"id", id}, {"secret", secret}});
    });

    api.Route("PUT", "/v1/accounts/me/name",
              [&api](const httplib::Request& req, httplib::Response& res) {
                  const std::string account = api.Authenticate(req);
                  const auto body = ApiServer::Body(req, {{"name", RequestBody::Type::Text}});
                  std::string reason;
                  const auto name = DisplayName::Normalise(body["name"].get<std::string>(), reason);
                  if (!name) throw ApiError{400, reason};
                  api.Db().Transact([&](pqxx::work& w) {
                      api.Limit(w, "account:" + account, api.Config().accountCallsPerMinute);
                      w.exec_params("UPDATE accounts SET name = $2 WHERE id = $1", account, *name);
                  });
                  ApiServer::Reply(res, 200, {{"name", *name}});
              });

    api.Route("DELETE", "/v1/accounts/me",
              [&api](const httplib::Request& req, httplib::Response& res) {
                  const std::string account = api.Authenticate(req);
                  // Runs, scores, achievements, the save and tokens go with it (ON DELETE CASCADE).
                  api.Db().Transact([&](pqxx::work& w) {
                      // Repeating the call gives 401, as Authenticate no longer finds the row.
                      w.exec_params("DELETE FROM accounts WHERE id = $1", account);
                  });
                  res.status = 204;
              });
}
