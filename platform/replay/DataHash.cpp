#include "platform/replay/DataHash.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {
// FNV-1a: a version tag, not a defence; a forged replay is caught by playing it.
constexpr uint64_t offsetBasis = 1469598103934665603ull;
constexpr uint64_t prime = 1099511628211ull;

void Mix(uint64_t& hash, std::string_view bytes) {
    for (char c : bytes) {
        hash ^= static_cast<uint8_t>(c);
        hash *= prime;
    }
}
}  // namespace

uint64_t DataHash::Of(const std::filesystem::path& assetsRoot) {
    std::vector<std::string> names;
    std::error_code status;
    // Links are followed: the test scripts build their assets folders out of them.
    for (auto it = std::filesystem::recursive_directory_iterator(
             assetsRoot, std::filesystem::directory_options::follow_directory_symlink, status);
         !status && it != std::filesystem::recursive_directory_iterator(); it.increment(status))
        if (it->path().extension() == ".json" && it->is_regular_file(status)) {
            std::string name = std::filesystem::relative(it->path(), assetsRoot).generic_string();
            // The string tables change what a player reads, never how a run plays: a mended
            // translation must not turn every recorded run into one of other game data.
            if (name.rfind("strings/", 0) != 0) names.push_back(std::move(name));
        }
    std::sort(names.begin(), names.end());
    uint64_t hash = offsetBasis;
    for (const std::string& name : names) {
        std::ifstream in(assetsRoot / name, std::ios::binary);
        const std::string content{std::istreambuf_iterator<char>(in), {}};
        Mix(hash, name);
        Mix(hash, std::string_view("\0", 1));
        Mix(hash, std::to_string(content.size()));
        Mix(hash, std::string_view("\0", 1));
        Mix(hash, content);
    }
    return hash;
}
