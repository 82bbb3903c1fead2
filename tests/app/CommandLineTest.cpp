/*
 * Feeds argument lists to CommandLine::Parse and checks both ways it can end, without starting a
 * game. Good lists are judged by a small predicate on the parsed options, bad ones by an empty
 * result together with an error text. The last test takes the README's table row on input scripts
 * as the reference and holds both the usage text and InputScript's parser to the actions written
 * there.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "platform/input/InputScript.h"

namespace {
using Args = std::vector<std::string>;
}

// Rows with an empty list pin the defaults, such as a server wait of 2 seconds and no chosen
// renderer. Others sit right on a limit: a step of 0.0001 equals minDt and is still taken, as are
// a width of 90, a height of 8192 and the largest 32-bit seed. A value may start with one dash, as
// "-t.txt" does, but not with two.
TEST(CommandLine, GoodOptionsAreRead) {
    const struct {
        Args args;
        // Comparisons in here are exact, so 0.016 has to be parsed to the very number the literal
        // gives.
        std::function<bool(const CommandLine&)> holds;
    } cases[] = {
        {{}, [](auto& c) { return !c.headless && !c.frames && !c.dt && c.screenshotFile.empty(); }},
        {{"--headless", "--frames", "60"}, [](auto& c) { return c.headless && c.frames == 60; }},
        {{"--frames", "0"}, [](auto& c) { return !c.headless && c.frames == 0; }},
        {{"--dt", "0.016"}, [](auto& c) { return c.dt && *c.dt == 0.016; }},
        {{"--dt", "0.0001"}, [](auto& c) { return c.dt && *c.dt == CommandLine::minDt; }},
        {{"--trace", "-t.txt"}, [](auto& c) { return c.traceFile == "-t.txt"; }},
        {{"--seed", "4294967295"}, [](auto& c) { return c.seed == 4294967295u; }},
        {{"--screenshot", "/tmp/x.png"}, [](auto& c) { return c.screenshotFile == "/tmp/x.png"; }},
        {{"--input", "run.txt"}, [](auto& c) { return c.inputFile == "run.txt"; }},
        {{"--dump-scene", "tree.txt"}, [](auto& c) { return c.dumpSceneFile == "tree.txt"; }},
        {{"--digest", "end.txt"}, [](auto& c) { return c.digestFile == "end.txt"; }},
        {{"--trace", "t.txt", "--data-dir", "d"},
         [](auto& c) { return c.traceFile == "t.txt" && c.dataDir == "d"; }},
        {{"--help"}, [](auto& c) { return c.help; }},
        {{"--today", "2024-02-29"},
         [](auto& c) {
             // 2024 is a leap year, so this day exists; the same day in 2025 is among the errors
             // below.
             return c.today == Date{2024, 2, 29};
         }},
        {{}, [](auto& c) { return c.ads.empty() && !c.servicesOffline; }},
        {{"--ads", "finished"}, [](auto& c) { return c.ads == "finished"; }},
        {{"--ads", "skipped"}, [](auto& c) { return c.ads == "skipped"; }},
        {{"--ads", "failed", "--services", "offline"},
         [](auto& c) { return c.ads == "failed" && c.servicesOffline; }},
        {{"--record", "r.nprp", "--seed", "3"},
         [](auto& c) { return c.recordFile == "r.nprp" && c.seed == 3u; }},
        {{"--replay", "r.nprp", "--headless", "--trace", "t.txt", "--record", "again.nprp"},
         [](auto& c) { return c.replayFile == "r.nprp" && c.recordFile == "again.nprp"; }},
        {{"--export-runs", "runs"}, [](auto& c) { return c.exportRunsDir == "runs"; }},
        {{}, [](auto& c) { return c.server.empty() && c.serverWaitSeconds == 2; }},
        {{"--server", "http://127.0.0.1:8080", "--server-wait", "0"},
         [](auto& c) { return c.server == "http://127.0.0.1:8080" && c.serverWaitSeconds == 0; }},
        {{}, [](auto& c) { return !c.renderer; }},
        {{"--renderer", "auto"},
         [](auto& c) { return c.renderer == DrawingPath::Kind::Automatic; }},
        {{"--renderer", "gpu"}, [](auto& c) { return c.renderer == DrawingPath::Kind::Gpu; }},
        {{"--renderer", "software"},
         [](auto& c) { return c.renderer == DrawingPath::Kind::Software; }},
        {{}, [](auto& c) { return !c.size && !c.safeArea; }},
        {{"--size", "1170x2532"},
         [](auto& c) { return c.size && c.size->width == 1170 && c.size->height == 2532; }},
        {{"--size", "90x8192"}, [](auto& c) { return c.size && c.size->height == 8192; }},
        {{"--safe-area", "141,0,102.5,0"},
         [](auto& c) {
             // The first of the four numbers is the top and the third the bottom. Fractions are
             // allowed, and 102.5 has an exact float value, so comparing with == holds.
             return c.safeArea && c.safeArea->top == 141 && c.safeArea->bottom == 102.5f &&
                    c.safeArea->left == 0 && c.safeArea->right == 0;
         }},
    };
    for (const auto& c : cases) {
        std::string error;
        auto parsed = CommandLine::Parse(c.args, error);
        // Has to be an ASSERT: the next line dereferences the result, which is empty when parsing
        // failed.
        ASSERT_TRUE(parsed) << error;
        EXPECT_TRUE(c.holds(*parsed)) << testing::PrintToString(c.args);
    }
}

// Several rows lie one step past a limit that the good options reach: 89 wide against 90, 8193
// high against 8192, 0.00009 against 0.0001. Words are matched by case, so "GPU", "Finished" and a
// capital X in a size are refused. An empty value counts as no value. Options that clash with a
// replay are refused whichever comes first, as the row with "--services" ahead of "--replay"
// shows.
TEST(CommandLine, ABadOptionOrValueIsAnError) {
    const Args cases[] = {
        {"--fullscreen"},
        {"--size", "1080"},
        {"--size", "1080x"},
        {"--size", "x1920"},
        {"--size", "89x1920"},
        {"--size", "1080x8193"},
        {"--size", "1080X1920"},
        {"--size", "1080x1920x3"},
        {"--safe-area", "1,2,3"},
        {"--safe-area", "1,2,3,4,5"},
        {"--safe-area", "1,2,-3,4"},
        {"--safe-area", "1,,3,4"},
        {"--safe-area", "1,2,3,4,"},
        {"--frames"},
        {"--frames", "-1"},
        {"--frames", "ten"},
        {"--dt", "0"},
        {"--dt", "nan"},
        // Numbers are plain decimal, the same for every option.
        {"--dt", " 0.01"},
        {"--dt", "0x1p-4"},
        {"--dt", "+0.5"},
        {"--frames", " 5"},
        {"--seed", "0x10"},
        {"--seed", "-3"},
        {"--screenshot"},
        {"--input", ""},
        {"--dump-scene"},
        {"--digest", "--headless"},
        {"--trace", ""},
        {"headless"},
        // A forgotten value must not turn the next option into a file name or a number.
        {"--frames", "1", "--trace", "--headless"},
        {"--screenshot", "--dump-scene", "tree.txt"},
        {"--data-dir", "--headless"},
        {"--frames", "--5"},
        // The clock would never move: frames are at least CommandLine::minDt.
        {"--dt", "1e-300"},
        {"--dt", "0.00009"},
        {"--today"},
        {"--today", "2025-02-29"},
        {"--today", "24-12-2025"},
        {"--ads"},
        {"--ads", "Finished"},
        {"--ads", "watched"},
        {"--services"},
        {"--services", "online"},
        {"--ads", "--headless"},
        {"--record"},
        {"--replay", ""},
        {"--export-runs", "--headless"},
        // A replay brings its own seed, step, day, answers and inputs.
        {"--replay", "r.nprp", "--seed", "1"},
        {"--replay", "r.nprp", "--dt", "0.02"},
        {"--replay", "r.nprp", "--input", "s.txt"},
        {"--replay", "r.nprp", "--today", "2025-01-01"},
        {"--replay", "r.nprp", "--ads", "finished"},
        {"--services", "offline", "--replay", "r.nprp"},
        {"--replay", "r.nprp", "--export-runs", "runs"},
        // A replay never goes online.
        {"--replay", "r.nprp", "--server", "http://127.0.0.1:8080"},
        {"--server", "127.0.0.1:8080"},
        {"--server", "--headless"},
        {"--server-wait", "-1"},
        {"--server-wait", "601"},
        {"--renderer"},
        {"--renderer", "GPU"},
        {"--renderer", "opengl"},
    };
    for (const Args& args : cases) {
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(args, error)) << testing::PrintToString(args);
        // A refusal must also say why, so a parser that fails silently does not pass.
        EXPECT_FALSE(error.empty()) << testing::PrintToString(args);
    }
}

TEST(CommandLine, TheHelpListsEveryInputScriptActionAndKeyTheReadmeGives) {
    // NP_SOURCE_DIR has to be a string defined by the build. If the README can't be opened the
    // text is empty, and the ASSERT on the row stops the test.
    std::ifstream file(std::string(NP_SOURCE_DIR) + "/README.md");
    const std::string readme{std::istreambuf_iterator<char>(file), {}};
    // The row is found by the exact text of its first cell, so rewording or respacing that cell in
    // the README fails here.
    const size_t row = readme.find("| `--input FILE` |");
    ASSERT_NE(row, std::string::npos);
    // Only this one line is searched, so script examples elsewhere in the README don't count. Were
    // it the last line without a newline, the count would be huge and substr would take the rest.
    const std::string input = readme.substr(row, readme.find('\n', row) - row);
    const std::string help = CommandLine::Usage("nebula-paws");
    // The opening backtick and the closing space are part of the mark, so what follows it is the
    // action itself.
    const std::string mark = "`<seconds> ";
    int actions = 0;
    for (size_t at = input.find(mark); at != std::string::npos; at = input.find(mark, at + 1)) {
        const size_t start = at + mark.size();
        // Takes the text up to the closing backtick. From "`<seconds> click NAME`" this gives
        // "click NAME", and the verb below becomes "click". An action without an argument has no
        // space, so the whole text is the verb.
        const std::string written = input.substr(start, input.find('`', start) - start);
        const std::string verb = written.substr(0, written.find(' '));
        actions++;
        EXPECT_NE(help.find("<seconds> " + verb), std::string::npos) << verb;
        // For the key action both texts must also name each key, since a verb alone would not tell
        // a reader what to write after it.
        for (const char* key : {"space", "escape"})
            if (verb == "key") {
                EXPECT_NE(written.find(key), std::string::npos) << "the README's keys: " << written;
                EXPECT_NE(help.find(key), std::string::npos) << key;
            }
        // The line built below gives an argument only to click and press, so a key action would go
        // to the parser without its key.
        if (verb == "key") continue;
        std::string error;
        // Makes the shortest script line for the verb, at second 1: "1 click A" for an action that
        // needs a name, "1 down" for one that doesn't.
        std::istringstream line("1 " + verb + (verb == "click" || verb == "press" ? " A" : ""));
        EXPECT_TRUE(InputScript::Parse(line, error)) << verb << ": " << error;
    }
    // Guards against a loop that finds nothing and so checks nothing. An action added to or taken
    // from the README's row means changing this number too.
    EXPECT_EQ(actions, 6) << input;
}
