#include "platform/device/Log.h"

#include <cstdio>

namespace {
std::vector<std::string>& Buffer() {
    static std::vector<std::string> lines;
    return lines;
}
bool echoOn = true;
// A long-running game must not grow the buffer forever; tests read far fewer lines.
constexpr size_t maxKeptLines = 4096;
}  // namespace

void Log::Write(std::string_view line) {
    if (echoOn) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    auto& lines = Buffer();
    if (lines.size() >= maxKeptLines) lines.erase(lines.begin(), lines.begin() + maxKeptLines / 2);
    lines.emplace_back(line);
}

const std::vector<std::string>& Log::Lines() { return Buffer(); }

bool Log::Contains(std::string_view part) {
    for (const auto& line : Buffer())
        if (line.find(part) != std::string::npos) return true;
    return false;
}

void Log::Clear() { Buffer().clear(); }

void Log::SetEcho(bool echo) { echoOn = echo; }
