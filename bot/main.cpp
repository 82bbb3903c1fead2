// nebula-bot: plays levels on the real game code, headless, and searches for a line through
// each that reaches the level end without a hit. What it finds it writes as a replay, an
// input script for the program's --input. See the README ("The bot").

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bot/LinePlanner.h"
#include "bot/Playthrough.h"
#include "bot/TrialAssets.h"
#include "platform/device/Log.h"
#include "platform/text/NoCase.h"
#include "loaders/LevelLoader.h"
#include "scene/LevelScene.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Rooms to keep from hazards, tried in turn until a line is found.
constexpr float margins[] = {0.3f, 0.2f, 0.12f, 0.06f};
// Per level and seed, counting the first play without actions.
constexpr int maxPlays = 60;
constexpr long inputBlockFrames = 45;  // the overlay after the switch into the run swallows taps
constexpr long framesPastEnd = 30;     // a replay runs this long past the level end

struct Options {
    std::vector<uint32_t> seeds{1, 2, 3, 4, 5};
    std::vector<std::string> levels;  // empty: every level of the list
    fs::path assets;
    fs::path replays;  // where to write the first seed's replay of each level
    bool table = false;
    bool verbose = false;  // how each search goes, play by play
    fs::path check;        // a replay to play back instead of searching
    fs::path trace;
};

struct Outcome {
    uint32_t seed = 0;
    bool beaten = false;
    int hits = 0, stars = 0, shards = 0;
    float closest = 0;
    double seconds = 0;
    int plays = 0;
    float margin = 0;
    double length = 0;  // run start to level end, in seconds of game time
    std::string replay;
};

void Usage() {
    std::fprintf(stderr,
                 "usage: nebula-bot [--seeds 1,2,3,4,5] [--replays DIR] [--table] [--verbose]\n"
                 "                  [--assets DIR] [LEVEL ...]\n"
                 "       nebula-bot --check REPLAY [--trace FILE] [--assets DIR]\n");
}

// Gives nothing on a malformed command line; main then prints the usage and returns 2.
std::optional<Options> Parse(int argc, char** argv) {
    Options o;
    // An empty variable counts as unset. --assets, read later, overrides either choice.
    if (const char* env = std::getenv("NEBULA_ASSETS"); env && *env)
        o.assets = env;
    else
        o.assets = fs::path(NP_SOURCE_DIR) / "assets";
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        // Takes the next argument and moves `i` past it, so the loop does not read it again as a
        // level name.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        if (a == "--seeds") {
            auto v = value();
            if (!v) return std::nullopt;
            o.seeds.clear();
            std::stringstream list(*v);
            for (std::string item; std::getline(list, item, ',');) {
                char* end = nullptr;
                const unsigned long seed = std::strtoul(item.c_str(), &end, 10);
                // Refuses an empty item, as in "1,,2", and one with trailing characters, as in
                // "3x".
                if (item.empty() || *end) return std::nullopt;
                o.seeds.push_back(static_cast<uint32_t>(seed));
            }
        } else if (a == "--replays" || a == "--assets" || a == "--check" || a == "--trace") {
            // The chain of conditions below selects the option to fill, and the value is assigned
            // to that one.
            auto v = value();
            if (!v) return std::nullopt;
            (a == "--replays"  ? o.replays
             : a == "--assets" ? o.assets
             : a == "--check"  ? o.check
                               : o.trace) = *v;
        } else if (a == "--table") {
            o.table = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a.starts_with("--")) {
            return std::nullopt;
        } else {
            o.levels.push_back(a);
        }
    }
    // An empty --seeds value passes the loop without an item and is refused here; Search needs a
    // seed and main reads the first one.
    if (o.seeds.empty()) return std::nullopt;
    return o;
}

// Long enough for the level and the menus before it, with room for a slow end.
long FrameBudget(const LevelData& level) {
    // The time the level end needs to scroll from where it spawns down to the cat.
    const double seconds =
        (level.endPosition.y + LevelScene::spawnLineY - LevelScene::playerAnchorY) /
        level.scrollSpd;
    // 60 units at speed 2 take 30 s; with the 15 s added that is 45 / 0.0166667, cut to 2699
    // frames.
    return static_cast<long>((seconds + 15) / Playthrough::dt);
}

