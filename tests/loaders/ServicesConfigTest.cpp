/*
 * Checks that one configuration file sets the video ad game id, the online identifiers, the links
 * and the optional server address, or none of them. Sound builds a complete valid configuration in
 * memory, a case changes one thing in it, and Load writes it to the test's own file and reads it
 * back through GameConfig. The identifiers live in process-wide state rather than in the returned
 * config, so the tests look them up in OnlineIds and reset them at the end. The last test reads
 * the shipped file instead.
 */
#include "loaders/ServicesConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include <unistd.h>

#include "loaders/GameConfig.h"
#include "platform/device/Assets.h"
#include "services/OnlineIds.h"

namespace {
using Json = nlohmann::json;
namespace fs = std::filesystem;

// A configuration file of its own per test, sound until a case breaks it. The identifiers
// are process-wide, so every test puts the defaults back.
class ConfigFile : public ::testing::Test {
  protected:
    // The process id and the test name make the path unique, so tests running side by side do not
    // overwrite each other's file.
    void SetUp() override {
        file = fs::temp_directory_path() /
               ("nebula_config_" + std::to_string(getpid()) + "_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                ".json");
    }
    void TearDown() override {
        fs::remove(file);
        OnlineIds::Reset();
    }

    // Gives each identifier a distinct value of the required 18 characters: "CONFIGURED" is 10 and
    // the number adds 8. Counting from 10000000 keeps the number at 8 digits. The server is left
    // out on purpose, as it is optional.
    static Json Sound() {
        Json ids = Json::object();
        int n = 0;
        for (const OnlineIds::Id& id : OnlineIds::All())
            ids[std::string(id.name)] = "CONFIGURED" + std::to_string(10000000 + n++);
        return Json{{"videoAds", {{"gameId", "7654321"}}},
                    {"onlineIds", ids},
                    {"links",
                     {{"privacyPolicy", "https://example.org/privacy"},
                      {"storePage", "https://example.org/store"}}}};
    }
    GameConfig Load(const Json& json) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // it is read.
        std::ofstream(file) << json.dump(2);
        return GameConfig::Load(file);
    }

    fs::path file;
};
}  // namespace

TEST_F(ConfigFile, ASoundFileSetsTheGameIdEveryIdentifierAndTheLinks) {
    const GameConfig config = Load(Sound());
    ASSERT_TRUE(config.Ok()) << config.Error();
    EXPECT_EQ(config.services.gameId, "7654321");
    // Sound numbers the identifiers in the order of OnlineIds::All, so 10000000 belongs to the
    // first one.
    EXPECT_EQ(*OnlineIds::Leaderboard("leaderboard_tent"), "CONFIGURED10000000");
    // 10000000 + 44 is the value of the 45th identifier, so moving an entry in OnlineIds::All
    // changes the number expected here.
    EXPECT_EQ(*OnlineIds::Achievement("achievement_universal_cat"), "CONFIGURED10000044");
    EXPECT_EQ(config.links.storePage, "https://example.org/store");
    EXPECT_EQ(config.services.server, "");  // absent: no online service
}

TEST_F(ConfigFile, TheOnlineServiceIsAnHttpAddressOrNothing) {
    // The empty string is accepted as well as a missing key, and both leave the server empty.
    for (const char* server : {"", "http://127.0.0.1:8080", "https://play.example.com"}) {
        Json json = Sound();
        json["server"] = server;
        const GameConfig config = Load(json);
        ASSERT_TRUE(config.Ok()) << config.Error();
        EXPECT_EQ(config.services.server, server);
    }
}

