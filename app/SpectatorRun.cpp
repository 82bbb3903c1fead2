/*
 * Plays a decoded replay as a second game inside the player's process. Start turns down an
 * unusable replay before anything is disturbed; then the constructor puts the process-wide state
 * aside, the watched Game is built, and Frame advances it. The destructor gives the state back,
 * also when Start fails after the constructor has run.
 */
#include "app/SpectatorRun.h"

#include "app/Game.h"
#include "level/LevelSpawner.h"
#include "platform/device/Assets.h"
#include "platform/replay/DataHash.h"
#include "platform/replay/Replay.h"
#include "platform/scene/Scene.h"
#include "stats/StatisticsManager.h"

// Starts from the defaults and copies option by option, so a new one keeps its default in a
// watched run until it is listed here.
CommandLine SpectatorRun::OptionsFor(const CommandLine& player) {
    CommandLine options;
    options.headless = player.headless;
    options.size = player.size;
    options.safeArea = player.safeArea;
    options.renderer = player.renderer;
    options.screenshotFile = player.screenshotFile;  // taken by the player's game, if at all
    return options;
}

std::unique_ptr<SpectatorRun> SpectatorRun::Start(Scene& player, Window* window,
                                                  const CommandLine& options,
                                                  const std::string& encoded, std::string& reason) {
    std::optional<Replay> replay = Replay::Decode(encoded, reason);
    if (!replay) return nullptr;
    // Kept runs outlive a game update that changes its data, and would play another run now.
    if (replay->dataHash != DataHash::Of(Assets::Root())) {
        reason = "it was recorded on other game data";
        return nullptr;
    }
    // The constructor is private, out of make_unique's reach. From here on, returning early
    // restores the player's state through the destructor.
    std::unique_ptr<SpectatorRun> run(new SpectatorRun(player));
    run->game = std::make_unique<Game>(options, std::nullopt, std::move(replay), window, true);
    if (!run->game->Ready()) {
        reason = "the watched game could not start";
        return nullptr;
    }
    return run;
}

SpectatorRun::SpectatorRun(Scene& player)
    : player(player),
      listeners(EventBase::TakeAllListeners()),
      spawner(std::exchange(LevelSpawner::i, nullptr)),
      statistics(std::exchange(StatisticsManager::i, nullptr)),
      today(Date::FixedToday()),
      trace(EventTrace::CurrentRecorder()) {
    EventTrace::SetRecorder(nullptr);
}

SpectatorRun::~SpectatorRun() {
    // The watched game must go before the player's listeners and instances return; left to the
    // member's own destruction, it would be torn down among them.
    game.reset();
    EventBase::PutBackAllListeners(std::move(listeners));
    LevelSpawner::i = spawner;
    StatisticsManager::i = statistics;
    Date::SetToday(today);
    EventTrace::SetRecorder(std::move(trace));
    player.MakeCurrent();
}

SpectatorRun::Outcome SpectatorRun::Frame() {
    if (game->TimedFrame()) return Outcome::Watching;
    return game->Quitting() ? Outcome::Quit : Outcome::Ended;
}
