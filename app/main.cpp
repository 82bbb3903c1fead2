#include <cstdio>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/QuitSignal.h"
#include "app/StartChecks.h"
#include "platform/data/Printable.h"
#include "platform/input/InputScript.h"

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
    const auto dataDir = StartChecks::DataDirectory(options->dataDir);
    if (auto problem = StartChecks::Check(*options, dataDir)) {
        std::fprintf(stderr, "%s\n", Printable(*problem).c_str());
        return 2;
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
    if (auto problem = StartChecks::MakeDataDirectory(dataDir)) {
        std::fprintf(stderr, "%s\n", Printable(*problem).c_str());
        return 2;
    }
    QuitSignal::Install();
    Game game(*options, std::move(script));
    return game.Run();
}
