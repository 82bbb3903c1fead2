/*
 * Answers game events with music and sound effects. OnCreate finds the two fixed players, applies
 * the saved mute settings, starts the menu music and ties the handlers to their events. Music goes
 * through Music and PlayBGM to the one music player, and Update carries out its fade at the end of
 * a run. Effects go through PlaySFX, either to the shared one-shot player or to a player from a
 * growing pool, whose object name holds the tag that StopSFX looks for.
 */
#include "audio/SoundManager.h"

#include <string>

#include "core/GameStateManager.h"
#include "core/SaveKeys.h"
#include "core/TimePauser.h"
#include "level/LevelContentSpawner.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/text/NoCase.h"
#include "player/Collectible.h"
#include "player/PlayerLives.h"
#include "services/APICaller.h"
#include "steering/InputManager.h"
#include "ui/DailyRewardsPopup.h"
#include "ui/LevelSelectUI.h"
#include "ui/OptionsUI.h"
#include "ui/PowerUpPopup.h"
#include "ui/RatePopup.h"

namespace {
constexpr std::string_view playerTag = "Player";
constexpr std::string_view playerContinuousTag = "Player Continuous";
constexpr std::string_view directionContinuousTag = "Direction Continuous";
constexpr std::string_view lastLifeTag = "Last Life";

// Built once: stop requests in play allocate nothing.
const SoundManager::Tags gameSoundTags{playerTag, playerContinuousTag, directionContinuousTag,
                                       lastLifeTag};
// Used on a pause. The last life tag is left out, so that warning loop plays on through a pause
// and is stopped at the end or exit of the run.
const SoundManager::Tags playerSoundTags{playerTag, playerContinuousTag, directionContinuousTag};
const SoundManager::Tags directionTags{directionContinuousTag};

// The first match in list order wins, so of two clips whose names differ just in case the later
// one is never found. Null entries are skipped, and an unknown name gives null.
const AudioClip* Find(const std::vector<const AudioClip*>& clips, std::string_view name) {
    for (const AudioClip* clip : clips)
        if (clip && NoCase::Equal(clip->Name(), name)) return clip;
    return nullptr;
}

// Either player's options: the music's or an effect's.
template <class Options>
void Configure(AudioPlayer& player, const AudioClip* clip, const Options& options) {
    player.clip = clip;
    player.loop = options.loop;
    player.priority = options.priority;
    player.pitch = options.pitch;
    player.volume = options.volume;
    player.pan = options.pan;
}
}  // namespace

// A missing child leaves its player null, and the methods that use it check for that: without
// "BGM" there is no music, without "SFX" no one-shots.
void SoundManager::OnCreate() {
    if (GameObject* bgm = gameObject().FindChild("BGM"))
        bgmPlayer = bgm->GetComponent<AudioPlayer>();
    if (GameObject* sfx = gameObject().FindChild("SFX"))
        oneShotSfxPlayer = sfx->GetComponent<AudioPlayer>();
    // Before the music starts, so that with music switched off the menu track is muted from its
    // first note.
    UpdateVolumes();
    MainMusic();

    Subscribe(GameStateManager::OnGameExit, &SoundManager::MainMusic);
    Subscribe(GameStateManager::OnGameStart, &SoundManager::InGameMusic);
    Subscribe(GameStateManager::OnGameStart, &SoundManager::PlayerMoveSoundStart);
    Subscribe(GameStateManager::OnGameRevive, &SoundManager::PlayerMoveSoundStart);
    Subscribe(TimePauser::OnUnpause, &SoundManager::PlayerMoveSoundStart);
    // The two handlers of a run's end work on different players: this one cuts the tagged effects
    // at once, the next lets the music fade.
    Subscribe(GameStateManager::OnGameEnd, &SoundManager::GameSoundsStop);
    Subscribe(GameStateManager::OnGameEnd, &SoundManager::FadeOutMusic);
    Subscribe(GameStateManager::OnGameRevive, &SoundManager::InGameMusic);
    Subscribe(GameStateManager::OnGameExit, &SoundManager::GameSoundsStop);
    Subscribe(TimePauser::OnPause, &SoundManager::PlayerSoundsStop);
    Subscribe(InputManager::OnInput, &SoundManager::DirectionSwitch);
    Subscribe(InputManager::OnHold, &SoundManager::DirectionSwitchHold);
    Subscribe(LevelContentSpawner::OnShootingStarSpawned, &SoundManager::ShootingStar);
    Subscribe(PlayerLives::OnLoseLife, &SoundManager::PlayerHit);
    Subscribe(PlayerLives::OnLastLife, &SoundManager::PlayerLastLife);
    Subscribe(PlayerLives::OnZeroLives, &SoundManager::PlayerDeath);
    Subscribe(Collectible::OnCollect, &SoundManager::ShardGet);
    Subscribe(Collectible::OnCollect, &SoundManager::StarGet);
    Subscribe(APICaller::OnAdForShardAd, &SoundManager::Purchase);
    Subscribe(PowerUpPopup::OnPurchase, &SoundManager::Purchase);
    Subscribe(LevelSelectUI::OnUnlockLevel, &SoundManager::Purchase);
    Subscribe(RatePopup::OnRateRewardGiven, &SoundManager::Purchase);
    Subscribe(DailyRewardsPopup::OnClaim, &SoundManager::Purchase);
    Subscribe(GameStateManager::OnGameStart, &SoundManager::StartLevel);
    Subscribe(OptionsUI::OnOptionsUpdate, &SoundManager::UpdateVolumes);
}

