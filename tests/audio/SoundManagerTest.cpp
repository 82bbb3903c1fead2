#include "audio/SoundManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameStateManager.h"
#include "core/SaveKeys.h"
#include "core/TimePauser.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "player/PlayerLives.h"
#include "steering/InputManager.h"

namespace {
// One second of silence per clip unless told otherwise: long enough to be playing across a
// few frames, short enough to run out in a test.
std::unique_ptr<AudioClip> Clip(const std::string& name, float seconds = 1) {
    constexpr int rate = 100;
    return std::make_unique<AudioClip>(name, rate, 1,
                                       std::vector<int16_t>(static_cast<size_t>(seconds * rate)));
}

// The manager as the game builds it, with clips of every name it plays, under the real run
// events: the game state manager, the pause, the lives and the input manager raise them.
class Sounds : public ::testing::Test {
  protected:
    static constexpr float dt = 0.1f;

    Sounds() {
        for (const char* name :
             {"Button", "Move", "Direction Switch", "Direction Switch Hold", "Shooting Star", "Hit",
              "Last Life Warning", "Death", "Shard", "Star", "Purchase", "Start Level"})
            clips.push_back(Clip(name));
        clips.push_back(Clip("Menu", 30));
        clips.push_back(Clip("Game", 30));
    }

    // Launches into the main menu (which leaves the run, as every launch does).
    void Launch(int music = 1, int sfx = 1) {
        scene.store().SetInt(SaveKeys::AcceptedPolicy, 0);
        scene.store().SetInt(SaveKeys::Music, music);
        scene.store().SetInt(SaveKeys::SFX, sfx);
        GameObject& object = scene.Create("SoundManager", &managers);
        for (const char* child : {"BGM", "SFX"})
            scene.Create(child, &object).AddComponent<AudioPlayer>();
        sound = &object.AddComponent<SoundManager>();
        for (auto& clip : clips)
            (clip->Name() == "Menu" || clip->Name() == "Game" ? sound->bgmList : sound->sfxList)
                .push_back(clip.get());
        scene.Start();
        scene.Frame(dt);
    }
    void Frames(int n) {
        for (int i = 0; i < n; i++) scene.Frame(dt);
    }
    const AudioClip* Named(const std::string& name) const {
        for (auto& clip : clips)
            if (clip->Name() == name) return clip.get();
        return nullptr;
    }
    // The effect players playing now, by their tag (object name) and clip.
    std::vector<std::string> Playing() const {
        std::vector<std::string> out;
        for (AudioPlayer* player : sound->SfxPlayers())
            if (player->IsPlaying())
                out.push_back(player->gameObject().name + ": " + player->PlayingClip()->Name());
        return out;
    }
    AudioPlayer& Bgm() const { return *sound->BgmPlayer(); }
    AudioPlayer& OneShots() const { return *sound->OneShotSfxPlayer(); }

    std::vector<std::unique_ptr<AudioClip>> clips;
    Scene scene;
    GameObject& managers = scene.Create("Managers");
    GameStateManager& game = managers.AddComponent<GameStateManager>();
    TimePauser& pauser = managers.AddComponent<TimePauser>();
    PlayerLives& lives = managers.AddComponent<PlayerLives>();  // 3 lives a run
    InputManager& input = scene.Create("InputManager").AddComponent<InputManager>();
    SoundManager* sound = nullptr;
};
using Names = std::vector<std::string>;
}  // namespace

TEST_F(Sounds, ClipsAreFoundByTheirNameWhateverItsCase) {
    Launch();
    struct Case {
        const char* asked;
        const char* found;  // null: none
    };
    for (const Case& c :
         {Case{"menu", "Menu"}, Case{"GAME", "Game"}, Case{"Men", nullptr}, Case{"", nullptr}}) {
        const AudioClip* clip = sound->GetBGMClip(c.asked);
        EXPECT_EQ(clip ? clip->Name().c_str() : nullptr,
                  c.found ? Named(c.found)->Name().c_str() : nullptr)
            << c.asked;
    }
    EXPECT_EQ(sound->GetSFXClip("direction switch HOLD"), Named("Direction Switch Hold"));
    EXPECT_EQ(sound->GetSFXClip("Menu"), nullptr);  // the lists are apart
}

TEST_F(Sounds, TheMenuMusicPlaysFromLaunchAndDoesNotRestartWhenAskedForAgain) {
    Launch();
    EXPECT_EQ(Bgm().PlayingClip(), Named("Menu"));
    EXPECT_TRUE(Bgm().loop);
    EXPECT_FLOAT_EQ(Bgm().volume, 0.5f);
    Frames(20);
    const double played = Bgm().PlayedSeconds();
    game.MainMenu();  // OnGameExit asks for the menu music once more
    Frames(1);
    EXPECT_EQ(Bgm().PlayingClip(), Named("Menu"));
    EXPECT_GT(Bgm().PlayedSeconds(), played);

    game.InGame();  // and the run's music takes over at once
    EXPECT_EQ(Bgm().PlayingClip(), Named("Game"));
    EXPECT_DOUBLE_EQ(Bgm().PlayedSeconds(), 0);
}

