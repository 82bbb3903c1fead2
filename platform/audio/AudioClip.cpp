/*
 * Holds 16-bit sound samples, interleaved by channel, loads them from WAV files and makes copies
 * at other pitches. A clip is either built with its samples or made by OnFirstUse with just a
 * path, which Decode later trades for the samples through LoadWav. Decode and AtPitch are const
 * but change stored state: the first fills in the samples, the second caches pitched copies.
 */
#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/device/Log.h"

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : name(std::move(name)),
      sampleRate(sampleRate),
      channels(channels),
      samples(std::move(samples)) {}

float AudioClip::Length() const {
    const int rate = SampleRate();
    return rate > 0 ? static_cast<float>(Frames()) / static_cast<float>(rate) : 0;
}

// Steps through the source by pitch and keeps the sample rate, so pitch 2 turns 100 frames into
// 50, which play in half the time. An empty clip or a pitch of 0 or below gives no output frames,
// so the loop, where frames - 1 and % frames need at least one frame, is skipped.
std::unique_ptr<AudioClip> AudioClip::Resampled(float pitch) const {
    const size_t frames = Frames();
    const size_t outFrames =
        // The small slack keeps a pitch like 0.1, which floats cannot hold exactly, from
        // losing the last frame.
        pitch > 0 ? static_cast<size_t>(std::floor(static_cast<double>(frames) / pitch + 1e-4)) : 0;
    std::vector<int16_t> out(outFrames * channels);
    // Linear interpolation between neighbouring frames: plenty for the small steps of pitch a
    // game asks for. Past the last frame it leans towards the first, so a looped copy comes
    // round without a step (an effect starts and ends in silence either way).
    for (size_t k = 0; k < outFrames; k++) {
        // At pitch 1.5, k = 1 gives at = 1.5, so i = 1, j = 2 and t = 0.5: the mean of frames 1
        // and 2.
        const double at = static_cast<double>(k) * pitch;
        const size_t i = std::min(static_cast<size_t>(at), frames - 1);
        const size_t j = (i + 1) % frames;
        const double t = at - static_cast<double>(i);
        for (int c = 0; c < channels; c++) {
            const double a = samples[i * channels + c], b = samples[j * channels + c];
            out[k * channels + c] = static_cast<int16_t>(std::lround(a + (b - a) * t));
        }
    }
    return std::make_unique<AudioClip>(name, sampleRate, channels, std::move(out));
}

const AudioClip& AudioClip::AtPitch(float pitch) const {
    // Whole hundredths make an exact map key and limit the number of copies: 1.204 and 1.2 both
    // become 120 and share one.
    const long hundredths = std::lround(std::clamp(pitch, minPitch, maxPitch) * 100);
    if (hundredths == 100) return *this;
    auto found = pitchedCopies.find(hundredths);
    if (found == pitchedCopies.end())
        found = pitchedCopies.emplace(hundredths, Resampled(static_cast<float>(hundredths) / 100))
                    .first;
    return *found->second;
}

std::unique_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, std::string name,
                                              std::string& error) {
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &data, &length)) {
        error = SDL_GetError();
        return nullptr;
    }
    if (spec.channels < 1 || spec.channels > 2 || spec.freq <= 0) {
        SDL_FreeWAV(data);
        error = "only mono and stereo sounds are played";
        return nullptr;
    }
    // Less than a frame plays as nothing at all, and there would be nothing to copy.
    if (length < static_cast<Uint32>(SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels)) {
        SDL_FreeWAV(data);
        error = "holds no samples";
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, spec.channels,
                          spec.freq) < 0) {
        SDL_FreeWAV(data);
        error = SDL_GetError();
        return nullptr;
    }
    // SDL converts in place, so the buffer needs room for growth: 1000 bytes with a len_mult of 2
    // take 2000.
    std::vector<Uint8> buffer(static_cast<size_t>(length) * std::max(cvt.len_mult, 1));
    std::memcpy(buffer.data(), data, length);
    SDL_FreeWAV(data);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // SDL_ConvertAudio sets len_cvt, so without a conversion the loaded length counts.
    const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
    std::vector<int16_t> samples(bytes / sizeof(int16_t));
    std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(int16_t));
    return std::make_unique<AudioClip>(std::move(name), spec.freq, spec.channels,
                                       std::move(samples));
}

std::unique_ptr<AudioClip> AudioClip::OnFirstUse(std::string path, std::string name) {
    auto clip = std::make_unique<AudioClip>(std::move(name), 0, 0, std::vector<int16_t>{});
    clip->deferredPath = std::move(path);
    return clip;
}

bool AudioClip::FileArrived() const {
    std::error_code ec;
    return deferredPath.empty() || std::filesystem::is_regular_file(deferredPath, ec);
}

void AudioClip::Decode() const {
    // Taking the path out first means a single attempt: after a failure the clip stays empty and
    // has no path left to try.
    const std::string path = std::move(deferredPath);
    // A moved-from string has no guaranteed content, and FileArrived reads an empty path as
    // nothing left to wait for.
    deferredPath.clear();
    std::string error;
    std::unique_ptr<AudioClip> decoded = LoadWav(path, name, error);
    if (!decoded) {
        Log::Write("Sound '" + name + "' not loaded from " + path + ": " + error);
        return;
    }
    sampleRate = decoded->sampleRate;
    channels = decoded->channels;
    samples = std::move(decoded->samples);
}
