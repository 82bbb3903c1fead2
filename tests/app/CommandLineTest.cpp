#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
using Args = std::vector<std::string>;
}

TEST(CommandLine, GoodOptionsAreRead) {
    const struct {
        Args args;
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
             return c.today == Date{2024, 2, 29};
         }},
        {{}, [](auto& c) { return c.ads.empty() && !c.servicesOffline; }},
        {{"--ads", "finished"}, [](auto& c) { return c.ads == "finished"; }},
        {{"--ads", "skipped"}, [](auto& c) { return c.ads == "skipped"; }},
        {{"--ads", "failed", "--services", "offline"},
         [](auto& c) { return c.ads == "failed" && c.servicesOffline; }},
    };
    for (const auto& c : cases) {
        std::string error;
        auto parsed = CommandLine::Parse(c.args, error);
        ASSERT_TRUE(parsed) << error;
        EXPECT_TRUE(c.holds(*parsed)) << testing::PrintToString(c.args);
    }
}

TEST(CommandLine, ABadOptionOrValueIsAnError) {
    const Args cases[] = {
        {"--fullscreen"},
        {"--frames"},
        {"--frames", "-1"},
        {"--frames", "ten"},
        {"--dt", "0"},
        {"--dt", "nan"},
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
    };
    for (const Args& args : cases) {
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(args, error)) << testing::PrintToString(args);
        EXPECT_FALSE(error.empty()) << testing::PrintToString(args);
    }
}
