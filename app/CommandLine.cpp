/*
 * Reads the program's arguments into a CommandLine in one pass from left to right, and holds the
 * help text. Options that take a value fetch it through one shared helper, then check and store it
 * in their own branch. The first bad value or unknown option ends the parse with an empty result
 * and a message in error. What --replay excludes is checked after the loop, so the order of the
 * options does not matter there. A value option given twice keeps the later value.
 */
#include "app/CommandLine.h"

#include <algorithm>

#include "platform/data/Decimal.h"
#include "platform/input/InputScript.h"
#include "platform/text/Strings.h"

// The list begins with the first option, not the program's name, which would end up in the last
// branch as an unknown option. An empty list gives the defaults. The message is written only on
// failure, so read it only when the result is empty.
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
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. A single dash passes: "-5" goes on to the option's own check.
            if (args[i + 1].rfind("--", 0) == 0) {
                error = a + " needs a value, not the option " + args[i + 1];
                return false;
            }
            // Moves i onto the value, so that the loop's i++ lands on the next option: for
            // "--frames 60 --headless", i goes from 0 to 1 here and the loop goes on at 2. The
            // reference a still names the option, which the messages rely on.
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Help does not end the parse: a bad option after it still makes the whole call fail.
            cl.help = true;
        } else if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            cl.frames = Decimal::ReadWhole<long>(v);
            // Tests for a missing value, not for zero: 0 is a valid count, and the game then stops
            // before its first frame.
            if (!cl.frames) {
                error = "--frames needs a whole number of frames, 0 or more: " + v;
                return std::nullopt;
            }
        } else if (a == "--dt") {
            if (!value(v)) return std::nullopt;
            cl.dt = Decimal::Read(v);
            // The test for a missing value must come first, as the others dereference it. Both
            // limits are allowed themselves. The message spells them out as text, so a change to
            // minDt must be made there too.
            if (!cl.dt || *cl.dt < minDt || *cl.dt > 1) {
                error = "--dt needs seconds from 0.0001 to 1: " + v;
                return std::nullopt;
            }
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            cl.seed = Decimal::ReadWhole<uint32_t>(v);
            // Seed 0 is a seed like any other; only an unset one lets the game take its seed from
            // the clock.
            if (!cl.seed) {
                error = "--seed needs a whole number from 0 to 4294967295: " + v;
                return std::nullopt;
            }
        } else if (a == "--data-dir") {
            if (!value(cl.dataDir)) return std::nullopt;
            // The helper lets an empty argument through, but an empty field means that the option
            // was not given, so it is refused here.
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
                   a == "--record" || a == "--replay" || a == "--export-runs" || a == "--digest") {
            // The last arm has no test of its own and stands for --dump-scene. A file option added
            // to the condition above but not to this chain would write its name into
            // dumpSceneFile.
            std::string& file = a == "--trace"         ? cl.traceFile
                                : a == "--screenshot"  ? cl.screenshotFile
                                : a == "--input"       ? cl.inputFile
                                : a == "--record"      ? cl.recordFile
                                : a == "--replay"      ? cl.replayFile
                                : a == "--export-runs" ? cl.exportRunsDir
                                : a == "--digest"      ? cl.digestFile
                                                       : cl.dumpSceneFile;
            if (!value(file)) return std::nullopt;
            // An empty name would read as an option never given: an empty --replay would start an
            // ordinary game.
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
        } else if (a == "--server") {
            if (!value(cl.server)) return std::nullopt;
            // Only the start is compared, and case counts; the rest of the address is not looked
            // at here.
            if (cl.server.rfind("http://", 0) != 0 && cl.server.rfind("https://", 0) != 0) {
                error = "--server needs an http:// or https:// address: " + cl.server;
                return std::nullopt;
            }
        } else if (a == "--server-wait") {
            if (!value(v)) return std::nullopt;
            // Read into a local first: the field is a plain number with a default of 2 and could
            // not show that reading failed.
            const auto seconds = Decimal::Read(v);
            if (!seconds || *seconds < 0 || *seconds > 600) {
                error = "--server-wait needs seconds from 0 to 600: " + v;
                return std::nullopt;
            }
            cl.serverWaitSeconds = *seconds;
        } else if (a == "--language") {
            if (!value(cl.language)) return std::nullopt;
            const auto& codes = Strings::Languages();
            // The code must match a listed one exactly. The message is built from the same list,
            // so it names whatever languages are shipped.
            if (std::find(codes.begin(), codes.end(), cl.language) == codes.end()) {
                std::string known;
                for (const std::string& code : codes) known += (known.empty() ? "" : ", ") + code;
                error = "--language needs one of " + known + ": " + cl.language;
                return std::nullopt;
            }
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            const size_t x = v.find('x');
            const auto width = Decimal::ReadWhole<int>(v.substr(0, x));
            // Without an 'x' the position is npos, and npos + 1 wraps round to 0: the whole text
            // would be read again, and "500" would pass as 500 by 500. With "1080x1920" the 'x' is
            // at 4, which gives 1080 and 1920.
            const auto height =
                x == std::string::npos ? std::nullopt : Decimal::ReadWhole<int>(v.substr(x + 1));
            if (!width || !height || *width < minSide || *width > maxSide || *height < minSide ||
                *height > maxSide) {
                error = "--size needs WIDTHxHEIGHT in pixels, each 90 to 8192: " + v;
                return std::nullopt;
            }
            cl.size = Size{*width, *height};
        } else if (a == "--safe-area") {
            if (!value(v)) return std::nullopt;
            std::vector<float> sides;
            // Cuts the text at its commas. For "10,20,30,40", 11 characters long, start goes 0, 3,
            // 6, 9 and then 12, which ends the loop. The <= lets a trailing comma count as one
            // more, empty piece, and a fifth piece ends the loop, being enough to know there are
            // too many.
            for (size_t start = 0; start <= v.size() && sides.size() <= 4;) {
                // The last piece has no comma after it; min turns npos into the end of the text.
                const size_t comma = std::min(v.find(',', start), v.size());
                const auto side = Decimal::Read(v.substr(start, comma - start));
                // Marks a piece that is unreadable or out of range with -1, which no valid side
                // can be, so that one look at the smallest side below finds any bad one.
                sides.push_back(side && *side >= 0 && *side <= maxSide ? float(*side) : -1);
                start = comma + 1;
            }
            const bool read =
                sides.size() == 4 && *std::min_element(sides.begin(), sides.end()) >= 0;
            if (!read) {
                error = "--safe-area needs TOP,RIGHT,BOTTOM,LEFT in pixels, each 0 to 8192: " + v;
                return std::nullopt;
            }
            // The order is top, right, bottom, left, the same in which the game fills SafeInsets
            // from the page.
            cl.safeArea = SafeInsets{sides[0], sides[1], sides[2], sides[3]};
        } else if (a == "--renderer") {
            if (!value(v)) return std::nullopt;
            cl.renderer = DrawingPath::Parse(v);
            if (!cl.renderer) {
                error = "--renderer needs auto, gpu or software: " + v;
                return std::nullopt;
            }
        } else {
            error = "unknown option: " + a;
            return std::nullopt;
        }
    }
    // A replay brings its own seed, step, day, answers and inputs; mixing in others would
    // play a different run under its name.
    if (!cl.replayFile.empty()) {
        // Each pair tells from the field's value whether its option was given, so a new option
        // that changes how a run plays needs a pair here. The first match in this order is the one
        // named: with both --seed and --input given, the message speaks of --input. Options that
        // only concern output, such as --size or --trace, stay allowed.
        for (const auto& [given, option] : {std::pair{!cl.inputFile.empty(), "--input"},
                                            {cl.seed.has_value(), "--seed"},
                                            {cl.dt.has_value(), "--dt"},
                                            {cl.today.has_value(), "--today"},
                                            {!cl.ads.empty(), "--ads"},
                                            {cl.servicesOffline, "--services"},
                                            {!cl.server.empty(), "--server"},
                                            {!cl.exportRunsDir.empty(), "--export-runs"}})
            if (given) {
                error =
                    std::string("--replay plays the recorded run as it was: it takes no ") + option;
                return std::nullopt;
            }
    }
    return cl;
}

