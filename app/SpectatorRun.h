#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "platform/device/Date.h"
#include "platform/events/Event.h"
#include "platform/events/EventTrace.h"

class Game;
class LevelSpawner;
class Scene;
class StatisticsManager;
class Window;

// A recorded run watched while the player's game waits: a second game, the replay's, on a
// saved state in memory made from the one the run started from, drawn in the player's window.
// The game's events and its few static instances are process-wide, so while the watched game
// lives the player's listeners, instances, fixed day and event trace are put aside, and they
// come back as they were when it goes: the player's scene is neither stepped nor heard from
// meanwhile, and nothing of the watched run reaches its saved state, statistics, achievements
// or services.
class SpectatorRun {
  public:
    enum class Outcome { Watching, Ended, Quit };

    // The player's options as a watched run takes them: nothing written, no script, no budget.
    static CommandLine OptionsFor(const CommandLine& player);
    // Null, with the reason, when `encoded` is no replay of this game's data. `window` is the
    // player's (null: headless).
    static std::unique_ptr<SpectatorRun> Start(Scene& player, Window* window,
                                               const CommandLine& options,
                                               const std::string& encoded, std::string& reason);
    ~SpectatorRun();
    SpectatorRun(const SpectatorRun&) = delete;
    SpectatorRun& operator=(const SpectatorRun&) = delete;

    // One frame of the watched game; Ended once its run is over or the viewer left.
    Outcome Frame();
    Game& Watched() { return *game; }

  private:
    explicit SpectatorRun(Scene& player);

    Scene& player;
    EventBase::Listeners listeners;
    LevelSpawner* spawner;
    StatisticsManager* statistics;
    std::optional<Date> today;
    EventTrace::Recorder trace;
    std::unique_ptr<Game> game;
};
