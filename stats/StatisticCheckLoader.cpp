/*
 * Reads the achievement file, a JSON array, into a list of checks and gives up at the first fault.
 * Load hands each entry to ReadEntry and then to CheckDuplicates, which compares it with the
 * entries already taken. The helpers throw a Fault naming the field; Load catches it, adds the
 * file and entry, and empties the list. A caller thus gets either every check or an error and
 * none.
 */
#include "stats/StatisticCheckLoader.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "core/SaveKeys.h"
#include "stats/StatisticsManager.h"

namespace {
using Json = nlohmann::json;

// A fault in one entry: the field it is in and what is wrong with it.
struct Fault {
    std::string field;
    std::string what;
};

std::optional<StatisticType> ParseType(std::string_view name) {
    // Compares with the names used in the saved keys, so file and keys share one spelling; "total"
    // is refused. A new type must be added to this list to be accepted.
    for (StatisticType type : {StatisticType::Total, StatisticType::Run})
        if (StatisticTypeName(type) == name) return type;
    return std::nullopt;
}

std::optional<StatisticCategory> ParseCategory(std::string_view name) {
    // Relies on the categories being numbered from 0 without gaps. If the count is not raised with
    // a new category, its name is reported as unknown.
    for (int value = 0; value < statisticCategoryCount; value++) {
        const auto category = static_cast<StatisticCategory>(value);
        if (StatisticCategoryName(category) == name) return category;
    }
    return std::nullopt;
}

bool CountedPerRun(StatisticCategory category) {
    // Uses the manager's own list, so a change there also changes what is accepted here and what
    // the error message lists.
    const auto& run = StatisticsManager::runCategories;
    return std::find(std::begin(run), std::end(run), category) != std::end(run);
}

std::string RunCategoryList() {
    std::string list;
    for (StatisticCategory category : StatisticsManager::runCategories)
        list += (list.empty() ? "" : ", ") + std::string(StatisticCategoryName(category));
    return list;
}

const Json& Field(const Json& entry, const char* key) {
    // Tested first because at() on an absent key throws the JSON library's own exception, which
    // Load does not catch.
    if (!entry.contains(key)) throw Fault{key, "is missing"};
    return entry.at(key);
}

std::string Text(const Json& entry, const char* key) {
    const Json& value = Field(entry, key);
    // The type test must come first, since get() on a value that is not a string throws as well.
    if (!value.is_string() || value.get<std::string>().empty())
        throw Fault{key, "should be a non-empty string"};
    return value.get<std::string>();
}

StatisticCheckData ReadEntry(const Json& entry) {
    if (!entry.is_object()) throw Fault{"(entry)", "should be an object"};
    // Unknown keys are looked for before any field is read, so a misspelt "taget" is reported by
    // its own name instead of as a missing "target".
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        const std::string& key = it.key();
        if (key != "id" && key != "statisticType" && key != "category" && key != "target")
            throw Fault{key, "unknown field (id, statisticType, category, target)"};
    }
    StatisticCheckData check;
    check.id = Text(entry, "id");

    const std::string typeName = Text(entry, "statisticType");
    const auto type = ParseType(typeName);
    if (!type) throw Fault{"statisticType", "unknown type \"" + typeName + "\" (Total or Run)"};
    check.statisticType = *type;

    const std::string categoryName = Text(entry, "category");
    const auto category = ParseCategory(categoryName);
    if (!category) throw Fault{"category", "unknown category \"" + categoryName + "\""};
    check.category = *category;
    if (check.statisticType == StatisticType::Run && !CountedPerRun(check.category))
        throw Fault{"category", categoryName + " is not counted per run (Run counts " +
                                    RunCategoryList() + ")"};

    const Json& target = Field(entry, "target");
    // Accepts 5 but neither 5.0 nor "5".
    if (!target.is_number_integer()) throw Fault{"target", "should be a whole number"};
    // Counters never leave these bounds, so a target beyond them could never be reached.
    const auto value = target.get<long long>();
    // The range is checked before narrowing to int. Cast first, 5000000000 would become 705032704
    // in a 32-bit int and could pass for a real target.
    if (value < SaveKeys::statisticMin || value > SaveKeys::statisticMax)
        throw Fault{"target", "is " + std::to_string(value) + ", beyond what a counter holds (" +
                                  std::to_string(SaveKeys::statisticMin) + " to " +
                                  std::to_string(SaveKeys::statisticMax) + ")"};
    check.target = static_cast<int>(value);
    return check;
}

std::string EntryName(size_t index, const Json& entry) {
    std::string name = "[" + std::to_string(index) + "]";
    // Also called for entries that have just failed, so it assumes nothing about their shape:
    // without a usable id the name is just the position, such as [3], counted from 0.
    if (entry.is_object() && entry.contains("id") && entry["id"].is_string())
        name += " \"" + entry["id"].get<std::string>() + "\"";
    return name;
}

// Two entries for one achievement, or two achievements on the same counter and target.
void CheckDuplicates(const std::vector<StatisticCheckData>& earlier,
                     const StatisticCheckData& check) {
    // Every earlier entry was accepted, or loading would have stopped, so k is also that entry's
    // position in the file and the messages can show it.
    for (size_t k = 0; k < earlier.size(); k++) {
        const StatisticCheckData& other = earlier[k];
        if (other.id == check.id)
            throw Fault{"id",
                        "\"" + check.id + "\" is already used by [" + std::to_string(k) + "]"};
        // Several targets on one counter are fine: Total Score 100 and 200 can stand together, but
        // 100 twice cannot, even under different ids.
        if (other.statisticType == check.statisticType && other.category == check.category &&
            other.target == check.target)
            throw Fault{"target", "[" + std::to_string(k) + "] \"" + other.id +
                                      "\" already has this counter and target"};
    }
}
}  // namespace

StatisticCheckList StatisticCheckLoader::Load(const std::filesystem::path& file) {
    StatisticCheckList list;
    std::ifstream in(file);
    if (!in) {
        list.error = file.string() + ": cannot be read";
        return list;
    }
    // The false turns parse exceptions off: malformed text, or an empty file, gives a discarded
    // value instead.
    const Json json = Json::parse(in, nullptr, false);
    if (json.is_discarded()) {
        list.error = file.string() + ": is not valid JSON";
        return list;
    }
    if (!json.is_array()) {
        list.error = file.string() + ": should be a list of achievement entries";
        return list;
    }
    // An empty array skips the loop and gives an empty list with no error set here.
    for (size_t index = 0; index < json.size(); index++) {
        try {
            StatisticCheckData check = ReadEntry(json[index]);
            CheckDuplicates(list.checks, check);
            list.checks.push_back(std::move(check));
        } catch (const Fault& fault) {
            // Drops the entries already read, so a fault in entry 2 does not leave 0 and 1 behind
            // as a partial list.
            list.checks.clear();
            list.error = file.string() + ": " + EntryName(index, json[index]) + ": " + fault.field +
                         ": " + fault.what;
            return list;
        }
    }
    return list;
}
