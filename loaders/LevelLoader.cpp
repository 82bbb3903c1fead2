/*
 * Turns level JSON into LevelData and stops at the first fault. LoadList walks the names in
 * levels.json, loads each level through LoadLevel and compares the results with one another;
 * ParseLevel does LoadLevel's work on text in memory. ReadLevel reads the top fields and hands the
 * path and the level object to their own readers, which wrap each JSON object in a Fields. Faults
 * travel as exceptions up to Checked, which names the file and returns them as values. The order
 * of reading matters: the difficulty and the end's position must be known before the spawn points
 * are checked.
 */
#include "loaders/LevelLoader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "platform/data/JsonFile.h"
#include "services/OnlineIds.h"

namespace {
using Json = nlohmann::json;
namespace fs = std::filesystem;

// A fault found while the file is not at hand; the loader fills in the file when it reports it.
DataFault Fault(std::string field, std::string what) {
    return DataFault{"", std::move(field), std::move(what)};
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // The inner cast is needed because tolower is undefined for negative values, which bytes
    // beyond ASCII have where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string TypeName(const Json& value) { return JsonFile::TypeName(value); }

// The keys a spawn point may carry to differ from the spawner's chances.
constexpr std::pair<std::string_view, int LevelContentSpawner::*> chanceSettings[] = {
    {"asteroidChance", &LevelContentSpawner::asteroidChance},
    {"asteroidLoopChance", &LevelContentSpawner::asteroidLoopChance},
    {"moveAsteroidChance", &LevelContentSpawner::moveAsteroidChance},
    {"moveAsteroidLoopChance", &LevelContentSpawner::moveAsteroidLoopChance},
    {"mineChance", &LevelContentSpawner::mineChance},
    {"mineLoopChance", &LevelContentSpawner::mineLoopChance},
    {"shardChance", &LevelContentSpawner::shardChance},
    {"shardLoopChance", &LevelContentSpawner::shardLoopChance},
    {"shootingStarChance", &LevelContentSpawner::shootingStarChance},
    {"shootingStarLoopChance", &LevelContentSpawner::shootingStarLoopChance},
};

// Reads the fields of one JSON object and names each by its full path ("level.spawns[3].name")
// in a fault. Fields neither read nor allowed by the time Finish() is called are reported as
// unknown, with the ones the object may hold.
class Fields {
  public:
    Fields(const JsonFile& file, const Json& object, std::string path)
        : file(file), object(object), path(std::move(path)) {
        if (!object.is_object())
            throw Fault(Name(""), "should be an object, not " + TypeName(object));
    }

    // Under the path "level" the key "spawns" becomes "level.spawns", at the top it stays
    // "spawns"; an empty key names the object itself.
    std::string Name(std::string_view key) const {
        if (key.empty()) return path.empty() ? "(top)" : path;
        return path.empty() ? std::string(key) : path + "." + std::string(key);
    }
    // The typed readers below fetch their value here, so a missing field is a fault (except for
    // Flag, which looks first) and a field that was read counts as known to Finish().
    const Json& Get(const std::string& key) {
        if (!object.contains(key)) throw Fault(Name(key), "is missing");
        Allow(key);
        return object.at(key);
    }
    std::string String(const std::string& key) {
        const Json& v = Get(key);
        if (!v.is_string()) throw Fault(Name(key), "should be a string, not " + TypeName(v));
        if (v.get<std::string>().empty()) throw Fault(Name(key), "is empty");
        return v.get<std::string>();
    }
    float Number(const std::string& key, float min, float max) {
        return static_cast<float>(file.Number(Get(key), Name(key), min, max));
    }
    int Whole(const std::string& key, int min, int max) {
        return static_cast<int>(file.Whole(Get(key), Name(key), min, max));
    }
    bool Flag(const std::string& key, bool fallback) {
        // Allowed before the test for presence, so that an absent flag still appears among the
        // fields the object may hold.
        Allow(key);
        if (!object.contains(key)) return fallback;
        const Json& v = Get(key);
        if (!v.is_boolean()) throw Fault(Name(key), "should be true or false, not " + TypeName(v));
        return v.get<bool>();
    }
    const Json& List(const std::string& key) {
        const Json& v = Get(key);
        if (!v.is_array()) throw Fault(Name(key), "should be a list, not " + TypeName(v));
        return v;
    }
    // A point [x, y] whose coordinates lie within the given bands.
    Vec2 Point(const std::string& key, float halfWidth, float minY, float maxY) {
        return ReadPoint(file, Get(key), Name(key), halfWidth, minY, maxY);
    }

    // A field the object may hold but the reader did not look for, being absent.
    void Allow(std::string_view key) {
        if (std::find(known.begin(), known.end(), key) == known.end()) known.emplace_back(key);
    }

    // Must come after the last read: a key not yet read or allowed would be reported as unknown.
    void Finish() const {
        // An empty key keeps its place: the message names it.
        file.OnlyFields(object, path.empty() ? "" : path + ".",
                        std::vector<std::string_view>(known.begin(), known.end()));
    }

    static Vec2 ReadPoint(const JsonFile& file, const Json& v, const std::string& name,
                          float halfWidth, float minY, float maxY) {
        // The size is tested before the elements are indexed, because the library leaves an index
        // past the end of a const array undefined.
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            throw Fault(name, "should be a point [x, y] of two numbers");
        // The band for x is centred on 0, so one half width is enough; y has separate limits
        // because heights in a level start at 0.
        const auto x = static_cast<float>(file.Number(v[0], name + "[0]", -halfWidth, halfWidth));
        const auto y = static_cast<float>(file.Number(v[1], name + "[1]", minY, maxY));
        return {x, y};
    }

  private:
    // References, not copies: the file and the JSON object must outlive the Fields that reads
    // them.
    const JsonFile& file;
    const Json& object;
    std::string path;
    std::vector<std::string> known;  // in the order read: how a fault lists them
};

// Index("level.spawns", 3) gives "level.spawns[3]"; with an empty list name, as LoadList uses it,
// just "[3]".
std::string Index(const std::string& list, size_t i) {
    return list + "[" + std::to_string(i) + "]";
}

// Art is an SVG under the assets folder, named relative to it: anything else would not draw,
// or would reach outside the game's own files.
void CheckArt(const fs::path& artRoot, const std::string& art, const std::string& field) {
    const fs::path path(art);
    // All three tests are needed: on Windows "C:a.svg" has a drive and "/a.svg" a root directory,
    // yet neither counts as absolute.
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory())
        throw Fault(field, "\"" + art + "\" should be a path relative to the assets folder");
    // The parts are compared without resolving the path, so "a/../b.svg" is refused too, although
    // it would stay inside the folder.
    for (const fs::path& part : path)
        if (part == "..") throw Fault(field, "\"" + art + "\" reaches outside the assets folder");
    if (Lower(path.extension().string()) != ".svg")
        throw Fault(field, "\"" + art + "\" should be an SVG file (.svg)");
    // With an error code the query answers false instead of throwing. A filesystem exception would
    // get past Checked, which catches only DataFault and the JSON library's exceptions.
    std::error_code ec;
    if (!fs::is_regular_file(artRoot / path, ec))
        throw Fault(field, "no art file \"" + art + "\" under " + artRoot.string());
}

// Also the highest star number that ReadLevelObject accepts for the difficulty.
int StarsShown(Difficulty difficulty) {
    switch (difficulty) {
        case Difficulty::Easy: return 1;
        case Difficulty::Normal: return 3;
        case Difficulty::Hard: return 5;
    }
    // Reached only by a value outside the enum; with 0 slots every star is then refused.
    return 0;
}

void ReadPath(const JsonFile& file, Fields& top, LevelData& out) {
    Fields path(file, top.Get("path"), "path");
    out.pathLoop = path.Flag("loop", false);
    const Json& points = path.List("points");
    if (points.size() < 2)
        throw Fault(path.Name("points"),
                    "has " + std::to_string(points.size()) + " point(s); a path needs at least 2");
    if (points.size() > LevelLoader::maxPathPoints)
        throw Fault(path.Name("points"), "has " + std::to_string(points.size()) +
                                             " points; a path may have at most " +
                                             std::to_string(LevelLoader::maxPathPoints));
    for (size_t i = 0; i < points.size(); i++) {
        const std::string name = Index(path.Name("points"), i);
        const Json& p = points[i];
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
            throw Fault(name, "should be a point [x, y] of two numbers");
        // The band is tested on the doubles as the file gives them; narrowing to float comes only
        // after that.
        const double x = p[0].get<double>(), y = p[1].get<double>();
        // Written as a negated <= because every comparison with NaN is false, so a NaN would be
        // refused too. The message spells out the limits, so its numbers must follow the two
        // constants when those change.
        if (!(std::abs(x) <= LevelLoader::pathHalfWidth) ||
            !(std::abs(y) <= LevelLoader::pathHalfHeight))
            throw Fault(name, "(" + file.Written(p[0]) + ", " + file.Written(p[1]) +
                                  ") leaves the player's band: keep x within -2.4 .. 2.4 and y "
                                  "within -1.5 .. 1.5");
        out.pathPoints.push_back({static_cast<float>(x), static_cast<float>(y)});
    }
    path.Finish();
}

// Needs out.endPosition to be set already, since a spawn point has to lie below the end. The point
// joins out.spawns only after its whole object has passed.
void ReadSpawn(const JsonFile& file, const Json& json, const std::string& field, LevelData& out) {
    Fields spawn(file, json, field);
    LevelData::Spawn s;
    s.name = spawn.String("name");
    const std::optional<ContentKind> kind = ContentKinds::Find(s.name);
    if (!kind) throw Fault(spawn.Name("name"), "unknown content \"" + s.name + "\"");
    s.kind = *kind;
    const Json& position = spawn.Get("position");
    // Gives the two height faults messages of their own. A position of the wrong shape skips this
    // block and is reported by Point below.
    if (position.is_array() && position.size() == 2 && position[1].is_number()) {
        const double y = position[1].get<double>();
        if (y < 0) throw Fault(spawn.Name("position"), "lies below the level's bottom (y < 0)");
        // The end's own height is excluded: with the end at y 40, a point at 40 is refused and one
        // at 39.5 goes on.
        if (y >= out.endPosition.y)
            throw Fault(spawn.Name("position"),
                        "lies at or above the level's end, which the player never reaches");
    }
    s.position = spawn.Point("position", LevelLoader::levelHalfWidth, 0, out.endPosition.y);
    // Allowed whether present or not, so that a fault about an unknown field can list them all.
    for (const auto& [key, setting] : chanceSettings) spawn.Allow(key);
    // Walks the keys the object really has, so only chances written in the file are stored, each a
    // whole number from 0 to 99. For "name" and "position" ChanceSetting gives null, which skips
    // them.
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (auto setting = LevelLoader::ChanceSetting(it.key()))
            s.chances.emplace_back(setting, spawn.Whole(it.key(), 0, 99));
    }
    spawn.Finish();
    out.spawns.push_back(std::move(s));
}