std::string Header(const LevelData& level, uint32_t seed, const Playthrough::Result& r) {
    std::ostringstream out;
    if (r.Beaten())
        out << "# Replay found by nebula-bot: the level reaches its end without a hit.\n";
    else
        out << "# NOT beaten: nebula-bot's last try, first hit at frame " << r.firstLifeLost
            << ".\n";
    // A beaten level is cut off at a fixed distance past its end, which is also where --check
    // stops playing; a failed one names all the frames that were recorded.
    const long frames = r.Beaten() ? r.endHit + framesPastEnd : static_cast<long>(r.frames.size());
    // ReadHeader looks for the exact starts "# level " and "# seed ", so the two must change
    // together.
    out << "# level " << level.name << "\n"
        << "# seed " << seed << "\n"
        << "# frames " << frames << "\n";
    return out.str();
}

// Alternates between planning and playing: each plan is made on the latest recording, and playing
// it gives the recording for the next plan. A plan that got past a hit shows more of the field as
// the new line meets it, so the recordings get better from pass to pass. The search stops when a
// line is settled, when the margins or the plays are used up, or when the run never started.
Outcome Search(const LevelData& level, uint32_t seed, bool verbose) {
    const auto start = Clock::now();
    Outcome out;
    out.seed = seed;
    const long budget = FrameBudget(level);
    std::vector<BotAction> actions;
    // With no actions yet this sends only the menu clicks; it gives the first plan a field to work
    // on.
    Playthrough::Result played = Playthrough::Play(Playthrough::Script(actions), seed, budget);
    out.plays = 1;
    size_t margin = 0;
    // A line counts once it was planned on a recording without a hit (the field then is the
    // one every line meets) and keeps the room it was planned with.
    bool settled = false;
    std::vector<BotAction> bestActions;
    std::optional<Playthrough::Result> best;
    while (!settled && out.plays < maxPlays && played.runStart >= 0) {
        // No input is planned while taps are swallowed. With the run starting at frame 200,
        // planning begins at 245 from the state recorded in frame 244.
        const long from = played.runStart + inputBlockFrames;
        // Plans a little past the level end, so the line does not run into something right behind
        // it. These plays record 60 frames past the end, more than the 30 asked for here, and Find
        // cuts `to` at the last recorded frame in any case.
        const long to = played.endHit >= 0    ? played.endHit + framesPastEnd
                        : played.gameEnd >= 0 ? played.gameEnd
                                              : static_cast<long>(played.frames.size()) - 1;
        const LinePlanner::Plan plan = LinePlanner::Find(played, from, to, margins[margin]);
        // Up to the first hit the recording is the field every line meets: a line that dies
        // there does not exist with this much room.
        const bool trusted = played.firstLifeLost < 0;
        const long trustedUntil = trusted ? to : played.firstLifeLost;
        if (verbose)
            std::printf("  play %d: first hit at frame %ld, end at %ld; margin %.2f: %s %ld\n",
                        out.plays, played.firstLifeLost, played.endHit, margins[margin],
                        plan.deadFrame >= 0 ? "no line past frame" : "line to frame",
                        plan.deadFrame >= 0 ? plan.deadFrame : plan.lastFrame);
        // With the first hit at frame 900, a dead end at 850 is final for this margin, so the next
        // smaller one is tried on the same recording and no play is spent. A dead end at 950 may
        // come from the hit itself, so the line up to there is played to get a better recording.
        if (plan.deadFrame >= 0 && plan.deadFrame <= trustedUntil) {
            if (++margin == std::size(margins)) break;
            continue;
        }
        // Replaced together with `played`, so the two always belong to each other when the loop
        // ends.
        actions = plan.actions;
        played = Playthrough::Play(Playthrough::Script(actions), seed, budget);
        out.plays++;
        if (played.Beaten()) {
            // `trusted` speaks of the recording the plan was made on, not of the play just
            // finished. The 0.02 allows for rounding: a line planned with 0.30 of room settles at
            // 0.28 or more.
            settled = trusted && played.closest >= margins[margin] - 0.02f;
            // A line that beats the level without settling is kept as a fallback, the one with the
            // most room first; a settled line replaces it even if its room is smaller.
            if (!best || settled || played.closest > best->closest) {
                // Copied, not moved, because `played` is still needed for the next plan.
                best = played;
                bestActions = actions;
            }
        }
    }
    // Later plays may have been worse than the best one. Without any beaten play, the last try and
    // its actions are reported.
    if (best) {
        played = std::move(*best);
        actions = std::move(bestActions);
    }
    out.beaten = played.Beaten();
    out.hits = played.livesLost;
    out.stars = played.stars;
    out.shards = played.shards;
    out.closest = played.closest;
    // The margin in use when the search stopped; a kept fallback may have been planned with a
    // larger one. After all margins failed the index is one past the end, so it is held at the
    // last, 0.06.
    out.margin = margins[std::min(margin, std::size(margins) - 1)];
    // Stays 0 when the level end was not reached.
    if (played.endHit >= 0) out.length = (played.endHit - played.runStart) * Playthrough::dt;
    out.replay = Header(level, seed, played) + Playthrough::Script(actions);
    out.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return out;
}

