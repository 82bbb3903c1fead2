/*
 * Turns the command line into one of three outcomes: the usage text, an export of runs, or a game
 * played until it returns its own exit status. The steps go from parsing to checks, then to
 * loading the optional replay and input script, and a step that fails prints its reason to stderr
 * and ends with status 2. The Game is built last, from options and inputs that have passed these
 * steps.
 */
#include <cstdio>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/QuitSignal.h"
#include "app/RunExport.h"
#include "app/StartChecks.h"
#include "platform/data/Printable.h"
#include "platform/device/Assets.h"
#include "platform/input/InputScript.h"
#include "platform/replay/DataHash.h"
#include "platform/replay/Replay.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = CommandLine::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "%s\n\n%s", Printable(error).c_str(),
                     CommandLine::Usage(argv[0]).c_str());
        return 2;
    }
    if (options->help) {
        std::printf("%s", CommandLine::Usage(argv[0]).c_str());
        return 0;
    }
    // Worked out before the checks because both they and the export need the directory, not just
    // the game.
    const auto dataDir = StartChecks::DataDirectory(options->dataDir);
    if (auto problem = StartChecks::Check(*options, dataDir)) {
        std::fprintf(stderr, "%s\n", Printable(*problem).c_str());
        return 2;
    }
    // The export's result is the exit status. It leaves before the data directory is made and
    // before a replay or script is loaded.
    if (!options->exportRunsDir.empty()) return RunExport::Run(dataDir, options->exportRunsDir);
    std::optional<Replay> replay;
    if (!options->replayFile.empty()) {
        replay = Replay::Load(options->replayFile, error);
        if (!replay) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        // Played on other data the same inputs make another run, which must not pass for it.
        const uint64_t ours = DataHash::Of(Assets::Root());
        if (replay->dataHash != ours) {
            std::fprintf(stderr,
                         "the replay %s was recorded on other game data (data hash %016llx; "
                         "this game's is %016llx): it would play a different run\n",
                         options->replayFile.c_str(),
                         static_cast<unsigned long long>(replay->dataHash),
                         static_cast<unsigned long long>(ours));
            return 2;
        }
    }
    std::optional<InputScript> script;
    if (!options->inputFile.empty()) {
        script = InputScript::Load(options->inputFile, error);
        if (!script) {
            std::fprintf(stderr, "%s\n",
                         Printable(error).c_str());  // the line at fault, not the usage
            return 2;
        }
    }
    // Comes after the replay and script have loaded, so a start refused for either of them never
    // reaches the making of the directory.
    if (auto problem = StartChecks::MakeDataDirectory(dataDir)) {
        std::fprintf(stderr, "%s\n", Printable(*problem).c_str());
        return 2;
    }
    QuitSignal::Install();
    // Both optionals are moved from here on; each is empty when its option was not given.
    Game game(*options, std::move(script), std::move(replay));
    return game.Run();
}