// Expects out.difficulty to be set, for the star check, and reads the end before the spawn points,
// which are measured against it.
void ReadLevelObject(const JsonFile& file, Fields& top, LevelData& out) {
    Fields level(file, top.Get("level"), "level");
    out.scrollSpd = level.Number("scrollSpd", LevelLoader::minScrollSpd, LevelLoader::maxScrollSpd);
    {
        Fields end(file, level.Get("end"), level.Name("end"));
        // An end at y 0 is refused here, as no spawn point could then satisfy 0 <= y < end.
        const Json& position = end.Get("position");
        if (position.is_array() && position.size() == 2 && position[1].is_number() &&
            position[1].get<double>() <= 0)
            throw Fault(end.Name("position"), "should lie above the level's bottom (y > 0)");
        out.endPosition =
            end.Point("position", LevelLoader::levelHalfWidth, 0, LevelLoader::maxLevelLength);
        out.endArt = end.String("art");
        end.Finish();
    }
    const Json& spawns = level.List("spawns");
    // Checked before the loop, so an oversized list is refused without reading its points.
    if (spawns.size() > LevelLoader::maxSpawns)
        throw Fault(level.Name("spawns"), "has " + std::to_string(spawns.size()) +
                                              " spawn points; a level may have at most " +
                                              std::to_string(LevelLoader::maxSpawns));
    std::set<int> stars;
    for (size_t i = 0; i < spawns.size(); i++) {
        const std::string field = Index(level.Name("spawns"), i);
        ReadSpawn(file, spawns[i], field, out);
        // ReadSpawn has just appended this point, so back() is the one from this round. Kinds with
        // number 0 skip both star checks and may repeat.
        const int n = ContentKinds::StarNumber(out.spawns.back().kind);
        if (n == 0) continue;
        if (!stars.insert(n).second)
            throw Fault(field + ".name", "star " + std::to_string(n) + " appears twice");
        // In an Easy level star 1 passes and star 2 is refused, since only one slot is shown.
        if (n > StarsShown(out.difficulty))
            throw Fault(field + ".name",
                        "star " + std::to_string(n) + " in a level of difficulty with " +
                            std::to_string(StarsShown(out.difficulty)) + " star slot(s)");
    }
    level.Finish();
}