// A name listed twice would count its spawns twice.
int Count(const LevelData& level, std::initializer_list<const char*> names) {
    int n = 0;
    for (const auto& spawn : level.spawns)
        for (const char* name : names)
            if (NoCase::Equal(spawn.name, name)) n++;
    return n;
}

const char* DifficultyName(Difficulty d) {
    // There is no default case, so that compilers can warn about a difficulty without a name.
    switch (d) {
        case Difficulty::Easy: return "Easy";
        case Difficulty::Normal: return "Normal";
        case Difficulty::Hard: return "Hard";
    }
    return "?";
}

// One row per level, folded over its seeds: beaten runs and hits are sums, pickups and search time
// are averages, the length is the longest and the closest approach the smallest.
void PrintTable(const std::vector<LevelData>& levels,
                const std::map<std::string, std::vector<Outcome>>& outcomes) {
    std::printf(
        "\n| level | difficulty | stars / shards to unlock | length s | asteroids | moving | mines "
        "| shooting stars | shards | stars | beaten | hits | stars taken | shards taken | closest "
        "| bot s per seed |\n"
        "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const LevelData& level : levels) {
        auto it = outcomes.find(level.name);
        // A level without outcomes gets no row, so `runs` has at least one entry below and the
        // division by n holds.
        if (it == outcomes.end()) continue;
        const auto& runs = it->second;
        int beaten = 0, hits = 0, stars = 0, shards = 0;
        float closest = 1e9f;
        double seconds = 0, length = 0;
        for (const Outcome& o : runs) {
            beaten += o.beaten;
            hits += o.hits;
            stars += o.stars;
            shards += o.shards;
            // Runs that were not beaten are left out, as a hit would pull the figure down. When no
            // run was beaten the start value 1e9 remains, and the row prints 0 in its place.
            if (o.beaten) closest = std::min(closest, o.closest);
            seconds += o.seconds;
            // A run that missed the level end has length 0, so the longest is the one to show.
            length = std::max(length, o.length);
        }
        // A double, so that 2 and 3 stars over two seeds average to 2.5 instead of 2.
        const double n = static_cast<double>(runs.size());
        std::printf(
            "| %s | %s | %d / %d | %.0f | %d | %d | %d | %d | %d | %d | %d/%zu | %d | %.1f | %.1f "
            "| "
            "%.2f | %.1f |\n",
            level.name.c_str(), DifficultyName(level.difficulty), level.starUnlockReq,
            level.shardUnlockReq, length,
            Count(level, {"asteroid", "asteroid a", "asteroid b", "asteroid c"}),
            Count(level, {"moving asteroid h", "moving asteroid v", "moving asteroid dr",
                          "moving asteroid dl", "moving asteroid c"}),
            Count(level, {"mine"}), Count(level, {"shooting star"}), Count(level, {"shard"}),
            Count(level, {"star 1", "star 2", "star 3", "star 4", "star 5"}), beaten, runs.size(),
            hits, stars / n, shards / n, beaten ? closest : 0.0f, seconds / n);
    }
}

// Reads "# level NAME" and "# seed N" from a replay.
bool ReadHeader(const fs::path& file, std::string& level, uint32_t& seed, std::string& text) {
    // The whole text is handed back as well, header included, because Play parses it as the
    // script.
    std::ifstream in(file);
    if (!in) return false;
    std::stringstream all;
    all << in.rdbuf();
    text = all.str();
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Takes the rest of the line, so a level name may contain spaces. If the line occurs
        // twice, the later one counts.
        if (line.starts_with("# level ")) level = line.substr(8);
        if (line.starts_with("# seed ")) seed = static_cast<uint32_t>(std::stoul(line.substr(7)));
    }
    // Only the level is required; without a seed line the caller's value stays.
    return !level.empty();
}
}  // namespace