// A setting of 1 means on, a setting never saved counts as 1, and other values mute. Muting leaves
// volumes and playback alone, so a loop goes on unheard and is heard again when unmuted. The
// effects setting is also kept in isSfxMuted for players made later.
void SoundManager::UpdateVolumes() {
    Store& store = scene().store();
    if (bgmPlayer) {
        bgmPlayer->playOnAwake = false;
        bgmPlayer->mute = store.GetInt(SaveKeys::Music, 1) != 1;
    }
    isSfxMuted = store.GetInt(SaveKeys::SFX, 1) != 1;
    if (oneShotSfxPlayer) {
        oneShotSfxPlayer->playOnAwake = false;
        oneShotSfxPlayer->mute = isSfxMuted;
    }
    for (AudioPlayer* player : sfxPlayer) {
        player->mute = isSfxMuted;
        player->playOnAwake = false;
    }
}

const AudioClip* SoundManager::GetBGMClip(std::string_view name) const {
    return Find(bgmList, name);
}

const AudioClip* SoundManager::GetSFXClip(std::string_view name) const {
    return Find(sfxList, name);
}

void SoundManager::PlayBGM(std::string_view bgmName, const BgmOptions& options) {
    if (!bgmPlayer) return;
    // Ends a fade in progress; otherwise Update would go on lowering the new track and stop it
    // when the old fade ran out.
    fadeLeft = 0;
    bgmPlayer->Stop();
    if (options.stopAllSfx)
        for (AudioPlayer* player : sfxPlayer) player->Stop();
    const AudioClip* clip = GetBGMClip(bgmName);
    Configure(*bgmPlayer, clip, options);
    // With an unknown name the old music has already been stopped and the player's clip is now
    // null, so there is silence.
    if (clip) bgmPlayer->Play();
}

void SoundManager::MainMusic() { Music("Menu"); }

void SoundManager::InGameMusic() { Music("Game"); }

void SoundManager::Music(std::string_view name) {
    // The same track is left running from where it is instead of starting over; a different or
    // stopped one goes through PlayBGM.
    if (bgmPlayer && bgmPlayer->IsPlaying() && bgmPlayer->clip == GetBGMClip(name)) {
        // A revive or a new run while the music still fades out: it comes back where it is.
        if (fadeLeft > 0) bgmPlayer->volume = fadeVolume;
        fadeLeft = 0;
        return;
    }
    PlayBGM(name);
}

// The run's loop ringing on under "Continue?" felt as if the run went on; silence there lets
// the end land, and the menu music starts afresh on the way back.
void SoundManager::FadeOutMusic() {
    // A second end during a fade must not start another one: fadeVolume would then take the
    // half-lowered volume as the full one.
    if (!bgmPlayer || !bgmPlayer->IsPlaying() || fadeLeft > 0) return;
    fadeVolume = bgmPlayer->volume;
    fadeLeft = endFadeSeconds;
}

// Does nothing unless FadeOutMusic has set fadeLeft; the fade then runs down over the following
// frames.
void SoundManager::Update() {
    if (fadeLeft <= 0 || !bgmPlayer) return;
    // Real time: the fade runs the same whatever the time scale of the end screen.
    fadeLeft -= scene().time.UnscaledFrameTime();
    if (fadeLeft <= 0) {
        fadeLeft = 0;
        // Stopped first and only then set back to full volume, so the end of the fade is not
        // followed by a loud moment.
        bgmPlayer->Stop();
        bgmPlayer->volume = fadeVolume;
        return;
    }
    // Falling along a square: loudness drops evenly to the ear instead of hanging on and then
    // vanishing at the end.
    const float left = fadeLeft / endFadeSeconds;
    // For example, fading from 0.5 with 1 of the 2 seconds left gives left = 0.5 and a volume of
    // 0.5 * 0.25 = 0.125.
    bgmPlayer->volume = fadeVolume * left * left;
}

