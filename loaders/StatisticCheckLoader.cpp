/*
 * Turns the JSON list of achievements into StatisticCheckData, or into one fault and an empty
 * list. Load and Parse both go through LoadWith, which opens the text, runs ReadAll and turns the
 * faults and JSON exceptions it catches into the list's fault. For each entry ReadAll first calls
 * ReadEntry, which checks it alone, then Duplicates, which compares it with the entries before it.
 * That order matters, since Duplicates needs the configured identifier and the parsed counter and
 * target.
 */
#include "loaders/StatisticCheckLoader.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_map>

#include "core/SaveKeys.h"
#include "platform/data/JsonFile.h"
#include "services/OnlineIds.h"
#include "stats/StatisticsManager.h"

namespace {
using Json = nlohmann::json;

// A fault in one entry: the field it is in and what is wrong with it; the entry and the file
// are added where it is reported.
DataFault Fault(std::string field, std::string what) {
    return DataFault{"", std::move(field), std::move(what)};
}

std::optional<StatisticType> ParseType(std::string_view name) {
    for (StatisticType type : {StatisticType::Total, StatisticType::Run})
        if (StatisticTypeName(type) == name) return type;
    return std::nullopt;
}

// Tries each value from 0 to statisticCategoryCount - 1, so the enumerators must stay consecutive
// from 0 for every category to be found.
std::optional<StatisticCategory> ParseCategory(std::string_view name) {
    for (int value = 0; value < statisticCategoryCount; value++) {
        const auto category = static_cast<StatisticCategory>(value);
        if (StatisticCategoryName(category) == name) return category;
    }
    return std::nullopt;
}

bool CountedPerRun(StatisticCategory category) {
    const auto& run = StatisticsManager::runCategories;
    return std::find(std::begin(run), std::end(run), category) != std::end(run);
}

std::string RunCategoryList() {
    std::string list;
    for (StatisticCategory category : StatisticsManager::runCategories)
        list += (list.empty() ? "" : ", ") + std::string(StatisticCategoryName(category));
    return list;
}

// Returns a reference into the parsed file, valid only while the JsonFile lives.
const Json& Field(const Json& entry, const char* key) {
    if (!entry.contains(key)) throw Fault(key, "is missing");
    return entry.at(key);
}

std::string Text(const Json& entry, const char* key) {
    const Json& value = Field(entry, key);
    if (!value.is_string() || value.get<std::string>().empty())
        throw Fault(key, "should be a non-empty string");
    return value.get<std::string>();
}

StatisticCheckData ReadEntry(const JsonFile& file, const Json& entry) {
    if (!entry.is_object()) throw Fault("(entry)", "should be an object");
    file.OnlyFields(entry, "",
                    {"id", "statisticType", "category", "target", "title", "description"});
    StatisticCheckData check;
    // Named by its constant; the game reports the configured identifier.
    const std::string name = Text(entry, "id");
    const std::string* achievement = OnlineIds::Achievement(name);
    if (!achievement)
        throw Fault("id", "\"" + name +
                              "\" is not one of the achievement identifiers "
                              "(achievement_catastrophe, ... achievement_universal_cat)");
    check.id = *achievement;

    const std::string typeName = Text(entry, "statisticType");
    const auto type = ParseType(typeName);
    if (!type) throw Fault("statisticType", "unknown type \"" + typeName + "\" (Total or Run)");
    check.statisticType = *type;

    const std::string categoryName = Text(entry, "category");
    const auto category = ParseCategory(categoryName);
    if (!category) throw Fault("category", "unknown category \"" + categoryName + "\"");
    check.category = *category;
    // Needs both the type and the category, so it can only follow their parsing. A Run check on a
    // category outside runCategories is refused, while Total takes any category.
    if (check.statisticType == StatisticType::Run && !CountedPerRun(check.category))
        throw Fault("category", categoryName + " is not counted per run (Run counts " +
                                    RunCategoryList() + ")");

    // Counters never leave their bounds, so a target beyond them could never be reached, and
    // one of 0 or below would be met before anything was played.
    check.target =
        static_cast<int>(file.Whole(Field(entry, "target"), "target", 1, SaveKeys::statisticMax));
    check.title = Text(entry, "title");
    check.description = Text(entry, "description");
    return check;
}

// Also called on entries that failed their checks, so it tests each step before reading: an entry
// without a string id gives [3], one with it gives [3] "achievement_x".
std::string EntryName(size_t index, const Json& entry) {
    std::string name = "[" + std::to_string(index) + "]";
    if (entry.is_object() && entry.contains("id") && entry["id"].is_string())
        name += " \"" + entry["id"].get<std::string>() + "\"";
    return name;
}

// Two entries for one achievement, or two achievements on the same counter and target. Looked
// up by hash: a long file must not cost a comparison of every entry with every other.
class Duplicates {
  public:
    // `name` is the entry's id as written; the check holds its value.
    void Check(const StatisticCheckData& check, const std::string& name, size_t index) {
        // emplace leaves an existing key alone and returns its position, so the fault can give the
        // index of the earlier entry.
        const auto id = ids.emplace(check.id, index);
        if (!id.second)
            throw Fault("id", "\"" + name + "\" is already used by [" +
                                  std::to_string(id.first->second) + "]");
        const auto counter = counters.emplace(CounterKey(check), index);
        if (!counter.second)
            throw Fault("target", "[" + std::to_string(counter.first->second) + "] \"" +
                                      order[counter.first->second] +
                                      "\" already has this counter and target");
        // Reached only when both checks pass. With indexes arriving as 0, 1, 2 and so on, order[i]
        // is the name of entry i, which the lookup above relies on.
        order.push_back(name);
    }

