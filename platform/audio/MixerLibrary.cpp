/*
 * Fills one table with SDL2_mixer's functions and hands out the same table for the whole process.
 * The browser build takes the addresses of linked functions, while the desktop build looks them up
 * by name in the shared library at the first Get.
 */
#include "platform/audio/MixerLibrary.h"

#include <SDL.h>

namespace {
#ifdef __EMSCRIPTEN__
MixerLibrary Linked() {
    MixerLibrary m;
    m.OpenAudio = &Mix_OpenAudio;
    m.QuerySpec = &Mix_QuerySpec;
    m.AllocateChannels = &Mix_AllocateChannels;
    m.CloseAudio = &Mix_CloseAudio;
    m.QuickLoad_RAW = &Mix_QuickLoad_RAW;
    m.FreeChunk = &Mix_FreeChunk;
    m.PlayChannelTimed = &Mix_PlayChannelTimed;
    m.HaltChannel = &Mix_HaltChannel;
    m.FadeOutChannel = &Mix_FadeOutChannel;
    m.Volume = &Mix_Volume;
    m.SetPanning = &Mix_SetPanning;
    return m;
}
#else
// The type of `out` decides the cast, so the name passed must belong to the same function as the
// member.
template <class Function>
bool Find(void* library, const char* name, Function& out, std::string& error) {
    out = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
    if (!out) error = SDL_GetError();
    return out != nullptr;
}

// The library stays loaded to the end: chunks and the mixing thread live in it.
bool Load(MixerLibrary& m, std::string& error) {
    void* library = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
    if (!library) {
        error = SDL_GetError();
        return false;
    }
    // The chain stops at the first function not found, which leaves that one's reason in `error`.
    return Find(library, "Mix_OpenAudio", m.OpenAudio, error) &&
           Find(library, "Mix_QuerySpec", m.QuerySpec, error) &&
           Find(library, "Mix_AllocateChannels", m.AllocateChannels, error) &&
           Find(library, "Mix_CloseAudio", m.CloseAudio, error) &&
           Find(library, "Mix_QuickLoad_RAW", m.QuickLoad_RAW, error) &&
           Find(library, "Mix_FreeChunk", m.FreeChunk, error) &&
           Find(library, "Mix_PlayChannelTimed", m.PlayChannelTimed, error) &&
           Find(library, "Mix_HaltChannel", m.HaltChannel, error) &&
           Find(library, "Mix_FadeOutChannel", m.FadeOutChannel, error) &&
           Find(library, "Mix_Volume", m.Volume, error) &&
           Find(library, "Mix_SetPanning", m.SetPanning, error);
}
#endif
}  // namespace

const MixerLibrary* MixerLibrary::Get(std::string& error) {
#ifdef __EMSCRIPTEN__
    (void)error;
    static const MixerLibrary linked = Linked();
    return &linked;
#else
    static std::string loadError;
    static MixerLibrary loaded;
    // Load runs once, and after the two statics above, which it fills. A failure is kept as well:
    // later calls get null and the same reason without another try.
    static const bool ready = Load(loaded, loadError);
    if (!ready) error = loadError;
    return ready ? &loaded : nullptr;
#endif
}