// The pool grows to the largest number of effects that played at once, and its players are reused,
// not removed. A new one takes the current mute state, since UpdateVolumes reaches just the
// players that exist when it runs.
AudioPlayer* SoundManager::GetAvailableSFXPlayer() {
    for (AudioPlayer* player : sfxPlayer)
        if (!player->IsPlaying()) return player;
    AudioPlayer& player =
        scene().Create(std::string(untaggedName), &gameObject()).AddComponent<AudioPlayer>();
    Configure(player, nullptr, SfxOptions{});
    player.playOnAwake = false;
    player.mute = isSfxMuted;
    sfxPlayer.push_back(&player);
    return &player;
}

void SoundManager::PlaySFX(std::string_view sfxName, const SfxOptions& options) {
    const AudioClip* clip = GetSFXClip(sfxName);
    // An unknown effect does nothing at all: its stop tags are not applied either.
    if (!clip) return;
    if (options.oneShot) {
        if (oneShotSfxPlayer) oneShotSfxPlayer->PlayOneShot(clip);
        return;
    }
    // Chosen before the stop request, so the new effect gets a player that was idle already. If a
    // hold sound plays on the first player, a direction switch takes the second and then stops the
    // first.
    AudioPlayer* player = GetAvailableSFXPlayer();
    // An untagged effect must not answer to the tag of whatever the reused player played last:
    // a pause would cut a hit that should ring on.
    player->gameObject().name = options.tag ? *options.tag : untaggedName;
    // The chosen player already bears its new tag but is not playing yet, so StopSFX passes it
    // over even when that tag is among those to stop.
    StopSFX(options.stopTags);
    Configure(*player, clip, options);
    player->Play();
}

void SoundManager::StopSFX(const Tags* stopTags) {
    if (!stopTags) return;
    for (AudioPlayer* player : sfxPlayer) {
        // An idle player still bears the tag of its last effect, which means nothing until it
        // plays again.
        if (!player->IsPlaying()) continue;
        for (std::string_view tag : *stopTags)
            if (NoCase::Equal(player->gameObject().name, tag)) {
                player->Stop();
                break;
            }
    }
}

void SoundManager::PlayUntagged(std::string_view name, float volume) {
    PlaySFX(name, {.oneShot = false, .volume = volume});
}

// Loops until its tag is stopped by a pause, an end or an exit. It does not look for a loop
// already running, so a stop has to come between two calls.
void SoundManager::PlayerMoveSoundStart() {
    PlaySFX("Move", {.oneShot = false, .tag = playerContinuousTag, .loop = true});
}

void SoundManager::PlayerSoundsStop() { StopSFX(&playerSoundTags); }

void SoundManager::GameSoundsStop() { StopSFX(&gameSoundTags); }

// Cuts a hold sound still ringing from the turn before. Its own tag is not in directionTags, so
// quick switches overlap.
void SoundManager::DirectionSwitch() {
    PlaySFX("Direction Switch", {.oneShot = false, .tag = playerTag, .stopTags = &directionTags});
}

void SoundManager::DirectionSwitchHold() {
    PlaySFX("Direction Switch Hold", {.oneShot = false, .tag = directionContinuousTag});
}

void SoundManager::ShootingStar() { PlaySFX("Shooting Star"); }

// Goes to a player of its own because a one-shot would ignore the volume.
void SoundManager::PlayerHit() { PlayUntagged("Hit", 0.45f); }

void SoundManager::PlayerLastLife() {
    PlaySFX("Last Life Warning",
            {.oneShot = false, .tag = lastLifeTag, .loop = true, .volume = 0.2f});
}

void SoundManager::PlayerDeath() { PlaySFX("Death"); }

// Collectible::OnCollect reaches both this and StarGet; each filters by type, so one pickup plays
// at most one of the two sounds.
void SoundManager::ShardGet(CollectType type, int) {
    if (type == CollectType::Shard) PlaySFX("Shard");
}

void SoundManager::StarGet(CollectType type, int) {
    if (type == CollectType::Star) PlaySFX("Star");
}

void SoundManager::Purchase() { PlayUntagged("Purchase", 0.45f); }

// A level unlocked in another way than by buying makes no purchase sound.
void SoundManager::Purchase(LevelUnlock unlock) {
    if (unlock == LevelUnlock::Bought) Purchase();
}

void SoundManager::StartLevel() { PlayUntagged("Start Level", 0.45f); }

void SoundManager::ButtonSound() { PlayUntagged("Button", 0.4f); }
