#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"

class AudioClip;
class AudioPlayer;
enum class CollectType : int32_t;
enum class LevelUnlock : int32_t;

// Plays the game's music and sound effects in answer to the game events. Its object has two
// children with an AudioPlayer each: "BGM", the music, and "SFX", the shared player for
// one-shots that overlap. Effects that must be stopped or looped play on players of their
// own, made as needed and kept; a player's object name is its effect tag, which stop
// requests match. Lives as long as the scene: it subscribes on creation and never
// unsubscribes.
class SoundManager : public Behaviour<SoundManager> {
  public:
    using Tags = std::vector<std::string_view>;

    std::vector<const AudioClip*> sfxList;  // found by name, case ignored
    std::vector<const AudioClip*> bgmList;

    static constexpr bool defaultBgmLoop = true;
    static constexpr int defaultBgmPriority = 128;
    static constexpr float defaultBgmPitch = 1.0f;
    static constexpr float defaultBgmVolume = 0.5f;
    static constexpr float defaultBgmPan = 0.0f;
    static constexpr bool defaultSfxLoop = false;
    static constexpr int defaultSfxPriority = 129;
    static constexpr float defaultSfxPitch = 1.0f;
    static constexpr float defaultSfxVolume = 0.5f;
    static constexpr float defaultSfxPan = 0.0f;
    // The name of an effect player whose effect has no tag: no stop request matches it.
    static constexpr std::string_view untaggedName = "Effect Player";
    // How long the run's music takes to fade out under the end screen, in real seconds.
    static constexpr float endFadeSeconds = 2.0f;

    struct BgmOptions {
        bool stopAllSfx = false;  // the effect players too, not the shared one-shot player
        bool loop = defaultBgmLoop;
        int priority = defaultBgmPriority;
        float pitch = defaultBgmPitch;
        float volume = defaultBgmVolume;
        float pan = defaultBgmPan;
    };
    // A one-shot goes to the shared player and uses none of the other options.
    struct SfxOptions {
        bool oneShot = true;
        std::optional<std::string_view> tag = std::nullopt;  // unset: no stop request matches it
        const Tags* stopTags = nullptr;  // stopped before the effect starts; null is none
        bool loop = defaultSfxLoop;
        int priority = defaultSfxPriority;
        float pitch = defaultSfxPitch;
        float volume = defaultSfxVolume;
        float pan = defaultSfxPan;
    };

    void PlayBGM(std::string_view bgmName) { PlayBGM(bgmName, BgmOptions{}); }
    void PlayBGM(std::string_view bgmName, const BgmOptions& options);
    void PlaySFX(std::string_view sfxName) { PlaySFX(sfxName, SfxOptions{}); }
    void PlaySFX(std::string_view sfxName, const SfxOptions& options);
    // Stops the playing effect players whose tag is one of `stopTags`, case ignored; never the
    // music or the shared one-shot player.
    void StopSFX(const Tags* stopTags);
    const AudioClip* GetBGMClip(std::string_view name) const;
    const AudioClip* GetSFXClip(std::string_view name) const;
    // The first effect player that is not playing; a new one when all are busy.
    AudioPlayer* GetAvailableSFXPlayer();
    // Applies the "Music" and "SFX" settings of the saved state.
    void UpdateVolumes();
    // What every button of the game plays.
    void ButtonSound();

    AudioPlayer* BgmPlayer() const { return bgmPlayer; }
    AudioPlayer* OneShotSfxPlayer() const { return oneShotSfxPlayer; }
    const std::vector<AudioPlayer*>& SfxPlayers() const { return sfxPlayer; }
    bool IsSfxMuted() const { return isSfxMuted; }
    bool IsMusicFading() const { return fadeLeft > 0; }

    void Update() override;

  protected:
    void OnCreate() override;

  private:
    void MainMusic();
    void InGameMusic();
    // Plays `name` on the music player unless it plays already; either way at full volume.
    void Music(std::string_view name);
    void FadeOutMusic();
    void PlayerMoveSoundStart();
    void PlayerSoundsStop();
    void GameSoundsStop();
    void DirectionSwitch();
    void DirectionSwitchHold();
    void ShootingStar();
    void PlayerHit();
    void PlayerLastLife();
    void PlayerDeath();
    void ShardGet(CollectType type, int amount);
    void StarGet(CollectType type, int amount);
    void Purchase();
    void Purchase(LevelUnlock unlock);
    void StartLevel();
    // Plays `name` on an effect player of its own: no tag, no stop tags, no loop.
    void PlayUntagged(std::string_view name, float volume);

    AudioPlayer* bgmPlayer = nullptr;
    AudioPlayer* oneShotSfxPlayer = nullptr;
    std::vector<AudioPlayer*> sfxPlayer;
    bool isSfxMuted = false;
    float fadeLeft = 0;    // real seconds of the music's fade still to go; 0: none
    float fadeVolume = 0;  // the volume it fades from
};
