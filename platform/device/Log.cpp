/*
 * Sends a line to stderr while echo is on, and stores it in a fixed ring of bytes either way. Room
 * is made by dropping whole lines from the old end, so the ring begins at the start of a line.
 * Lines and Contains both rebuild the text by walking it from there.
 */
#include "platform/device/Log.h"

#include <array>
#include <cstdio>

namespace {
// The kept lines, back to back in a ring of bytes, each ended by a zero byte. `start` is where
// the oldest kept line begins.
struct Kept {
    std::array<char, 256u << 10> bytes{};
    size_t start = 0;
    size_t used = 0;

    char& At(size_t k) { return bytes[(start + k) % bytes.size()]; }

    void DropOldest() {
        while (used > 0) {
            const char c = At(0);
            start = (start + 1) % bytes.size();
            used--;
            if (c == '\0') return;
        }
    }

    void Add(std::string_view line) {
        // An oversized line keeps its last 262143 bytes, leaving one for the zero byte. Uncut, it
        // would never fit, and the loop below would go on forever over an empty ring.
        if (line.size() >= bytes.size()) line = line.substr(line.size() - (bytes.size() - 1));
        while (bytes.size() - used < line.size() + 1) DropOldest();
        for (char c : line) At(used++) = c;
        At(used++) = '\0';
    }

    template <typename Visit>
    void EachLine(Visit visit) {
        std::string line;
        for (size_t k = 0; k < used; k++) {
            const char c = At(k);
            if (c != '\0') {
                line += c;
                continue;
            }
            // A visitor returns true to end the walk early, as Contains does at its first match.
            if (visit(line)) return;
            line.clear();
        }
    }
};
Kept kept;
bool echoOn = true;
}  // namespace

void Log::Write(std::string_view line) {
    if (echoOn) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    kept.Add(line);
}

std::vector<std::string> Log::Lines() {
    std::vector<std::string> lines;
    kept.EachLine([&](const std::string& line) {
        lines.push_back(line);
        return false;
    });
    return lines;
}

bool Log::Contains(std::string_view part) {
    bool found = false;
    kept.EachLine(
        [&](const std::string& line) { return found = line.find(part) != std::string::npos; });
    return found;
}

void Log::Clear() {
    // The old bytes stay in the array, but with `used` at 0 nothing reads them.
    kept.start = 0;
    kept.used = 0;
}

void Log::SetEcho(bool echo) { echoOn = echo; }
