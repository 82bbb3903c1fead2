#include "platform/store/Store.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/device/Log.h"
#include "platform/store/StoreTables.h"

namespace fs = std::filesystem;

namespace {
// Past the 64-bit range an addition stops at its end instead of wrapping round.
long long SaturatingAdd(long long a, long long b) {
    long long sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? LLONG_MAX : LLONG_MIN;
    return sum;
}
}  // namespace

Store::Store() : file([this](Values& loaded) { Read(loaded); }) {}

std::unique_ptr<Store> Store::Open(const fs::path& dbFile) {
    std::unique_ptr<Store> store(new Store());
    store->file.Open(dbFile);
    return store;
}

std::unique_ptr<Store> Store::InMemory() { return std::unique_ptr<Store>(new Store()); }

Store::~Store() { Commit(); }

unsigned long Store::NextChange() {
    static std::atomic<unsigned long> last{0};
    return ++last;
}

// What the file holds goes into memory: at launch as it is, and after getting the file back
// by the rules of the failure contract (Store.h).
void Store::Read(Values& loaded) {
    const bool wasUnread = Unread();
    changes = NextChange();
    fileRead = true;
    // Deleting everything is the player's own word, whatever the file held.
    if (deleteAllPending) {
        unreadIncrements.clear();
        return;
    }
    if (wasUnread) {
        MergeUnread(loaded);
        return;
    }
    // Read before (read-only): what changed in memory since wins over what the file holds.
    for (auto& [key, value] : loaded)
        if (dirtyKeys.find(key) == dirtyKeys.end()) values.insert_or_assign(key, std::move(value));
}

// The values set while the file was locked were chosen on a state that was not the player's
// (a best of 0, no shards): a key the file holds keeps the file's value, only the increments
// made meanwhile are added to it, and keys the file lacks keep what this session gave them.
void Store::MergeUnread(Values& loaded) {
    changes = NextChange();
    long kept = 0;
    for (auto& [key, value] : loaded) {
        const auto increment = unreadIncrements.find(key);
        if (increment == unreadIncrements.end()) {
            if (dirtyKeys.find(key) != dirtyKeys.end()) kept++;
            values.insert_or_assign(key, std::move(value));
            continue;
        }
        const Increment& i = increment->second;
        const long long* stored = std::get_if<long long>(&value);
        const long long sum = SaturatingAdd(stored ? *stored : i.defaultValue, i.delta);
        values.insert_or_assign(key, std::clamp(sum, i.min, i.max));
        MarkDirty(key);
    }
    if (kept > 0 || !unreadIncrements.empty())
        Log::Write("Store: read " + file.Path().string() + " at last; it keeps its own values of " +
                   std::to_string(kept) + " keys set while it was locked, and the " +
                   std::to_string(unreadIncrements.size()) +
                   " keys incremented meanwhile were added to what it holds");
    unreadIncrements.clear();
}

bool Store::Reconnect() {
    const bool wasUnread = Unread();
    if (!file.Reconnect()) return false;
    // Tables attached before the file could be read know only this session's rows: what
    // the file holds is read into them now, as for the entries, before they write.
    if (wasUnread)
        for (StoreTables* tables : attached)
            if (!tables->Load(file.Database()))
                Log::Write("Store: cannot read the extra tables of " + file.Path().string() + " (" +
                           file.DatabaseError() + ")");
    return true;
}

const Store::Value* Store::Find(std::string_view key) const {
    const auto found = values.find(key);
    return found == values.end() ? nullptr : &found->second;
}

bool Store::HasKey(std::string_view key) const { return Find(key) != nullptr; }

long long Store::GetInt(std::string_view key) const { return GetInt(key, 0); }

long long Store::GetInt(std::string_view key, long long defaultValue) const {
    const Value* value = Find(key);
    if (!value) return defaultValue;
    if (const long long* number = std::get_if<long long>(value)) return *number;
    if (textReadsReported.find(key) == textReadsReported.end()) {
        textReadsReported.emplace(key);
        Log::Write("Store: \"" + std::string(key) +
                   "\" holds text where a whole number belongs; reading it as " +
                   std::to_string(defaultValue));
    }
    return defaultValue;
}

void Store::SetInt(std::string_view key, long long value) { Set(key, Value(value)); }

long long Store::AddInt(std::string_view key, long long delta, long long min, long long max,
                        long long defaultValue) {
    const long long sum = std::clamp(SaturatingAdd(GetInt(key, defaultValue), delta), min, max);
    if (Unread()) {
        // Several increments of one key add up; the last one's bounds and default hold.
        auto [found, made] = unreadIncrements.try_emplace(std::string(key));
        Increment& i = found->second;
        i.delta = SaturatingAdd(i.delta, delta);
        i.min = min;
        i.max = max;
        i.defaultValue = defaultValue;
    }
    SetInt(key, sum);
    return sum;
}

std::string Store::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* value = Find(key);
    const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string(defaultValue);
}

void Store::SetString(std::string_view key, std::string_view value) {
    Set(key, Value(std::string(value)));
}

