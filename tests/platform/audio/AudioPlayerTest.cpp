/*
 * Checks sound playback on a scene component, the resampling of clips for a pitch, and the loading
 * of WAV files at once or on first use. Player tests advance a scene by frames of fixed length and
 * need no sound card, since playing time is counted from the frames. File tests write small WAV
 * files to a scratch folder and read the log to see that a failure is reported once. The last test
 * opens SDL's dummy audio driver to check when music is decoded, and closes it again for the tests
 * that follow.
 */
#include "platform/audio/AudioPlayer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/ClipCache.h"
#include "platform/device/Log.h"
#include "platform/scene/Scene.h"
#include "tests/support/ScratchFolder.h"

namespace {
// So low that the numbers stay small: a sample lasts 10 ms, and a frame of 0.1 s covers 10
// samples.
constexpr int rate = 100;

// `seconds` of a ramp 0, 1, 2 ... so a resampled copy shows which samples it took.
AudioClip Ramp(float seconds, const char* name = "Ramp") {
    // Half a second gives 0.5 * 100 = 50 samples.
    std::vector<int16_t> samples(static_cast<size_t>(seconds * rate));
    for (size_t k = 0; k < samples.size(); k++) samples[k] = static_cast<int16_t>(k);
    return AudioClip(name, rate, 1, std::move(samples));
}

// 8-bit unsigned mono at 8 kHz: 0x80 is silence, 0xFF near full scale.
void WriteWav(const std::string& path, const std::vector<unsigned char>& data) {
    // Writes a minimal file: the RIFF header, a format block and a data block. Empty data gives a
    // well-formed file without samples.
    std::ofstream out(path, std::ios::binary);
    // Copies the number's bytes as they lie in memory. WAV fields are little-endian, so this
    // relies on a little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format block and 8
    // for the data block's header make 36, and the samples come on top.
    u32(static_cast<uint32_t>(36 + data.size()));
    out.write("WAVEfmt ", 8);
    // In order: block length 16, format 1 (PCM), one channel, 8000 samples per second, 8000 bytes
    // per second, 1 byte per sample frame and 8 bits per sample. The byte rate is 8000 * 1 channel
    // * 1 byte.
    u32(16), u16(1), u16(1), u32(8000), u32(8000), u16(1), u16(8);
    out.write("data", 4);
    u32(static_cast<uint32_t>(data.size()));
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
}

class Player : public ::testing::Test {
  protected:
    // playOnAwake is turned off before the scene starts, so each test begins in silence and
    // decides itself when to play.
    Player() {
        player.clip = &clip;
        player.playOnAwake = false;
        scene.Start();
    }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; i++) scene.Frame(dt);
    }

    // The order of the fields matters. The player points at the clips, so they are declared before
    // the scene and destroyed after it, and the scene must exist before the player is created in
    // it.
    AudioClip clip = Ramp(1);
    AudioClip shot = Ramp(0.5f, "Shot");
    Scene scene;
    AudioPlayer& player = scene.Create("Player").AddComponent<AudioPlayer>();
};
}  // namespace

TEST_F(Player, ASoundPlaysForItsLengthInRealTimeEvenWhileTheGameIsPaused) {
    // With a time scale of 0 the game's clock stands still, so the sound can end only if it
    // follows real time.
    scene.time.timeScale = 0;
    player.Play();
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(player.PlayingClip(), &clip);
    // 9 frames make 0.9 s of a 1 s clip, and the 2 below make 1.1 s. Both stay clear of exactly 1
    // s, where rounding could decide the result.
    Frames(9);
    EXPECT_TRUE(player.IsPlaying());
    Frames(2);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.PlayingClip(), nullptr);
}

