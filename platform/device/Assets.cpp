/*
 * Finds the data folder on the first call and keeps that answer.
 */
#include "platform/device/Assets.h"

#include <cstdlib>
#include <system_error>

namespace {
std::filesystem::path FindRoot() {
    namespace fs = std::filesystem;
    if (const char* env = std::getenv("NEBULA_ASSETS"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
            // Asking for the sprites folder inside keeps an unrelated assets folder from matching.
            if (fs::is_directory(dir / "assets" / "sprites", ec)) return dir / "assets";
            if (dir == dir.parent_path()) break;
            // For /a/b/c/game the right side is /a, so /a/b/c and /a/b are searched and the walk
            // stops there.
            if (dir.parent_path() == exe.parent_path().parent_path().parent_path()) break;
        }
    }
#ifdef NP_SOURCE_DIR
    return fs::path(NP_SOURCE_DIR) / "assets";
#else
    return fs::current_path() / "assets";
#endif
}
}  // namespace

const std::filesystem::path& Assets::Root() {
    static const std::filesystem::path root = FindRoot();
    return root;
}