TEST_F(Sounds, ARunStartSwitchesTheMusicStartsTheMoveLoopAndPlaysStartLevel) {
    Launch();
    game.InGame();
    EXPECT_EQ(Bgm().PlayingClip(), Named("Game"));
    EXPECT_EQ(Playing(), (Names{"Player Continuous: Move", "Effect Player: Start Level"}));
    EXPECT_TRUE(sound->SfxPlayers()[0]->loop);
    EXPECT_FLOAT_EQ(sound->SfxPlayers()[1]->volume, 0.45f);
}

TEST_F(Sounds, AOneShotGoesToTheSharedPlayerAndIgnoresItsTagAndStopTags) {
    Launch();
    game.InGame();
    const SoundManager::Tags stop{"Player Continuous"};
    sound->PlaySFX("Shard", {.tag = "Player", .stopTags = &stop, .loop = true});
    EXPECT_EQ(OneShots().OneShotsPlaying(), 1);
    EXPECT_EQ(Playing(), (Names{"Player Continuous: Move", "Effect Player: Start Level"}));
}

TEST_F(Sounds, StopTagsMatchWhateverTheCaseAndNeverStopTheMusicOrTheOneShots) {
    Launch();
    game.InGame();
    sound->PlaySFX("Star");
    const SoundManager::Tags stop{"player CONTINUOUS", "Game", "SFX"};
    sound->StopSFX(&stop);
    EXPECT_EQ(Playing(), (Names{"Effect Player: Start Level"}));
    EXPECT_EQ(Bgm().PlayingClip(), Named("Game"));
    EXPECT_EQ(OneShots().OneShotsPlaying(), 1);
    sound->StopSFX(nullptr);  // none: nothing happens
    EXPECT_EQ(Playing(), (Names{"Effect Player: Start Level"}));
}

TEST_F(Sounds, AMissingClipPlaysNothingAndStopsNoTag) {
    Launch();
    game.InGame();
    const SoundManager::Tags stop{"Player Continuous"};
    sound->PlaySFX("No Such Sound", {.oneShot = false, .tag = "Player", .stopTags = &stop});
    sound->PlayBGM("No Such Track");
    EXPECT_EQ(Playing(), (Names{"Player Continuous: Move", "Effect Player: Start Level"}));
    EXPECT_FALSE(Bgm().IsPlaying());
}

TEST_F(Sounds, ThePoolGrowsOnlyWhenEveryPlayerIsBusy) {
    Launch();
    sound->ButtonSound();
    sound->ButtonSound();
    ASSERT_EQ(sound->SfxPlayers().size(), 2u);
    sound->ButtonSound();  // both busy: a third
    EXPECT_EQ(sound->SfxPlayers().size(), 3u);
    Frames(11);  // each clip lasts a second
    EXPECT_TRUE(Playing().empty());
    sound->ButtonSound();
    EXPECT_EQ(sound->SfxPlayers().size(), 3u);
    EXPECT_EQ(Playing(), (Names{"Effect Player: Button"}));
    EXPECT_FLOAT_EQ(sound->SfxPlayers()[0]->volume, 0.4f);
}

// A hit is no sound of the cat's: the pause that cuts the cat's sounds lets it ring on, also
// on a player whose last effect was the move loop.
TEST_F(Sounds, AnUntaggedEffectClearsTheReusedPlayersTagSoAPauseLetsTheHitPlayOn) {
    Launch();
    game.InGame();  // "Move" on the first player, "Start Level" on the second
    Frames(11);     // "Start Level" is over; the move loop goes on
    pauser.PauseToggle();
    EXPECT_TRUE(Playing().empty());
    lives.DepleteLife();  // "Hit", untagged, on the first player, the one "Move" played on
    EXPECT_EQ(Playing(), (Names{"Effect Player: Hit"}));
    pauser.PauseToggle();  // the move loop again, on the second
    EXPECT_EQ(Playing(), (Names{"Effect Player: Hit", "Player Continuous: Move"}));
    pauser.PauseToggle();
    EXPECT_EQ(Playing(), (Names{"Effect Player: Hit"}));
}

TEST_F(Sounds, ATapCutsTheHoldSoundAndPlaysTheSwitch) {
    Launch();
    game.InGame();
    input.Hold();
    EXPECT_EQ(Playing(), (Names{"Player Continuous: Move", "Effect Player: Start Level",
                                "Direction Continuous: Direction Switch Hold"}));
    input.Input();
    EXPECT_EQ(Playing(), (Names{"Player Continuous: Move", "Effect Player: Start Level",
                                "Player: Direction Switch"}));
}

