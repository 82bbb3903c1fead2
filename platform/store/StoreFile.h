#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "platform/store/SqlStatement.h"

// The store's SQLite file with every fallback of the store's failure contract (Store.h): a
// damaged file recovered into a fresh one and moved aside, a locked one waited for, one that
// cannot be written read read-only, a location that cannot be used at all left alone; the
// write of one commit, making room on a full disk; getting the file back for writing; and
// saying each failure once on the log. What the values are and which changed is the store's
// (Store.h); this class only reads the file's rows into it and writes what it is given.
class StoreFile {
  public:
    using Value = std::variant<long long, std::string>;
    // Lets the maps be searched with a string_view without building a std::string per read.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    using Entries = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

    // How long opening waits for another process's lock, and how often a file that could not
    // be written (or read) at all is tried again.
    struct Timing {
        int busyTimeoutMs = 5000;
        double retrySeconds = 1;
    };
    static void SetTiming(Timing timing);

    // `read` is given the rows of the file every time they have been read from it.
    explicit StoreFile(std::function<void(Entries& rows)> read);

    // Opens (or creates) `dbFile`, creating its folder when missing, with every fallback.
    void Open(const std::filesystem::path& dbFile);

    // There is no file and none to get back to: the store lives in memory.
    bool InMemory() const { return !db && pendingFile.empty(); }
    // The file is named but not connected for writing (locked or read-only); it is tried again.
    bool Waiting() const { return !pendingFile.empty(); }
    bool Writable() const { return db && !readOnly; }
    bool ReadOnly() const { return readOnly; }
    // A try at getting the file back is due.
    bool RetryDue() const;
    // The next try is due at once: for quitting, when there is no next frame to try at.
    void RetryNow() { nextRetry = 0; }
    // Connects again after the file could not be written or read; true when it can be written.
    bool Reconnect();

    // Writes one commit in one transaction: every row first when `deleteAll`, then what
    // `rows` writes through Put and the open database. On a full disk it makes room and tries
    // again. False when nothing was written (LastError says why).
    bool Write(bool deleteAll, const std::function<bool()>& rows);
    // Inside Write: the key's row gets `value`, or goes when it is null.
    bool Put(const std::string& key, const Value* value);

    // Once per run of failures: a full disk would otherwise fill the log every frame.
    void ReportWriteFailure();
    // A write reached the file; said once after getting the file back.
    void ReportWritten();

    // Null when not connected.
    sqlite3* Database() const { return db.get(); }
    // SQLite's message for the last failure on the open database.
    std::string DatabaseError() const;
    // Empty for a store in memory.
    const std::filesystem::path& Path() const { return file; }
    const std::string& LastError() const { return lastError; }

  private:
    // How far opening a file got: Unreadable files are moved aside, Unusable ones are left alone.
    enum class Opening { Ready, Unreadable, Unusable };
    struct Closer {
        void operator()(sqlite3* db) const { sqlite3_close(db); }
    };
    // The statements of every commit, prepared once per connection.
    struct Statements {
        explicit Statements(sqlite3* db);
        bool Ready() const;
        SqlStatement begin, commit, rollback, upsert, erase, eraseAll;
    };

    Opening Connect(const std::filesystem::path& dbFile, std::string& reason);
    Opening ConnectReadOnly(const std::filesystem::path& dbFile, std::string& reason);
    // Opens the database handle; SQLite's code (the handle is kept even on a failure).
    int OpenHandle(const std::string& name, int flags);
    Opening CheckIntegrity(std::string& reason);
    Opening LoadEntries(std::string& reason);
    bool RebuildWithoutDuplicates(std::string& reason);
    void Disconnect();
    // Tries the transaction once; SQLite's code for why it failed, or SQLITE_OK.
    int WriteTransaction(bool deleteAll, const std::function<bool()>& rows);

    std::function<void(Entries&)> read;
    std::filesystem::path file;
    // The file to get back to: set while the store runs read-only or waits for a locked file.
    std::filesystem::path pendingFile;
    double nextRetry = 0;  // steady-clock seconds
    bool readOnly = false;
    int openCode = 0;  // SQLite's code for the last failure while connecting
    std::string lastError;
    bool writeFailureReported = false;
    // Said once the first write after getting the file back has succeeded.
    bool announceWritable = false;
    // Declared after the connection: the statements are finalised before it closes.
    std::unique_ptr<sqlite3, Closer> db;
    std::optional<Statements> statements;
};
