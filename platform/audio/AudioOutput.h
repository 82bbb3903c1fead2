#pragma once

#include <cstdint>

class AudioClip;

// The sound card, through SDL2_mixer: one per process, opened by the app when it has a
// window. While it is closed (headless runs, tests, a machine without sound) nothing is
// heard, and the players keep their state all the same (see AudioPlayer).
//
// A sound plays on one of a fixed number of mixer channels. Each start is a "voice" with a
// number of its own; a channel is changed or stopped only through the voice that holds it,
// so a player never cuts a sound that has since taken over its old channel. When every
// channel is busy, a new sound takes the channel of the least important one (the highest
// priority number, 0 being the most important) if that one is not more important than it.
class AudioOutput {
  public:
    // False, with the reason on the log, when there is no device to play on.
    static bool Open();
    static void Close();
    static bool IsOpen();

    static uint64_t NewVoice();
    // The channel the clip now plays on, or -1 when nothing plays (closed, or no channel).
    static int Play(const AudioClip& clip, uint64_t voice, bool loop, int priority, float volume,
                    float pan);
    static void Stop(int channel, uint64_t voice);
    // `pan` from -1 (left) to 1 (right), kept at equal loudness across the middle.
    static void Set(int channel, uint64_t voice, float volume, float pan);

    static constexpr int channelCount = 32;
};
