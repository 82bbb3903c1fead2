#include "platform/audio/AudioOutput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/AudioClip.h"

// The mixer library is loaded only here, when the card opens: a sound then really goes to a
// mixer channel, and the card closes again for the tests that follow.
TEST(AudioOutput, OpeningTheCardLoadsTheMixerAndASoundTakesAChannel) {
    const char* driver = SDL_getenv("SDL_AUDIODRIVER");
    if (!driver || SDL_strcmp(driver, "dummy") != 0)
        GTEST_SKIP() << "needs SDL_AUDIODRIVER=dummy, so that no real card plays";
    ASSERT_TRUE(AudioOutput::Open());
    const AudioClip beep("Beep", 22050, 1, std::vector<int16_t>(2205, 1000));
    const uint64_t voice = AudioOutput::NewVoice();
    const int channel = AudioOutput::Play(beep, voice, false, 128, 1, 0.5f);
    EXPECT_GE(channel, 0);
    AudioOutput::Set(channel, voice, 0.5f, -0.5f);
    AudioOutput::Stop(channel, voice);
    AudioOutput::Close();
    EXPECT_FALSE(AudioOutput::IsOpen());
}