// Fills out field by field, so a fault part of the way leaves it half filled.
void ReadLevel(const JsonFile& file, const fs::path& artRoot, LevelData& out) {
    Fields top(file, file.Root(), "");
    out.name = top.String("name");
    // Named by its constant; the game posts to the configured identifier.
    const std::string board = top.String("id");
    // Looks up the identifier as configured at this moment and copies it below, so the
    // configuration has to be applied before levels are loaded.
    const std::string* boardId = OnlineIds::Leaderboard(board);
    if (!boardId)
        throw Fault(top.Name("id"), "\"" + board +
                                        "\" is not one of the leaderboard identifiers "
                                        "(leaderboard_tent, leaderboard_cresent, ... "
                                        "leaderboard_mobius)");
    out.id = *boardId;
    out.playerMoveSpd =
        top.Number("playerMoveSpd", LevelLoader::minPlayerMoveSpd, LevelLoader::maxPlayerMoveSpd);
    const std::string difficulty = top.String("difficulty");
    // The match is exact: "easy" is a fault.
    if (difficulty == "Easy")
        out.difficulty = Difficulty::Easy;
    else if (difficulty == "Normal")
        out.difficulty = Difficulty::Normal;
    else if (difficulty == "Hard")
        out.difficulty = Difficulty::Hard;
    else
        throw Fault("difficulty",
                    "unknown difficulty \"" + difficulty + "\" (Easy, Normal or Hard)");
    out.starUnlockReq = top.Whole("starUnlockReq", 0, 1000000);
    out.shardUnlockReq = top.Whole("shardUnlockReq", 0, 9999);
    out.bg = top.String("bg");
    ReadPath(file, top, out);
    // Must follow the difficulty above, which decides how many stars the spawn points may hold.
    ReadLevelObject(file, top, out);
    top.Finish();
    // Art last: a missing file should not hide a fault in the data itself.
    CheckArt(artRoot, out.bg, "bg");
    CheckArt(artRoot, out.endArt, "level.end.art");
}

