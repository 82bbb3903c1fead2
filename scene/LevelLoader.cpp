/*
 * Turns a folder of JSON level files into LevelData records, and gives up on the whole list at the
 * first fault. LoadList takes the level names from levels.json, derives a file name from each and
 * hands that file to LoadLevel, which parses it and reads it object by object through Fields. The
 * reading helpers do not return errors: they throw a Fault naming the field, and the two loaders
 * catch it and turn it into one line of text, where an empty string means success. The order of
 * reading matters, because spawns are checked against the difficulty and the level's end, so both
 * must already be in the LevelData.
 */
#include "scene/LevelLoader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace {
using Json = nlohmann::json;
namespace fs = std::filesystem;

// A fault in a data file: the field it is in and what is wrong with it.
struct Fault {
    // A path inside the JSON such as "level.spawns[3].name", or a bracketed word such as "(file)"
    // when the fault belongs to no single field.
    std::string field;
    std::string what;
};

std::string Lower(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold for bytes beyond ASCII.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string TypeName(const Json& value) {
    // Whole numbers are tested first, since is_number() is also true for them.
    if (value.is_number_integer()) return "a whole number";
    if (value.is_number()) return "a number";
    if (value.is_string()) return "a string";
    if (value.is_boolean()) return "true or false";
    if (value.is_array()) return "a list";
    if (value.is_object()) return "an object";
    return "null";
}

// Reads the fields of one JSON object and names each by its full path ("level.spawns[3].name")
// in a fault. Fields not read by the time Finish() is called are reported as unknown, so a
// misspelt setting cannot pass unnoticed.
class Fields {
  public:
    // Keeps a reference to the object, not a copy, so the parsed document must outlive the reader.
    // Once the constructor has passed, the other methods can rely on having a JSON object.
    Fields(const Json& object, std::string path) : object(object), path(std::move(path)) {
        if (!object.is_object())
            throw Fault{Name(""), "should be an object, not " + TypeName(object)};
    }

    // With path "level" and key "end" this gives "level.end". The top object has an empty path, so
    // its fields appear under their bare key, and an empty key names the object itself.
    std::string Name(std::string_view key) const {
        if (key.empty()) return path.empty() ? "(top)" : path;
        return path.empty() ? std::string(key) : path + "." + std::string(key);
    }
    bool Has(const std::string& key) const { return object.contains(key); }

    const Json& Get(const std::string& key) {
        if (!object.contains(key)) throw Fault{Name(key), "is missing"};
        // Marked as read before the caller checks the type or range; Finish() compares the
        // object's keys with this set.
        read.insert(key);
        return object.at(key);
    }
    std::string String(const std::string& key) {
        const Json& v = Get(key);
        if (!v.is_string()) throw Fault{Name(key), "should be a string, not " + TypeName(v)};
        if (v.get<std::string>().empty()) throw Fault{Name(key), "is empty"};
        return v.get<std::string>();
    }
    float Number(const std::string& key) {
        const Json& v = Get(key);
        if (!v.is_number()) throw Fault{Name(key), "should be a number, not " + TypeName(v)};
        return v.get<float>();
    }
    // Both bounds are inclusive. The value is compared as a long long, so 3000000000 is reported
    // as out of range instead of being cut down to an int first. A number written as 3.0 is
    // refused, because JSON parsing makes it a floating-point value.
    int Whole(const std::string& key, int min, int max) {
        const Json& v = Get(key);
        if (!v.is_number_integer())
            throw Fault{Name(key), "should be a whole number, not " + TypeName(v)};
        const auto n = v.get<long long>();
        if (n < min || n > max)
            throw Fault{Name(key), "is " + std::to_string(n) + ", should be " +
                                       std::to_string(min) + " to " + std::to_string(max)};
        return static_cast<int>(n);
    }
    // The fallback covers only an absent key. A key that is present with another type, null
    // included, is still a fault.
    bool Flag(const std::string& key, bool fallback) {
        if (!Has(key)) return fallback;
        const Json& v = Get(key);
        if (!v.is_boolean()) throw Fault{Name(key), "should be true or false, not " + TypeName(v)};
        return v.get<bool>();
    }
    const Json& List(const std::string& key) {
        const Json& v = Get(key);
        if (!v.is_array()) throw Fault{Name(key), "should be a list, not " + TypeName(v)};
        return v;
    }
    Vec2 Point(const std::string& key) { return ReadPoint(Get(key), Name(key)); }

    // Call it after the last read, since a field not yet read counts as unknown. It looks at this
    // object's own keys only, so each nested object needs a reader and a Finish() of its own.
    void Finish() const {
        for (auto it = object.begin(); it != object.end(); ++it)
            if (!read.count(it.key())) throw Fault{Name(it.key()), "unknown field"};
    }

    static Vec2 ReadPoint(const Json& v, const std::string& name) {
        // The size test must come before v[0] and v[1]: indexing a const JSON array past its end
        // is undefined.
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            throw Fault{name, "should be a point [x, y] of two numbers"};
        return {v[0].get<float>(), v[1].get<float>()};
    }

  private:
    const Json& object;
    std::string path;
    std::set<std::string> read;
};

// An empty list name gives just "[2]", which is how LoadList names entries of a file whose top
// value is the list itself.
std::string Index(const std::string& list, size_t i) {
    return list + "[" + std::to_string(i) + "]";
}

std::string Show(Vec2 p) {
    // A stream prints 2.5 as "2.5", where std::to_string would give "2.500000".
    std::ostringstream out;
    out << "(" << p.x << ", " << p.y << ")";
    return out.str();
}

void CheckArt(const fs::path& artRoot, const std::string& art, const std::string& field) {
    std::error_code ec;
    // The error_code overload returns false on a file system error instead of throwing a
    // filesystem_error, which the loaders do not catch.
    if (!fs::is_regular_file(artRoot / art, ec))
        throw Fault{field, "no art file \"" + art + "\" under " + artRoot.string()};
}

Json Parse(const fs::path& file) {
    std::ifstream in(file);
    if (!in) throw Fault{"(file)", "cannot be read"};
    // The false turns off exceptions, so bad syntax comes back as a discarded value and is
    // reported as a Fault like the rest.
    Json json = Json::parse(in, nullptr, false);
    if (json.is_discarded()) throw Fault{"(file)", "is not valid JSON"};
    return json;
}

std::string Report(const fs::path& file, const Fault& fault) {
    return file.string() + ": " + fault.field + ": " + fault.what;
}

// The highest star number a level of this difficulty may place; ReadLevelObject refuses any above
// it.
int StarsShown(Difficulty difficulty) {
    switch (difficulty) {
        case Difficulty::Easy: return 1;
        case Difficulty::Normal: return 3;
        case Difficulty::Hard: return 5;
    }
    return 0;
}

void ReadPath(Fields& top, LevelData& out) {
    Fields path(top.Get("path"), "path");
    out.pathLoop = path.Flag("loop", false);
    const Json& points = path.List("points");
    if (points.size() < 2)
        throw Fault{path.Name("points"),
                    "has " + std::to_string(points.size()) + " point(s); a path needs at least 2"};
    for (size_t i = 0; i < points.size(); i++) {
        const std::string name = Index(path.Name("points"), i);
        const Vec2 p = Fields::ReadPoint(points[i], name);
        // A point exactly on the limit passes. The message below spells the limits out as text, so
        // it has to change together with the two constants.
        if (std::abs(p.x) > LevelLoader::pathHalfWidth ||
            std::abs(p.y) > LevelLoader::pathHalfHeight)
            throw Fault{name, Show(p) +
                                  " leaves the player's band: keep x within -2.4 .. 2.4 and y "
                                  "within -1.5 .. 1.5"};
        out.pathPoints.push_back(p);
    }
    path.Finish();
}

// Needs out.endPosition to be set already, as the spawn's height is compared with it. The spawn is
// appended only after all its checks have passed.
void ReadSpawn(const Json& json, const std::string& field, LevelData& out) {
    Fields spawn(json, field);
    LevelData::Spawn s;
    s.name = spawn.String("name");
    const auto& names = LevelLoader::ContentNames();
    // Matched in lower case, so "Mine" is accepted, but the name is stored as the file spells it.
    if (std::find(names.begin(), names.end(), Lower(s.name)) == names.end())
        throw Fault{spawn.Name("name"), "unknown content \"" + s.name + "\""};
    s.position = spawn.Point("position");
    // Walks the object's keys to pick out the chance settings, each kept as a member pointer with
    // its value. A misspelt one gets null from ChanceSetting, stays unread and is then reported by
    // Finish().
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (auto setting = LevelLoader::ChanceSetting(it.key()))
            s.chances.emplace_back(setting, spawn.Whole(it.key(), 0, 99));
    }
    spawn.Finish();
    if (s.position.y < 0)
        throw Fault{spawn.Name("position"), "lies below the level's bottom (y < 0)"};
    // With the end at y = 40, a spawn at 0 or 39.9 passes and one at 40 does not.
    if (s.position.y >= out.endPosition.y)
        throw Fault{spawn.Name("position"),
                    "lies at or above the level's end, which the player never reaches"};
    out.spawns.push_back(std::move(s));
}

