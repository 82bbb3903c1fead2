/*
 * Plays clips on mixer channels through one process-wide Device record. Open fills in that record
 * with the format the card gave; Play turns a clip into a chunk of that format, caches it by the
 * clip's address and notes which voice took the channel. Set and Stop act while that note still
 * names the caller's voice, and like Play do nothing while the device is closed. Close frees the
 * chunks, so clips are converted anew after the next Open.
 */
#include "platform/audio/AudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/MixerLibrary.h"
#include "platform/device/Log.h"

namespace {
constexpr int stopFadeMs = 12;

struct Channel {
    // 0 means that no voice holds the channel; numbering starts at 1, so NewVoice never hands it
    // out.
    uint64_t voice = 0;
    // 256 ranks below the sounds that hold a channel with a lower number, so Play's search prefers
    // a stopped channel that is still fading out.
    int priority = 256;
    // The pan last applied here. Play does not reset it for a new sound, so ApplyPan can tell that
    // an earlier one had set panning.
    float pan = 0;
};

// A clip converted to the device's format. The mixer does not own the samples.
struct Converted {
    Mix_Chunk* chunk = nullptr;
    Uint8* samples = nullptr;
};

struct Device {
    bool open = false;
    const MixerLibrary* mix = nullptr;  // set while open
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    std::vector<Channel> uses;
    // Clips live as long as the process (ClipCache) or their owner's pitch cache, so a
    // pointer names one clip for as long as the device is open.
    std::unordered_map<const AudioClip*, Converted> chunks;
    uint64_t nextVoice = 1;
};

Device& TheDevice() {
    static Device device;
    return device;
}

// A failed conversion is cached too, as a null chunk, so the log line appears once and the clip is
// not tried again until Close empties the cache.
Mix_Chunk* ChunkOf(Device& d, const AudioClip& clip) {
    if (auto found = d.chunks.find(&clip); found != d.chunks.end()) return found->second.chunk;
    // The rate is changed here, by interpolation, and SDL is left only the channels and the
    // sample format: its own rate converter pads the ends of a sound with silence, which a
    // looped clip would click on at every turn.
    std::unique_ptr<AudioClip> atRate;
    // A 22050 Hz clip on a 44100 Hz device is resampled at pitch 0.5, which gives twice as many
    // frames and so the same length in seconds.
    if (clip.SampleRate() != d.rate)
        atRate = clip.Resampled(static_cast<float>(clip.SampleRate()) / static_cast<float>(d.rate));
    const std::vector<int16_t>& samples = atRate ? atRate->Samples() : clip.Samples();
    Converted converted;
    SDL_AudioCVT cvt;
    const auto bytes = static_cast<int>(samples.size() * sizeof(int16_t));
    // The device's rate stands on both sides because the samples already have it; the resampled
    // copy itself still reports the clip's old rate.
    if (bytes > 0 && SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, clip.Channels(), d.rate, d.format,
                                       d.channels, d.rate) >= 0) {
        cvt.len = bytes;
        // SDL converts in place, so the buffer needs room for the largest intermediate size,
        // len_mult times the source.
        cvt.buf = static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(bytes) * cvt.len_mult));
        if (cvt.buf) SDL_memcpy(cvt.buf, samples.data(), bytes);
        if (cvt.buf && (!cvt.needed || SDL_ConvertAudio(&cvt) == 0)) {
            // len_cvt is filled in by the conversion, so without one the source length counts.
            const auto length = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : bytes);
            converted.samples = cvt.buf;
            converted.chunk = d.mix->QuickLoad_RAW(cvt.buf, length);
        } else {
            SDL_free(cvt.buf);
        }
    }
    if (!converted.chunk)
        Log::Write("Sound '" + clip.Name() + "' cannot be played: " + SDL_GetError());
    d.chunks.emplace(&clip, converted);
    return converted.chunk;
}

void ApplyPan(const MixerLibrary& mix, Channel& use, int channel, float pan) {
    pan = std::clamp(pan, -1.0f, 1.0f);
    if (std::fabs(pan) < 0.005f) {
        if (use.pan != 0) mix.SetPanning(channel, 255, 255);  // drops the panning effect
        use.pan = 0;
        return;
    }
    // Pan -1 .. 1 becomes an angle of 0 to 90 degrees. The factor of root two brings both sides to
    // full at the centre, and the clamp holds the nearer side there: pan 0.5 gives 67.5 degrees,
    // so left 138 and right 255.
    const float angle = (pan + 1) * std::numbers::pi_v<float> / 4;
    auto side = [](float gain) {
        return static_cast<Uint8>(
            std::lround(std::clamp(gain * std::numbers::sqrt2_v<float>, 0.0f, 1.0f) * 255));
    };
    mix.SetPanning(channel, side(std::cos(angle)), side(std::sin(angle)));
    use.pan = pan;
}

