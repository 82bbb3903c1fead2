#pragma once

#include <string>
#include <string_view>
#include <vector>

// The game's log: one line per message, written to stderr and kept in memory so that
// tests can read what was reported. Lines are plain text without a trailing newline. The kept
// copy is a fixed buffer that drops the oldest lines when full, so that writing a line never
// touches the heap in the middle of a run.
class Log {
  public:
    static void Write(std::string_view line);

    // What has been written since the last Clear() and is still kept, oldest first.
    static std::vector<std::string> Lines();
    static bool Contains(std::string_view part);
    static void Clear();

    // Tests and benchmarks turn the stderr copy off to keep their output readable.
    static void SetEcho(bool echo);
};