void ReadLevelObject(Fields& top, LevelData& out) {
    Fields level(top.Get("level"), "level");
    out.scrollSpd = level.Number("scrollSpd");
    if (out.scrollSpd <= 0) throw Fault{level.Name("scrollSpd"), "should be above 0"};
    {
        // Read before the spawns, which are checked against this height.
        Fields end(level.Get("end"), level.Name("end"));
        out.endPosition = end.Point("position");
        out.endArt = end.String("art");
        end.Finish();
        if (out.endPosition.y <= 0)
            throw Fault{end.Name("position"), "should lie above the level's bottom (y > 0)"};
    }
    const Json& spawns = level.List("spawns");
    std::set<int> stars;
    for (size_t i = 0; i < spawns.size(); i++) {
        const std::string field = Index(level.Name("spawns"), i);
        ReadSpawn(spawns[i], field, out);
        const std::string name = Lower(out.spawns.back().name);
        // Only names that begin with "star " go on, so "shooting star" is skipped here.
        if (name.rfind("star ", 0) != 0) continue;
        // For "star 3" the character at index 5 is '3', which gives 3. This relies on ReadSpawn
        // having matched the name against ContentNames(), where star numbers have one digit; "star
        // 10" would be read as 1.
        const int n = name[5] - '0';
        if (!stars.insert(n).second)
            throw Fault{field + ".name", "star " + std::to_string(n) + " appears twice"};
        // On Normal, which has 3 slots, star 4 is a fault. Leaving out a star is not.
        if (n > StarsShown(out.difficulty))
            throw Fault{field + ".name",
                        "star " + std::to_string(n) + " in a level of difficulty with " +
                            std::to_string(StarsShown(out.difficulty)) + " star slot(s)"};
    }
    level.Finish();
}
}  // namespace

