#pragma once

#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "platform/store/StoreFile.h"

class StoreTables;

// Everything the game keeps between launches: a map from string keys to either a 64-bit int
// or a string, saved in a SQLite file (the table "entries"; other tables in the same file
// belong to others and are left alone).
//
// Reads never touch the disk: the whole file (a few dozen keys) is loaded on open. Writes change
// memory at once and reach the file together when Commit() runs, which the frame loop does at
// the end of every frame, so a crash loses at most the last frame. The file keeps a WAL journal,
// so a crash in the middle of a commit never leaves it half written.
//
// A key holds one kind of value at a time. Reading it as the other kind gives the default, as if
// the key were absent: GetInt of a key holding the string "12" gives the default, not 12, and
// says so once on the log. Increments go through AddInt, which saturates instead of wrapping.
//
// Nothing here throws or stops play:
// - a damaged file has every row SQLite can still read copied into a fresh file, and the
//   damaged one is moved aside, so only what could not be read is left behind;
// - a file that cannot be opened for writing (read-only folder, full disk) is read read-only,
//   changes stay in memory, and the store keeps trying to reopen it for writing;
// - a file locked by another process is waited for (busyTimeoutMs), then tried again later.
//   Until it has been read, the game played on values it never saw, so once read what the file
//   holds wins over what was set meanwhile, and increments made meanwhile go on top of it
//   (shards picked up while it was locked are added to the saved balance);
// - a table that lost its primary key is rebuilt (the last row of a key wins);
// - a location that cannot be used at all leaves the store in memory;
// - a commit that cannot write keeps the changes in memory and tries again at the next commit;
//   one that finds the disk full first makes room (the journal folded into the file, then a
//   rollback journal in place of the WAL, which stays under 64 KiB anyway);
// - quitting gets CommitWithin, and Unsaved says what could not be written.
// Each of these is reported once on the log, naming the file.
//
// This class is the cache of the values and of which changed; the file and its fallbacks are
// StoreFile's.
class Store {
  public:
    // Opens (or creates) the database file `dbFile`, creating its folder when missing.
    static std::unique_ptr<Store> Open(const std::filesystem::path& dbFile);
    // A store that lives only in memory: for tests, and for when no file can be used.
    static std::unique_ptr<Store> InMemory();

    // How long opening waits for another process's lock, and how often a file that could not
    // be written (or read) at all is tried again. Tests shorten them.
    using Timing = StoreFile::Timing;
    static void SetTiming(Timing timing) { StoreFile::SetTiming(timing); }

    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    // Commits what is pending, then closes the file.
    ~Store();

    bool HasKey(std::string_view key) const;
    // 0 (or `defaultValue`) when the key is absent or holds a string.
    long long GetInt(std::string_view key) const;
    long long GetInt(std::string_view key, long long defaultValue) const;
    void SetInt(std::string_view key, long long value);
    // Stores the key's value (absent: `defaultValue`) plus `delta`, saturated at the 64-bit
    // bounds and clamped to min .. max, and returns it.
    long long AddInt(std::string_view key, long long delta, long long min = LLONG_MIN,
                     long long max = LLONG_MAX, long long defaultValue = 0);
    // `defaultValue` when the key is absent or holds an int.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    // Every key, and every row of the attached tables.
    void DeleteAll();
    // Every entry in key order (the map's own order differs between C++ libraries), with its
    // number or its text (the other is null): a replay starts from this copy, and the digest
    // hashes it.
    void Visit(const std::function<void(const std::string& key, const long long* number,
                                        const std::string* text)>& visit) const;

    // Writes everything changed since the last commit to the file in one transaction. Does
    // nothing when nothing changed, so the frame loop can call it every frame.
    void Commit();
    // Commits, and while the file cannot take the changes (locked, disk full, read-only) tries
    // again for up to `seconds`: for quitting, when there is no next frame to try at. True
    // when everything reached the file (a store in memory has nothing to reach).
    bool CommitWithin(double seconds);
    // What the file lacks of the changes, for saying so at exit: the changed keys (sorted),
    // "every key deleted" for a pending delete-all, the extra tables' changes; empty when saved.
    std::vector<std::string> Unsaved() const;
    // Why the last write (or reconnection) failed.
    const std::string& LastError() const { return file.LastError(); }

    // Empty for a store that lives in memory.
    const std::filesystem::path& File() const { return file.Path(); }
    // Connected, but only for reading: changes wait in memory until the file can be written.
    bool ReadOnly() const { return file.ReadOnly(); }
    // How many commits have reached the file: a change tells a copier of the file (the
    // browser's storage) that there is something new to copy.
    unsigned long Commits() const { return commits; }
    // Moves on with every change to the values in memory: what was read from them is still
    // right while this number stays the same. No two stores of a process share a number, so
    // it also tells a store put in another's place.
    unsigned long Changes() const { return changes; }

    // Lets `tables` keep tables of their own in this file, committed with the entries. They
    // are loaded at once (a store in memory loads nothing); tables that cannot be read are
    // not attached and stay in memory. Detach commits what they have pending first; they
    // must be detached before they go.
    void Attach(StoreTables& tables);
    void Detach(StoreTables& tables);

  private:
    using Value = StoreFile::Value;
    using KeyHash = StoreFile::KeyHash;
    using Values = StoreFile::Entries;

    Store();

    // Takes in what a read of the file brought.
    void Read(Values& loaded);
    // Tries the file again after it could not be written or read; true when it can be written.
    bool Reconnect();

    const Value* Find(std::string_view key) const;
    void Set(std::string_view key, Value value);
    void MarkDirty(std::string_view key);

    // The file was named but not read yet (locked at launch): what memory holds was built
    // from nothing.
    bool Unread() const { return !fileRead && file.Waiting(); }
    void MergeUnread(Values& loaded);

    // Inside the commit's transaction: the changed keys, then the attached tables.
    bool WriteRows();

    Values values;
    // Keys whose file row no longer matches memory: written (or deleted) at the next commit.
    std::unordered_set<std::string, KeyHash, std::equal_to<>> dirtyKeys;
    // Nodes of dirtyKeys taken out at a commit, with their strings, for the next keys: a frame
    // that bumps a counter then allocates nothing.
    std::vector<std::unordered_set<std::string, KeyHash, std::equal_to<>>::node_type> spareKeys;
    void ClearDirty();
    bool deleteAllPending = false;
    unsigned long commits = 0;
    static unsigned long NextChange();
    unsigned long changes = NextChange();
    // Keys already reported for holding text where a number was asked for.
    mutable std::unordered_set<std::string, KeyHash, std::equal_to<>> textReadsReported;

    // Increments made while the file was unread, to add to what it holds once read.
    struct Increment {
        long long delta = 0;
        long long min = LLONG_MIN, max = LLONG_MAX, defaultValue = 0;
    };
    std::unordered_map<std::string, Increment, KeyHash, std::equal_to<>> unreadIncrements;
    bool fileRead = false;

    std::vector<StoreTables*> attached;
    StoreFile file;
};
