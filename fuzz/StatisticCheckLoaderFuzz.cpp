// Achievement files: any text ends in a list of reachable checks or in one fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/SaveKeys.h"
#include "loaders/StatisticCheckLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const StatisticCheckList list = StatisticCheckLoader::Parse(text, "fuzz.json");
    if (!list.Ok() && !list.checks.empty()) std::abort();
    for (const StatisticCheckData& check : list.checks)
        if (check.target < 1 || check.target > SaveKeys::statisticMax) std::abort();
    return 0;
}
