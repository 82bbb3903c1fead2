// nebula-server: the online service's API. See the README's server section.
#include <csignal>
#include <cstdio>
#include <thread>

#include "server/AccountCalls.h"
#include "server/ApiServer.h"
#include "server/BoardCalls.h"
#include "server/ProgressCalls.h"
#include "server/RunCalls.h"

// Exits with 2 for bad settings, 1 when the server cannot start and 0 once Serve returns.
int main(int argc, char** argv) {
    std::string error;
    auto config = ServerConfig::Parse({argv + 1, argv + argc}, error);
    if (config && config->pepper.size() < 16)
        error = "no pepper of 16 characters or more: --pepper or NP_PEPPER";
    if (!config || !error.empty()) {
        std::fprintf(stderr, "%s\n\n%s", error.c_str(), ServerConfig::Usage(argv[0]).c_str());
        return 2;
    }
    // Stopping is asked by a signal and done from a thread of our own, not a handler.
    sigset_t stopSignals;
    // Blocked before the ApiServer exists, because new threads inherit the mask; a thread without
    // it could take the signal and end the process before sigwait sees it.
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the client has closed then fails with an error instead of killing
    // the server.
    signal(SIGPIPE, SIG_IGN);

    ApiServer api(*config);
    AccountCalls::Register(api);
    RunCalls::Register(api);
    BoardCalls::Register(api);
    ProgressCalls::Register(api);
    if (!api.Start(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Cut at the last colon, so "[::1]:8080" gives "[::1]".
    const std::string host = config->listen.substr(0, config->listen.rfind(':'));
    std::printf("listening on %s://%s:%d\n", config->tlsCert.empty() ? "http" : "https",
                host.c_str(), api.Port());
    std::fflush(stdout);
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        api.Stop();
    });
    // Detached, since a join would hang if Serve returned without a signal.
    stopper.detach();
    api.Serve();
    return 0;
}
