/*
 * One table, keyed by flag name, drives both parsing and the usage text. Each entry pairs a help
 * line with a setter that writes a value into a ServerConfig, or returns false to refuse it. Parse
 * starts from the struct's defaults, applies the environment, then the flags, so the later source
 * wins; assets is the exception, as its values add up. What depends on several settings is checked
 * last.
 */
#include "server/ServerConfig.h"

#include <cstdlib>
#include <functional>
#include <map>

namespace {

struct Setting {
    std::string help;
    std::function<bool(ServerConfig&, const std::string&)> set;
};

template <typename Number>
std::function<bool(ServerConfig&, const std::string&)> NumberSetting(Number ServerConfig::*field) {
    return [field](ServerConfig& c, const std::string& v) {
        try {
            size_t used = 0;
            const double d = std::stod(v, &used);
            // used tells how far stod got: "12x" converts to 12 with used at 2 of 3 characters,
            // and is refused. Writing !(d > 0) rather than d <= 0 refuses NaN as well as zero and
            // negatives.
            if (used != v.size() || !(d > 0)) return false;
            c.*field = static_cast<Number>(d);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    };
}

// Takes any text, so a setting that must not be empty has to be checked after parsing.
std::function<bool(ServerConfig&, const std::string&)> TextSetting(std::string ServerConfig::*f) {
    return [f](ServerConfig& c, const std::string& v) {
        c.*f = v;
        return true;
    };
}

// Built once, at the first call. Parse compares iterators from separate calls, which works only
// because each call returns the same map. The map's order also makes the usage text alphabetical.
const std::map<std::string, Setting>& Settings() {
    static const std::map<std::string, Setting> settings = {
        {"database", {"PostgreSQL connection URL", TextSetting(&ServerConfig::database)}},
        {"read-database",
         {"a streaming replica's URL for board reads", TextSetting(&ServerConfig::readDatabase)}},
        {"listen",
         {"HOST:PORT to listen on (port 0: any free one)", TextSetting(&ServerConfig::listen)}},
        {"cors-origin",
         {"the browser origin allowed to call, e.g. https://play.example.com",
          TextSetting(&ServerConfig::corsOrigin)}},
        {"tls-cert", {"PEM certificate: serve HTTPS", TextSetting(&ServerConfig::tlsCert)}},
        {"tls-key", {"PEM private key of the certificate", TextSetting(&ServerConfig::tlsKey)}},
        {"pepper",
         {"secret for hashing account secrets (keep it)", TextSetting(&ServerConfig::pepper)}},
        {"assets",
         {"a game data folder whose version is accepted (repeat for more)",
          [](ServerConfig& c, const std::string& v) {
              // Appends where the other setters replace, so folders from the environment stay when
              // flags add more.
              c.assets.push_back(v);
              return true;
          }}},
        {"max-body-bytes", {"largest request body", NumberSetting(&ServerConfig::maxBodyBytes)}},
        {"max-replay-bytes", {"largest replay", NumberSetting(&ServerConfig::maxReplayBytes)}},
        {"max-run-minutes",
         {"longest launch replayed", NumberSetting(&ServerConfig::maxRunMinutes)}},
        {"time-tolerance-seconds",
         {"slack on the wall time since the run token",
          NumberSetting(&ServerConfig::timeToleranceSeconds)}},
        {"token-hours", {"how long a run token lasts", NumberSetting(&ServerConfig::tokenHours)}},
        {"cpu-seconds-per-replay",
         {"CPU budget of one replay", NumberSetting(&ServerConfig::cpuSecondsPerReplay)}},
        {"account-calls-per-minute",
         {"calls one account may make", NumberSetting(&ServerConfig::accountCallsPerMinute)}},
        {"address-calls-per-minute",
         {"calls one address may make", NumberSetting(&ServerConfig::addressCallsPerMinute)}},
        {"runs-per-account-per-minute",
         {"runs one account may submit", NumberSetting(&ServerConfig::runsPerAccountPerMinute)}},
        {"threads", {"connections served at once", NumberSetting(&ServerConfig::threads)}},
        {"connections",
         {"database connections per API process", NumberSetting(&ServerConfig::connections)}},
        {"board-cache-seconds",
         {"how old an anonymous top-of-board read may be (0: always fresh)",
          [](ServerConfig& c, const std::string& v) {
              // NumberSetting would refuse 0, which is a valid value here. A negative number is
              // stored before it is refused, but Parse then returns no config at all.
              try {
                  c.boardCacheSeconds = std::stod(v);
                  return c.boardCacheSeconds >= 0;
              } catch (const std::exception&) {
                  return false;
              }
          }}},
        {"name", {"the verifier's name in verified runs", TextSetting(&ServerConfig::name)}},
    };
    return settings;
}

// "tls-cert" becomes NP_TLS_CERT.
std::string EnvName(const std::string& flag) {
    std::string name = "NP_";
    for (char c : flag) name += c == '-' ? '_' : static_cast<char>(std::toupper(c));
    return name;
}

}  // namespace

std::optional<ServerConfig> ServerConfig::Parse(const std::vector<std::string>& args,
                                                std::string& error) {
    ServerConfig config;
    for (const auto& [flag, setting] : Settings()) {
        const char* value = std::getenv(EnvName(flag).c_str());
        // A variable that is set but empty counts as unset and leaves the default.
        if (value && *value && !setting.set(config, value)) {
            error = "bad value in " + EnvName(flag);
            return std::nullopt;
        }
    }
    for (size_t i = 0; i < args.size(); i++) {
        const std::string& arg = args[i];
        // Only an argument that starts with two dashes is looked up; others go straight to
        // "unknown option". "--threads=8" is unknown too, since the name sought is "threads=8".
        auto found = arg.rfind("--", 0) == 0 ? Settings().find(arg.substr(2)) : Settings().end();
        if (found == Settings().end()) {
            error = "unknown option " + arg;
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return std::nullopt;
        }
        // The step past the value happens here. The value is taken as it stands, even when it
        // begins with dashes.
        if (!found->second.set(config, args[++i])) {
            error = "bad value for " + arg;
            return std::nullopt;
        }
    }
    // Checked once both sources are in, since the certificate may come from a flag and its key
    // from the environment. The comparison is true when exactly one of the two is given.
    if (config.database.empty())
        error = "no database: --database or NP_DATABASE";
    else if (config.tlsCert.empty() != config.tlsKey.empty())
        error = "TLS needs both --tls-cert and --tls-key";
    if (!error.empty()) return std::nullopt;
    return config;
}

// A line reads "--threads (NP_THREADS): connections served at once".
std::string ServerConfig::Usage(const std::string& program) {
    std::string text = "Usage: " + program + " [options]\n";
    for (const auto& [flag, setting] : Settings())
        text += "  --" + flag + " (" + EnvName(flag) + "): " + setting.help + "\n";
    return text;
}
