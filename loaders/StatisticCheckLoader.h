#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/DataFault.h"
#include "stats/StatisticCheckData.h"

struct StatisticCheckList {
    std::vector<StatisticCheckData> checks;  // in the file's order; empty on a fault
    // The first fault; its field starts with the entry ("[3] \"achievement_x\": target").
    std::optional<DataFault> fault;
    bool Ok() const { return !fault; }
    std::string Error() const { return fault ? fault->Message() : std::string(); }
};

// Reads the achievement file the designers edit (assets/stats/achievements.json): a list of
// entries such as
//   { "id": "achievement_first_star", "statisticType": "Total", "category": "StarCount",
//     "target": 1, "title": "First Star", "description": "Collect your first star" }
// The id names one of the achievements of OnlineIds; the check holds its configured value.
// Every entry is checked; the first fault stops the load, so a misspelt entry cannot
// quietly become an achievement nobody can earn.
class StatisticCheckLoader {
  public:
    static StatisticCheckList Load(const std::filesystem::path& file);
    // The same for a file's text already in memory; `file` names it in the fault.
    static StatisticCheckList Parse(std::string_view text, const std::filesystem::path& file);
};
