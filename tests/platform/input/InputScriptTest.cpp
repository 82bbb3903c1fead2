/*
 * Checks how a text script of timed input is read into a list of actions and how those actions are
 * given out as time passes. The parsing tests pass strings through one helper, and a bad line must
 * give no script at all, only an error. Another test moves the script's time forward by hand with
 * TakeDue until nothing is left. The last ones load real paths, among them a pipe and an endless
 * device, which a plain read would block on or never finish.
 */
#include "platform/input/InputScript.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
// Lets a case be a plain string with no file behind it. The stream dies when this returns, so the
// script must hold all it needs by then.
std::optional<InputScript> Parse(const std::string& text, std::string& error) {
    std::istringstream in(text);
    return InputScript::Parse(in, error);
}
using Kind = ScriptAction::Kind;
}  // namespace

TEST(InputScript, GoodLinesReadAsTimedActions) {
    // Covers the freedom a line has: blanks and tabs before the time and around the name are
    // dropped, while single spaces inside a name stay. A # ends the line, even with an apostrophe
    // after it. The time may lack its leading zero or use an exponent, so 1e1 is 10 seconds.
    const struct {
        const char* line;
        double time;
        Kind kind;
        const char* target;
    } cases[] = {
        {"1 click Accept Button", 1, Kind::Click, "Accept Button"},
        {"  0.5\tclick   Level Play Button  ", 0.5, Kind::Click, "Level Play Button"},
        {"2 click Play Button # the main menu's", 2, Kind::Click, "Play Button"},
        {"0 down", 0, Kind::Down, ""},
        {".25 up", 0.25, Kind::Up, ""},
        {"3 key space", 3, Kind::Key, "space"},
        {"3 key escape", 3, Kind::Key, "escape"},
        {"1e1 up", 10, Kind::Up, ""},
        {"4 press Play Button", 4, Kind::Press, "Play Button"},
        {"5 release", 5, Kind::Release, ""},
    };
    for (auto c : cases) {
        std::string error;
        auto script = Parse(c.line, error);
        // Both of these must be ASSERTs: the lines below dereference the optional and take element
        // 0.
        ASSERT_TRUE(script) << c.line << ": " << error;
        ASSERT_EQ(script->Actions().size(), 1u) << c.line;
        const ScriptAction& a = script->Actions()[0];
        EXPECT_DOUBLE_EQ(a.time, c.time) << c.line;
        EXPECT_EQ(a.kind, c.kind) << c.line;
        EXPECT_EQ(a.target, c.target) << c.line;
    }
}

TEST(InputScript, ABadLineIsAnErrorNamingItsNumber) {
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"click Accept", "line 1: the time must be seconds"},
        {"# a comment\n\n-1 down", "line 3: the time must be seconds"},
        {"nan down", "line 1: the time must be seconds"},
        {"inf down", "line 1: the time must be seconds"},
        {"1s down", "line 1: the time must be seconds"},
        {"0x10 down", "line 1: the time must be seconds"},
        {"+1 down", "line 1: the time must be seconds"},
        {"1 jump", "line 1: unknown action 'jump'"},
        {"1", "line 1: an action must follow the time"},
        {"1 click", "line 1: click needs an object name"},
        {"1 click # no name", "line 1: click needs an object name"},
        {"1 down now", "line 1: down takes nothing after it"},
        {"1 key enter", "line 1: key needs space or escape"},
        {"1 key", "line 1: key needs space or escape"},
        {"1 press", "line 1: press needs an object name"},
        {"1 release Play", "line 1: release takes nothing after it"},
        {"1 Click Play", "line 1: unknown action 'Click'"},
        {"2 down\n1 up", "line 2: the time goes back: 1 comes after 2"},
    };
    for (auto c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.script, error)) << c.script;
        // With a start of 0, rfind can match only at the beginning, so this is a prefix test: the
        // message may say more after the expected text.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.script << " gave: " << error;
    }
}

TEST(InputScript, CommentsAndBlankLinesAreSkippedAndEqualTimesKeepTheirOrder) {
    std::string error;
    auto script = Parse("# start\n\n   \n1 down\n1 up # same time\n", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->Actions().size(), 2u);
    EXPECT_EQ(script->Actions()[0].kind, Kind::Down);
    EXPECT_EQ(script->Actions()[1].kind, Kind::Up);
    EXPECT_EQ(script->Actions()[1].line, 5);
}

TEST(InputScript, ActionsAreHandedOutOnceWhenTheirTimeHasCome) {
    std::string error;
    // The limit is inclusive: at 0.5 both actions of that time come out together, and asking again
    // at 0.5 gives none. A jump to 100 still hands out the action due at 2, so a slow frame loses
    // nothing.
    auto script = Parse("0 down\n0.5 up\n0.5 down\n2 up", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->TakeDue(0).size(), 1u);
    EXPECT_EQ(script->TakeDue(0.4).size(), 0u);
    EXPECT_EQ(script->TakeDue(0.5).size(), 2u);
    EXPECT_EQ(script->TakeDue(0.5).size(), 0u);
    EXPECT_FALSE(script->Done());
    EXPECT_EQ(script->TakeDue(100).size(), 1u);
    EXPECT_TRUE(script->Done());
}

TEST(InputScript, AFileThatCannotBeReadIsAnErrorNamingIt) {
    std::string error;
    EXPECT_FALSE(InputScript::Load("/nonexistent/folder/script.txt", error));
    EXPECT_NE(error.find("/nonexistent/folder/script.txt"), std::string::npos);
}

TEST(InputScript, OnlyAReadableFileOfAtMostTheDocumentedSizeLoads) {
    namespace fs = std::filesystem;
    // The process id keeps test runs that go on at the same time out of each other's folder.
    const fs::path folder =
        fs::temp_directory_path() / ("nebula_input_scripts_" + std::to_string(::getpid()));
    // Clears what an aborted run with the same id may have left; mkfifo fails if its path already
    // exists.
    fs::remove_all(folder);
    fs::create_directories(folder / "a folder");
    std::ofstream(folder / "fits.txt") << "1 down\n";
    std::ofstream(folder / "too large.txt") << "1 down\n";
    // Growing the file fills it with zeros, so it gets one byte over the limit without writing
    // them here. It still begins with a good line.
    fs::resize_file(folder / "too large.txt", InputScript::maxBytes + 1);
    // Opening a pipe to read normally waits for a writer, so a Load that did not look at the file
    // type first would hang the test here.
    ASSERT_EQ(::mkfifo((folder / "a pipe").c_str(), 0600), 0);  // nobody writes to it
    // The size message spells out 8388608 (8 x 1024 x 1024), so a change to maxBytes has to be
    // made here as well.
    const struct {
        const char* file;
        const char* error;  // empty: loads
    } cases[] = {
        {"fits.txt", ""},
        {"a folder", "is a folder, not a file"},
        {"missing.txt", "cannot read the input script"},
        {"too large.txt", "bytes; a script may hold at most 8388608"},
        {"a pipe", "is not a regular file"},
        {"/dev/zero", "is not a regular file"},  // endless, and its size says 0
    };
    for (auto c : cases) {
        std::string error;
        const fs::path file = *c.file == '/' ? fs::path(c.file) : folder / c.file;
        const auto script = InputScript::Load(file.string(), error);
        EXPECT_EQ(script.has_value(), *c.error == 0) << c.file << ": " << error;
        // An empty expected text is found in any string, so for the file that loads this line
        // passes and the check above does the work.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.file << ": " << error;
    }
    fs::remove_all(folder);
}
