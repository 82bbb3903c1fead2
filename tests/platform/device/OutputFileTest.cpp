/*
 * Writes through OutputFile into a scratch folder and then looks at the disk. Open returns an
 * object, or null with an error text; Close reports whether the data arrived, and destroying the
 * object without Close abandons the output. Shown decides whether new content appears under the
 * name at once or only on Close.
 */
#include "platform/device/OutputFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
namespace fs = std::filesystem;

// A folder holding "old" with a second name, "other name".
class OutputFiles : public ::testing::Test {
  protected:
    // The process id keeps runs side by side apart; a folder left by an earlier run with the same
    // id is cleared first.
    void SetUp() override {
        folder = fs::temp_directory_path() / ("nebula_output_files_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(folder / "old") << "old";
        // Both names lead to the same data, so writing in place through one would show up under
        // the other.
        fs::create_hard_link(folder / "old", folder / "other name");
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string Read(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Counts directory entries: the two names of one file make 2, and a leftover temporary file
    // would be a third.
    size_t Files() { return std::distance(fs::directory_iterator(folder), {}); }

    fs::path folder;
};
}  // namespace

TEST_F(OutputFiles, AnOutputReplacesTheNameAndLeavesAnotherNameOfTheOldFileAlone) {
    for (auto shown : {OutputFile::Shown::AtOnce, OutputFile::Shown::WhenClosed}) {
        std::string error;
        auto out = OutputFile::Open((folder / "other name").string(), shown, error);
        ASSERT_TRUE(out) << error;
        out->Write("new");
        // Without the flush, "new" could still sit in a buffer when the AtOnce case reads the file
        // back.
        out->Flush();
        EXPECT_EQ(Read(folder / "other name"), shown == OutputFile::Shown::AtOnce ? "new" : "old")
            << "in place from the start, or only once complete";
        ASSERT_TRUE(out->Close(error)) << error;
        EXPECT_EQ(Read(folder / "other name"), "new");
        EXPECT_EQ(Read(folder / "old"), "old");
        EXPECT_EQ(Files(), 2u) << "no file left beside it";
        // The name now belongs to the new file. Linking it to "old" again gives the second mode
        // the same start.
        fs::remove(folder / "other name");
        fs::create_hard_link(folder / "old", folder / "other name");
    }
}

TEST_F(OutputFiles, AnAbandonedOutputLeavesWhatWasThere) {
    std::string error;
    auto out = OutputFile::Open((folder / "old").string(), OutputFile::Shown::WhenClosed, error);
    ASSERT_TRUE(out) << error;
    out->Write("half");
    // Destroyed without Close: the half-written text must neither replace "old" nor stay behind as
    // a file of its own.
    out.reset();
    EXPECT_EQ(Read(folder / "old"), "old");
    EXPECT_EQ(Files(), 2u);
}

TEST_F(OutputFiles, AFailedWriteIsAFailedClose) {
    // /dev/full can be opened, but writing to it fails as on a full disk, so the error has to
    // surface by the time of Close.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "this system has no /dev/full";
    for (auto shown : {OutputFile::Shown::AtOnce, OutputFile::Shown::WhenClosed}) {
        std::string error;
        auto out = OutputFile::Open("/dev/full", shown, error);
        ASSERT_TRUE(out) << error;
        out->Write("a line");
        EXPECT_FALSE(out->Close(error));
        EXPECT_NE(error.find("No space left"), std::string::npos) << error;
    }
}

TEST_F(OutputFiles, WhatCannotBeMadeIsSaidBeforeAnythingIsMade) {
    const struct {
        fs::path file;
        bool opens;
    } cases[] = {
        {folder / "new", true},
        {folder / "old", true},
        {"/dev/null", true},
        {folder, false},
        {folder / "no folder" / "new", false},
    };
    for (const auto& c : cases) {
        std::string error;
        // CanOpen must give the same answer as Open. The object Open returns dies within its own
        // check, never closed, so even "new" is not left in the folder.
        EXPECT_EQ(OutputFile::CanOpen(c.file.string(), error), c.opens) << c.file << ": " << error;
        EXPECT_EQ(
            OutputFile::Open(c.file.string(), OutputFile::Shown::WhenClosed, error) != nullptr,
            c.opens)
            << c.file;
    }
    EXPECT_EQ(Files(), 2u) << "checked and abandoned, nothing made";
}
