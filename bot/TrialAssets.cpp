/*
 * Mirrors the real assets folder with symlinks in a temporary one. Only `levels` is a folder of
 * its own, which Use empties and refills for each level.
 */
#include "bot/TrialAssets.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "loaders/LevelLoader.h"

namespace fs = std::filesystem;

// Made absolute because a relative link target would be looked up from the folder that holds the
// link.
TrialAssets::TrialAssets(const fs::path& realAssets) : real(fs::absolute(realAssets)) {
    std::string pattern = (fs::temp_directory_path() / "nebula-bot-assets-XXXXXX").string();
    // On failure `root` stays empty, which main checks before calling Use.
    if (!mkdtemp(pattern.data())) return;
    root = pattern;
    for (const auto& entry : fs::directory_iterator(real))
        if (entry.path().filename() != "levels")
            fs::create_directory_symlink(entry.path(), root / entry.path().filename());
    fs::create_directory(root / "levels");
}

TrialAssets::~TrialAssets() {
    std::error_code ec;
    // Removes the links, not the real files they point to.
    if (!root.empty()) fs::remove_all(root, ec);
}

void TrialAssets::Use(const std::string& levelName) {
    const fs::path levels = root / "levels";
    for (const auto& entry : fs::directory_iterator(levels)) fs::remove(entry.path());
    std::ofstream(levels / "levels.json") << nlohmann::json::array({levelName}).dump() << "\n";
    const std::string file = LevelLoader::FileNameFor(levelName);
    fs::create_symlink(real / "levels" / file, levels / file);
}
