#pragma once

#include <pqxx/pqxx>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// server/schema.sql, built into the programs.
extern const char* const serverSchema;

// Connections to PostgreSQL shared by the request threads. A call runs in one transaction; a
// connection found broken (the database restarted, the network dropped) is replaced and the
// transaction tried again from its start, so a restart costs the calls in flight a wait, not
// an error. Every statement takes its values as parameters (exec_params), never spliced in.
class Database {
  public:
    // A call that could not reach the database in this long fails (503).
    static constexpr double reconnectSeconds = 20;

    Database(std::string url, size_t connections);

    // Runs `work` in a transaction and commits it. Throws pqxx::broken_connection once
    // reconnecting has taken longer than reconnectSeconds; other errors pass through.
    void Transact(const std::function<void(pqxx::work&)>& work);
    // The same for reads outside a transaction: each statement sees the database as of its own
    // start, as it would inside one at READ COMMITTED, and the round trips of BEGIN and COMMIT
    // are saved: the reads that one statement answers are the busiest calls.
    void Read(const std::function<void(pqxx::transaction_base&)>& work);
    // Applies the schema's migrations that have not run yet, all in one transaction under a
    // lock, so that processes starting together migrate once.
    void Migrate(const std::string& schema);

  private:
    template <typename Transaction, typename Work>
    void Run(const Work& work);
    std::unique_ptr<pqxx::connection> Take();
    void Give(std::unique_ptr<pqxx::connection> c);

    std::string url;
    std::mutex mutex;
    std::condition_variable returned;
    std::vector<std::unique_ptr<pqxx::connection>> idle;
    size_t free;  // connections that may still be opened or taken
};