// Entries must be in lower case, because ReadSpawn lowers a spawn's name before searching here. A
// new kind of content is refused in level files until it is listed.
const std::vector<std::string>& LevelLoader::ContentNames() {
    static const std::vector<std::string> names{"asteroid",
                                                "asteroid a",
                                                "asteroid b",
                                                "asteroid c",
                                                "moving asteroid h",
                                                "moving asteroid v",
                                                "moving asteroid dr",
                                                "moving asteroid dl",
                                                "moving asteroid c",
                                                "mine",
                                                "shooting star",
                                                "star 1",
                                                "star 2",
                                                "star 3",
                                                "star 4",
                                                "star 5",
                                                "shard"};
    return names;
}

// Returns which int field of a spawner the key sets, to be applied later as spawner.*setting, or
// null for any other key. Keys must match exactly, case included. A new chance field needs a row
// here before level files can use it.
int LevelContentSpawner::*LevelLoader::ChanceSetting(std::string_view key) {
    static const std::pair<std::string_view, int LevelContentSpawner::*> settings[] = {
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
    for (const auto& [name, setting] : settings)
        if (name == key) return setting;
    return nullptr;
}

// "Level 1" becomes "level_1.json". Names that differ only in case can share a file, but LoadList
// then rejects any that does not equal the name inside it.
std::string LevelLoader::FileNameFor(std::string_view levelName) {
    std::string file = Lower(levelName);
    std::replace(file.begin(), file.end(), ' ', '_');
    return file + ".json";
}

// Returns an empty string on success, else the first fault found. `out` is reset at the start and
// filled along the way, so after a fault it holds a partly read level and must not be used.
std::string LevelLoader::LoadLevel(const fs::path& file, const fs::path& artRoot, LevelData& out) {
    out = LevelData{};
    out.file = file;
    try {
        const Json json = Parse(file);
        Fields top(json, "");
        out.name = top.String("name");
        out.id = top.String("id");
        out.playerMoveSpd = top.Number("playerMoveSpd");
        if (out.playerMoveSpd <= 0) throw Fault{"playerMoveSpd", "should be above 0"};
        // Has to be read before ReadLevelObject, which limits the star numbers by it. Unlike
        // content names, the spelling is case-sensitive.
        const std::string difficulty = top.String("difficulty");
        if (difficulty == "Easy")
            out.difficulty = Difficulty::Easy;
        else if (difficulty == "Normal")
            out.difficulty = Difficulty::Normal;
        else if (difficulty == "Hard")
            out.difficulty = Difficulty::Hard;
        else
            throw Fault{"difficulty",
                        "unknown difficulty \"" + difficulty + "\" (Easy, Normal or Hard)"};
        out.starUnlockReq = top.Whole("starUnlockReq", 0, 1000000);
        out.shardUnlockReq = top.Whole("shardUnlockReq", 0, 9999);
        out.bg = top.String("bg");
        ReadPath(top, out);
        ReadLevelObject(top, out);
        // Comes after ReadPath and ReadLevelObject because they read "path" and "level" through
        // this same reader; any earlier, both would be reported as unknown.
        top.Finish();
        // Art last: a missing file should not hide a fault in the data itself.
        CheckArt(artRoot, out.bg, "bg");
        CheckArt(artRoot, out.endArt, "level.end.art");
    } catch (const Fault& fault) {
        return Report(file, fault);
    } catch (const Json::exception& e) {  // a value out of a float's range and the like
        return Report(file, Fault{"(file)", e.what()});
    }
    return {};
}

// All or nothing: the result holds either every listed level in the list's order, or an error and
// no levels.
LevelList LevelLoader::LoadList(const fs::path& folder, const fs::path& artRoot) {
    LevelList list;
    const fs::path listFile = folder / "levels.json";
    try {
        const Json names = Parse(listFile);
        if (!names.is_array() || names.empty())
            throw Fault{"(top)", "should be a list of level names, in the level select's order"};
        std::set<std::string> seen;
        for (size_t i = 0; i < names.size(); i++) {
            const std::string field = Index("", i);
            if (!names[i].is_string() || names[i].get<std::string>().empty())
                throw Fault{field, "should be a level name, not " + TypeName(names[i])};
            const std::string name = names[i].get<std::string>();
            if (!seen.insert(name).second) throw Fault{field, "\"" + name + "\" is listed twice"};
            const fs::path file = folder / FileNameFor(name);
            std::error_code ec;
            // Checked here so that a missing file is blamed on the entry in levels.json that asks
            // for it.
            if (!fs::is_regular_file(file, ec))
                throw Fault{field, "no level file " + FileNameFor(name) + " for \"" + name + "\""};
            LevelData level;
            if (std::string error = LoadLevel(file, artRoot, level); !error.empty()) {
                // This text already names the level file, so it is passed on as it is; thrown as a
                // Fault, it would be reported against levels.json.
                list.error = std::move(error);
                list.levels.clear();
                return list;
            }
            // An exact comparison, made after loading because the level's own name is only known
            // then.
            if (level.name != name)
                throw Fault{field, "\"" + name + "\" names a level whose file calls it \"" +
                                       level.name + "\""};
            list.levels.push_back(std::move(level));
        }
    } catch (const Fault& fault) {
        list.error = Report(listFile, fault);
        list.levels.clear();
    }
    return list;
}