TEST_F(Player, ALoopPlaysUntilStoppedAndPlayRestartsIt) {
    player.loop = true;
    player.Play();
    // 2.5 s is two and a half rounds of the clip. PlayedSeconds keeps counting over the rounds and
    // does not return to 0 with each one.
    Frames(25);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_NEAR(player.PlayedSeconds(), 2.5, 1e-6);
    player.Play();
    EXPECT_DOUBLE_EQ(player.PlayedSeconds(), 0);
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(Player, OneShotsOverlapWithoutCountingAsPlayingAndEndOnTheirOwn) {
    player.PlayOneShot(&shot);
    player.PlayOneShot(&shot);
    EXPECT_EQ(player.OneShotsPlaying(), 2);
    EXPECT_FALSE(player.IsPlaying());
    player.Play();
    player.Stop();  // stops only what Play started
    EXPECT_EQ(player.OneShotsPlaying(), 2);
    // 0.6 s, just past the 0.5 s length of the shot.
    Frames(6);
    EXPECT_EQ(player.OneShotsPlaying(), 0);
    player.PlayOneShot(nullptr);
    EXPECT_EQ(player.OneShotsPlaying(), 0);
    // Shots beyond the limit do not raise the count, so three too many leave it at maxOneShots.
    for (size_t k = 0; k < AudioPlayer::maxOneShots + 3; k++) player.PlayOneShot(&shot);
    EXPECT_EQ(player.OneShotsPlaying(), static_cast<int>(AudioPlayer::maxOneShots));
}

TEST_F(Player, NothingPlaysWithoutAClipAndDisablingStopsEverything) {
    player.clip = nullptr;
    player.Play();
    EXPECT_FALSE(player.IsPlaying());
    player.clip = &clip;
    player.Play();
    player.PlayOneShot(&shot);
    // Disabling ends the one-shots as well, which Stop leaves running.
    player.SetEnabled(false);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.OneShotsPlaying(), 0);
    player.playOnAwake = true;
    player.SetEnabled(true);  // plays its clip on enable
    EXPECT_TRUE(player.IsPlaying());
}

TEST_F(Player, ARaisedPitchPlaysAShorterResampledCopy) {
    player.pitch = 2;
    player.Play();
    // At pitch 2 the 1 s clip lasts 0.5 s, so 0.6 s is past its end although the unpitched clip
    // would still play.
    Frames(6);
    EXPECT_FALSE(player.IsPlaying());  // half a second at twice the speed
}

TEST(AudioClipPitch, ResamplingTakesEveryPitchThSampleAndCopiesAreKept) {
    const AudioClip clip = Ramp(0.1f);  // 10 samples: 0 .. 9
    struct Case {
        float pitch;
        std::vector<int16_t> samples;
    };
    // Between two samples the copy interpolates (halves round away from zero); past the
    // last one it leans towards the first, as a loop comes round.
    for (const Case& c :
         {Case{2, {0, 2, 4, 6, 8}}, Case{2.5f, {0, 3, 5, 8}},
          Case{0.5f, {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 5}}}) {
        // At pitch 2.5 the 10 samples become 4, read at 0, 2.5, 5 and 7.5, which round to 0, 3, 5
        // and 8. At 0.5 they become 20, and the last is read at 9.5, halfway between 9 and the
        // first sample 0: 4.5, rounded to 5.
        const AudioClip& pitched = clip.AtPitch(c.pitch);
        EXPECT_EQ(pitched.Samples(), c.samples) << c.pitch;
        // Comparing addresses shows that the second request returns the stored copy and does not
        // resample again.
        EXPECT_EQ(&clip.AtPitch(c.pitch), &pitched) << "made once";
        EXPECT_EQ(pitched.Name(), "Ramp");
    }
    // A pitch this close to 1 gives back the clip itself, without a copy.
    EXPECT_EQ(&clip.AtPitch(1.004f), &clip);
    // Pitch 0 would need endless samples. At 0.1 the 10 samples become 10 / 0.1 = 100.
    EXPECT_EQ(clip.AtPitch(0).Frames(), 100u);  // kept at the lowest pitch, 0.1
}

