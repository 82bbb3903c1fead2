#include "app/SpectatorRun.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/Game.h"
#include "app/WatchOverlay.h"
#include "level/LevelSpawner.h"
#include "platform/input/InputCommand.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/ui/Screen.h"
#include "stats/StatisticsManager.h"

namespace {
namespace fs = std::filesystem;

using Saved = std::map<std::string, std::string>;

Saved SavedKeys(Store& store) {
    Saved saved;
    store.Visit([&](const std::string& key, const long long* number, const std::string* text) {
        saved[key] = number ? "int " + std::to_string(*number) : "text " + *text;
    });
    return saved;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

InputScript Script(const std::string& text) {
    std::istringstream in(text);
    std::string error;
    std::optional<InputScript> script = InputScript::Parse(in, error);
    EXPECT_TRUE(script) << error;
    return script ? std::move(*script) : InputScript{};
}

// A saved state whose archive holds one played run of the first level (with a few taps and a
// hold in it), and the game that then opens the level card on it with the Watch button shown.
class Watching : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("nebula_watch_test_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        CommandLine first = Options();
        first.frames = 600;
        Game played(first, Script("1.0 click Accept Button\n2.0 click Play Button\n"
                                  "3.0 click Level Play Button\n5.0 down\n5.0 up\n6.0 down\n"
                                  "6.6 up\n8.0 down\n8.0 up\n"));
        ASSERT_TRUE(played.Ready());
        ASSERT_EQ(played.Run(), 0);
        ASSERT_EQ(played.RecordedRuns().size(), 1u);
        watched = played.RecordedLaunch().Encode();
    }
    void TearDown() override { fs::remove_all(dir); }

    CommandLine Options() const {
        CommandLine options;
        options.headless = true;
        options.dt = 1.0 / 60;
        options.seed = 7;
        options.today = Date{2026, 12, 26};
        options.dataDir = dir.string();
        return options;
    }
    // The second launch, on the level card, the Watch button pressed.
    std::unique_ptr<Game> OnTheCard() {
        auto game = std::make_unique<Game>(
            Options(), Script("1.0 click Play Button\n2.0 click Watch Button\n"));
        for (int i = 0; i < 200 && !game->Watching(); i++) EXPECT_TRUE(game->TimedFrame());
        return game;
    }

    fs::path dir;
    std::string watched;  // the first launch's recording, as the archive keeps it
};

TEST_F(Watching, AWatchedRunGivesTheTraceOfItsReplayAndShowsEveryTouch) {
    // The launch played from its file, as --replay plays it.
    CommandLine replayed = Options();
    replayed.traceFile = (dir / "replay.trace").string();
    std::string error;
    {
        Game replay(replayed, std::nullopt, Replay::Decode(watched, error));
        ASSERT_EQ(replay.Run(), 0);
    }
    // The same launch watched over a player's game on its level card.
    Game game(Options(), Script("1.0 click Play Button\n"));
    for (int i = 0; i < 120; i++) ASSERT_TRUE(game.TimedFrame());
    CommandLine watching = SpectatorRun::OptionsFor(Options());
    watching.traceFile = (dir / "watch.trace").string();
    std::unique_ptr<SpectatorRun> run =
        SpectatorRun::Start(game.GetScene(), nullptr, watching, watched, error);
    ASSERT_TRUE(run) << error;
    int markedSteps = 0;
    while (run->Frame() == SpectatorRun::Outcome::Watching)
        if (run->Watched().Overlay()->Marker().ActiveSelf()) markedSteps++;
    run.reset();
    const std::string expected = ReadFile(dir / "replay.trace");
    EXPECT_NE(expected.find("GameStateManager.OnGameStart"), std::string::npos);
    EXPECT_EQ(ReadFile(dir / "watch.trace"), expected);
    // Two taps linger, the hold of 0.6 s shows all along.
    EXPECT_GE(markedSteps, 2 * WatchOverlay::tapSteps + 36);
}

TEST_F(Watching, LeavingMidwayGivesThePlayerTheirGameBackUntouched) {
    CommandLine options = Options();
    options.traceFile = (dir / "player.trace").string();
    Game game(options, Script("1.0 click Play Button\n2.0 click Watch Button\n"
                              "4.0 click Level Play Button\n"));
    for (int i = 0; i < 200 && !game.Watching(); i++) ASSERT_TRUE(game.TimedFrame());
    ASSERT_TRUE(game.Watching()) << "the Watch button did not start the run";
    const Saved before = SavedKeys(game.GetScene().store());
    const uint64_t frameBefore = game.GetScene().FrameCount();
    for (int i = 0; i < 300; i++) ASSERT_TRUE(game.TimedFrame());
    ASSERT_TRUE(game.Watching()) << "the watched run is over before the viewer leaves";
    game.Dispatch({InputCommand::Kind::Back, {}});
    ASSERT_TRUE(game.TimedFrame());
    ASSERT_FALSE(game.Watching());

    EXPECT_EQ(SavedKeys(game.GetScene().store()), before);
    EXPECT_EQ(game.GetScene().FrameCount(), frameBefore);
    EXPECT_EQ(&Scene::Current(), &game.GetScene());
    EXPECT_EQ(LevelSpawner::i, game.Refs().level.levelSpawner);
    EXPECT_NE(StatisticsManager::i, nullptr);
    EXPECT_TRUE(game.Refs().screens.levelSelect->Shown());
    // The player's game goes on as before: its own run starts, heard in its own trace only.
    for (int i = 0; i < 200; i++) ASSERT_TRUE(game.TimedFrame());
    EXPECT_TRUE(game.Refs().screens.inGame->Shown());
    EXPECT_NE(SavedKeys(game.GetScene().store()), before);
    const std::string trace = ReadFile(dir / "player.trace");
    size_t starts = 0;
    for (size_t at = trace.find(" GameStateManager.OnGameStart"); at != std::string::npos;
         at = trace.find(" GameStateManager.OnGameStart", at + 1))
        starts++;
    EXPECT_EQ(starts, 1u);
}
}  // namespace
