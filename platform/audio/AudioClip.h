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

    // A WAV file's clip that reads and decodes the file only when its sound is first asked
    // for (any call below but Name): a long piece of music costs nothing until it plays, and
    // a run without a sound card never decodes it. A file that turns out unreadable then is
    // logged and plays nothing.
    static std::unique_ptr<AudioClip> OnFirstUse(std::string path, std::string name);
    // Whether this is an OnFirstUse clip still to be read, and whether its file is there to be
    // read now (a page fetches its music after the start, so the file may come later).
    bool Undecoded() const { return !deferredPath.empty(); }
    bool FileArrived() const;

    const std::string& Name() const { return name; }
    int SampleRate() const { return Decoded().sampleRate; }
    int Channels() const { return Decoded().channels; }
    const std::vector<int16_t>& Samples() const { return Decoded().samples; }
    size_t Frames() const { return Channels() > 0 ? samples.size() / channels : 0; }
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
    const AudioClip& Decoded() const {
        if (!deferredPath.empty()) Decode();
        return *this;
    }
    void Decode() const;

    std::string name;
    // Mutable for OnFirstUse's clips, which fill them in at their first use.
    mutable int sampleRate;
    mutable int channels;
    mutable std::vector<int16_t> samples;
    mutable std::string deferredPath;  // the file still to decode; empty once decoded
    mutable std::map<long, std::unique_ptr<AudioClip>> pitchedCopies;
};
