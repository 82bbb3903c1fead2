#pragma once

#include <optional>
#include <string>
#include <vector>

// The settings of both programs, from flags, else the environment, else the defaults below.
// Each flag --name-with-dashes has its variable NP_NAME_WITH_UNDERSCORES (--database:
// NP_DATABASE).
struct ServerConfig {
    std::string database;      // libpq connection string or URL (required)
    std::string readDatabase;  // a replica for board reads; empty: the primary
    std::string listen = "127.0.0.1:8080";
    std::string corsOrigin;  // the one origin allowed to call from a browser; empty: none
    std::string tlsCert, tlsKey;
    std::string pepper;               // secret mixed into every account secret's hash (required)
    std::vector<std::string> assets;  // game data folders whose versions are accepted
    size_t maxBodyBytes = 1u << 20;
    size_t maxReplayBytes = 512u << 10;
    double maxRunMinutes = 30;         // longer launches are refused before they are replayed
    double timeToleranceSeconds = 30;  // for the clocks and the network, on top of the wall time
    double tokenHours = 24;
    double cpuSecondsPerReplay = 2;
    int accountCallsPerMinute = 120;
    int addressCallsPerMinute = 600;
    int runsPerAccountPerMinute = 10;
    // One thread serves one connection while it is kept alive: as many as clients at once.
    size_t threads = 256;
    size_t connections = 32;        // to the database, per API process
    double boardCacheSeconds = 1;  // how old an anonymous top-of-board answer may be; 0: none
    std::string name = "verifier";  // what a verifier writes as who verified a run

    // Null with `error` set on an unknown flag, a missing value or a missing requirement.
    static std::optional<ServerConfig> Parse(const std::vector<std::string>& args,
                                             std::string& error);
    static std::string Usage(const std::string& program);
};
