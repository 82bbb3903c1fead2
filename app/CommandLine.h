#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/Date.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/window/DrawingPath.h"

// The game's command line. Tests outside the project drive the game through it, so options
// keep their names and meaning once added.
struct CommandLine {
    // Shorter frames would not move the game's clock in single precision over a long run.
    static constexpr double minDt = 0.0001;

    bool headless = false;
    std::optional<long> frames;    // quit after this many frames
    std::optional<double> dt;      // fixed frame time in seconds
    std::optional<uint32_t> seed;  // random seed
    std::string dataDir;           // where the saved state lives
    std::string traceFile;         // one line per raised game event
    std::string screenshotFile;    // a PNG of the last frame
    std::string inputFile;         // a script of timed player actions
    std::string dumpSceneFile;     // the object tree at exit
    std::string recordFile;        // the launch's recording, written at exit
    std::string replayFile;        // a recording to play instead of the player
    std::string exportRunsDir;     // where the saved state's recorded runs are written
    std::string digestFile;        // hashes of the run's final state
    std::optional<Date> today;     // the device's date for the whole run
    std::string ads;               // "finished", "skipped" or "failed": videos answer at once
    bool servicesOffline = false;  // the player never signs in to the game services
    // The online service's address (http or https), over the configuration's; empty: the
    // configuration's, where absent no service.
    std::string server;
    // At quit, how long the results still owed to the service may go on being sent.
    double serverWaitSeconds = 2;
    std::string language;          // a shipped language's code: the texts in it, whatever is saved
    // How a window draws; unset: as NEBULA_RENDERER says, else chosen by the GL driver.
    std::optional<DrawingPath::Kind> renderer;
    // The output's size in pixels: of a headless run (its layout and screenshot), or of the
    // window (in points). Unset: 1080x1920 headless, 540x960 for a window.
    struct Size {
        int width = 0, height = 0;
    };
    std::optional<Size> size;
    // The safe area's insets in output pixels, as a phone with a notch would report them.
    std::optional<SafeInsets> safeArea;
    bool help = false;

    static constexpr int minSide = 90, maxSide = 8192;

    // Parses argv; on a bad option or value returns nullopt and sets `error`. A value never
    // starts with "--". Paths are checked against the disk later, by StartChecks.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args,
                                            std::string& error);
    static std::string Usage(const std::string& program);
};
