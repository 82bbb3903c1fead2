#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/Component.h"

class AudioClip;

// Plays clips on its object: one sound started by Play, which IsPlaying reports on, and any
// number of one-shots laid over it by PlayOneShot at the player's own settings.
//
// Whether a sound is playing is worked out here, from the clip's length and the real (not
// scaled) frame time, the same with a sound card or without one: a pause does not stop
// sounds, headless runs and tests see the same state a player would hear. Volume, pan and
// mute changes reach the sounds that are playing at the next frame.
//
// A loop whose clip is still to be decoded (music, see AudioClip::OnFirstUse) starts on the
// card a frame later, so that its decoding never holds up the frame that asked for it (at a
// launch, the first picture); if its file is not there yet (a page fetches its music after the
// start) it starts from its beginning once the file is. It counts as playing all along.
//
// Pitch plays a resampled copy of the clip (see AudioClip::AtPitch): higher and shorter.
// Priority matters only when every mixer channel is busy (see AudioOutput). Disabling the
// player stops its sounds; enabling it plays its clip when playOnAwake is set.
class AudioPlayer : public Behaviour<AudioPlayer> {
  public:
    const AudioClip* clip = nullptr;
    bool loop = false;
    int priority = 128;  // 0 is the most important, 256 the least
    float pitch = 1;
    float volume = 1;  // 0 .. 1
    float pan = 0;     // -1 left .. 1 right
    bool mute = false;
    bool playOnAwake = true;

    // Starts `clip` from its beginning, ending whatever Play started before. Nothing plays
    // without a clip.
    void Play();
    // Stops what Play started; one-shots play on.
    void Stop();
    // Lays `shot` over whatever plays now, once; the oldest shot goes when too many overlap.
    void PlayOneShot(const AudioClip* shot);
    bool IsPlaying() const;
    // The clip Play last started, while it plays; else null.
    const AudioClip* PlayingClip() const { return IsPlaying() ? main.clip : nullptr; }
    // Real seconds since Play started it (loops included), while it plays; else 0.
    double PlayedSeconds() const { return IsPlaying() ? main.played : 0; }
    int OneShotsPlaying() const { return static_cast<int>(shots.size()); }

    static constexpr size_t maxOneShots = 16;

    void Update() override;

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Voice {
        const AudioClip* clip = nullptr;  // at the pitch it plays at
        uint64_t id = 0;
        int channel = -1;
        double left = 0;  // seconds still to play, unless it loops
        double played = 0;
        bool loop = false;
        // Started while its clip was undecoded: not on the card yet (see above).
        bool waiting = false;
        bool waitedAFrame = false;
    };
    void StartWaiting();
    Voice Start(const AudioClip& what, bool looping);
    void End(Voice& voice);
    float HeardVolume() const { return mute ? 0 : volume; }

    Voice main;
    std::vector<Voice> shots;
    float appliedVolume = -1;
    float appliedPan = 0;
};
