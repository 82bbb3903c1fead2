/*
 * Checks that the level loader accepts sound level folders and refuses faulty ones with an exact
 * message. The fixture gives each test a temporary folder, into which it writes a list file and
 * level files made from one sound JSON template, usually with a single thing broken. Loading then
 * yields either all the levels or an error with an empty list. The last test leaves the temporary
 * folder aside and holds the shipped levels to the rules of length, stars and rising demands.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "platform/device/Assets.h"
#include "loaders/LevelLoader.h"
#include "services/OnlineIds.h"

namespace {
using Json = nlohmann::json;
namespace fs = std::filesystem;

// A level folder of its own per test: a sound first level and a second one that each case
// breaks, so a fault anywhere must also keep the sound level out of the list.
class LevelFiles : public ::testing::Test {
  protected:
    // The process id and the test's name keep tests that run in parallel out of each other's
    // folders. Clearing the folder first removes what an aborted run with the same id may have
    // left, since a stray file could change what the loader finds.
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("nebula_levels_" + std::to_string(::getpid()) + "_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    // The framework calls this even when a failed ASSERT has left the test body early, so the
    // folder goes away in that case too.
    void TearDown() override { fs::remove_all(folder); }

    // Builds a level that passes every check, for the cases to break one value at a time. They
    // address the spawns by index, so the order matters: 0 is the asteroid, 1 the star and 2 the
    // mine, the only one with a chance. The difficulty Normal gives three star slots, and the end
    // at y 40 bounds the spawns; changing either shifts what several cases expect.
    static Json Sound(const std::string& name) {
        Json level = Json::parse(R"({
          "name": "", "id": "", "playerMoveSpd": 0.2, "difficulty": "Normal",
          "starUnlockReq": 0, "shardUnlockReq": 0, "bg": "backgrounds/bg_level_1.svg",
          "path": { "loop": true, "points": [[-1, 0], [1, 0]] },
          "level": {
            "scrollSpd": 1.5,
            "end": { "position": [0, 40], "art": "sprites/level_end.svg" },
            "spawns": [
              { "name": "asteroid", "position": [0, 2] },
              { "name": "Star 1", "position": [1, 4] },
              { "name": "mine", "position": [-1, 6], "mineChance": 20 }
            ]
          }
        })");
        level["name"] = name;
        // The two names used together in the lists get different boards, because levels that share
        // one are refused. Any other name gets the first board.
        level["id"] = name == "Second Wind" ? "leaderboard_cresent" : "leaderboard_tent";
        return level;
    }
    void Write(const std::string& file, const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before a load reads it. An existing file is replaced.
        std::ofstream(folder / file) << text;
    }
    // Level files come from the test's folder but art is looked up in the real assets, so the art
    // paths in the sound level must exist there.
    LevelList Load() { return LevelLoader::LoadList(folder, Assets::Root()); }

    fs::path folder;
};
}  // namespace

TEST_F(LevelFiles, SoundFilesLoadInTheListsOrderWithEverySetting) {
    Write("levels.json", R"(["First Light", "Second Wind"])");
    Write("first_light.json", Sound("First Light").dump());
    Write("second_wind.json", Sound("Second Wind").dump());
    LevelList list = Load();
    // Stops here with the loader's message on a failure, as the lines below index into the list.
    ASSERT_TRUE(list.Ok()) << list.Error();
    ASSERT_EQ(list.levels.size(), 2u);
    EXPECT_EQ(list.levels[1].name, "Second Wind");
    const LevelData& level = list.levels[0];
    EXPECT_EQ(level.difficulty, Difficulty::Normal);
    EXPECT_TRUE(level.pathLoop);
    EXPECT_EQ(level.pathPoints.size(), 2u);
    EXPECT_EQ(level.endPosition, (Vec2{0, 40}));
    ASSERT_EQ(level.spawns.size(), 3u);
    EXPECT_EQ(level.spawns[1].name, "Star 1");
    ASSERT_EQ(level.spawns[2].chances.size(), 1u);
    // A chance is held as a pointer to the spawner's member together with its value, so the JSON
    // key must have been matched to the right member. Only the chance written in the file appears,
    // which is why the size above is 1.
    EXPECT_EQ(level.spawns[2].chances[0].first, &LevelContentSpawner::mineChance);
    EXPECT_EQ(level.spawns[2].chances[0].second, 20);
}

// Designers write content names in any case; play only ever sees the kind the name stands for.
TEST_F(LevelFiles, EachSpawnNameIsResolvedToItsKindWhateverItsCase) {
    const struct {
        const char* name;
        ContentKind kind;
    } cases[] = {
        {"ASTEROID", ContentKind::Asteroid},
        {"Asteroid C", ContentKind::AsteroidC},
        {"moving asteroid DL", ContentKind::MovingAsteroidDL},
        {"Mine", ContentKind::Mine},
        {"Shooting Star", ContentKind::ShootingStar},
        {"STAR 3", ContentKind::Star3},
        {"shard", ContentKind::Shard},
    };
    Json level = Sound("First Light");
    // The sound level's own spawns are dropped so that index k in the loaded level matches index k
    // in the table.
    level["level"]["spawns"] = Json::array();
    for (const auto& c : cases)
        level["level"]["spawns"].push_back(Json{{"name", c.name}, {"position", {0, 2}}});
    Write("levels.json", R"(["First Light"])");
    Write("first_light.json", level.dump());
    const LevelList list = Load();
    ASSERT_TRUE(list.Ok()) << list.Error();
    ASSERT_EQ(list.levels[0].spawns.size(), std::size(cases));
    for (size_t k = 0; k < std::size(cases); k++) {
        EXPECT_EQ(list.levels[0].spawns[k].kind, cases[k].kind) << cases[k].name;
        // Only the kind is independent of case; the name stays as the file wrote it, so "STAR 3"
        // is not turned into lower case.
        EXPECT_EQ(list.levels[0].spawns[k].name, cases[k].name) << "the point keeps its name";
    }
}

TEST_F(LevelFiles, AFaultIsReportedOnceWithItsFileFieldAndWhatIsWrong) {
    struct Case {
        const char* what;
        std::function<void(Json&)> breakIt;
        const char* expected;  // after "<file>: "
    };
    // Each case makes one fault in an otherwise sound level. Some sit right on a limit: star 4 is
    // the first without a slot at Normal difficulty, and a spawn at y 40 is level with the end,
    // which already counts as past it. The name with a NUL is built with an explicit length of 9,
    // five letters, the NUL and three more, because a plain literal would be cut off at the NUL.
    const Case cases[] = {
        {"unknown content", [](Json& j) { j["level"]["spawns"][0]["name"] = "asteriod"; },
         "level.spawns[0].name: unknown content \"asteriod\""},
        {"one-point path", [](Json& j) { j["path"]["points"] = Json::parse("[[0, 0]]"); },
         "path.points: has 1 point(s); a path needs at least 2"},
        {"duplicate star",
         [](Json& j) {
             // The next spawn is "Star 1" with a capital, so this also shows that duplicates are
             // found whatever their case. The later of the two is the one reported.
             j["level"]["spawns"][0] = Json{{"name", "star 1"}, {"position", {0, 1}}};
         },
         "level.spawns[1].name: star 1 appears twice"},
        {"star without a slot", [](Json& j) { j["level"]["spawns"][1]["name"] = "star 4"; },
         "level.spawns[1].name: star 4 in a level of difficulty with 3 star slot(s)"},
        {"missing art", [](Json& j) { j["bg"] = "backgrounds/nowhere.svg"; },
         "bg: no art file \"backgrounds/nowhere.svg\""},
        {"bad type", [](Json& j) { j["playerMoveSpd"] = "fast"; },
         "playerMoveSpd: should be a number, not a string"},
        {"missing field", [](Json& j) { j.erase("id"); }, "id: is missing"},
        {"unknown board", [](Json& j) { j["id"] = "leaderboard_tnet"; },
         "id: \"leaderboard_tnet\" is not one of the leaderboard identifiers"},
        {"an achievement for a board", [](Json& j) { j["id"] = "achievement_first_step"; },
         "id: \"achievement_first_step\" is not one of the leaderboard identifiers"},
        {"missing nested field", [](Json& j) { j["level"]["end"].erase("position"); },
         "level.end.position: is missing"},
        {"unknown difficulty", [](Json& j) { j["difficulty"] = "Medium"; },
         "difficulty: unknown difficulty \"Medium\" (Easy, Normal or Hard)"},
        {"misspelt setting", [](Json& j) { j["level"]["spawns"][2]["mineChanse"] = 20; },
         "level.spawns[2].mineChanse: unknown field (name, position, asteroidChance, "
         "asteroidLoopChance, moveAsteroidChance, moveAsteroidLoopChance, mineChance, "
         "mineLoopChance, shardChance, shardLoopChance, shootingStarChance, "
         "shootingStarLoopChance)"},
        // What a message cannot show plainly is named or escaped, not lost.
        {"an empty key", [](Json& j) { j["level"]["spawns"][2][""] = 20; },
         "level.spawns[2].\"\": unknown field"},
        {"an empty key at the top", [](Json& j) { j[""] = 20; },
         "\"\": unknown field (name, id, playerMoveSpd, difficulty, starUnlockReq, "
         "shardUnlockReq, bg, path, level)"},
        {"a NUL in a name",
         [](Json& j) { j["level"]["spawns"][0]["name"] = std::string("aster\0oid", 9); },
         "level.spawns[0].name: unknown content \"aster\\x00oid\""},
        {"a right-to-left override in a name",
         [](Json& j) { j["level"]["spawns"][0]["name"] = "mine\u202Ediova"; },
         "level.spawns[0].name: unknown content \"mine\\u202Ediova\""},
        {"chance out of range", [](Json& j) { j["level"]["spawns"][2]["mineChance"] = 120; },
         "level.spawns[2].mineChance: is 120, should be 0 to 99"},
        {"fractional chance", [](Json& j) { j["level"]["spawns"][2]["mineChance"] = 20.5; },
         "level.spawns[2].mineChance: should be a whole number, not a number"},
        {"bad point", [](Json& j) { j["level"]["spawns"][0]["position"] = Json::parse("[1]"); },
         "level.spawns[0].position: should be a point [x, y] of two numbers"},
        {"path off the band", [](Json& j) { j["path"]["points"][1] = Json::parse("[2.9, 0]"); },
         "path.points[1]: (2.9, 0) leaves the player's band"},
        {"spawn past the end",
         [](Json& j) { j["level"]["spawns"][0]["position"] = Json::parse("[0, 40]"); },
         "level.spawns[0].position: lies at or above the level's end"},
        {"no speed", [](Json& j) { j["level"]["scrollSpd"] = 0; },
         "level.scrollSpd: is 0, should be 0.1 to 10"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps the faults from piling up, and all three files are
        // written again so that no case depends on the one before.
        Json broken = Sound("Second Wind");
        c.breakIt(broken);
        Write("levels.json", R"(["First Light", "Second Wind"])");
        Write("first_light.json", Sound("First Light").dump());
        Write("second_wind.json", broken.dump());
        LevelList list = Load();
        const std::string expected = (folder / "second_wind.json").string() + ": " + c.expected;
        // Only the start of the error is compared, so a case may leave off a long tail: the one
        // with an empty key inside a spawn omits the list of accepted fields. An error shorter
        // than expected still fails, as substr then returns all of it.
        EXPECT_EQ(list.Error().substr(0, expected.size()), expected) << c.what;
        EXPECT_TRUE(list.levels.empty()) << c.what << ": never half a list";
    }
}

// Numbers, art and sizes the game cannot play: each once passed the checks and was shown as
// nothing, hung the navigator, or wrapped round to a different number in the message.
TEST_F(LevelFiles, EveryNumberIsFiniteAndPlayableAndShownAsWritten) {
    struct Case {
        const char* what;
        std::string field;  // JSON pointer to the value
        const char* value;  // JSON text, spliced in as written
        const char* expected;
    };
    // The values lie past different limits: 1e39 is above the largest float, about 3.4e38, and
    // would become infinity, while 18446744073709551615 is 2^64 - 1 and would turn into -1 as a
    // signed 64-bit number. The message must repeat the text as the file has it, so 1e12 is not
    // spelled out as a long row of digits.
    const Case cases[] = {
        {"a speed that hung the navigator", "/playerMoveSpd", "1e12",
         "playerMoveSpd: is 1e12, should be 0.01 to 5"},
        {"a speed past a float", "/playerMoveSpd", "1e39",
         "playerMoveSpd: is 1e39, should be 0.01 to 5"},
        {"a negative speed", "/playerMoveSpd", "-0.5",
         "playerMoveSpd: is -0.5, should be 0.01 to 5"},
        {"a scroll past the cap", "/level/scrollSpd", "250",
         "level.scrollSpd: is 250, should be 0.1 to 10"},
        {"a price past 2^63", "/shardUnlockReq", "9223372036854775808",
         "shardUnlockReq: is 9223372036854775808, should be 0 to 9999"},
        {"a price past 2^64", "/shardUnlockReq", "123456789012345678901234",
         "shardUnlockReq: is 123456789012345678901234, should be 0 to 9999"},
        {"a chance of 2^64 - 1", "/level/spawns/2/mineChance", "18446744073709551615",
         "level.spawns[2].mineChance: is 18446744073709551615, should be 0 to 99"},
        {"a spawn off the field", "/level/spawns/0/position", "[40, 2]",
         "level.spawns[0].position[0]: is 40, should be -2.8 to 2.8"},
        {"an end past the longest level", "/level/end/position", "[0, 1e6]",
         "level.end.position[1]: is 1e6, should be 0 to 1000"},
        {"an end off the field", "/level/end/position", "[-9, 40]",
         "level.end.position[0]: is -9, should be -2.8 to 2.8"},
        {"a path point past a float", "/path/points/0", "[1e300, 0]",
         "path.points[0]: (1e300, 0) leaves the player's band"},
        {"absolute art", "/bg", "\"/etc/passwd\"",
         "bg: \"/etc/passwd\" should be a path relative to the assets folder"},
        {"art outside the assets", "/bg", "\"../assets/backgrounds/bg_level_1.svg\"",
         "bg: \"../assets/backgrounds/bg_level_1.svg\" reaches outside the assets folder"},
        {"art of another kind", "/level/end/art", "\"fonts/Quicksand-Bold.ttf\"",
         "level.end.art: \"fonts/Quicksand-Bold.ttf\" should be an SVG file (.svg)"},
    };
    for (const Case& c : cases) {
        Json broken = Sound("Second Wind");
        // A marker string takes the value's place first, because a number such as
        // 123456789012345678901234 fits no integer type and would not come back out of the JSON
        // library as written.
        broken[Json::json_pointer(c.field)] = "@@";
        std::string text = broken.dump();
        // The four characters replaced are the marker with its quotes, so "playerMoveSpd":"@@"
        // becomes "playerMoveSpd":1e12. Values that are strings therefore bring their own quotes
        // in the table.
        text.replace(text.find("\"@@\""), 4, c.value);
        Write("levels.json", R"(["First Light", "Second Wind"])");
        Write("first_light.json", Sound("First Light").dump());
        Write("second_wind.json", text);
        LevelList list = Load();
        const std::string expected = (folder / "second_wind.json").string() + ": " + c.expected;
        EXPECT_EQ(list.Error().substr(0, expected.size()), expected) << c.what;
        EXPECT_TRUE(list.levels.empty()) << c.what;
    }
}

TEST_F(LevelFiles, ALevelHoldsAtMostTheDocumentedNumberOfSpawnPoints) {
    // Tries both sides of the limit: exactly the maximum loads and one more is refused. The
    // expected message spells out 1000 and 1001, so it has to change together with the constant.
    for (const size_t count : {LevelLoader::maxSpawns, LevelLoader::maxSpawns + 1}) {
        Json level = Sound("First Light");
        Json& spawns = level["level"]["spawns"];
        spawns = Json::array();
        for (size_t k = 0; k < count; k++)
            spawns.push_back(Json{{"name", "shard"}, {"position", {0, 2}}});
        Write("levels.json", R"(["First Light"])");
        Write("first_light.json", level.dump());
        const LevelList list = Load();
        if (count == LevelLoader::maxSpawns)
            EXPECT_TRUE(list.Ok()) << list.Error();
        else
            EXPECT_EQ(list.Error(), (folder / "first_light.json").string() +
                                        ": level.spawns: has 1001 spawn points; a level may "
                                        "have at most 1000");
    }
}

TEST_F(LevelFiles, TheListItselfIsCheckedAgainstTheFiles) {
    struct Case {
        const char* what;
        const char* list;
        const char* secondFile;  // contents of second_wind.json, or null for none
        std::string expected;
    };
    // The file name is derived from the listed name, in lower case with underscores for spaces, so
    // "Ghost Run" is looked for in ghost_run.json. A null list means that no levels.json is
    // written, and "/" as the second file asks for a folder of that name.
    const Case cases[] = {
        {"a level without a file", R"(["First Light", "Ghost Run"])", nullptr,
         "levels.json: [1]: no level file ghost_run.json for \"Ghost Run\""},
        {"a level listed twice", R"(["First Light", "First Light"])", nullptr,
         "levels.json: [1]: \"First Light\" is listed twice"},
        {"not a list", R"({"levels": []})", nullptr,
         "levels.json: (top): should be a list of level names, in the level select's order"},
        {"broken JSON", R"(["First Light", "Second Wind"])",
         "{ \"name\": ", "second_wind.json: (file): is not valid JSON"},
        {"no list file", nullptr, nullptr, "levels.json: (file): cannot be read"},
        {"a level file that is a folder", R"(["First Light", "Second Wind"])", "/",
         "second_wind.json: (file): is a folder, not a file"},
        {"a level nested past any use", R"(["First Light", "Second Wind"])",
         "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[",
         "second_wind.json: (file): nests lists and objects deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        // The folder is emptied for each case because the leftovers would matter: the case without
        // a list would find the previous one, and the text after the folder case could not be
        // written over a directory.
        fs::remove_all(folder);
        fs::create_directories(folder);
        if (c.list) Write("levels.json", c.list);
        Write("first_light.json", Sound("First Light").dump());
        if (c.secondFile && std::string(c.secondFile) == "/")
            fs::create_directory(folder / "second_wind.json");
        else if (c.secondFile)
            Write("second_wind.json", c.secondFile);
        LevelList list = Load();
        // The whole error is compared here, unlike the field cases above, so anything added after
        // the message would fail too.
        EXPECT_EQ(list.Error(), folder.string() + "/" + c.expected) << c.what;
        EXPECT_TRUE(list.levels.empty()) << c.what;
    }
}

TEST_F(LevelFiles, AListedNameMustMatchTheNameInsideItsFile) {
    Write("levels.json", R"(["First Light"])");
    Write("first_light.json", Sound("First Lite").dump());
    // The level file is valid by itself and is found under the listed name, so the fault is
    // reported against the list, at the entry's index.
    EXPECT_EQ(Load().Error(),
              (folder / "levels.json").string() +
                  ": [0]: \"First Light\" names a level whose file calls it \"First Lite\"");
}

TEST_F(LevelFiles, TwoLevelsCannotShareOneLeaderboard) {
    Json second = Sound("Second Wind");
    // Replaces the board that would have kept the two apart. Each level is still sound alone; only
    // the comparison between them can find this, and the later entry is the one named.
    second["id"] = "leaderboard_tent";
    Write("levels.json", R"(["First Light", "Second Wind"])");
    Write("first_light.json", Sound("First Light").dump());
    Write("second_wind.json", second.dump());
    EXPECT_EQ(Load().Error(), (folder / "levels.json").string() +
                                  ": [1]: \"Second Wind\" has the leaderboard of \"First "
                                  "Light\"; each level needs its own");
}

TEST_F(LevelFiles, TheShippedLevelsAreSound) {
    LevelList list = LevelLoader::LoadList(Assets::Path("levels"), Assets::Root());
    ASSERT_TRUE(list.Ok()) << list.Error();
    // The names are the shapes their paths draw; each posts to its own leaderboard.
    const char* names[] = {"Tent",    "Crescent", "Goblet", "Star",   "Stairway",
                           "Snake",   "Basis",    "Hills",  "Vortex", "Dipper",
                           "Volcano", "Trifecta", "Hive",   "Ship",   "Mobius"};
    // These are the endings of the board constants, in the same order as the names above. They are
    // not always the level's name in lower case: the board of "Crescent" ends in "cresent".
    const char* ids[] = {"tent",    "cresent",  "goblet", "star",   "stairway",
                         "snake",   "basis",    "hills",  "vortex", "dipper",
                         "volcano", "trifecta", "hive",   "ship",   "mobius"};
    // Must stop the test on a mismatch, since the loop uses the list's index to read both arrays.
    ASSERT_EQ(list.levels.size(), std::size(names));
    int loops = 0;
    for (size_t k = 0; k < list.levels.size(); k++) {
        const LevelData& level = list.levels[k];
        EXPECT_EQ(level.name, names[k]);
        // The file names the board's constant; the level holds its configured identifier.
        EXPECT_EQ(level.id, *OnlineIds::Leaderboard(std::string("leaderboard_") + ids[k]))
            << level.name;
        // From the spawn line to the player's band: between one and two minutes of scrolling.
        const float seconds = (level.endPosition.y + 5.8f + 2.5f) / level.scrollSpd;
        // The distance is the end's height plus 8.3. At a speed of 1.5, an end at y 81.7 gives 90
        // / 1.5 = 60 seconds, the shortest allowed.
        EXPECT_GE(seconds, 60) << level.name;
        EXPECT_LE(seconds, 120) << level.name;
        // Every star slot the difficulty shows has its star in the level.
        const int slots = level.difficulty == Difficulty::Easy     ? 1
                          : level.difficulty == Difficulty::Normal ? 3
                                                                   : 5;
        // A set, so a repeated name would count once. The prefix is compared with its case and the
        // loader keeps names as written, so a shipped star spelled "Star 1" would not be counted.
        // The space in the prefix belongs to the numbered names.
        std::set<std::string> stars;
        for (const LevelData::Spawn& spawn : level.spawns)
            if (spawn.name.starts_with("star ")) stars.insert(spawn.name);
        EXPECT_EQ(stars.size(), static_cast<size_t>(slots)) << level.name;
        // Adds 1 for a closed path and 0 for an open one; the checks at the end want at least one
        // of each among the levels.
        loops += level.pathLoop;
        // The first level has nothing before it to be compared with.
        if (k == 0) continue;
        // Each level asks a little more than the one before it.
        const LevelData& before = list.levels[k - 1];
        // Difficulty and scroll speed may stay equal from one level to the next, but both unlock
        // prices must rise strictly. The difficulty check relies on the enum listing its values
        // from easy to hard.
        EXPECT_GE(level.difficulty, before.difficulty) << level.name;
        EXPECT_GE(level.scrollSpd, before.scrollSpd) << level.name;
        EXPECT_GT(level.starUnlockReq, before.starUnlockReq) << level.name;
        EXPECT_GT(level.shardUnlockReq, before.shardUnlockReq) << level.name;
    }
    EXPECT_EQ(list.levels.front().difficulty, Difficulty::Easy);
    EXPECT_EQ(list.levels.front().starUnlockReq, 0);
    EXPECT_EQ(list.levels.back().difficulty, Difficulty::Hard);
    EXPECT_GT(loops, 0);
    EXPECT_LT(loops, static_cast<int>(list.levels.size()));
}
