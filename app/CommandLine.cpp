#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

namespace {
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        try {
            size_t used = 0;
            out = static_cast<T>(std::stod(text, &used));
            return used == text.size() && std::isfinite(out);
        } catch (...) {
            return false;
        }
    } else {
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && end == text.data() + text.size();
    }
}
}  // namespace

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args,
                                              std::string& error) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); i++) {
        const std::string& a = args[i];
        // Every option's value goes through here: a value that starts with "--" is the next
        // option, forgotten value and all ("--trace --headless" must not name a file).
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            if (args[i + 1].rfind("--", 0) == 0) {
                error = a + " needs a value, not the option " + args[i + 1];
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--frames") {
            long n = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, n) || n < 0) {
                error = "--frames needs a whole number of frames, 0 or more: " + v;
                return std::nullopt;
            }
            cl.frames = n;
        } else if (a == "--dt") {
            double d = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, d) || d < minDt || d > 1) {
                error = "--dt needs seconds from 0.0001 to 1: " + v;
                return std::nullopt;
            }
            cl.dt = d;
        } else if (a == "--seed") {
            uint32_t s = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, s)) {
                error = "--seed needs a whole number from 0 to 4294967295: " + v;
                return std::nullopt;
            }
            cl.seed = s;
        } else if (a == "--data-dir") {
            if (!value(cl.dataDir)) return std::nullopt;
            if (cl.dataDir.empty()) {
                error = "--data-dir needs a folder";
                return std::nullopt;
            }
        } else if (a == "--today") {
            if (!value(v)) return std::nullopt;
            cl.today = Date::Parse(v);
            if (!cl.today) {
                error = "--today needs a real date written YYYY-MM-DD: " + v;
                return std::nullopt;
            }
        } else if (a == "--trace" || a == "--screenshot" || a == "--input" || a == "--dump-scene" ||
                   a == "--digest") {
            std::string& file = a == "--trace"        ? cl.traceFile
                                : a == "--screenshot" ? cl.screenshotFile
                                : a == "--input"      ? cl.inputFile
                                : a == "--digest"     ? cl.digestFile
                                                      : cl.dumpSceneFile;
            if (!value(file)) return std::nullopt;
            if (file.empty()) {
                error = a + " needs a file";
                return std::nullopt;
            }
        } else if (a == "--ads") {
            if (!value(cl.ads)) return std::nullopt;
            if (cl.ads != "finished" && cl.ads != "skipped" && cl.ads != "failed") {
                error = "--ads needs finished, skipped or failed: " + cl.ads;
                return std::nullopt;
            }
        } else if (a == "--services") {
            if (!value(v)) return std::nullopt;
            if (v != "offline") {
                error = "--services needs offline: " + v;
                return std::nullopt;
            }
            cl.servicesOffline = true;
        } else {
            error = "unknown option: " + a;
            return std::nullopt;
        }
    }
    return cl;
}

std::string CommandLine::Usage(const std::string& program) {
    return "Usage: " + program +
           " [options]\n"
           "Nebula Paws: a cat in a space suit rides its path through the asteroids.\n"
           "\n"
           "  --headless         run without a window (no drawing unless a screenshot is asked)\n"
           "  --frames N         quit after N frames\n"
           "  --dt SECONDS       use a fixed frame time instead of the real clock (0.0001 to 1)\n"
           "  --seed N           seed the random numbers (same seed, same run)\n"
           "  --data-dir DIR     keep the saved state in DIR (default: the per-user data folder)\n"
           "  --trace FILE       write one line per game event: frame, event name, payload\n"
           "  --screenshot FILE  save the last frame as a PNG (1080x1920 headless, else the "
           "window's size)\n"
           "  --input FILE       play a script of timed actions (at most 8 MiB), one per line:\n"
           "                       <seconds> click <object name> | down | up | key space | key "
           "escape\n"
           "                     (seconds of the game's clock since launch; '#' starts a comment)\n"
           "  --dump-scene FILE  write the object tree at exit: names, active flags, components\n"
           "  --digest FILE      write hashes of the run's final state at exit (objects, saved\n"
           "                     state, random generator), to compare runs across builds\n"
           "  --today YYYY-MM-DD play as if the device's date were this day (daily reward)\n"
           "  --ads RESULT       every video answers at once: finished, skipped or failed\n"
           "                     (default: the video card, which finishes after its countdown)\n"
           "  --services offline the player never signs in to the game services\n"
           "  --help             print this help\n";
}