TEST_F(ConfigFile, AFaultNamesTheFileAndFieldAndNothingIsApplied) {
    // breakIt edits a fresh sound configuration in place, so cases do not build on each other. It
    // may also replace the whole document, as the array case does.
    struct Case {
        const char* what;
        std::function<void(Json&)> breakIt;
        const char* expected;  // after "<file>: "
    };
    const Case cases[] = {
        {"unknown top key", [](Json& j) { j["adverts"] = Json::object(); },
         "adverts: unknown field (videoAds, onlineIds, links, server)"},
        {"no ads", [](Json& j) { j.erase("videoAds"); }, "videoAds: is missing"},
        {"six digits", [](Json& j) { j["videoAds"]["gameId"] = "123456"; },
         "videoAds.gameId: should be the 7-digit game identifier, as a string"},
        {"a number", [](Json& j) { j["videoAds"]["gameId"] = 1234567; },
         "videoAds.gameId: should be the 7-digit game identifier, as a string"},
        {"letters", [](Json& j) { j["videoAds"]["gameId"] = "12a4567"; },
         "videoAds.gameId: should be the 7-digit game identifier, as a string"},
        {"misspelt ads field", [](Json& j) { j["videoAds"]["gameID"] = "1234567"; },
         "videoAds.gameID: unknown field (gameId)"},
        {"unknown name", [](Json& j) { j["onlineIds"]["leaderboard_crescent"] = "x"; },
         "onlineIds.leaderboard_crescent: is not one of the online identifiers"},
        {"short value", [](Json& j) { j["onlineIds"]["leaderboard_tent"] = "CgkI12345"; },
         "onlineIds.leaderboard_tent: should be an identifier of 18 letters, digits"},
        {"a space in it",
         [](Json& j) { j["onlineIds"]["leaderboard_tent"] = "CONFIGURED 0000000"; },
         "onlineIds.leaderboard_tent: should be an identifier of 18 letters, digits"},
        {"a name left out", [](Json& j) { j["onlineIds"].erase("achievement_fast_cat"); },
         "onlineIds.achievement_fast_cat: is missing"},
        {"two names on one value",
         [](Json& j) { j["onlineIds"]["leaderboard_tent"] = j["onlineIds"]["leaderboard_hive"]; },
         "onlineIds.leaderboard_tent: has the same value as leaderboard_hive"},
        {"not an object", [](Json& j) { j = Json::array(); }, "(top): should be an object"},
        // The links are read from the same file: their fault leaves the identifiers alone too.
        {"a broken link", [](Json& j) { j["links"]["storePage"] = "ftp://b.example"; },
         "links.storePage: \"ftp://b.example\" is not an http or https address"},
        {"a server that is not http", [](Json& j) { j["server"] = "ftp://play.example.com"; },
         "server: should be an http:// or https:// address, or empty"},
        {"a server that is not text", [](Json& j) { j["server"] = 8080; },
         "server: should be an http:// or https:// address, or empty"},
    };
    for (const Case& c : cases) {
        Json broken = Sound();
        c.breakIt(broken);
        const GameConfig config = Load(broken);
        const std::string expected = file.string() + ": " + c.expected;
        // Only the beginning is compared, so a message may go on after the expected text. An empty
        // error gives an empty prefix and fails the check.
        EXPECT_EQ(config.Error().substr(0, expected.size()), expected) << c.what;
        // The sound file holds 7654321, so finding the default here shows that a game id read
        // before the fault was not kept.
        EXPECT_EQ(config.services.gameId, ServicesConfig::defaultGameId) << c.what;
        // Most cases leave leaderboard_hive with a valid configured value. It must still hold its
        // default, which shows that values are not applied one by one while the file is being
        // checked.
        EXPECT_EQ(*OnlineIds::Leaderboard("leaderboard_hive"),
                  OnlineIds::Find("leaderboard_hive")->defaultValue)
            << c.what << ": never half configured";
    }
}

TEST_F(ConfigFile, TheShippedFileIsSoundWithDistinctWellFormedDefaults) {
    const GameConfig config = GameConfig::Load(Assets::Path("config/config.json"));
    ASSERT_TRUE(config.Ok()) << config.Error();
    EXPECT_EQ(config.services.gameId.size(), 7u);
    std::set<std::string> values;
    for (const OnlineIds::Id& id : OnlineIds::All()) {
        EXPECT_TRUE(OnlineIds::WellFormed(id.defaultValue)) << id.name;
        // Collects the values in force after the load, while the line above checks the built-in
        // defaults.
        values.insert(*id.value);
    }
    // A set drops duplicates, so its size equals the number of identifiers only if no two share a
    // value.
    EXPECT_EQ(values.size(), OnlineIds::leaderboardCount + OnlineIds::achievementCount);
}