// Runs one reading step and hands back its fault with the file named, or nothing.
template <class Step>
std::optional<DataFault> Checked(const fs::path& file, Step step) {
    try {
        step();
    } catch (DataFault& fault) {
        // Only an empty file name is filled in. A fault from LoadLevel already carries the level's
        // file, so inside LoadList it is not relabelled as levels.json.
        if (fault.file.empty()) fault.file = file.string();
        return fault;
    } catch (const Json::exception& e) {  // a value the library refuses to convert
        // The library's exception has no field path to offer, so the fault points at the file as a
        // whole.
        return DataFault{file.string(), "(file)", e.what()};
    }
    return std::nullopt;
}
}  // namespace

// Gives a pointer to member, which tells which setting is meant but not on which spawner. A key
// outside the table gives null, so callers must test the result before using it.
int LevelContentSpawner::*LevelLoader::ChanceSetting(std::string_view key) {
    for (const auto& [name, setting] : chanceSettings)
        if (name == key) return setting;
    return nullptr;
}

// "Big Ring" becomes "big_ring.json". Names that differ only in case share a file, but LoadList
// then refuses the one that is not spelled as in the file.
std::string LevelLoader::FileNameFor(std::string_view levelName) {
    std::string file = Lower(levelName);
    std::replace(file.begin(), file.end(), ' ', '_');
    return file + ".json";
}

