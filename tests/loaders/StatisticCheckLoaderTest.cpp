/*
 * Checks the loader that turns the achievement file into a list of checks, each with a counter, a
 * target and texts. The fixture writes two sound entries to a temporary file, and a case breaks
 * the second so that the message must point at [1]. A fault anywhere must leave the list empty and
 * give an error that starts with the file path. Further tests cover files that cannot be read as a
 * list, a folder in place of the file, and the shipped achievements compared with the game's own
 * identifiers.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/device/Assets.h"
#include "services/OnlineIds.h"
#include "loaders/StatisticCheckLoader.h"

namespace {
using Json = nlohmann::json;
namespace fs = std::filesystem;

// An achievement file of its own per test, with two sound entries that each case may break.
class StatisticCheckFile : public ::testing::Test {
  protected:
    // The name holds the process id and the test name, so parallel runs and other tests do not
    // share the file.
    void SetUp() override {
        file = fs::temp_directory_path() /
               ("nebula_achievements_" + std::to_string(::getpid()) + "_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                ".json");
    }
    void TearDown() override { fs::remove(file); }

    // The entries differ in id, type, category and target, so neither breaks the rules against
    // duplicates until a case makes them alike. The first uses the Total type and the second Run,
    // which lets a case give the second a category that is not counted per run.
    static Json Sound() {
        return Json::parse(R"([
          {"id": "achievement_first_star", "statisticType": "Total", "category": "StarCount",
           "target": 1, "title": "First Star", "description": "Collect a star"},
          {"id": "achievement_here_and_there", "statisticType": "Run",
           "category": "DirectionChange", "target": 50, "title": "Here and There",
           "description": "Turn 50 times in one run"}
        ])");
    }
    // Takes text rather than a Json value, so a test can also write content that does not parse.
    // The stream closes at the end of its statement, before the loader opens the file.
    StatisticCheckList Load(const std::string& text) {
        std::ofstream(file) << text;
        return StatisticCheckLoader::Load(file);
    }

    fs::path file;
};
}  // namespace

TEST_F(StatisticCheckFile, SoundEntriesLoadInTheFilesOrder) {
    StatisticCheckList list = Load(Sound().dump());
    ASSERT_TRUE(list.Ok()) << list.Error();
    ASSERT_EQ(list.checks.size(), 2u);
    // The second entry is checked because it shows the order as well as the fields.
    const StatisticCheckData& taps = list.checks[1];
    EXPECT_EQ(taps.id,
              *OnlineIds::Achievement("achievement_here_and_there"));  // the value, not the name
    EXPECT_EQ(taps.title, "Here and There");
    EXPECT_EQ(taps.description, "Turn 50 times in one run");
    EXPECT_EQ(taps.statisticType, StatisticType::Run);
    EXPECT_EQ(taps.category, StatisticCategory::DirectionChange);
    EXPECT_EQ(taps.target, 50);
}

TEST_F(StatisticCheckFile, AFaultIsReportedOnceWithTheFileEntryFieldAndWhatIsWrong) {
    // breakIt changes a fresh copy of the sound entries, in which j[1] is the entry to break and
    // j[0] is what duplicates collide with.
    struct Case {
        const char* what;
        std::function<void(Json&)> breakIt;
        const char* expected;  // after "<file>: "
    };
    const Case cases[] = {
        {"unknown type", [](Json& j) { j[1]["statisticType"] = "Daily"; },
         "[1] \"achievement_here_and_there\": statisticType: unknown type \"Daily\" (Total or "
         "Run)"},
        {"unknown category", [](Json& j) { j[1]["category"] = "Taps"; },
         "[1] \"achievement_here_and_there\": category: unknown category \"Taps\""},
        {"category never counted per run", [](Json& j) { j[1]["category"] = "StarCount"; },
         "[1] \"achievement_here_and_there\": category: StarCount is not counted per run (Run "
         "counts "
         "DirectionChange, ShardCollect, Score, AvoidObject, AvoidStar, PowerUpPurchase)"},
        {"missing target", [](Json& j) { j[1].erase("target"); },
         "[1] \"achievement_here_and_there\": target: is missing"},
        {"fractional target", [](Json& j) { j[1]["target"] = 2.5; },
         "[1] \"achievement_here_and_there\": target: should be a whole number"},
        {"target no counter reaches", [](Json& j) { j[1]["target"] = 10000000; },
         "[1] \"achievement_here_and_there\": target: is 10000000, should be 1 to 9999999"},
        {"target met before any play", [](Json& j) { j[1]["target"] = 0; },
         "[1] \"achievement_here_and_there\": target: is 0, should be 1 to 9999999"},
        {"negative target", [](Json& j) { j[1]["target"] = -5; },
         "[1] \"achievement_here_and_there\": target: is -5, should be 1 to 9999999"},
        {"target of 2^64 - 1, once read as -1",
         [](Json& j) { j[1]["target"] = 18446744073709551615ull; },
         "[1] \"achievement_here_and_there\": target: is 18446744073709551615, should be 1 to "
         "9999999"},
        {"target past 2^63", [](Json& j) { j[1]["target"] = 9223372036854775808ull; },
         "[1] \"achievement_here_and_there\": target: is 9223372036854775808, should be 1 to "
         "9999999"},
        {"missing id", [](Json& j) { j[1].erase("id"); }, "[1]: id: is missing"},
        {"empty id", [](Json& j) { j[1]["id"] = ""; },
         "[1] \"\": id: should be a non-empty string"},
        {"duplicate id", [](Json& j) { j[1]["id"] = "achievement_first_star"; },
         "[1] \"achievement_first_star\": id: \"achievement_first_star\" is already used by [0]"},
        {"same counter and target twice",
         [](Json& j) {
             // These three edits give entry [1] the counter and target of entry [0], Total
             // StarCount 1, while its id stays different. The rule on duplicate ids is therefore
             // not what refuses it.
             j[1]["statisticType"] = "Total";
             j[1]["category"] = "StarCount";
             j[1]["target"] = 1;
         },
         "[1] \"achievement_here_and_there\": target: [0] \"achievement_first_star\" already has "
         "this counter and target"},
        {"misspelt field", [](Json& j) { j[1]["taget"] = 5; },
         "[1] \"achievement_here_and_there\": taget: unknown field"},
        {"unknown achievement", [](Json& j) { j[1]["id"] = "achievement_busy_paws"; },
         "[1] \"achievement_busy_paws\": id: \"achievement_busy_paws\" is not one of the "
         "achievement identifiers"},
        {"a leaderboard for an achievement", [](Json& j) { j[1]["id"] = "leaderboard_tent"; },
         "[1] \"leaderboard_tent\": id: \"leaderboard_tent\" is not one of the achievement "
         "identifiers"},
        {"missing title", [](Json& j) { j[1].erase("title"); },
         "[1] \"achievement_here_and_there\": title: is missing"},
        {"empty description", [](Json& j) { j[1]["description"] = ""; },
         "[1] \"achievement_here_and_there\": description: should be a non-empty string"},
        {"entry not an object", [](Json& j) { j[1] = "busy_paws"; },
         "[1]: (entry): should be an object"},
    };
    for (const Case& c : cases) {
        Json broken = Sound();
        c.breakIt(broken);
        StatisticCheckList list = Load(broken.dump());
        // The path is put in front here because it depends on the process and the test.
        const std::string expected = file.string() + ": " + c.expected;
        // Compares only as many characters as are expected, so a message may end with further
        // detail, such as a list of the allowed names.
        EXPECT_EQ(list.Error().substr(0, expected.size()), expected) << c.what;
        // The first entry is sound in these cases, yet it must not be returned on its own.
        EXPECT_TRUE(list.checks.empty()) << c.what << ": never half a list";
    }
}

TEST_F(StatisticCheckFile, AFileThatIsNoListOfEntriesIsRefused) {
    struct Case {
        const char* text;  // null: no file
        const char* expected;
    };
    // The last case is raw text because its target does not fit a 64-bit integer. A Json value
    // would hold it as a floating-point number and lose digits when dumped, while the message must
    // show the number as the file has it.
    const Case cases[] = {
        {"[{\"id\": ", ": (file): is not valid JSON"},
        {R"({"achievements": []})", ": (top): should be a list of achievement entries"},
        {nullptr, ": (file): cannot be read"},
        {R"([{"id": "achievement_first_star", "statisticType": "Total", "category": "StarCount",
             "target": 99999999999999999999999}])",
         ": [0] \"achievement_first_star\": target: is 99999999999999999999999, should be 1 to "
         "9999999"},
    };
    for (const Case& c : cases) {
        // For null the loader gets a path with ".gone" added, which no test writes, so the file is
        // missing.
        const StatisticCheckList list =
            c.text ? Load(c.text) : StatisticCheckLoader::Load(file.string() + ".gone");
        const std::string name = c.text ? file.string() : file.string() + ".gone";
        // The whole message is compared here, so nothing may follow the expected text.
        EXPECT_EQ(list.Error(), name + c.expected);
    }
}

TEST_F(StatisticCheckFile, AFolderInPlaceOfTheFileIsAFaultNotACrash) {
    // Takes the path the fixture would use for its file. Opening a folder for reading can succeed
    // on some systems, so the loader has to tell the two apart itself.
    fs::create_directory(file);
    EXPECT_EQ(StatisticCheckLoader::Load(file).Error(),
              file.string() + ": (file): is a folder, not a file");
    // remove also deletes an empty folder. The call in TearDown then finds nothing, which is not
    // an error.
    fs::remove(file);
}

TEST_F(StatisticCheckFile, TheShippedAchievementsAreSoundAndNoneIsEarnedWithoutPlay) {
    StatisticCheckList list = StatisticCheckLoader::Load(Assets::Path("stats/achievements.json"));
    ASSERT_TRUE(list.Ok()) << list.Error();
    EXPECT_EQ(list.checks.size(), 30u);
    // A target of 0 would already be met by a counter that has not moved.
    for (const StatisticCheckData& check : list.checks) EXPECT_GT(check.target, 0) << check.id;
    // One check for each achievement of the game, so the achievements screen lists them all.
    for (const OnlineIds::Id& id : OnlineIds::All()) {
        // OnlineIds::All lists leaderboards too, and those have no check in this file.
        if (!id.achievement) continue;
        // Compares with the identifier's value, because the loader replaces the name written in
        // the file by that value.
        const bool checked = std::any_of(list.checks.begin(), list.checks.end(),
                                         [&id](const auto& c) { return c.id == *id.value; });
        EXPECT_TRUE(checked) << id.name;
    }
}
