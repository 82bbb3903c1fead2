#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "stats/StatisticCheckData.h"

struct StatisticCheckList {
    std::vector<StatisticCheckData> checks;  // in the file's order; empty on an error
    std::string error;  // one line naming the file, the entry, the field and the fault
    bool Ok() const { return error.empty(); }
};

// Reads the achievement file the designers edit (assets/stats/achievements.json): a list of
// entries such as
//   { "id": "achievement_first_star", "statisticType": "Total", "category": "StarCount",
//     "target": 1 }
// Every entry is checked; the first fault stops the load, so a misspelt entry cannot
// quietly become an achievement nobody can earn.
class StatisticCheckLoader {
  public:
    static StatisticCheckList Load(const std::filesystem::path& file);
};
