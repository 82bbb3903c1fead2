/*
 * Turns a JSON list into the shop's power-ups, or into one fault and an empty list. Load and Parse
 * differ only in how they get the JsonFile; both go through LoadWith, which runs ReadAll and
 * catches what it throws. ReadEntry checks a single entry, while ReadAll checks the entries
 * against each other. On its way up, a fault made here gains its field first, then its entry's
 * index, then its file.
 */
#include "loaders/PowerUpLoader.h"

#include <algorithm>
#include <string>

#include "core/SaveKeys.h"
#include "platform/data/JsonFile.h"

namespace {
using Json = JsonFile::Json;

constexpr std::string_view knownNames[] = {SaveKeys::LifeSupport, SaveKeys::Booster,
                                           SaveKeys::MagneticField};
constexpr size_t maxDescription = 300;  // what the shop's text box holds

// Leaves the file name empty; LoadWith fills it in.
DataFault Fault(std::string field, std::string what) {
    return DataFault{"", std::move(field), std::move(what)};
}

std::string NameList() {
    std::string list;
    for (std::string_view name : knownNames)
        list += (list.empty() ? "\"" : ", \"") + std::string(name) + "\"";
    return list;
}

std::string Text(const Json& entry, const char* key) {
    if (!entry.contains(key)) throw Fault(key, "is missing");
    const Json& value = entry.at(key);
    if (!value.is_string() || value.get<std::string>().empty())
        throw Fault(key, "should be a non-empty string");
    return value.get<std::string>();
}

PowerUp ReadEntry(const JsonFile& file, const Json& entry) {
    if (!entry.is_object()) throw Fault("(entry)", "should be an object");
    file.OnlyFields(entry, "", {"name", "description", "price"});
    PowerUp powerUp;
    powerUp.name = Text(entry, "name");
    if (std::find(std::begin(knownNames), std::end(knownNames), powerUp.name) ==
        std::end(knownNames))
        throw Fault("name",
                    "\"" + powerUp.name + "\" is not a power-up of the game (" + NameList() + ")");
    powerUp.description = Text(entry, "description");
    if (powerUp.description.size() > maxDescription)
        throw Fault("description", "is longer than " + std::to_string(maxDescription) +
                                       " characters, more than the shop can show");
    if (!entry.contains("price")) throw Fault("price", "is missing");
    powerUp.price = static_cast<int>(
        file.Whole(entry.at("price"), "price", SaveKeys::shardMin, SaveKeys::shardMax));
    return powerUp;
}

void ReadAll(const JsonFile& file, PowerUpList& list) {
    const Json& json = file.Root();
    if (!json.is_array()) throw Fault("(top)", "should be a list of power-up entries");
    for (size_t index = 0; index < json.size(); index++) {
        try {
            PowerUp powerUp = ReadEntry(file, json[index]);
            // A plain scan is enough: accepted names are distinct and come from knownNames, so the
            // list never holds more than three.
            for (const PowerUp& earlier : list.powerUps)
                if (earlier.name == powerUp.name)
                    throw Fault("name", "\"" + powerUp.name + "\" is already on offer");
            list.powerUps.push_back(std::move(powerUp));
        } catch (DataFault& fault) {
            // The fault is caught by reference, so the bare throw passes on the changed field,
            // such as "[1]: price".
            fault.field = "[" + std::to_string(index) + "]: " + fault.field;
            throw;
        }
    }
    // Known names without repeats can still leave one out, as an empty list does. This runs
    // outside the loop's try, so the fault carries no entry index.
    for (std::string_view name : knownNames)
        if (std::none_of(list.powerUps.begin(), list.powerUps.end(),
                         [&](const PowerUp& p) { return p.name == name; }))
            throw Fault("(top)",
                        "\"" + std::string(name) + "\" is missing: the shop sells " + NameList());
}

// Takes the opening step as a callable so that reading or parsing runs inside the try, and its
// faults end up in the list too.
template <class Open>
PowerUpList LoadWith(const std::filesystem::path& file, Open open) {
    PowerUpList list;
    try {
        ReadAll(open(), list);
    } catch (DataFault& fault) {
        if (fault.file.empty()) fault.file = file.string();
        list.fault = std::move(fault);
        // Drops the entries accepted before the fault, so that no partial list gets out.
        list.powerUps.clear();
    } catch (const Json::exception& e) {
        list.fault = DataFault{file.string(), "(file)", e.what()};
        list.powerUps.clear();
    }
    return list;
}
}  // namespace

PowerUpList PowerUpLoader::Load(const std::filesystem::path& file) {
    return LoadWith(file, [&] { return JsonFile::Read(file); });
}

PowerUpList PowerUpLoader::Parse(std::string_view text, const std::filesystem::path& file) {
    return LoadWith(file, [&] { return JsonFile::Parse(text, file); });
}
