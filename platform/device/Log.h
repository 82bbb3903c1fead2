#pragma once

#include <string>
#include <string_view>
#include <vector>

// The game's log: one line per message, written to stderr and kept in memory so that
// tests can read what was reported. Lines are plain text without a trailing newline.
class Log {
  public:
    static void Write(std::string_view line);

    // What has been written since the last Clear(), oldest first.
    static const std::vector<std::string>& Lines();
    static bool Contains(std::string_view part);
    static void Clear();

    // Tests and benchmarks turn the stderr copy off to keep their output readable.
    static void SetEcho(bool echo);
};