TEST_F(Sounds, TheLastLifeWarningLoopsThroughAPauseUntilTheRunEnds) {
    Launch();
    game.InGame();
    lives.DepleteLife();
    lives.DepleteLife();  // one left
    EXPECT_EQ(Playing().back(), "Last Life: Last Life Warning");
    pauser.PauseToggle();
    Frames(20);
    EXPECT_EQ(Playing(), (Names{"Last Life: Last Life Warning"}));
    pauser.PauseToggle();
    lives.DepleteLife();  // none left: the run ends, "Death" overlaps the last hit
    for (const std::string& playing : Playing())
        EXPECT_EQ(playing.find(": Hit"), playing.size() - 5);
    EXPECT_EQ(OneShots().OneShotsPlaying(), 1);
}

// Under the end screen the run's music fades to silence in real seconds (the pause box over
// it does not hold the fade); what follows the end decides what is heard next.
struct AfterTheEnd {
    const char* name;
    float secondsIntoFade;
    void (*next)(GameStateManager&);  // null: none, the end screen stays
    const char* playing;              // the music after it; null: silence
    bool fromItsStart;
};
class MusicAfterTheEnd : public Sounds, public ::testing::WithParamInterface<AfterTheEnd> {};

TEST_P(MusicAfterTheEnd, FadesOutThenPlaysWhatComesNext) {
    const AfterTheEnd& c = GetParam();
    Launch();
    game.InGame();
    Frames(5);
    game.EndGame();
    EXPECT_TRUE(sound->IsMusicFading());
    float last = Bgm().volume;
    for (int i = 0; i < static_cast<int>(c.secondsIntoFade / dt) && Bgm().IsPlaying(); i++) {
        pauser.PauseToggle();
        Frames(1);
        pauser.PauseToggle();
        if (Bgm().IsPlaying()) {
            EXPECT_LT(Bgm().volume, last);
        }
        last = Bgm().volume;
    }
    if (c.next) c.next(game);
    EXPECT_FALSE(sound->IsMusicFading());
    EXPECT_EQ(Bgm().PlayingClip(), c.playing ? Named(c.playing) : nullptr);
    if (c.playing) {
        EXPECT_FLOAT_EQ(Bgm().volume, SoundManager::defaultBgmVolume);
        if (c.fromItsStart) {
            EXPECT_DOUBLE_EQ(Bgm().PlayedSeconds(), 0);
        } else {
            EXPECT_GT(Bgm().PlayedSeconds(), 0.5);
        }
    }
}

namespace {
constexpr float fade = SoundManager::endFadeSeconds;
void Revive(GameStateManager& game) { game.Revive(); }
void NewRun(GameStateManager& game) { game.InGame(); }
void ToMenu(GameStateManager& game) { game.MainMenu(); }
}  // namespace
INSTANTIATE_TEST_SUITE_P(
    Sounds, MusicAfterTheEnd,
    ::testing::Values(AfterTheEnd{"EndScreenStays", fade + 0.2f, nullptr, nullptr, false},
                      AfterTheEnd{"ReviveDuringFade", fade / 2, &Revive, "Game", false},
                      AfterTheEnd{"ReviveAfterFade", fade + 0.2f, &Revive, "Game", true},
                      AfterTheEnd{"NewRunDuringFade", fade / 2, &NewRun, "Game", false},
                      AfterTheEnd{"MenuDuringFade", fade / 2, &ToMenu, "Menu", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Sounds, EffectsSwitchedOffAtLaunchAreSilentAlsoOnPlayersMadeLater) {
    Launch(1, 0);
    EXPECT_TRUE(sound->IsSfxMuted());
    EXPECT_TRUE(OneShots().mute);
    EXPECT_FALSE(Bgm().mute);
    game.InGame();
    ASSERT_FALSE(sound->SfxPlayers().empty());
    for (AudioPlayer* player : sound->SfxPlayers()) EXPECT_TRUE(player->mute);
}

TEST_F(Sounds, MusicSwitchedOffPlaysTheMenuTrackMuted) {
    Launch(0, 1);
    EXPECT_TRUE(Bgm().mute);
    EXPECT_EQ(Bgm().PlayingClip(), Named("Menu"));
    EXPECT_FALSE(OneShots().mute);
}

TEST_F(Sounds, ChangedSettingsReachEveryPlayerAtOnce) {
    Launch();
    game.InGame();
    scene.store().SetInt(SaveKeys::SFX, 0);
    scene.store().SetInt(SaveKeys::Music, 2);  // anything but 1 is off
    sound->UpdateVolumes();                    // what the options do on every change
    EXPECT_TRUE(Bgm().mute);
    EXPECT_TRUE(OneShots().mute);
    for (AudioPlayer* player : sound->SfxPlayers()) EXPECT_TRUE(player->mute);
    scene.store().SetInt(SaveKeys::SFX, 1);
    sound->UpdateVolumes();
    EXPECT_FALSE(OneShots().mute);
    for (AudioPlayer* player : sound->SfxPlayers()) EXPECT_FALSE(player->mute);
    EXPECT_FALSE(Bgm().playOnAwake);
}
