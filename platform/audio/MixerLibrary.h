#pragma once

#include <SDL_mixer.h>

#include <string>

// SDL2_mixer's functions as the game uses them. On the desktop the library is loaded when
// the sound card is first opened rather than with the program: with it come fourteen more
// libraries (the music decoders of Debian's build, which the game never uses) whose loading
// and start-up code were a fifth of a headless launch's CPU time. The browser build links it
// in.
struct MixerLibrary {
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_FadeOutChannel) FadeOutChannel = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_SetPanning) SetPanning = nullptr;

    // The functions, loaded at the first call and kept for the process; null, with the reason
    // in `error`, when the library or one of them cannot be found.
    static const MixerLibrary* Get(std::string& error);
};
