#include <cstdio>

#include "app/CommandLine.h"
#include "app/Game.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = CommandLine::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "%s\n\n%s", error.c_str(), CommandLine::Usage(argv[0]).c_str());
        return 2;
    }
    if (options->help) {
        std::printf("%s", CommandLine::Usage(argv[0]).c_str());
        return 0;
    }
    Game game(*options);
    return game.Run();
}
