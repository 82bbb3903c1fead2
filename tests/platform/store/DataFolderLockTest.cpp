/*
 * Checks that one copy of the game at a time can hold the data folder, also when its files are
 * deleted or its permissions change. The fixture gives each test a folder path of its own and
 * forks a child that plays the second copy. A lock lasts as long as the object that Acquire
 * returns, so the tests keep that object while others try and reset it to let them in.
 */
#include "platform/store/DataFolderLock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

class DataFolderLockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static int counter = 0;
        // The folder is one level below a directory of the test's own and is not created here,
        // since one test needs it to be missing.
        folder =
            fs::temp_directory_path() /
            ("nebula-lock-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter)) /
            "data";
        fs::remove_all(folder.parent_path());
    }
    void TearDown() override {
        // Errors go into this variable instead of being thrown, as a test may end without the
        // folder existing.
        std::error_code error;
        // A folder left read-only could not be emptied, so write permission comes back first.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(folder.parent_path(), error);
    }

    // What a second copy of the game finds: true when it got the folder.
    bool SecondProcessAcquires() const {
        // A real process is needed because a lock can behave differently between processes than
        // within one. The child leaves through `_exit`, so it runs none of the test program's
        // cleanup, and whatever lock it got ends with it.
        const pid_t child = ::fork();
        if (child == 0) {
            std::string reason;
            ::_exit(DataFolderLock::Acquire(folder, reason) ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child that crashed counts as one that did not get the folder.
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    fs::path folder;
};

TEST_F(DataFolderLockTest, ASecondCopyIsKeptOutWhateverHappensToTheFilesInTheFolder) {
    const struct {
        const char* what;
        std::function<void(const fs::path&)> meanwhile;
    } cases[] = {
        {"nothing", [](const fs::path&) {}},
        {"every file in the folder deleted",
         [](const fs::path& f) {
             for (const auto& entry : fs::directory_iterator(f)) fs::remove_all(entry.path());
         }},
        {"the folder made read-only",
         [](const fs::path& f) {
             fs::permissions(f, fs::perms::owner_read | fs::perms::owner_exec);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string reason;
        auto first = DataFolderLock::Acquire(folder, reason);
        ASSERT_TRUE(first) << reason;
        // Gives the deleting case something to delete while the lock is held.
        std::ofstream(folder / "save.db.lock") << "";
        std::ofstream(folder / "save.db") << "";
        c.meanwhile(folder);

        EXPECT_FALSE(SecondProcessAcquires());
        std::string secondReason;
        // A second attempt from the same process is refused as well, and its reason must tell the
        // player about the other copy.
        EXPECT_FALSE(DataFolderLock::Acquire(folder, secondReason));
        EXPECT_NE(secondReason.find("another copy"), std::string::npos) << secondReason;

        // Destroying the owner's object is enough to free the folder; no file has to be cleaned up
        // by hand.
        first.reset();
        EXPECT_TRUE(SecondProcessAcquires()) << "the lock goes with its owner";
        // The next round has to create files in this folder again.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    }
}

TEST_F(DataFolderLockTest, AFolderYetToBeMadeIsMadeAndLockedBeforeTheStoreOpens) {
    ASSERT_FALSE(fs::exists(folder));
    std::string reason;
    auto first = DataFolderLock::Acquire(folder, reason);
    ASSERT_TRUE(first) << reason;
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_FALSE(SecondProcessAcquires());
}

TEST_F(DataFolderLockTest, AReadOnlyFolderWithNoLockFileStillAdmitsOneCopy) {
    fs::create_directories(folder);
    // Nothing can be created in the folder any more, so the lock has to work without making a file
    // there.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    std::string reason;
    auto first = DataFolderLock::Acquire(folder, reason);
    ASSERT_TRUE(first) << reason;
    EXPECT_FALSE(SecondProcessAcquires());
}

}  // namespace
