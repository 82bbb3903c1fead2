/*
 * Runs database work on a bounded set of PostgreSQL connections. Transact and Read differ only in
 * the transaction type they hand to Run, which gets a permit and perhaps an open connection from
 * Take and returns the permit through Give whether the work succeeds or throws. Threads share free
 * and idle under the mutex.
 */
#include "server/Database.h"

#include <chrono>
#include <map>
#include <thread>

Database::Database(std::string url, size_t connections) : url(std::move(url)), free(connections) {}

// free counts permits; idle holds open, unused connections, never more than free. Null means the
// caller has a permit but must open the connection itself, which Run does outside the mutex.
std::unique_ptr<pqxx::connection> Database::Take() {
    std::unique_lock lock(mutex);
    returned.wait(lock, [&] { return free > 0; });
    free--;
    if (!idle.empty()) {
        auto c = std::move(idle.back());
        idle.pop_back();
        return c;
    }
    return nullptr;
}

void Database::Give(std::unique_ptr<pqxx::connection> c) {
    {
        std::lock_guard lock(mutex);
        if (c) idle.push_back(std::move(c));
        free++;
    }
    returned.notify_one();
}

void Database::Transact(const std::function<void(pqxx::work&)>& work) {
    Run<pqxx::work>(work);
}

void Database::Read(const std::function<void(pqxx::transaction_base&)>& work) {
    Run<pqxx::nontransaction>(work);
}

template <typename Transaction, typename Work>
void Database::Run(const Work& work) {
    // Set before Take, so waiting for a permit uses up some of it. It is checked only after a
    // failure, so the first attempt is made in any case.
    const auto giveUp =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(reconnectSeconds);
    auto pause = std::chrono::milliseconds(50);
    std::unique_ptr<pqxx::connection> c = Take();
    for (;;) {
        try {
            if (!c || !c->is_open()) c = std::make_unique<pqxx::connection>(url);
            Transaction w(*c);
            work(w);
            w.commit();
            Give(std::move(c));
            return;
        } catch (const pqxx::in_doubt_error&) {
            // The commit may or may not have happened: trying again could do it twice.
            Give(nullptr);
            throw;
        } catch (const pqxx::broken_connection&) {
            c.reset();
            if (std::chrono::steady_clock::now() > giveUp) {
                Give(nullptr);
                throw;
            }
            std::this_thread::sleep_for(pause);
            // The waits are 50, 100, 200, 400, 800 and then 1000 ms, with the permit held
            // throughout.
            pause = std::min(pause * 2, std::chrono::milliseconds(1000));
        } catch (...) {
            // Other errors, those thrown by the work included, are not retried.
            Give(std::move(c));
            throw;
        }
    }
}

void Database::Migrate(const std::string& schema) {
    // "-- migration N" lines split the file into its migrations.
    std::map<int, std::string> migrations;
    // For the line "-- migration 2 x" the text kept starts at "2 x": stoi stops at the space, and
    // the rest of that line is cut off before the SQL runs. Anything before the first marker is
    // ignored.
    const std::string marker = "\n-- migration ";
    size_t at = schema.find(marker);
    while (at != std::string::npos) {
        const size_t numberStart = at + marker.size();
        const size_t next = schema.find(marker, numberStart);
        const int number = std::stoi(schema.substr(numberStart));
        migrations[number] =
            schema.substr(numberStart, next == std::string::npos ? next : next - numberStart);
        at = next;
    }
    Transact([&](pqxx::work& w) {
        // One process migrates at a time; the others wait here and then find nothing to do.
        w.exec("SELECT pg_advisory_xact_lock(7305)");
        w.exec(
            "CREATE TABLE IF NOT EXISTS schema_migrations (version integer PRIMARY KEY, "
            "applied_at timestamptz NOT NULL DEFAULT now())");
        // The map gives ascending numbers, whatever the order in the file.
        for (const auto& [number, text] : migrations) {
            if (!w.exec_params("SELECT 1 FROM schema_migrations WHERE version = $1", number)
                     .empty())
                continue;
            w.exec(text.substr(text.find('\n')));
            // Recorded in the transaction that ran the migration, so a failure undoes both.
            w.exec_params("INSERT INTO schema_migrations (version) VALUES ($1)", number);
        }
    });
}
