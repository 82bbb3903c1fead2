/*
 * Runs StartChecks::Check over a table of command lines and data folders and holds it to two
 * promises: it reports the expected problem, or none, and it changes nothing on disk. The fixture
 * builds one work folder, and the cases run in turn against that same folder. Its contents are
 * therefore compared once, after the loop, where a case that wrote, truncated or left a probe file
 * behind shows up.
 */
#include "app/StartChecks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
namespace fs = std::filesystem;

// A work folder with a data folder holding a save, a plain file and a folder.
class StartCheckFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        // Leftovers under that name are removed first, because create_hard_link throws when the
        // new name already exists.
        work = fs::temp_directory_path() / ("nebula_start_checks_" + std::to_string(::getpid()));
        fs::remove_all(work);
        fs::create_directories(work / "data");
        fs::create_directories(work / "a folder");
        // The unnamed stream closes at the end of its statement, so the text has reached the file
        // before it is linked or read.
        std::ofstream(work / "data" / "save.db") << "the player's progress";
        std::ofstream(work / "a file") << "kept";
        // Second names of saved-state files, outside the data folder.
        for (const char* file : {"save.db-wal", "save.db-shm", "save.db.lock"})
            std::ofstream(work / "data" / file) << "the store's own";
        // A hard link is the same file under another path: opening it for writing would truncate
        // the save, yet comparing paths would not reveal that. The target has to exist before it
        // can be linked.
        fs::create_hard_link(work / "data" / "save.db", work / "a link to the save");
        fs::create_hard_link(work / "data" / "save.db-wal", work / "a link to the log");
        fs::create_hard_link(work / "data" / "save.db.lock", work / "a link to the lock");
    }
    void TearDown() override { fs::remove_all(work); }

    std::string Read(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path work;
};
}  // namespace

TEST_F(StartCheckFiles, OutputsAndTheDataFolderAreCheckedBeforeAnythingIsTouched) {
    const struct {
        const char* what;
        std::string dataDir;  // under work
        // A pointer to member lets each row pick the option that receives the file, so trace,
        // screenshot and scene dump share one loop.
        std::string CommandLine::*option;
        std::string file;     // under work; empty: no output
        const char* problem;  // empty: none
    } cases[] = {
        {"a sound run", "data", &CommandLine::traceFile, "trace.txt", ""},
        {"an existing output", "data", &CommandLine::traceFile, "a file", ""},
        {"a data folder yet to be made", "new/data", &CommandLine::traceFile, "", ""},
        {"the data folder is a file", "a file", &CommandLine::traceFile, "",
         "is a file, not a folder"},
        {"the data folder under a file", "a file/data", &CommandLine::traceFile, "",
         "lies under the file"},
        {"a trace over the save", "data", &CommandLine::traceFile, "data/save.db",
         "would overwrite the saved state"},
        {"a screenshot over its journal, spelt another way", "data", &CommandLine::screenshotFile,
         "a folder/../data/save.db-wal", "would overwrite the saved state"},
        {"a dump over the folder's lock", "data", &CommandLine::dumpSceneFile, "data/save.db.lock",
         "would overwrite the saved state"},
        {"a trace through a hard link to the save", "data", &CommandLine::traceFile,
         "a link to the save", "would overwrite the saved state"},
        {"a screenshot through a hard link to its log", "data", &CommandLine::screenshotFile,
         "a link to the log", "would overwrite the saved state"},
        {"a dump through a hard link to the lock", "data", &CommandLine::dumpSceneFile,
         "a link to the lock", "would overwrite the saved state"},
        {"an output that is a folder", "data", &CommandLine::dumpSceneFile, "a folder",
         "is a folder, not a file"},
        {"an output in no folder", "data", &CommandLine::screenshotFile, "nowhere/shot.png",
         "cannot be written"},
    };
    for (const auto& c : cases) {
        CommandLine options;
        // With no file the option keeps its default, so the row judges the data folder alone.
        if (!c.file.empty()) options.*c.option = (work / c.file).string();
        const auto problem = StartChecks::Check(options, work / c.dataDir);
        if (*c.problem == 0) {
            EXPECT_FALSE(problem) << c.what << ": " << *problem;
        } else {
            // ASSERT, since the next line dereferences the result; a missing problem ends the test
            // here.
            ASSERT_TRUE(problem) << c.what;
            EXPECT_NE(problem->find(c.problem), std::string::npos) << c.what << ": " << *problem;
        }
    }
    EXPECT_EQ(Read(work / "data" / "save.db"), "the player's progress");
    EXPECT_EQ(Read(work / "a file"), "kept") << "checked, not truncated";
    EXPECT_FALSE(fs::exists(work / "trace.txt")) << "a probe leaves nothing behind";
    EXPECT_FALSE(fs::exists(work / "new")) << "the data folder is made only after every check";
    // The six are "data", "a folder", "a file" and the three links; one stray probe file would
    // make seven.
    EXPECT_EQ(std::distance(fs::directory_iterator(work), fs::directory_iterator()), 6)
        << "no probe file left in the folder";
}