// The script's grammar comes from InputScript, indented to fit the column. The rest is written by
// hand, so a new option, limit, default or language has to be entered here as well as in the code
// that uses it.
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
           "  --size WxH         the screen's size in pixels: headless, what the game lays out\n"
           "                     and shoots; with a window, its size in points (540x960)\n"
           "  --safe-area T,R,B,L  keep the UI this many pixels clear of each edge of the\n"
           "                     screen, as a phone's notch and rounded corners ask\n"
           "  --input FILE       play a script of timed actions (a regular file, 8 MiB at most),\n"
           "                     one per line, in seconds of the game's clock since launch:\n" +
           InputScript::Grammar("                       ") +
           "                     ('#' starts a comment)\n"
           "  --dump-scene FILE  write the object tree at exit: names, active flags, components\n"
           "  --record FILE      write this launch's recording (every run in it) at exit\n"
           "  --replay FILE      play a recording instead of the player, print its score\n"
           "                     (its own seed, day and inputs; the saved state is not touched)\n"
           "  --export-runs DIR  write the recorded runs kept in the saved state to DIR, then\n"
           "                     exit (one file each: <id>-<level>-<score>.nprp)\n"
           "  --digest FILE      write hashes of the run's final state at exit (objects, saved\n"
           "                     state, random generator), to compare runs across builds\n"
           "  --today YYYY-MM-DD play as if the device's date were this day (daily reward)\n"
           "  --ads RESULT       every video answers at once: finished, skipped or failed\n"
           "                     (default: the video card, which finishes after its countdown)\n"
           "  --services offline the player never signs in to the game services\n"
           "  --server URL       the online service's address (over config.json's \"server\")\n"
           "  --server-wait S    at quit, send what the service is still owed for up to S\n"
           "                     seconds (2 by default; never while it is unreachable)\n"
           "  --language CODE    show the texts in this language (en, es, pt, fr, de, it, ru,\n"
           "                     tr, id, ja, ko, zh); else the saved choice, else the device's\n"
           "                     (headless: English, so that outputs never depend on the machine)\n"
           "  --renderer WAY     draw the window with the gpu, or in software into a plain\n"
           "                     framebuffer; auto (the default) takes software where OpenGL\n"
           "                     itself runs on the CPU. NEBULA_RENDERER=WAY does the same\n"
           "  --help             print this help\n";
}
