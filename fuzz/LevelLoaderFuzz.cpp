// Level files as a designer (or a damaged disk) might leave them: any text must end in a
// sound level or in one fault that names a field, never in a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/device/Assets.h"
#include "loaders/LevelLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    LevelData level;
    const auto fault = LevelLoader::ParseLevel(text, "fuzz.json", Assets::Root(), level);
    if (fault && (fault->field.empty() || fault->fault.empty())) std::abort();
    if (!fault && (level.pathPoints.size() < 2 || level.spawns.size() > LevelLoader::maxSpawns))
        std::abort();
    return 0;
}
