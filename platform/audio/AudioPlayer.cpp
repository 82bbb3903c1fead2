#include "platform/audio/AudioPlayer.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOutput.h"
#include "platform/scene/Scene.h"

void AudioPlayer::OnCreate() { shots.reserve(maxOneShots); }

void AudioPlayer::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioPlayer::OnDisable() {
    End(main);
    for (Voice& shot : shots) End(shot);
    shots.clear();
}

AudioPlayer::Voice AudioPlayer::Start(const AudioClip& what, bool looping) {
    Voice voice;
    voice.id = AudioOutput::NewVoice();
    voice.loop = looping;
    // Without a card nothing is decoded anyway; a loop needs no length to count as playing.
    if (looping && what.Undecoded() && AudioOutput::IsOpen()) {
        voice.clip = &what;
        voice.waiting = true;
        appliedVolume = HeardVolume();
        appliedPan = pan;
        return voice;
    }
    voice.clip = &what.AtPitch(pitch);
    // A loop never runs out, and asking its length would decode music that waits to be.
    voice.left = looping ? 0 : voice.clip->Length();
    voice.channel = AudioOutput::Play(*voice.clip, voice.id, looping, priority, HeardVolume(), pan);
    appliedVolume = HeardVolume();
    appliedPan = pan;
    return voice;
}

void AudioPlayer::End(Voice& voice) {
    if (voice.clip) AudioOutput::Stop(voice.channel, voice.id);
    voice = Voice{};
}

void AudioPlayer::Play() {
    End(main);
    if (!clip) return;
    main = Start(*clip, loop);
    main.clip = clip;  // IsPlaying and PlayingClip speak of the clip asked for
}

void AudioPlayer::Stop() { End(main); }

void AudioPlayer::PlayOneShot(const AudioClip* shot) {
    if (!shot) return;
    if (shots.size() >= maxOneShots) {
        End(shots.front());
        shots.erase(shots.begin());
    }
    shots.push_back(Start(*shot, false));
}

bool AudioPlayer::IsPlaying() const { return main.clip && (main.loop || main.left > 0); }

void AudioPlayer::StartWaiting() {
    if (!main.waitedAFrame) {
        main.waitedAFrame = true;
        return;
    }
    if (!main.clip->FileArrived()) return;
    main.waiting = false;
    main.channel =
        AudioOutput::Play(main.clip->AtPitch(pitch), main.id, true, priority, HeardVolume(), pan);
    appliedVolume = HeardVolume();
    appliedPan = pan;
}

void AudioPlayer::Update() {
    const double dt = scene().time.UnscaledFrameTime();
    if (main.waiting) StartWaiting();
    if (main.clip) main.played += dt;
    if (main.clip && !main.loop) {
        main.left -= dt;
        // Ended on its own: the channel is free already, and halting it could clip the
        // last moment of a sound the card plays a little behind this clock.
        if (main.left <= 0) main = Voice{};
    }
    for (Voice& shot : shots) shot.left -= dt;
    std::erase_if(shots, [](const Voice& shot) { return shot.left <= 0; });

    if (HeardVolume() == appliedVolume && pan == appliedPan) return;
    appliedVolume = HeardVolume();
    appliedPan = pan;
    AudioOutput::Set(main.channel, main.id, appliedVolume, pan);
    for (const Voice& shot : shots) AudioOutput::Set(shot.channel, shot.id, appliedVolume, pan);
}
