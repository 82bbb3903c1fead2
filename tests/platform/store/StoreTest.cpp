/*
 * Exercises the key-value store from its defaults in memory to its SQLite file: commits,
 * reopening, recovery of damaged files, locks held by others and places that cannot be written.
 * Most tests change the store, commit as a frame would, and then look through a second raw
 * connection or a reopened store, so that they see the file and not memory. The fixtures give each
 * test its own folder and an empty log, because the number of log lines is part of what is
 * checked. Retry tests also shorten the store's shared timing and put it back afterwards.
 */
#include "platform/store/Store.h"

#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/device/Log.h"
#include "platform/sdk/LocalServiceRecords.h"

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// "absent", "int 5" or "text 'five'", so that a failed check says what the key held.
std::string Held(const Store& store, std::string_view key) {
    // Asked first, because the reads below would give a default for a missing key and look like an
    // int.
    if (!store.HasKey(key)) return "absent";
    // A key holding an int reads as whatever string default is given, a text key never does
    // (and reading a text key as a number would say so on the log).
    if (store.GetString(key, "1") != store.GetString(key, "2"))
        return "int " + std::to_string(store.GetInt(key));
    // Reached when both defaults gave the same string, which means that the key really holds text.
    return "text '" + store.GetString(key) + "'";
}

std::string ReadBytes(const fs::path& path) {
    // Binary mode keeps the bytes exact for comparisons. A file that cannot be opened reads as an
    // empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before the caller goes on.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A second connection to the file, as another process (or the next launch) would see it.
class RawDatabase {
  public:
    explicit RawDatabase(const fs::path& file) {
        // Creates the file when it is missing, which lets tests lay out a database before the
        // store sees it. A failed open shows up at the first statement.
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    }
    ~RawDatabase() { sqlite3_close(db); }
    // Two copies would close the same handle twice.
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    void Exec(const std::string& sql) {
        // A failed assertion leaves this method but not the test that called it.
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sql << ": " << sqlite3_errmsg(db);
    }

    // The rows of a query, each row's columns joined by '|', NULL written as "NULL".
    std::vector<std::string> Rows(const std::string& sql) {
        std::vector<std::string> rows;
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &query, nullptr) != SQLITE_OK) {
            // A fatal assertion cannot be used in a function that returns a value, so the failure
            // is recorded and an empty result goes back.
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
            return rows;
        }
        while (sqlite3_step(query) == SQLITE_ROW) {
            std::string row;
            for (int column = 0; column < sqlite3_column_count(query); ++column) {
                if (column > 0) row += '|';
                const auto* text =
                    reinterpret_cast<const char*>(sqlite3_column_text(query, column));
                // The length comes from SQLite, because a value may contain a zero byte that would
                // cut a plain C string short.
                row += text ? std::string(text, sqlite3_column_bytes(query, column)) : "NULL";
            }
            rows.push_back(row);
        }
        // An unfinished statement would keep the connection from closing and could hold on to its
        // read lock.
        sqlite3_finalize(query);
        return rows;
    }

    std::vector<std::string> Entries() {
        // Sorted by key, so that expected lists do not depend on the order of writing. An int of
        // 12 reads as "Shard|12|NULL".
        return Rows("SELECT key, int_value, text_value FROM entries ORDER BY key");
    }

  private:
    sqlite3* db = nullptr;
};

class StoreFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        // The log is shared by the whole test program, so lines of earlier tests would upset the
        // counts.
        Log::Clear();
        static int counter = 0;
        // The process id separates test programs running side by side, the counter separates the
        // tests within one.
        folder = fs::temp_directory_path() / ("nebula-store-test-" + std::to_string(::getpid()) +
                                              "-" + std::to_string(++counter));
        fs::remove_all(folder);
        fs::create_directories(folder);
        dbFile = folder / "save.db";
    }

    void TearDown() override {
        // Some tests lock the folder down; give it back so that it can be removed.
        std::error_code error;
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
        // Files inside may have been locked down too; the error variable keeps a missing folder
        // from throwing.
        for (const auto& entry : fs::recursive_directory_iterator(folder, error))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(folder, error);
    }

    std::vector<fs::path> MovedAsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().starts_with("save.db.corrupt-") &&
                !entry.path().string().ends_with("-wal") &&
                !entry.path().string().ends_with("-shm"))
                found.push_back(entry.path());
        return found;
    }

    static int LogLinesNaming(const std::string& part) {
        int count = 0;
        // Counts lines, not occurrences: a line that names the part twice still adds one.
        for (const auto& line : Log::Lines())
            if (line.find(part) != std::string::npos) ++count;
        return count;
    }

    fs::path folder;
    fs::path dbFile;
};

// ---------------------------------------------------------------------------------------------
// Reads of keys that hold nothing of the asked kind

struct MissingCase {
    const char* state;
    // Brings the key "k" into the state to be tested, on a fresh store.
    std::function<void(Store&)> prepare;
};

TEST(StoreDefaults, IntReadsOfKeysWithoutAnIntGiveTheDefault) {
    const MissingCase cases[] = {
        {"never written", [](Store&) {}},
        {"deleted",
         [](Store& s) {
             s.SetInt("k", 3);
             s.DeleteKey("k");
         }},
        {"cleared by delete all",
         [](Store& s) {
             s.SetInt("k", 3);
             s.DeleteAll();
         }},
        {"holding a string, even a numeric one", [](Store& s) { s.SetString("k", "12"); }},
    };
    // Three different defaults show that the caller's value comes back and not a fixed 0. The text
    // "12" is not parsed as a number.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        auto store = Store::InMemory();
        c.prepare(*store);
        EXPECT_EQ(store->GetInt("k"), 0);
        EXPECT_EQ(store->GetInt("k", 1), 1);
        EXPECT_EQ(store->GetInt("k", -7), -7);
    }
}