  private:
    // The slashes keep the numbers apart: category 1 with target 23 ends in "1/23" and category 12
    // with target 3 in "12/3", where both would otherwise end in "123".
    static std::string CounterKey(const StatisticCheckData& check) {
        return std::to_string(static_cast<int>(check.statisticType)) + "/" +
               std::to_string(static_cast<int>(check.category)) + "/" +
               std::to_string(check.target);
    }
    std::unordered_map<std::string, size_t> ids;
    std::unordered_map<std::string, size_t> counters;
    std::vector<std::string> order;  // the ids by index: every entry before has passed
};

void ReadAll(const JsonFile& file, StatisticCheckList& list) {
    const Json& json = file.Root();
    if (!json.is_array()) throw Fault("(top)", "should be a list of achievement entries");
    Duplicates duplicates;
    for (size_t index = 0; index < json.size(); index++) {
        try {
            StatisticCheckData check = ReadEntry(file, json[index]);
            // ReadEntry has already required the id to be a non-empty string, so it is read here
            // without another check.
            duplicates.Check(check, json[index]["id"].get<std::string>(), index);
            list.checks.push_back(std::move(check));
        } catch (DataFault& fault) {
            // Changes the fault in place; the bare throw then passes it to LoadWith with the entry
            // in front of the field.
            fault.field = EntryName(index, json[index]) + ": " + fault.field;
            throw;
        }
    }
}

template <class Open>
StatisticCheckList LoadWith(const std::filesystem::path& file, Open open) {
    StatisticCheckList list;
    try {
        // The JsonFile from open() is a temporary that lives until ReadAll returns, so references
        // into its JSON hold throughout.
        ReadAll(open(), list);
    } catch (DataFault& fault) {
        // A fault built by the helper above has no file yet; one that already names its file keeps
        // it.
        if (fault.file.empty()) fault.file = file.string();
        list.fault = std::move(fault);
        // Entries accepted before the fault go too, so the list is either complete or empty.
        list.checks.clear();
    } catch (const Json::exception& e) {
        // The JSON library's exceptions name no field of ours, so the fault is put on the file as
        // a whole.
        list.fault = DataFault{file.string(), "(file)", e.what()};
        list.checks.clear();
    }
    return list;
}
}  // namespace

StatisticCheckList StatisticCheckLoader::Load(const std::filesystem::path& file) {
    return LoadWith(file, [&] { return JsonFile::Read(file); });
}

StatisticCheckList StatisticCheckLoader::Parse(std::string_view text,
                                               const std::filesystem::path& file) {
    return LoadWith(file, [&] { return JsonFile::Parse(text, file); });
}
