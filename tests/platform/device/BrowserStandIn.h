#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// The device's browser, replaced where the game leaves for the system: an `xdg-open` put first
// on PATH that only writes the address it was given, one a line, to a file. Everything of ours
// on the way there (Web, SDL_OpenURL, which starts xdg-open by name) runs as in a player's game.
class BrowserStandIn {
  public:
    BrowserStandIn() {
        dir = std::filesystem::temp_directory_path() /
              ("np-browser-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dir);
        opened = dir / "opened.txt";
        const auto program = dir / "xdg-open";
        std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string()
                               << "'\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        if (const char* path = std::getenv("PATH")) oldPath = path;
        setenv("PATH", (dir.string() + ":" + oldPath.value_or("/usr/bin:/bin")).c_str(), 1);
    }
    ~BrowserStandIn() {
        if (oldPath)
            setenv("PATH", oldPath->c_str(), 1);
        else
            unsetenv("PATH");
        std::filesystem::remove_all(dir);
    }
    BrowserStandIn(const BrowserStandIn&) = delete;
    BrowserStandIn& operator=(const BrowserStandIn&) = delete;

    // The addresses opened so far. xdg-open runs on its own after the game's call has returned,
    // so this waits (a few seconds at most) until at least `count` have arrived.
    std::vector<std::string> Opened(size_t count = 0) const {
        std::vector<std::string> lines;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        do {
            lines.clear();
            std::ifstream in(opened);
            for (std::string line; std::getline(in, line);) lines.push_back(line);
            if (lines.size() >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } while (std::chrono::steady_clock::now() < end);
        return lines;
    }

  private:
    static inline int counter = 0;
    std::filesystem::path dir;
    std::filesystem::path opened;
    std::optional<std::string> oldPath;
};