// Returns 0 when everything played was beaten, 1 when something was not or the assets could not be
// set up, and 2 for a bad command line, an unknown level or a replay that names none.
int main(int argc, char** argv) {
    std::optional<Options> options = Parse(argc, argv);
    if (!options) {
        Usage();
        return 2;
    }
    Log::SetEcho(false);
    // Read from the real assets folder, as the trial folder lists one level at a time.
    const LevelList list = LevelLoader::LoadList(options->assets / "levels", options->assets);
    if (!list.Ok()) {
        std::fprintf(stderr, "%s\n", list.Error().c_str());
        return 1;
    }
    // Lives until main returns, so the folder is there for every play.
    TrialAssets trial(options->assets);
    if (trial.Root().empty()) {
        std::fprintf(stderr, "nebula-bot: cannot make a folder for the trial assets\n");
        return 1;
    }
    // Has to come before the first Game is built, since the game looks the folder up once per
    // process.
    setenv("NEBULA_ASSETS", trial.Root().c_str(), 1);

    if (!options->check.empty()) {
        std::string name, text;
        uint32_t seed = 0;
        if (!ReadHeader(options->check, name, seed, text)) {
            std::fprintf(stderr, "nebula-bot: %s names no level\n", options->check.c_str());
            return 2;
        }
        // The menu clicks start whatever level the trial folder lists, so the level must be in
        // place before Play.
        trial.Use(name);
        const auto start = Clock::now();
        const LevelData* level = nullptr;
        // Compared exactly, as the name in a replay was written from the level itself; names on
        // the command line are matched with NoCase instead.
        for (const LevelData& l : list.levels)
            if (l.name == name) level = &l;
        if (!level) {
            std::fprintf(stderr, "nebula-bot: no level \"%s\"\n", name.c_str());
            return 2;
        }
        // Stops the same number of frames past the end as the replay's own "# frames" line says.
        Playthrough::Result r = Playthrough::Play(text, seed, FrameBudget(*level), framesPastEnd);
        if (!options->trace.empty()) {
            std::ofstream out(options->trace);
            for (const std::string& line : r.trace) out << line << "\n";
        }
        std::printf("%s seed %u: %s, %d hit(s), %d star(s), %d shard(s), closest %.2f, %.2f s\n",
                    name.c_str(), seed, r.Beaten() ? "beaten" : "NOT beaten", r.livesLost, r.stars,
                    r.shards, r.closest,
                    std::chrono::duration<double>(Clock::now() - start).count());
        return r.Beaten() ? 0 : 1;
    }

    std::vector<LevelData> chosen;
    for (const LevelData& level : list.levels) {
        // Without names on the command line every level is wanted. The result follows the order of
        // the list, and a level named twice is still chosen once.
        bool wanted = options->levels.empty();
        for (const std::string& name : options->levels) wanted |= NoCase::Equal(name, level.name);
        if (wanted) chosen.push_back(level);
    }
    if (chosen.empty()) {
        std::fprintf(stderr, "nebula-bot: no such level\n");
        return 2;
    }
    if (!options->replays.empty()) fs::create_directories(options->replays);

    std::map<std::string, std::vector<Outcome>> outcomes;
    bool all = true;
    for (const LevelData& level : chosen) {
        // Once per level is enough: all seeds play the same folder, and each play has its own
        // saved state.
        trial.Use(level.name);
        for (uint32_t seed : options->seeds) {
            Outcome o = Search(level, seed, options->verbose);
            // One seed that fails is enough to make the exit code 1.
            all &= o.beaten;
            std::printf(
                "%-9s seed %-3u %-10s %d hit(s)  %d star(s)  %2d shard(s)  closest %.2f  "
                "margin %.2f  %2d plays  %.2f s\n",
                level.name.c_str(), seed, o.beaten ? "beaten" : "NOT BEATEN", o.hits, o.stars,
                o.shards, o.closest, o.margin, o.plays, o.seconds);
            // Shows each result as it comes even when the output goes to a pipe, where stdout is
            // buffered in blocks.
            std::fflush(stdout);
            const fs::path stem = fs::path(LevelLoader::FileNameFor(level.name)).stem();
            // For a level file x.json the first seed's line goes to x.txt; a failed seed 3 goes to
            // x.seed3.failed.txt, so failures do not overwrite each other or the good replay.
            if (!options->replays.empty() && o.beaten && seed == options->seeds.front())
                std::ofstream(options->replays / (stem.string() + ".txt")) << o.replay;
            // What went wrong, to look at with the program's --screenshot.
            if (!options->replays.empty() && !o.beaten)
                std::ofstream(options->replays /
                              (stem.string() + ".seed" + std::to_string(seed) + ".failed.txt"))
                    << o.replay;
            // Moved only now, because the lines above still read the replay text.
            outcomes[level.name].push_back(std::move(o));
        }
    }
    if (options->table) PrintTable(chosen, outcomes);
    return all ? 0 : 1;
}
