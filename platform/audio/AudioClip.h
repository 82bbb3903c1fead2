#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A sound held in memory as 16-bit samples (interleaved when stereo), decoded once. Players
// refer to clips and never copy them; the device makes its own copy in the output format.
class AudioClip {
  public:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);

    const std::string& Name() const { return name; }
    int SampleRate() const { return sampleRate; }
    int Channels() const { return channels; }
    const std::vector<int16_t>& Samples() const { return samples; }
    size_t Frames() const { return channels > 0 ? samples.size() / channels : 0; }
    float Length() const;  // seconds

    // The clip played `pitch` times as fast: resampled, so it sounds higher and ends sooner,
    // as a tape played faster would. Same name, rate and channels. Also how a clip is brought
    // to the sound card's rate.
    std::unique_ptr<AudioClip> Resampled(float pitch) const;

    // This clip at pitch 1 (or within a hundredth of it), else its resampled copy, made the
    // first time that pitch is asked for and kept with the clip. Pitch is rounded to
    // hundredths, so the copies stay few, and kept within 0.1 .. 3.
    const AudioClip& AtPitch(float pitch) const;
    static constexpr float minPitch = 0.1f;
    static constexpr float maxPitch = 3.0f;

    // A WAV file (any PCM or float format SDL reads, mono or stereo) as 16-bit samples. Null,
    // with `error` set, when the file is missing or not a sound it can read.
    static std::unique_ptr<AudioClip> LoadWav(const std::string& path, std::string name,
                                              std::string& error);

  private:
    std::string name;
    int sampleRate;
    int channels;
    std::vector<int16_t> samples;
    mutable std::map<long, std::unique_ptr<AudioClip>> pitchedCopies;
};