TEST(StoreDefaults, StringReadsOfKeysWithoutAStringGiveTheDefault) {
    const MissingCase cases[] = {
        {"never written", [](Store&) {}},
        {"deleted",
         [](Store& s) {
             s.SetString("k", "x");
             s.DeleteKey("k");
         }},
        {"cleared by delete all",
         [](Store& s) {
             s.SetString("k", "x");
             s.DeleteAll();
         }},
        {"holding an int", [](Store& s) { s.SetInt("k", 5); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        auto store = Store::InMemory();
        c.prepare(*store);
        // Without a default a string read gives the empty string, also when the key holds an int.
        EXPECT_EQ(store->GetString("k"), "");
        EXPECT_EQ(store->GetString("k", "1/2/2025"), "1/2/2025");
    }
}

TEST(StoreDefaults, AFlagSetToZeroExistsUntilItIsDeleted) {
    auto store = Store::InMemory();
    EXPECT_FALSE(store->HasKey("Rated"));
    // Zero is a stored value like the others, so a flag has to be looked up with HasKey to tell
    // "set to 0" from "not set".
    store->SetInt("Rated", 0);
    EXPECT_TRUE(store->HasKey("Rated"));
    store->DeleteKey("Rated");
    EXPECT_FALSE(store->HasKey("Rated"));
}

TEST(StoreDefaults, AnInMemoryStoreHasNoFile) {
    auto store = Store::InMemory();
    store->SetInt("Shard", 4);
    // Committing without a file must be harmless and leave the values readable.
    store->Commit();
    EXPECT_TRUE(store->File().empty());
    EXPECT_EQ(store->GetInt("Shard"), 4);
}

// ---------------------------------------------------------------------------------------------
// What survives a reopen of the same file

struct ReopenCase {
    const char* name;
    // Each of the two steps is followed by a commit, so the second one works on keys that are
    // already in the file.
    std::function<void(Store&)> firstFrame;
    std::function<void(Store&)> secondFrame;
    // Keys with the text that Held gives for them, checked before the store closes and again after
    // it is reopened.
    std::vector<std::pair<std::string, std::string>> held;
};

TEST_F(StoreFileTest, StoreReopenedFromItsFileHoldsWhatTheFramesLeft) {
    const ReopenCase cases[] = {
        {"ints and strings",
         [](Store& s) {
             s.SetInt("Shard", 9999);
             s.SetString("LastDate", "3/4/2025");
         },
         [](Store&) {},
         {{"Shard", "int 9999"}, {"LastDate", "text '3/4/2025'"}}},
        {"an int overwritten by a string",
         [](Store& s) { s.SetInt("k", 5); },
         [](Store& s) { s.SetString("k", "five"); },
         {{"k", "text 'five'"}}},
        {"a string overwritten by an int",
         [](Store& s) { s.SetString("k", "five"); },
         [](Store& s) { s.SetInt("k", 5); },
         {{"k", "int 5"}}},
        {"a deleted key",
         [](Store& s) {
             s.SetInt("a", 1);
             s.SetInt("b", 2);
         },
         [](Store& s) { s.DeleteKey("a"); },
         {{"a", "absent"}, {"b", "int 2"}}},
        {"a key changed, then deleted in one frame",
         [](Store& s) { s.SetInt("a", 1); },
         [](Store& s) {
             // The change and the deletion fall into one commit, and the later of the two has to
             // win.
             s.SetInt("a", 2);
             s.DeleteKey("a");
         },
         {{"a", "absent"}}},
        {"a key deleted, then set again in one frame",
         [](Store& s) { s.SetInt("a", 1); },
         [](Store& s) {
             // The reverse order: the deletion must not swallow the set that comes after it, and
             // the key changes from int to text on the way.
             s.DeleteKey("a");
             s.SetString("a", "x");
         },
         {{"a", "text 'x'"}}},
        {"delete all",
         [](Store& s) {
             s.SetInt("a", 1);
             s.SetString("b", "x");
         },
         [](Store& s) { s.DeleteAll(); },
         {{"a", "absent"}, {"b", "absent"}}},
        {"delete all, then sets in the same frame",
         [](Store& s) {
             s.SetInt("a", 1);
             s.SetInt("b", 1);
             s.SetInt("c", 1);
         },
         [](Store& s) {
             // The key "c" gets back the value it had in the file. A store that skipped it as
             // unchanged would lose it, because the deletion has emptied the table.
             s.DeleteAll();
             s.SetInt("b", 2);
             s.SetInt("c", 1);
         },
         {{"a", "absent"}, {"b", "int 2"}, {"c", "int 1"}}},
        {"a key set back to its saved value within a frame",
         [](Store& s) { s.SetInt("a", 1); },
         [](Store& s) {
             // Ends on the value already saved, so whether or not it is written again, the file
             // must still say 1.
             s.SetInt("a", 2);
             s.SetInt("a", 1);
         },
         {{"a", "int 1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A file for each case, so that keys of one case cannot appear in another.
        const fs::path file = folder / (std::string(c.name) + ".db");
        auto store = Store::Open(file);
        c.firstFrame(*store);
        store->Commit();
        c.secondFrame(*store);
        store->Commit();
        for (const auto& [key, held] : c.held)
            EXPECT_EQ(Held(*store, key), held) << key << " before closing";
        // Closes the file first; the reopened store must get its values from disk.
        store.reset();

        auto reopened = Store::Open(file);
        for (const auto& [key, held] : c.held)
            EXPECT_EQ(Held(*reopened, key), held) << key << " after reopening";
    }
    // Ordinary use has nothing to report, so a line here would be a false alarm.
    EXPECT_THAT(Log::Lines(), IsEmpty());
}

TEST_F(StoreFileTest, KeysAndValuesWithQuotesSqlAndUnicodeRoundTrip) {
    const std::pair<std::string, std::string> texts[] = {
        {"it's a \"key\"", "it's a \"value\""},
        {"x'); DROP TABLE entries;--", "x'); DROP TABLE entries;--"},
        {"Robert'); DELETE FROM entries WHERE ('1'='1", "?1 ?2 :key @value $x"},
        {"Étoile ★ 星", "Nébuleuse 🐾 ünïcødé"},
        {"", "the empty key"},
        {"the empty value", ""},
        {"PowerUp_Magnetic Field", std::string("before\0after", 12)},
        {"%_*?[]\\", "\n\t\r"},
    };
    const std::pair<std::string, int> numbers[] = {{"_Statistic_Total_Score", 9999999},
                                                   {"lowest", INT_MIN},
                                                   {"highest", INT_MAX},
                                                   {"flag", 0}};
    {
        // No commit is called: leaving the scope closes the store, and that saves what is pending.
        auto store = Store::Open(dbFile);
        for (const auto& [key, value] : texts) store->SetString(key, value);
        for (const auto& [key, value] : numbers) store->SetInt(key, value);
    }
    auto reopened = Store::Open(dbFile);
    for (const auto& [key, value] : texts) {
        // Needed next to the value check, because an empty key or an empty value could be mistaken
        // for a missing one.
        EXPECT_TRUE(reopened->HasKey(key)) << key;
        EXPECT_EQ(reopened->GetString(key, "default"), value) << key;
    }
    for (const auto& [key, value] : numbers) EXPECT_EQ(reopened->GetInt(key, 12345), value) << key;
    // 8 texts and 4 numbers make 12 rows. SQL inside a key or a value that was run and not stored
    // would change the count or remove the table.
    EXPECT_THAT(RawDatabase(dbFile).Rows("SELECT COUNT(*) FROM entries"),
                ElementsAre(std::to_string(std::size(texts) + std::size(numbers))));
}

// ---------------------------------------------------------------------------------------------
// When writes reach the file

TEST_F(StoreFileTest, OneFramesWritesReachTheFileTogetherAtCommit) {
    auto store = Store::Open(dbFile);
    // Sees committed data only, which is what makes it a witness for when writes arrive.
    RawDatabase other(dbFile);
    store->SetInt("Shard", 12);
    store->SetString("LastDate", "1/2/2025");
    EXPECT_THAT(other.Entries(), IsEmpty());

    store->Commit();
    EXPECT_THAT(other.Entries(), ElementsAre("LastDate|NULL|1/2/2025", "Shard|12|NULL"));

    // A deletion, a new key and a changed one in a single frame: until the commit the other
    // connection must see the old rows complete.
    store->DeleteKey("Shard");
    store->SetInt("Star", 3);
    store->SetString("LastDate", "2/2/2025");
    EXPECT_THAT(other.Entries(), ElementsAre("LastDate|NULL|1/2/2025", "Shard|12|NULL"));

    store->Commit();
    EXPECT_THAT(other.Entries(), ElementsAre("LastDate|NULL|2/2/2025", "Star|3|NULL"));
}

TEST_F(StoreFileTest, ClosingTheStoreSavesThePendingFrame) {
    {
        auto store = Store::Open(dbFile);
        // The store is a local of this block, so its destructor is what has to save the score.
        store->SetInt("Score", 420);
    }
    EXPECT_EQ(Store::Open(dbFile)->GetInt("Score"), 420);
}

TEST_F(StoreFileTest, ACommitWithNothingChangedWritesNothing) {
    auto store = Store::Open(dbFile);
    store->SetInt("Music", 1);
    store->Commit();
    // data_version moves whenever another connection commits to the file.
    RawDatabase other(dbFile);
    // The number is meaningful only when compared on the same connection, so `other` is used for
    // the later reads as well.
    const auto before = other.Rows("PRAGMA data_version");

    store->Commit();
    // Setting the value that is already there and deleting a key that does not exist both count as
    // no change.
    store->SetInt("Music", 1);
    store->DeleteKey("DailyRewardClaimed");
    store->Commit();
    EXPECT_EQ(other.Rows("PRAGMA data_version"), before);

    // A real change must move the number, which proves that the check above can fail at all.
    store->SetInt("Music", 0);
    store->Commit();
    EXPECT_NE(other.Rows("PRAGMA data_version"), before);
}

TEST_F(StoreFileTest, TheFileIsWrittenWithAWalJournal) {
    auto store = Store::Open(dbFile);
    // Asked through a separate connection, because the journal mode is stored in the file itself.
    EXPECT_THAT(RawDatabase(dbFile).Rows("PRAGMA journal_mode"), ElementsAre("wal"));
}

TEST_F(StoreFileTest, TheJournalStaysSmallHoweverManyFramesCommit) {
    auto store = Store::Open(dbFile);
    std::uintmax_t largest = 0;
    for (int frame = 0; frame < 2000; ++frame) {
        // 50 keys are written in turn. The letter differs each time a key comes round again, since
        // 50 is no multiple of 26, so every frame has something to write.
        store->SetString("Level_" + std::to_string(frame % 50), std::string(300, 'a' + frame % 26));
        store->AddInt("Shard", 1);
        store->Commit();
        // Measured after each commit, because the size at the end could hide a peak in between.
        largest = std::max(largest, fs::file_size(dbFile.string() + "-wal"));
    }
    // SQLite's own default folds the journal in only once it reaches about 4 MB.
    EXPECT_LT(largest, 256u * 1024) << "a phone with little room left must not fill up with it";
}

TEST_F(StoreFileTest, AMissingFolderIsCreated) {
    // Two levels of the path do not exist yet, so creating just the last one would not be enough.
    const fs::path nested = folder / "data" / "saves" / "save.db";
    {
        auto store = Store::Open(nested);
        EXPECT_EQ(store->File(), nested);
        store->SetInt("CurLevel", 2);
    }
    EXPECT_EQ(Store::Open(nested)->GetInt("CurLevel"), 2);
}

// ---------------------------------------------------------------------------------------------
// Files that are not a readable database

struct BrokenFileCase {
    const char* name;
    // Writes the broken file at the given path and returns its bytes.
    std::function<std::string(const fs::path&)> make;
    // The cases use either 0 or the full 300, so checking the first and the last key is enough.
    int keptEntries;  // rows SQLite can still read, kept in the fresh file
};

std::string GarbageFile(const fs::path& file) {
    // Plain text with no database header, so nothing can be recovered and the file can only be
    // moved aside.
    WriteBytes(file, "these bytes were never a database, but they are the player's");
    return ReadBytes(file);
}

// A real save file with the root page of one of its b-trees overwritten, as a failing disk
// would leave it.
std::string DamagedDatabase(const fs::path& file, const std::string& damagedTree) {
    // Remains 0 when no tree has the given name, and then no byte is overwritten. Callers pass
    // "none" to get the sound 300-row file.
    int page = 0;
    int pageSize = 0;
    {
        RawDatabase db(file);
        // With a rollback journal the whole database is in the one file once the connection
        // closes, so reading its bytes misses nothing.
        db.Exec("PRAGMA journal_mode=DELETE");
        db.Exec(
            "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value "
            "TEXT)");
        // Writes key1 to key300, each with a text of 200 times the letter x, which is enough to
        // spread the table over many pages.
        db.Exec(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
            "INSERT INTO entries SELECT 'key' || i, NULL, printf('%.200c', 'x') FROM n");
        // The root page is looked up and not assumed, because its number depends on the order in
        // which the tables were created.
        const auto root =
            db.Rows("SELECT rootpage FROM sqlite_master WHERE name = '" + damagedTree + "'");
        page = root.empty() ? 0 : std::stoi(root[0]);
        pageSize = std::stoi(db.Rows("PRAGMA page_size").at(0));
    }
    // The block above has closed the connection, so SQLite holds nothing back and cannot write
    // over the damage.
    std::string bytes = ReadBytes(file);
    // SQLite counts pages from 1, so page 3 at 4096 bytes covers the bytes 8192 to 12287.
    for (size_t at = size_t(page - 1) * pageSize; page > 0 && at < size_t(page) * pageSize; ++at)
        bytes[at] = static_cast<char>(0x5a);
    WriteBytes(file, bytes);
    return bytes;
}

// Every page whole, but one key in the key index no longer names its row: only a full
// integrity check sees it, and a lookup of that key would miss the row.
std::string IndexDisagreeingWithItsTable(const fs::path& file) {
    DamagedDatabase(file, "none");  // no page damaged: just the 300 rows
    std::string bytes = ReadBytes(file);
    const size_t pageSize = 4096;
    // Starts at the second page, since the first one begins with the file header and not with a
    // page type.
    for (size_t page = pageSize; page < bytes.size(); page += pageSize) {
        // When the key is not found the position is huge, so the range check below skips the page.
        // The byte changed is the last digit: "key150" becomes "key15/", which still sorts between
        // "key15" and "key151", so the index stays in order and only the link to its row is wrong.
        const size_t at = bytes.find("key150", page);
        // A leaf page of an index starts with 10; the table's pages hold the key too.
        if (bytes[page] == 10 && at < page + pageSize) bytes[at + 5] = '/';
    }
    WriteBytes(file, bytes);
    return bytes;
}

std::string ForeignTableFile(const fs::path& file) {
    {
        RawDatabase db(file);
        db.Exec("PRAGMA journal_mode=DELETE");
        // The name is the store's own but the columns are not, so the file is a valid database
        // that the store cannot use.
        db.Exec("CREATE TABLE entries(id INTEGER PRIMARY KEY, payload BLOB)");
        db.Exec("INSERT INTO entries(payload) VALUES(x'0102')");
    }
    return ReadBytes(file);
}

TEST_F(StoreFileTest, ABrokenFileIsMovedAsideKeepingWhatCanStillBeReadAndPersists) {
    const BrokenFileCase cases[] = {
        {"garbage bytes", GarbageFile, 0},
        {"a database whose table is damaged",
         [](const fs::path& file) { return DamagedDatabase(file, "entries"); }, 0},
        // Only the integrity check sees this one: every row is still there to be read.
        {"a database whose key index is damaged",
         [](const fs::path& file) { return DamagedDatabase(file, "sqlite_autoindex_entries_1"); },
         300},
        {"a database whose key index disagrees with its table", IndexDisagreeingWithItsTable, 300},
        {"a database whose entries table has another shape", ForeignTableFile, 0},
    };
    // Has no valid journal content. It is there to be recognised afterwards, as a journal must
    // stay with the database it belongs to.
    const std::string journalBytes = "a journal left beside the file by a crash";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's moved-aside file, so that the count of 1 below is for this
        // case.
        fs::remove_all(folder);
        fs::create_directories(folder);
        Log::Clear();
        const std::string brokenBytes = c.make(dbFile);
        // Written after the broken file is complete, so that SQLite does not touch it while the
        // case is being built.
        WriteBytes(dbFile.string() + "-wal", journalBytes);

        auto store = Store::Open(dbFile);
        const auto aside = MovedAsideFiles();
        // Fatal, because the next lines use the first element.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), brokenBytes);
        EXPECT_EQ(ReadBytes(aside[0].string() + "-wal"), journalBytes);
        ASSERT_THAT(Log::Lines(), ::testing::SizeIs(1));
        // The space after the path matters: the moved file's name begins with the same characters,
        // so without it that name alone would satisfy the check.
        EXPECT_THAT(Log::Lines()[0], ::testing::HasSubstr(dbFile.string() + " "));
        EXPECT_THAT(Log::Lines()[0], ::testing::HasSubstr(aside[0].string()));

        EXPECT_EQ(store->File(), dbFile);
        // The first and the last key stand for the whole range.
        EXPECT_EQ(store->HasKey("key1"), c.keptEntries > 0);
        EXPECT_EQ(store->HasKey("key300"), c.keptEntries > 0);
        if (c.keptEntries > 0) {
            EXPECT_THAT(Log::Lines()[0], ::testing::HasSubstr("kept the 300 saved entries"));
        }
        store->SetInt("Shard", 7);
        store.reset();
        // The replacement has to be an ordinary save file: it takes a write, keeps it and opens
        // again without another recovery or log line.
        EXPECT_EQ(Store::Open(dbFile)->GetInt("Shard"), 7);
        EXPECT_EQ(MovedAsideFiles().size(), 1u) << "the new file must open cleanly";
        EXPECT_EQ(Log::Lines().size(), 1u);
    }
}

// The 300-row save of DamagedDatabase with `change` made to its bytes.
std::string ChangedDatabase(const fs::path& file, const std::function<void(std::string&)>& change) {
    // Starts from the sound file, so the change made by the caller is the one difference.
    DamagedDatabase(file, "none");
    std::string bytes = ReadBytes(file);
    change(bytes);
    WriteBytes(file, bytes);
    return bytes;
}

TEST_F(StoreFileTest, RecoveryMendsTheHeaderAndTheSchemaTextAndReadsPastADamagedPage) {
    const struct {
        const char* what;
        std::function<void(std::string&)> change;
        // An exact count is given where the rows themselves are untouched, and a range where a
        // page is lost, because how many rows share a page is not fixed.
        int fewest, most;  // of the 300 rows, kept
    } cases[] = {
        {"the name at the start changed", [](std::string& b) { b[3] ^= 1; }, 300, 300},
        {"the page size changed", [](std::string& b) { b[16] = 0x12, b[17] = 0x34; }, 300, 300},
        {"the payload fractions, the format and the encoding changed",
         [](std::string& b) { b[21] = 1, b[22] = 99, b[47] = 9, b[59] = 7; }, 300, 300},
        {"the table's text in the schema damaged",
         [](std::string& b) {
             // Found by its text, as the place of the schema entry within the first page is not
             // fixed.
             const size_t at = b.find("key TEXT PRIMARY KEY");
             // Offset 4 is the first letter of TEXT and offset 9 the first of PRIMARY, so the
             // statement can no longer be read as it was.
             b[at + 4] ^= 0x55, b[at + 9] ^= 0x13;
         },
         300, 300},
        {"the table's text damaged into another column's name",
         [](std::string& b) { b[b.find("key TEXT PRIMARY KEY")] = 'j'; }, 300, 300},
        // About 17 rows fit a page: those on it go, the rest are read past it.
        {"a table page in the middle zeroed",
         [](std::string& b) {
             std::vector<size_t> leaves;
             // A table's leaf page starts with 13; those pages hold the rows. Inner pages and the
             // index are left alone.
             for (size_t page = 4096; page < b.size(); page += 4096)
                 if (b[page] == 13) leaves.push_back(page);
             // 300 rows at about 17 to a page fill about 18 leaves. Losing one leaves about 283
             // rows, well within 270 to 299.
             std::fill_n(b.begin() + leaves.at(leaves.size() / 2), 4096, '\0');
         },
         270, 299},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::create_directories(folder);
        const std::string damaged = ChangedDatabase(dbFile, c.change);
        auto store = Store::Open(dbFile);
        int kept = 0;
        // A row counts when its full value of 200 letters is intact, so one that came back with
        // damaged text is not taken as kept.
        for (int key = 1; key <= 300; ++key)
            kept += store->GetString("key" + std::to_string(key)) == std::string(200, 'x');
        EXPECT_GE(kept, c.fewest);
        EXPECT_LE(kept, c.most);
        ASSERT_EQ(MovedAsideFiles().size(), 1u);
        EXPECT_EQ(ReadBytes(MovedAsideFiles()[0]), damaged) << "mended on a copy only";
        std::vector<std::string> left;
        // Recovery may use working files of its own, but none may stay behind in the player's
        // folder.
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().string().find("recovering") != std::string::npos)
                left.push_back(entry.path().filename().string());
        EXPECT_THAT(left, IsEmpty());
    }
}

TEST_F(StoreFileTest, RecoveryAlsoKeepsTheRowsOfOtherTablesInTheFile) {
    {
        RawDatabase db(dbFile);
        db.Exec("PRAGMA journal_mode=DELETE");
        db.Exec("CREATE TABLE provider_scores(board TEXT, score INTEGER)");
        // A table the store knows nothing about, as another component might keep in the same file.
        db.Exec("INSERT INTO provider_scores VALUES('Comet Storm', 120), ('Nebula Run', 80)");
    }
    // Opens the existing file and adds the entries to it, so both tables are there when the index
    // is damaged.
    DamagedDatabase(dbFile, "sqlite_autoindex_entries_1");
    auto store = Store::Open(dbFile);
    EXPECT_TRUE(store->HasKey("key1"));
    // 300 entries and 2 scores.
    EXPECT_THAT(Log::Lines().at(0), ::testing::HasSubstr("(302 rows in all)"));
    store.reset();
    // The store is closed by now, so this reads what recovery left on disk.
    RawDatabase db(dbFile);
    EXPECT_THAT(db.Rows("SELECT board, score FROM provider_scores ORDER BY board"),
                ElementsAre("Comet Storm|120", "Nebula Run|80"));
    EXPECT_THAT(db.Rows("PRAGMA quick_check"), ElementsAre("ok"));
}

TEST_F(StoreFileTest, AnEmptyFileIsAFreshDatabaseNotABrokenOne) {
    // SQLite treats a file of zero bytes as a new database, and so must the store: nothing is
    // moved aside and nothing logged.
    WriteBytes(dbFile, "");
    auto store = Store::Open(dbFile);
    EXPECT_EQ(store->File(), dbFile);
    EXPECT_THAT(MovedAsideFiles(), IsEmpty());
    EXPECT_THAT(Log::Lines(), IsEmpty());
}

// ---------------------------------------------------------------------------------------------
// Places that cannot be written

struct UnusablePlaceCase {
    const char* name;
    // Sets up the obstacle and returns the path that the store is asked to open.
    std::function<fs::path(const fs::path& folder)> make;
};

TEST_F(StoreFileTest, AnUnusableLocationIsLoggedOnceAndTheStoreKeepsValuesInMemory) {
    const UnusablePlaceCase cases[] = {
        {"the folder is a file",
         [](const fs::path& folder) {
             // A path cannot go through a regular file, so creating the parent folder fails.
             WriteBytes(folder / "taken", "a file where the folder should be");
             return folder / "taken" / "save.db";
         }},
        {"the file is a folder",
         [](const fs::path& folder) {
             // The folder has something in it, so it cannot simply be removed or replaced by a
             // file.
             fs::create_directories(folder / "save.db" / "inside");
             return folder / "save.db";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log::Clear();
        const fs::path file = c.make(folder);

        auto store = Store::Open(file);
        store->SetInt("Shard", 3);
        store->Commit();
        // A second commit shows that the failure is not repeated in the log on each frame.
        store->Commit();
        EXPECT_EQ(store->GetInt("Shard"), 3);
        // An empty path tells callers that the store has no file behind it, while reads and writes
        // still work.
        EXPECT_TRUE(store->File().empty());
        EXPECT_EQ(Log::Lines().size(), 1u);
        EXPECT_EQ(LogLinesNaming(file.string()), 1);
        EXPECT_THAT(MovedAsideFiles(), IsEmpty()) << "only broken content is moved, not places";
        // Takes away the obstacle, so that the next case starts with an empty folder.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
}

TEST_F(StoreFileTest, ALockedFileFailsCommitsOnceInTheLogAndTheChangesLandWhenItFrees) {
    auto store = Store::Open(dbFile);
    RawDatabase other(dbFile);
    // Takes the write lock without changing anything; with a WAL journal others can still read but
    // not commit.
    other.Exec("BEGIN IMMEDIATE");

    store->SetInt("Shard", 5);
    store->Commit();
    // A second frame fails on the same lock. Its change has to be kept together with the first.
    store->SetString("LastDate", "5/6/2025");
    store->Commit();
    EXPECT_EQ(LogLinesNaming(dbFile.string()), 1);
    EXPECT_TRUE(Log::Contains("locked"));
    EXPECT_EQ(store->GetInt("Shard"), 5);

    other.Exec("ROLLBACK");
    // Nothing new was set, so this commit has to pick up what the two failed ones left pending.
    store->Commit();
    EXPECT_THAT(other.Entries(), ElementsAre("LastDate|NULL|5/6/2025", "Shard|5|NULL"));
    EXPECT_EQ(LogLinesNaming(dbFile.string()), 1);

    // A new run of failures after a good commit is worth a new line.
    other.Exec("BEGIN IMMEDIATE");
    store->SetInt("Shard", 6);
    store->Commit();
    EXPECT_EQ(LogLinesNaming(dbFile.string()), 2);
    other.Exec("ROLLBACK");
}

TEST_F(StoreFileTest, ACommitThatFailsPartWayWritesNoneOfTheFrameAndIsRetried) {
    {
        // A store of its own that closes here, so the two rows are in the file before the trigger
        // is added.
        auto store = Store::Open(dbFile);
        store->SetInt("Shard", 40);
        store->SetInt("Star", 2);
    }
    auto store = Store::Open(dbFile);
    RawDatabase other(dbFile);
    // Stands in for a disk that fills up in the middle of the frame's transaction.
    other.Exec(
        "CREATE TRIGGER full_disk BEFORE INSERT ON entries WHEN NEW.key = 'Score' "
        "BEGIN SELECT RAISE(ABORT, 'disk is full'); END");

    // The deletion and the first insert succeed and the insert of the score fails, so a frame
    // written without one transaction would already have lost the old rows.
    store->DeleteAll();
    store->SetInt("Shard", 41);
    store->SetInt("Score", 900);
    store->Commit();
    // The old values must be back unchanged, the deleted Star among them.
    EXPECT_THAT(other.Entries(), ElementsAre("Shard|40|NULL", "Star|2|NULL"));
    EXPECT_EQ(LogLinesNaming(dbFile.string()), 1);
    EXPECT_TRUE(Log::Contains("disk is full"));

    other.Exec("DROP TRIGGER full_disk");
    // The pending deletion must be repeated along with the sets, or Star would still be there.
    store->Commit();
    EXPECT_THAT(other.Entries(), ElementsAre("Score|900|NULL", "Shard|41|NULL"));
}

// ---------------------------------------------------------------------------------------------
// Values the file holds that the game did not write

TEST_F(StoreFileTest, ATableThatLostItsPrimaryKeyIsRebuiltWithTheLastRowOfEachKey) {
    {
        RawDatabase db(dbFile);
        // Without the primary key nothing stops the same key from being stored twice.
        db.Exec("CREATE TABLE entries(key TEXT, int_value INTEGER, text_value TEXT)");
        db.Exec(
            "INSERT INTO entries VALUES('Shard', 5, NULL), ('Star', 1, NULL), ('Shard', 7, NULL)");
    }
    auto store = Store::Open(dbFile);
    // The later of the two rows, 7, is the current value; 5 is a leftover.
    EXPECT_EQ(store->GetInt("Shard"), 7);
    store->SetInt("Shard", 8);
    store->Commit();
    RawDatabase db(dbFile);
    EXPECT_THAT(db.Entries(), ElementsAre("Shard|8|NULL", "Star|1|NULL"));
    // The column must be the primary key again, or the next writes could add duplicates once more.
    EXPECT_THAT(db.Rows("SELECT pk FROM pragma_table_info('entries') WHERE name = 'key'"),
                ElementsAre("1"));
    EXPECT_EQ(LogLinesNaming("lost its primary key"), 1);
}

TEST_F(StoreFileTest, ARebuiltTableHoldsTheLastWrittenRowOfEachKeyInTheFileAtOnce) {
    const struct {
        const char* what;
        const char* rows;
        // The rows expected in the file, as Entries formats them, while `held` is what the store
        // itself reports for the key.
        std::vector<std::string> entries;
        const char* key;
        const char* held;  // in memory
    } cases[] = {
        {"a number written twice",
         "('Shard', 5, NULL), ('Star', 1, NULL), ('Shard', 7, NULL)",
         {"Shard|7|NULL", "Star|1|NULL"},
         "Shard",
         "int 7"},
        {"three rows of one key",
         "('Shard', 5, NULL), ('Shard', 9, NULL), ('Shard', 7, NULL)",
         {"Shard|7|NULL"},
         "Shard",
         "int 7"},
        {"a number then text",
         "('LastDate', 3, NULL), ('LastDate', NULL, '5/6/2025')",
         {"LastDate|NULL|5/6/2025"},
         "LastDate",
         "text '5/6/2025'"},
        {"a row without a value last",
         "('Shard', 5, NULL), ('Shard', NULL, NULL)",
         {"Shard|NULL|NULL"},
         "Shard",
         "absent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a table without a key, so the one rebuilt for the previous case has to
        // go.
        fs::remove_all(folder);
        fs::create_directories(folder);
        {
            RawDatabase db(dbFile);
            db.Exec("CREATE TABLE entries(key TEXT, int_value INTEGER, text_value TEXT)");
            db.Exec(std::string("INSERT INTO entries VALUES") + c.rows);
        }
        auto store = Store::Open(dbFile);
        EXPECT_EQ(Held(*store, c.key), c.held);
        // Read by another connection before this one writes anything: a crash now keeps it.
        RawDatabase db(dbFile);
        // In the last case the row without a value wins over the 5 before it: the file keeps that
        // row, and the store reads the key as absent.
        EXPECT_EQ(db.Entries(), c.entries);
    }
}

TEST_F(StoreFileTest, TextWhereANumberBelongsReadsAsTheDefaultAndIsLoggedOnce) {
    {
        RawDatabase db(dbFile);
        db.Exec(
            "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value "
            "TEXT)");
        // SQLite keeps a value that does not fit the column's type as it is, so an INTEGER column
        // can really hold text, a fraction or a blob.
        db.Exec(
            "INSERT INTO entries VALUES('Shard', 'lots', NULL), ('Star', 2.5, NULL), "
            "('Score', X'00ff', NULL), ('LastDate', NULL, '5/6/2025'), ('Music', 0, NULL)");
    }
    auto store = Store::Open(dbFile);
    const struct {
        const char* key;
        long long expected;  // read with the default 42
    } cases[] = {{"Shard", 42}, {"Star", 42}, {"Score", 42}, {"LastDate", 42}, {"Music", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(store->GetInt(c.key, 42), c.expected) << c.key;
        // Read a second time so that the count below shows one log line for two reads.
        EXPECT_EQ(store->GetInt(c.key, 42), c.expected) << c.key;
        // A result of 42 means that the default was used, which has to be logged once. Music holds
        // a genuine 0 and must log nothing.
        EXPECT_EQ(LogLinesNaming(std::string("\"") + c.key + "\" holds text"),
                  c.expected == 42 ? 1 : 0)
            << c.key;
    }
}

TEST_F(StoreFileTest, NumbersAreSixtyFourBitAndIncrementsSaturateAtTheirBounds) {
    const struct {
        const char* what;
        long long stored;
        long long delta;
        // The bounds apply to the sum: 2147483647 + 1 within 0 to 9999 gives 9999, and with the
        // full 64-bit range it gives 2147483648.
        long long min, max;
        long long expected;
    } cases[] = {
        {"a star past 32 bits", 2147483647, 1, LLONG_MIN, LLONG_MAX, 2147483648},
        {"shards at the top of 32 bits", 2147483647, 1, 0, 9999, 9999},
        {"the 64-bit top", LLONG_MAX, 1, LLONG_MIN, LLONG_MAX, LLONG_MAX},
        {"the 64-bit bottom", LLONG_MIN, -1, LLONG_MIN, LLONG_MAX, LLONG_MIN},
        {"a large spend", 10, LLONG_MIN, 0, 9999, 0},
        {"an ordinary step", 40, 2, 0, 9999, 42},
    };
    for (const auto& c : cases) {
        {
            RawDatabase db(dbFile);
            db.Exec(
                "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, int_value "
                "INTEGER, text_value TEXT)");
            // The cases share one file and one key, so each replaces the value the last one left.
            db.Exec("INSERT OR REPLACE INTO entries VALUES('Value', " + std::to_string(c.stored) +
                    ", NULL)");
        }
        auto store = Store::Open(dbFile);
        EXPECT_EQ(store->GetInt("Value"), c.stored) << c.what << ": read as written";
        // The addition must not overflow on the way: LLONG_MAX + 1 stays at LLONG_MAX, and 10 +
        // LLONG_MIN stops at the lower bound of 0.
        EXPECT_EQ(store->AddInt("Value", c.delta, c.min, c.max), c.expected) << c.what;
        store.reset();
        // The bounded result must be in the file too, not just in the returned value.
        EXPECT_EQ(Store::Open(dbFile)->GetInt("Value"), c.expected) << c.what;
    }
}

// ---------------------------------------------------------------------------------------------
// Files that cannot be written or read at launch

// Retries on every commit, and a short wait for locks, so the tests need no clock.
class StoreRetryTest : public StoreFileTest {
  protected:
    void SetUp() override {
        StoreFileTest::SetUp();
        // An interval of 0 lets the very next commit try the file again, and 50 ms keeps the tests
        // that wait for a lock short.
        Store::SetTiming({.busyTimeoutMs = 50, .retrySeconds = 0});
    }
    void TearDown() override {
        // The timing is shared by all stores of the program, so later tests would inherit it.
        Store::SetTiming({});
        StoreFileTest::TearDown();
    }
};

TEST_F(StoreRetryTest, AFileThatCannotBeWrittenAtLaunchIsReadReadOnlyAndWrittenOnceItCanBe) {
    Store::Open(dbFile)->SetInt("Shard", 1);  // closed cleanly: the journal is folded in
    // Stands in for a read-only folder or a full disk, which this user (root) might write
    // through: the journal the file needs cannot be made.
    fs::create_directory(dbFile.string() + "-wal");

    // The directory in the journal's place blocks writing but leaves the database itself readable.
    auto store = Store::Open(dbFile);
    EXPECT_TRUE(store->ReadOnly());
    EXPECT_EQ(store->GetInt("Shard"), 1) << "the progress is loaded, not a first launch";
    store->SetInt("Shard", 2);
    store->Commit();
    // Two failed commits, yet the log must still have just the line from launch.
    store->Commit();
    EXPECT_EQ(Log::Lines().size(), 1u) << "said once, at launch";
    EXPECT_EQ(store->GetInt("Shard"), 2);

    // From here on the journal can be created, so the next commit should leave the read-only state
    // by itself.
    fs::remove(dbFile.string() + "-wal");
    store->Commit();
    EXPECT_FALSE(store->ReadOnly());
    EXPECT_TRUE(Log::Contains("can be written again"));
    store.reset();
    EXPECT_EQ(Store::Open(dbFile)->GetInt("Shard"), 2);
}

TEST_F(StoreRetryTest, AFileReachedAgainIsSaidToBeWrittenOnlyOnceAWriteHasSucceeded) {
    Store::Open(dbFile)->SetInt("Shard", 1);
    fs::create_directory(dbFile.string() + "-wal");
    auto store = Store::Open(dbFile);
    ASSERT_TRUE(store->ReadOnly());
    store->SetInt("Shard", 2);
    // The file can be opened for writing again, but the trigger added below still refuses the row.
    fs::remove(dbFile.string() + "-wal");
    {
        // Stands in for a disk with room to open the file but none for the write.
        RawDatabase other(dbFile);
        other.Exec(
            "CREATE TRIGGER full_disk BEFORE INSERT ON entries "
            "BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
    }
    // Opening succeeds and writing fails. The message must wait for the write, or the player would
    // be told of a save that did not happen.
    store->Commit();
    EXPECT_FALSE(Log::Contains("can be written again"));
    EXPECT_TRUE(Log::Contains("disk is full"));

    RawDatabase(dbFile).Exec("DROP TRIGGER full_disk");
    store->Commit();
    EXPECT_TRUE(Log::Contains("can be written again"));
    // The change made while the file was read-only has arrived.
    EXPECT_THAT(RawDatabase(dbFile).Entries(), ElementsAre("Shard|2|NULL"));
}

// A file locked the way another process with a rollback journal locks it while it writes.
class LockingProcess {
  public:
    explicit LockingProcess(const fs::path& file) : db(file) {
        // The order matters: under a rollback journal an exclusive transaction shuts out readers
        // as well, which it would not do under WAL.
        db.Exec("PRAGMA journal_mode=DELETE");
        db.Exec("BEGIN EXCLUSIVE");
    }
    // Ending the transaction is enough to drop the lock in the normal locking mode.
    void Release() { db.Exec("COMMIT"); }

  private:
    RawDatabase db;
};

TEST_F(StoreRetryTest, ALockAtLaunchIsWaitedForAndOneHeldLongerIsTriedAgainLater) {
    {
        auto store = Store::Open(dbFile);
        store->SetInt("Shard", 4);
    }
    {
        // Released while the store waits: the saved state loads as if nothing happened.
        Store::SetTiming({.busyTimeoutMs = 5000, .retrySeconds = 0});
        LockingProcess other(dbFile);
        // Lets go after 200 ms, far below the 5000 ms that the store is willing to wait, so the
        // open has to succeed within its wait.
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            other.Release();
        });
        auto store = Store::Open(dbFile);
        // Joined before the log is read and the timing changed, so that the other thread is
        // finished with the file.
        release.join();
        EXPECT_EQ(store->GetInt("Shard"), 4);
        EXPECT_TRUE(Log::Lines().empty());
        // The second half needs the wait to run out, which 50 ms makes quick.
        Store::SetTiming({.busyTimeoutMs = 50, .retrySeconds = 0});
    }
    LockingProcess other(dbFile);
    // The lock is held throughout, so the store starts without having seen the file.
    auto store = Store::Open(dbFile);
    EXPECT_EQ(LogLinesNaming("is locked by another process"), 1);
    EXPECT_FALSE(store->HasKey("Shard")) << "nothing could be read yet";
    store->SetInt("Star", 2);
    store->Commit();
    // The failed commit adds nothing to the line written at launch.
    EXPECT_EQ(Log::Lines().size(), 1u);

    other.Release();
    store->Commit();
    EXPECT_EQ(store->GetInt("Shard"), 4) << "what the file held joins the changes made meanwhile";
    EXPECT_EQ(store->GetInt("Star"), 2);
    store.reset();
    RawDatabase db(dbFile);
    // The loaded Shard must survive, and the Star set without knowledge of the file must be added
    // to it.
    EXPECT_THAT(db.Entries(), ElementsAre("Shard|4|NULL", "Star|2|NULL"));
}

TEST_F(StoreRetryTest, QuittingTriesALockedFileForABoundedTimeAndTellsWhatIsLeftUnsaved) {
    auto store = Store::Open(dbFile);
    store->SetInt("Shard", 5);
    store->Commit();
    RawDatabase other(dbFile);
    other.Exec("BEGIN IMMEDIATE");
    store->SetInt("Shard", 6);
    store->SetString("LastDate", "5/6/2025");
    // The lock is not released during these 0.2 seconds, so the call must give up and report false
    // instead of blocking the exit.
    EXPECT_FALSE(store->CommitWithin(0.2));
    // Listed by key and not in the order of setting, in which Shard came first.
    EXPECT_THAT(store->Unsaved(), ElementsAre("LastDate", "Shard"));
    EXPECT_THAT(store->LastError(), ::testing::HasSubstr("locked"));

    // The thread uses `other` while the main thread is inside CommitWithin and does not touch it
    // itself.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        other.Exec("ROLLBACK");
    });
    // Ten seconds is an upper limit; success should come soon after the lock goes at 100 ms.
    EXPECT_TRUE(store->CommitWithin(10));
    release.join();
    EXPECT_THAT(store->Unsaved(), IsEmpty());
    EXPECT_THAT(RawDatabase(dbFile).Entries(),
                ElementsAre("LastDate|NULL|5/6/2025", "Shard|6|NULL"));
    EXPECT_TRUE(Store::InMemory()->CommitWithin(0)) << "nothing was promised to a file";
}

// Another process that keeps the file to itself until it is closed: its lock outlasts any
// transaction it commits meanwhile.
class ExclusiveHolder {
  public:
    ExclusiveHolder(const fs::path& file, const std::string& journalMode)
        : db(std::make_unique<RawDatabase>(file)) {
        // The journal mode is set before the locks are taken, since it cannot be changed inside a
        // transaction.
        db->Exec("PRAGMA journal_mode=" + journalMode);
        // In this mode SQLite keeps its locks after a transaction ends, until the connection
        // closes.
        db->Exec("PRAGMA locking_mode=EXCLUSIVE");
        db->Exec("BEGIN EXCLUSIVE");
        // Writes a value back to itself, so a real write lock is taken while the saved numbers
        // stay as they were.
        db->Exec("UPDATE entries SET int_value = int_value WHERE key = 'Shard'");
    }
    // Closing the connection is what frees the file, and the transaction still open is rolled
    // back.
    void Release() { db.reset(); }

  private:
    std::unique_ptr<RawDatabase> db;
};

TEST_F(StoreRetryTest, ALockThatOutlastsTheWaitNeverLetsValuesBuiltFromNothingOverwriteTheFile) {
    // Both journal modes are tried, because they lock the file in different ways.
    for (const char* journalMode : {"WAL", "DELETE"}) {
        SCOPED_TRACE(journalMode);
        fs::remove_all(folder);
        fs::create_directories(folder);
        {
            auto store = Store::Open(dbFile);
            store->SetInt("Shard", 500);
            store->SetInt("Best_1", 900);
            store->SetInt("Music", 1);
        }
        Log::Clear();
        ExclusiveHolder other(dbFile, journalMode);
        auto store = Store::Open(dbFile);
        ASSERT_FALSE(store->HasKey("Shard")) << "the lock must outlast the wait";
        // What a session that never saw the file does: it collects shards from 0, sets a best
        // lower than the saved one, turns the music off and reaches something new.
        for (int pickup = 0; pickup < 12; ++pickup) store->AddInt("Shard", 1, 0, 9999);
        // Unlike AddInt, this gives a final value that was chosen without knowing the saved 900.
        store->SetInt("Best_1", 300);
        // The key was not visible, so this deletion says nothing about the value in the file and
        // must not remove it.
        store->DeleteKey("Music");
        store->SetInt("Level_2", 1);
        // The file is still locked, so these changes have to wait in memory.
        store->Commit();

        other.Release();
        // Now the file is read for the first time and merged: increments are applied to the saved
        // number, 500 + 12 = 512, a set or a deletion gives way to a key the file already has, and
        // a new key is added.
        store->Commit();
        EXPECT_EQ(store->GetInt("Shard"), 512) << "the pickups go on top of the saved balance";
        EXPECT_EQ(store->GetInt("Best_1"), 900);
        EXPECT_EQ(store->GetInt("Music"), 1);
        EXPECT_EQ(store->GetInt("Level_2"), 1);
        store.reset();
        // The file must agree with memory after the merge.
        RawDatabase db(dbFile);
        EXPECT_THAT(db.Entries(), ElementsAre("Best_1|900|NULL", "Level_2|1|NULL", "Music|1|NULL",
                                              "Shard|512|NULL"));
    }
}

TEST_F(StoreRetryTest, ExtraTablesAttachedWhileTheFileIsUnreadKeepWhatTheFileHolds) {
    {
        auto store = Store::Open(dbFile);
        LocalServiceRecords records;
        store->Attach(records);
        records.Post("board", 900, Date{2026, 12, 20});
        // Detached while both are alive: the records are declared after the store and would be
        // destroyed before it.
        store->Detach(records);
    }
    ExclusiveHolder other(dbFile, "WAL");
    auto store = Store::Open(dbFile);
    LocalServiceRecords records;
    store->Attach(records);
    // Accepted, because with the file unread there is nothing to compare 300 with.
    EXPECT_TRUE(records.Post("board", 300, Date{2026, 12, 24})) << "no best is known yet";
    other.Release();
    store->Commit();
    store->Detach(records);
    // Once the file is read its 900 must win, both here in memory and in the table checked below.
    EXPECT_EQ(records.Best("board")->value, 900);
    EXPECT_THAT(RawDatabase(dbFile).Rows("SELECT board, score FROM service_scores"),
                ElementsAre("board|900"));
}

TEST_F(StoreRetryTest, AFileReadLateIsLoadedEvenWhenNothingChangedMeanwhile) {
    Store::Open(dbFile)->SetInt("Shard", 500);
    ExclusiveHolder other(dbFile, "WAL");
    auto store = Store::Open(dbFile);
    ASSERT_FALSE(store->HasKey("Shard"));
    other.Release();
    // With nothing pending, a commit that returned early would leave the store empty for the whole
    // session.
    store->Commit();
    EXPECT_EQ(store->GetInt("Shard"), 500);
}

TEST_F(StoreRetryTest, AnIncrementWhileTheFileIsUnreadStaysWithinItsBounds) {
    Store::Open(dbFile)->SetInt("Shard", 9995);
    ExclusiveHolder other(dbFile, "WAL");
    auto store = Store::Open(dbFile);
    // In memory this is 0 + 8 = 8, within the bounds. On top of the saved 9995 it would be 10003,
    // so the limit of 9999 has to be applied again at the merge.
    store->AddInt("Shard", 8, 0, 9999);
    other.Release();
    store->Commit();
    EXPECT_EQ(store->GetInt("Shard"), 9999);
}

struct ReadOnlyCase {
    const char* name;
    // Takes the permission away and returns the path that must then refuse writing, which may be
    // the file or the folder.
    std::function<fs::path(const fs::path& folder, const fs::path& file)> lockDown;
};

// Runs `body` as a user that read-only permissions stop: this one, or when this one is root
// (as in CI), a child process that has dropped to the unprivileged user "nobody". The child's
// failures are its own gtest's, printed as they happen, and its exit status says whether any.
void AsUnprivilegedUser(const fs::path& folder, const std::function<void()>& body) {
    // An ordinary user is already stopped by permissions, so no second process is needed.
    if (::geteuid() != 0) {
        body();
        return;
    }
    const uid_t nobody = 65534;
    // Hands over the folder, because the body creates files in it and changes its permissions,
    // which takes ownership.
    ASSERT_EQ(::chown(folder.c_str(), nobody, nobody), 0);
    // Output still in the buffers would be copied into the child and printed twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Groups go first, then the group id, and the user id last: once the user is changed the
        // process has no right to change the rest.
        const bool dropped =
            ::setgroups(0, nullptr) == 0 && ::setgid(nobody) == 0 && ::setuid(nobody) == 0;
        EXPECT_TRUE(dropped) << "cannot become nobody";
        // If the drop failed, the body would run as root, and root writes through read-only
        // permissions.
        if (dropped) body();
        // `_exit` does not flush the stdio buffers, so the child's failure messages would be lost
        // without this.
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A crash of the child counts as a failure too, not just a non-zero exit status.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the checks run as nobody failed (above)";
}

TEST_F(StoreFileTest, AReadOnlyFileOrFolderIsLoggedOnceAndTheStoreKeepsValuesInMemory) {
    const ReadOnlyCase cases[] = {
        {"read-only file",
         [](const fs::path&, const fs::path& file) {
             fs::permissions(
                 file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
             return file;
         }},
        {"read-only folder",
         [](const fs::path& folder, const fs::path&) {
             fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
             return folder;
         }},
    };
    AsUnprivilegedUser(folder, [&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // The previous case may have left the folder read-only, and then it could not be
            // emptied.
            fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
            for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
            // The saved value is written and the store closed before the lock-down, so the file
            // has something to read.
            Store::Open(dbFile)->SetInt("Shard", 1);
            Log::Clear();

            const fs::path locked = c.lockDown(folder, dbFile);
            // Guards the test itself: if this user could still write, the checks below would say
            // nothing about read-only files.
            ASSERT_NE(::access(locked.c_str(), W_OK), 0) << "this user writes through it";

            auto store = Store::Open(dbFile);
            EXPECT_EQ(store->GetInt("Shard"), 1) << "read as it is";
            store->SetInt("Shard", 2);
            store->Commit();
            // Again two failed commits, to show that the one log line is not repeated.
            store->Commit();
            EXPECT_EQ(store->GetInt("Shard"), 2);
            EXPECT_EQ(Log::Lines().size(), 1u);
            EXPECT_EQ(LogLinesNaming(dbFile.string()), 1);
            // Retrying does not help against permissions, so the call ends after its 0.1 seconds
            // and the key stays listed as unsaved.
            EXPECT_FALSE(store->CommitWithin(0.1)) << "the change cannot reach the file";
            EXPECT_THAT(store->Unsaved(), ElementsAre("Shard"));
        }
    });
}

}  // namespace
