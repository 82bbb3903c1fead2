/*
 * Feeds the achievement loader sound, broken and unreadable files and compares its error text. The
 * fixture gives each test a path in the temp folder; Load writes the text there and hands the path
 * to the loader. Entry faults are made by changing the second of two sound entries, so the message
 * has to point at index 1 and the list has to come back empty. The last test loads the game's own
 * achievements.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/device/Assets.h"
#include "stats/StatisticCheckLoader.h"

namespace {
using Json = nlohmann::json;
namespace fs = std::filesystem;

// An achievement file of its own per test, with two sound entries that each case may break.
class StatisticCheckFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // With the process id and the test name in it, the path differs between test processes
        // running side by side and between tests in one process.
        file = fs::temp_directory_path() /
               ("nebula_achievements_" + std::to_string(::getpid()) + "_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                ".json");
    }
    // Removing a path that does not exist is no error, so a test that wrote no file can end here
    // too.
    void TearDown() override { fs::remove(file); }

    static Json Sound() {
        return Json::parse(R"([
          {"id": "first_star", "statisticType": "Total", "category": "StarCount", "target": 1},
          {"id": "busy_paws", "statisticType": "Run", "category": "DirectionChange", "target": 50}
        ])");
    }
    StatisticCheckList Load(const std::string& text) {
        // The temporary stream closes at the end of this statement, which flushes the text before
        // the loader opens the file. Opening it also empties the file, so a shorter text leaves
        // nothing of the case before.
        std::ofstream(file) << text;
        return StatisticCheckLoader::Load(file);
    }

    fs::path file;
};
}  // namespace

TEST_F(StatisticCheckFile, SoundEntriesLoadInTheFilesOrder) {
    StatisticCheckList list = Load(Sound().dump());
    ASSERT_TRUE(list.Ok()) << list.Error();
    // Has to stop the test on a wrong size, since checks[1] below could read past the end.
    ASSERT_EQ(list.checks.size(), 2u);
    const StatisticCheckData& taps = list.checks[1];
    EXPECT_EQ(taps.id, "busy_paws");
    EXPECT_EQ(taps.statisticType, StatisticType::Run);
    EXPECT_EQ(taps.category, StatisticCategory::DirectionChange);
    EXPECT_EQ(taps.target, 50);
}

TEST_F(StatisticCheckFile, AFaultIsReportedOnceWithTheFileEntryFieldAndWhatIsWrong) {
    struct Case {
        const char* what;
        std::function<void(Json&)> breakIt;
        const char* expected;  // after "<file>: "
    };
    const Case cases[] = {
        {"unknown type", [](Json& j) { j[1]["statisticType"] = "Daily"; },
         "[1] \"busy_paws\": statisticType: unknown type \"Daily\" (Total or Run)"},
        {"unknown category", [](Json& j) { j[1]["category"] = "Taps"; },
         "[1] \"busy_paws\": category: unknown category \"Taps\""},
        {"category never counted per run", [](Json& j) { j[1]["category"] = "StarCount"; },
         "[1] \"busy_paws\": category: StarCount is not counted per run (Run counts "
         "DirectionChange, ShardCollect, Score, AvoidObject, AvoidStar, PowerUpPurchase)"},
        {"missing target", [](Json& j) { j[1].erase("target"); },
         "[1] \"busy_paws\": target: is missing"},
        {"fractional target", [](Json& j) { j[1]["target"] = 2.5; },
         "[1] \"busy_paws\": target: should be a whole number"},
        {"target no counter reaches", [](Json& j) { j[1]["target"] = 10000000; },
         "[1] \"busy_paws\": target: is 10000000, should be 1 to 9999999"},
        {"target met before any play", [](Json& j) { j[1]["target"] = 0; },
         "[1] \"busy_paws\": target: is 0, should be 1 to 9999999"},
        {"negative target", [](Json& j) { j[1]["target"] = -5; },
         "[1] \"busy_paws\": target: is -5, should be 1 to 9999999"},
        {"target of 2^64 - 1, once read as -1",
         [](Json& j) { j[1]["target"] = 18446744073709551615ull; },
         "[1] \"busy_paws\": target: is 18446744073709551615, should be 1 to 9999999"},
        {"target past 2^63", [](Json& j) { j[1]["target"] = 9223372036854775808ull; },
         "[1] \"busy_paws\": target: is 9223372036854775808, should be 1 to 9999999"},
        {"missing id", [](Json& j) { j[1].erase("id"); }, "[1]: id: is missing"},
        {"empty id", [](Json& j) { j[1]["id"] = ""; },
         "[1] \"\": id: should be a non-empty string"},
        {"duplicate id", [](Json& j) { j[1]["id"] = "first_star"; },
         "[1] \"first_star\": id: \"first_star\" is already used by [0]"},
        {"same counter and target twice",
         [](Json& j) {
             // All three fields have to change. With the type left at Run, the fault would be that
             // StarCount is not counted per run. The ids still differ, so this is not the
             // duplicate id case.
             j[1]["statisticType"] = "Total";
             j[1]["category"] = "StarCount";
             j[1]["target"] = 1;
         },
         "[1] \"busy_paws\": target: [0] \"first_star\" already has this counter and target"},
        {"misspelt field", [](Json& j) { j[1]["taget"] = 5; },
         "[1] \"busy_paws\": taget: unknown field"},
        {"entry not an object", [](Json& j) { j[1] = "busy_paws"; },
         "[1]: (entry): should be an object"},
    };
    for (const Case& c : cases) {
        // A newly parsed copy for each case, so one case's fault does not carry over into the
        // next.
        Json broken = Sound();
        c.breakIt(broken);
        StatisticCheckList list = Load(broken.dump());
        const std::string expected = file.string() + ": " + c.expected;
        // Compares only as much of the error as the expected text covers, so more may follow it.
        // An empty error gives an empty substring and a failed check, not an exception.
        EXPECT_EQ(list.Error().substr(0, expected.size()), expected) << c.what;
        EXPECT_TRUE(list.checks.empty()) << c.what << ": never half a list";
    }
}

TEST_F(StatisticCheckFile, AFileThatIsNoListOfEntriesIsRefused) {
    struct Case {
        const char* text;  // null: no file
        const char* expected;
    };
    // The last target does not fit in 64 bits. Built as a Json value and dumped, it would pass
    // through a floating-point number and lose the digits that the message must repeat, so it
    // stands here as raw text.
    const Case cases[] = {
        {"[{\"id\": ", ": (file): is not valid JSON"},
        {R"({"achievements": []})", ": (top): should be a list of achievement entries"},
        {nullptr, ": (file): cannot be read"},
        {R"([{"id": "a", "statisticType": "Total", "category": "StarCount",
             "target": 99999999999999999999999}])",
         ": [0] \"a\": target: is 99999999999999999999999, should be 1 to 9999999"},
    };
    for (const Case& c : cases) {
        // A null text must not reach Load, which would build a std::string from it. That case asks
        // for a path that is never written.
        const StatisticCheckList list =
            c.text ? Load(c.text) : StatisticCheckLoader::Load(file.string() + ".gone");
        const std::string name = c.text ? file.string() : file.string() + ".gone";
        EXPECT_EQ(list.Error(), name + c.expected);
    }
}

TEST_F(StatisticCheckFile, AFolderInPlaceOfTheFileIsAFaultNotACrash) {
    // The folder takes the path that Load would write to, and an output stream cannot open a
    // folder, so the loader is called directly.
    fs::create_directory(file);
    EXPECT_EQ(StatisticCheckLoader::Load(file).Error(),
              file.string() + ": (file): is a folder, not a file");
    fs::remove(file);
}

TEST_F(StatisticCheckFile, TheShippedAchievementsAreSoundAndNoneIsEarnedWithoutPlay) {
    StatisticCheckList list = StatisticCheckLoader::Load(Assets::Path("stats/achievements.json"));
    ASSERT_TRUE(list.Ok()) << list.Error();
    // This count has to change whenever an achievement is added or removed.
    EXPECT_EQ(list.checks.size(), 30u);
    for (const StatisticCheckData& check : list.checks) EXPECT_GT(check.target, 0) << check.id;
}