// A key that is in memory and not dirty holds the same value in the file, and an absent key
// that is not dirty is absent there too (or about to be, after DeleteAll). So a write that
// changes nothing in memory has nothing to tell the file, and the frame's commit stays free.
void Store::Set(std::string_view key, Value value) {
    const auto found = values.find(key);
    if (found == values.end()) {
        values.emplace(key, std::move(value));
    } else if (found->second == value) {
        return;
    } else {
        found->second = std::move(value);
    }
    changes = NextChange();
    MarkDirty(key);
}

void Store::DeleteKey(std::string_view key) {
    const auto found = values.find(key);
    if (found == values.end()) return;
    values.erase(found);
    changes = NextChange();
    MarkDirty(key);
}

void Store::DeleteAll() {
    values.clear();
    changes = NextChange();
    unreadIncrements.clear();
    ClearDirty();
    deleteAllPending = true;
    for (StoreTables* tables : attached) tables->DeleteAll();
}

void Store::MarkDirty(std::string_view key) {
    if (dirtyKeys.find(key) != dirtyKeys.end()) return;
    if (spareKeys.empty()) {
        dirtyKeys.emplace(key);
        return;
    }
    auto node = std::move(spareKeys.back());
    spareKeys.pop_back();
    node.value().assign(key);
    dirtyKeys.insert(std::move(node));
}

void Store::ClearDirty() {
    while (!dirtyKeys.empty()) spareKeys.push_back(dirtyKeys.extract(dirtyKeys.begin()));
}

void Store::Commit() {
    if (file.InMemory()) {
        ClearDirty();
        deleteAllPending = false;
        for (StoreTables* tables : attached) tables->Written();
        return;
    }
    const auto changed = [](const StoreTables* tables) { return tables->HasChanges(); };
    if (dirtyKeys.empty() && !deleteAllPending &&
        std::none_of(attached.begin(), attached.end(), changed)) {
        // A file locked at launch is read as soon as it can be, changes or not.
        if (Unread() && file.RetryDue()) Reconnect();
        return;
    }
    const bool canWrite = file.Writable();
    if ((canWrite || (file.RetryDue() && Reconnect()))
            ? !file.Write(deleteAllPending, [this] { return WriteRows(); })
            : true) {
        file.ReportWriteFailure();
        return;
    }
    file.ReportWritten();
    ClearDirty();
    deleteAllPending = false;
    commits++;
    for (StoreTables* tables : attached) tables->Written();
}

bool Store::CommitWithin(double seconds) {
    const auto now = [] { return std::chrono::steady_clock::now(); };
    const auto deadline = now() + std::chrono::duration<double>(seconds);
    for (;;) {
        file.RetryNow();  // no frame to wait for: every try reaches for the file
        Commit();
        if (Unsaved().empty()) return true;
        if (now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::vector<std::string> Store::Unsaved() const {
    std::vector<std::string> unsaved;
    if (file.InMemory()) return unsaved;  // nowhere to save: nothing was promised
    if (deleteAllPending) unsaved.push_back("every key deleted");
    std::vector<std::string> keys(dirtyKeys.begin(), dirtyKeys.end());
    std::sort(keys.begin(), keys.end());
    unsaved.insert(unsaved.end(), keys.begin(), keys.end());
    if (std::any_of(attached.begin(), attached.end(),
                    [](const StoreTables* tables) { return tables->HasChanges(); }))
        unsaved.push_back("the records kept beside the entries (game services, recorded runs)");
    return unsaved;
}

bool Store::WriteRows() {
    bool written = true;
    for (auto key = dirtyKeys.begin(); written && key != dirtyKeys.end(); ++key)
        written = file.Put(*key, Find(*key));
    for (auto tables = attached.begin(); written && tables != attached.end(); ++tables)
        if ((*tables)->HasChanges()) written = (*tables)->Write(file.Database());
    return written;
}

void Store::Visit(const std::function<void(const std::string&, const long long*,
                                           const std::string*)>& visit) const {
    std::vector<const std::string*> keys;
    keys.reserve(values.size());
    for (const auto& entry : values) keys.push_back(&entry.first);
    std::sort(keys.begin(), keys.end(), [](auto* a, auto* b) { return *a < *b; });
    for (const std::string* key : keys) {
        const Value& value = values.find(*key)->second;
        visit(*key, std::get_if<long long>(&value), std::get_if<std::string>(&value));
    }
}

void Store::Attach(StoreTables& tables) {
    if (std::find(attached.begin(), attached.end(), &tables) != attached.end()) return;
    // Tables the file cannot give are left out of the commits, which they would only break.
    if (file.Database() && !tables.Load(file.Database())) {
        Log::Write("Store: cannot read the extra tables of " + file.Path().string() + " (" +
                   file.DatabaseError() + "); they stay in memory this session");
        return;
    }
    attached.push_back(&tables);
}

void Store::Detach(StoreTables& tables) {
    const auto found = std::find(attached.begin(), attached.end(), &tables);
    if (found == attached.end()) return;
    Commit();
    attached.erase(found);
}