std::optional<DataFault> LevelLoader::LoadLevel(const fs::path& file, const fs::path& artRoot,
                                                LevelData& out) {
    // Starts from defaults, so nothing of an earlier level stays behind. After a fault out holds
    // whatever was read until then and should not be used.
    out = LevelData{};
    out.file = file;
    return Checked(file, [&] { ReadLevel(JsonFile::Read(file), artRoot, out); });
}

// The file name goes along for the fault messages, while the art is still looked up on disk under
// artRoot.
std::optional<DataFault> LevelLoader::ParseLevel(std::string_view text, const fs::path& file,
                                                 const fs::path& artRoot, LevelData& out) {
    out = LevelData{};
    out.file = file;
    return Checked(file, [&] { ReadLevel(JsonFile::Parse(text, file), artRoot, out); });
}

// The levels come back in the order of levels.json. An empty list of names is a fault, like a
// broken level.
LevelList LevelLoader::LoadList(const fs::path& folder, const fs::path& artRoot) {
    LevelList list;
    const fs::path listFile = folder / "levels.json";
    list.fault = Checked(listFile, [&] {
        const JsonFile doc = JsonFile::Read(listFile);
        const Json& names = doc.Root();
        if (!names.is_array() || names.empty())
            throw Fault("(top)", "should be a list of level names, in the level select's order");
        std::set<std::string> seen;
        for (size_t i = 0; i < names.size(); i++) {
            const std::string field = Index("", i);
            if (!names[i].is_string() || names[i].get<std::string>().empty())
                throw Fault(field, "should be a level name, not " + TypeName(names[i]));
            const std::string name = names[i].get<std::string>();
            if (!seen.insert(name).second) throw Fault(field, "\"" + name + "\" is listed twice");
            const fs::path file = folder / FileNameFor(name);
            std::error_code ec;
            // Tested before loading, so that a missing file is reported against its entry in the
            // list.
            if (!fs::exists(file, ec))
                throw Fault(field, "no level file " + FileNameFor(name) + " for \"" + name + "\"");
            LevelData level;
            // Thrown on to the Checked around this loop, which ends the loading at the first
            // broken level.
            if (auto fault = LoadLevel(file, artRoot, level)) throw std::move(*fault);
            // The comparison counts case and spaces, which FileNameFor evens out; the name also
            // starts the level's saved keys, so both spellings must agree.
            if (level.name != name)
                throw Fault(field, "\"" + name + "\" names a level whose file calls it \"" +
                                       level.name + "\"");
            // The ids are the configured values, so two different constants set to the same
            // leaderboard are caught as well.
            for (const LevelData& earlier : list.levels)
                if (earlier.id == level.id)
                    throw Fault(field, "\"" + name + "\" has the leaderboard of \"" + earlier.name +
                                           "\"; each level needs its own");
            list.levels.push_back(std::move(level));
        }
    });
    // All or nothing: if the fifth level is broken, the four read before it are dropped, and the
    // caller gets a fault with no levels.
    if (list.fault) list.levels.clear();
    return list;
}