int Volume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// A sound that runs out leaves its voice noted here until Stop or another Play changes it. Channel
// -1, from a Play that got none, fails the range test.
bool Holds(const Device& d, int channel, uint64_t voice) {
    return d.open && channel >= 0 && channel < static_cast<int>(d.uses.size()) &&
           d.uses[channel].voice == voice;
}
}  // namespace

bool AudioOutput::Open() {
    Device& d = TheDevice();
    if (d.open) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Write(std::string("No sound: ") + SDL_GetError());
        return false;
    }
    std::string error;
    const MixerLibrary* mix = MixerLibrary::Get(error);
    if (!mix) {
        Log::Write("No sound: SDL2_mixer: " + error);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    if (mix->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Write(std::string("No sound: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    d.mix = mix;
    // The card may open with another format than the one asked for, and ChunkOf must convert to
    // what it really has.
    mix->QuerySpec(&d.rate, &d.format, &d.channels);
    mix->AllocateChannels(channelCount);
    d.uses.assign(channelCount, Channel{});
    d.open = true;
    return true;
}

void AudioOutput::Close() {
    Device& d = TheDevice();
    if (!d.open) return;
    // Halting comes before the freeing, since the mixing thread reads these samples while a
    // channel plays.
    d.mix->HaltChannel(-1);
    for (auto& [clip, converted] : d.chunks) {
        if (converted.chunk) d.mix->FreeChunk(converted.chunk);
        SDL_free(converted.samples);
    }
    d.chunks.clear();
    d.mix->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    d.open = false;
}

bool AudioOutput::IsOpen() { return TheDevice().open; }

uint64_t AudioOutput::NewVoice() { return TheDevice().nextVoice++; }

int AudioOutput::Play(const AudioClip& clip, uint64_t voice, bool loop, int priority, float volume,
                      float pan) {
    Device& d = TheDevice();
    if (!d.open) return -1;
    Mix_Chunk* chunk = ChunkOf(d, clip);
    if (!chunk) return -1;
    const int loops = loop ? -1 : 0;
    int channel = d.mix->PlayChannelTimed(-1, chunk, loops, -1);
    if (channel < 0) {
        int weakest = -1;
        // The strict comparison keeps the lowest channel among equals. With channels busy at 64,
        // 128 and 200, a new sound of priority 128 takes the one at 200; if all were at 64 it
        // would not play.
        for (int c = 0; c < static_cast<int>(d.uses.size()); c++)
            if (d.uses[c].priority >= priority &&
                (weakest < 0 || d.uses[c].priority > d.uses[weakest].priority))
                weakest = c;
        if (weakest < 0) return -1;
        d.mix->HaltChannel(weakest);
        channel = d.mix->PlayChannelTimed(weakest, chunk, loops, -1);
        if (channel < 0) return -1;
    }
    Channel& use = d.uses[channel];
    // From here on the ousted voice fails Holds, so its player can no longer change this channel.
    use.voice = voice;
    use.priority = priority;
    d.mix->Volume(channel, Volume(volume));
    ApplyPan(*d.mix, use, channel, pan);
    return channel;
}

void AudioOutput::Stop(int channel, uint64_t voice) {
    Device& d = TheDevice();
    if (!Holds(d, channel, voice)) return;
    // A few milliseconds of fade: cutting a wave mid-swing clicks.
    d.mix->FadeOutChannel(channel, stopFadeMs);
    // The voice lets go at once, while the fade still runs, so a later Set by the same player
    // cannot touch the channel.
    d.uses[channel].voice = 0;
    d.uses[channel].priority = 256;
}

void AudioOutput::Set(int channel, uint64_t voice, float volume, float pan) {
    Device& d = TheDevice();
    if (!Holds(d, channel, voice)) return;
    d.mix->Volume(channel, Volume(volume));
    ApplyPan(*d.mix, d.uses[channel], channel, pan);
}
