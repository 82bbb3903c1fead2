// nebula-verifier: replays submitted runs and gives their verdicts. See the README's server
// section; run as many as there are cores to spare, on any machines that reach the database.
#include <atomic>
#include <csignal>
#include <cstdio>

#include "server/Verifier.h"

namespace {
std::atomic<bool> stop{false};
void Stop(int) { stop = true; }
}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto config = ServerConfig::Parse({argv + 1, argv + argc}, error);
    if (!config) {
        std::fprintf(stderr, "%s\n\n%s", error.c_str(), ServerConfig::Usage(argv[0]).c_str());
        return 2;
    }
    std::signal(SIGINT, Stop);
    std::signal(SIGTERM, Stop);
    std::signal(SIGPIPE, SIG_IGN);
    Verifier verifier(*config);
    if (!verifier.Start(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("verifier ready\n");
    std::fflush(stdout);
    verifier.Run(stop);
    return 0;
}