TEST(AudioClipFiles, AWavIsReadAs16BitSamplesAndAMissingOneIsReportedOnce) {
    const auto dir = ScratchFolder("nebula_audio_test");
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "blip.wav").string();
    // 0x80 is silence, 0xFF near full scale.
    WriteWav(path, {0x80, 0xFF, 0x80, 0x00});
    const AudioClip* clip = ClipCache::Load(path, "Blip");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "Blip");
    EXPECT_EQ(clip->SampleRate(), 8000);
    ASSERT_EQ(clip->Frames(), 4u);
    EXPECT_EQ(clip->Samples()[0], 0);
    // 0xFF lies 127 steps above the middle, and 127 * 256 is 32512, so the bound leaves a little
    // room for the conversion.
    EXPECT_GT(clip->Samples()[1], 32000);
    EXPECT_LT(clip->Samples()[3], -32000);
    EXPECT_EQ(ClipCache::Load(path, "Blip"), clip) << "loaded once";

    // Emptied so that the count below covers this test's reports alone.
    Log::Clear();
    const std::string missing = (dir / "missing.wav").string();
    EXPECT_EQ(ClipCache::Load(missing, "Gone"), nullptr);
    // The second request fails as well but must not add another line to the log.
    EXPECT_EQ(ClipCache::Load(missing, "Gone"), nullptr);
    size_t reports = 0;
    for (const std::string& line : Log::Lines())
        reports += line.find("missing.wav") != std::string::npos;
    EXPECT_EQ(reports, 1u);
    std::filesystem::remove_all(dir);
}

TEST(AudioClipFiles, AWavWithNoSamplesIsRefusedAndReported) {
    const auto dir = ScratchFolder("nebula_audio_empty_test");
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "silent.wav").string();
    WriteWav(path, {});
    std::string error;
    // Calls the clip's own loader rather than the cache, to get the reason as text.
    EXPECT_EQ(AudioClip::LoadWav(path, "Silent", error), nullptr);
    EXPECT_EQ(error, "holds no samples");
    std::filesystem::remove_all(dir);
}

TEST(AudioClipFiles, MusicLoadedOnFirstUseIsReadOnlyWhenItsSoundIsAskedFor) {
    const auto dir = ScratchFolder("nebula_audio_first_use_test");
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "tune.wav").string();
    const std::string broken = (dir / "broken.wav").string();
    WriteWav(path, {0x80, 0xFF});
    { std::ofstream(broken) << "not a sound"; }
    Log::Clear();
    const AudioClip* tune = ClipCache::LoadOnFirstUse(path, "Tune");
    const AudioClip* bad = ClipCache::LoadOnFirstUse(broken, "Bad");
    ASSERT_NE(tune, nullptr);
    ASSERT_NE(bad, nullptr);  // not read yet: it can only fail when it is
    // Whether the file exists is checked at once, unlike its content, so a missing file gives null
    // while a broken one still gives a clip.
    EXPECT_EQ(ClipCache::LoadOnFirstUse((dir / "none.wav").string(), "None"), nullptr);

    // Played in a loop without a sound card for a while, the tune is still unread: what the
    // file holds when the sound is first asked for is what it plays.
    Scene scene;
    AudioPlayer& player = scene.Create("BGM").AddComponent<AudioPlayer>();
    player.playOnAwake = false;
    player.loop = true;
    player.clip = tune;
    scene.Start();
    player.Play();
    for (int i = 0; i < 10; i++) scene.Frame(0.1f);
    EXPECT_TRUE(player.IsPlaying());
    // The file had 2 samples when the clip was made and now has 4. Finding 4 below shows that
    // neither loading nor playing has read it so far.
    WriteWav(path, {0x80, 0xFF, 0x80, 0x00});
    EXPECT_EQ(tune->Name(), "Tune");
    EXPECT_EQ(tune->Frames(), 4u);
    EXPECT_EQ(tune->SampleRate(), 8000);
    EXPECT_FLOAT_EQ(tune->Length(), 4.0f / 8000);
    EXPECT_GT(tune->Samples()[1], 32000);

    // Asking for the frames triggers the read. It fails and leaves an empty clip, and the question
    // for the length afterwards must not report the failure again.
    EXPECT_EQ(bad->Frames(), 0u);  // read now, told once, and silent
    EXPECT_EQ(bad->Length(), 0.0f);
    size_t reports = 0;
    for (const std::string& line : Log::Lines())
        reports += line.find("broken.wav") != std::string::npos;
    EXPECT_EQ(reports, 1u);
    std::filesystem::remove_all(dir);
}

// With a card open, music is decoded on a frame after the one that starts it, so a launch
// draws its first picture first; a page fetches its music after that picture, and the loop
// then starts once the file is there, without a word on the log while it waits.
TEST(AudioClipFiles, MusicOnACardStartsAFrameLaterOrOnceItsFileArrives) {
    const char* driver = SDL_getenv("SDL_AUDIODRIVER");
    if (!driver || SDL_strcmp(driver, "dummy") != 0)
        GTEST_SKIP() << "needs SDL_AUDIODRIVER=dummy, so that no real card plays";
    const auto dir = ScratchFolder("nebula_audio_late_test");
    std::filesystem::create_directories(dir);
    const std::string here = (dir / "here.wav").string();
    const std::string late = (dir / "late.wav").string();
    WriteWav(here, {0x80, 0xFF});
    // Made directly rather than through ClipCache::LoadOnFirstUse, which returns null for a file
    // that does not exist, as is the case for the late one here.
    const auto hereClip = AudioClip::OnFirstUse(here, "Here");
    const auto lateClip = AudioClip::OnFirstUse(late, "Late");
    ASSERT_TRUE(AudioOutput::Open());
    Log::Clear();
    Scene scene;
    // Returns a reference to a component that lives in the scene. The player keeps the clip's
    // address, so the clip has to outlive its use.
    auto loopOf = [&](const AudioClip& clip) -> AudioPlayer& {
        AudioPlayer& player = scene.Create(clip.Name()).AddComponent<AudioPlayer>();
        player.playOnAwake = false;
        player.loop = true;
        player.clip = &clip;
        return player;
    };
    AudioPlayer& herePlayer = loopOf(*hereClip);
    AudioPlayer& latePlayer = loopOf(*lateClip);
    scene.Start();
    herePlayer.Play();
    latePlayer.Play();
    // Undecoded can be asked without causing a read, while Frames would decode the clip, so Frames
    // comes last.
    EXPECT_TRUE(hereClip->Undecoded()) << "not within the frame that starts it";
    scene.Frame(0.1f);
    EXPECT_TRUE(hereClip->Undecoded());
    scene.Frame(0.1f);
    EXPECT_FALSE(hereClip->Undecoded());
    EXPECT_EQ(hereClip->Frames(), 2u);

    // Waiting for the file counts as playing and must not give up or log anything, however many of
    // these frames pass.
    for (int i = 0; i < 5; i++) scene.Frame(0.1f);
    EXPECT_TRUE(lateClip->Undecoded()) << "waits for its file";
    EXPECT_TRUE(latePlayer.IsPlaying());
    // The message after << is built only when the expectation fails, so front() is called only on
    // a log that has lines.
    EXPECT_TRUE(Log::Lines().empty()) << Log::Lines().front();
    WriteWav(late, {0x80, 0xFF, 0x80, 0x00});
    // One frame is enough once the file is there, as the wait after the start is already over.
    scene.Frame(0.1f);
    EXPECT_FALSE(lateClip->Undecoded());
    EXPECT_EQ(lateClip->Frames(), 4u);
    EXPECT_TRUE(latePlayer.IsPlaying());
    AudioOutput::Close();
    std::filesystem::remove_all(dir);
}
