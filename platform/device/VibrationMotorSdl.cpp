// The desktop's vibration: a game pad's rumble, else a haptic device's, through SDL.
#ifndef __EMSCRIPTEN__
#include <SDL.h>

#include <string>

#include "platform/device/Log.h"
#include "platform/device/Vibration.h"

namespace {
// Looked for once, at the first question, and kept open for the launch: SDL lists game pads
// and haptic devices only once their subsystems run. One plugged in later is not seen.
struct Rumble {
    SDL_GameController* pad = nullptr;
    SDL_Haptic* haptic = nullptr;

    Rumble() {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) != 0) {
            Log::Write(std::string("No vibration: ") + SDL_GetError());
            return;
        }
        for (int i = 0; i < SDL_NumJoysticks() && !pad; i++) {
            if (!SDL_IsGameController(i)) continue;
            pad = SDL_GameControllerOpen(i);
            if (pad && !SDL_GameControllerHasRumble(pad)) {
                SDL_GameControllerClose(pad);
                pad = nullptr;
            }
        }
        for (int i = 0; i < SDL_NumHaptics() && !pad && !haptic; i++) {
            haptic = SDL_HapticOpen(i);
            if (haptic && (SDL_HapticRumbleSupported(haptic) != SDL_TRUE ||
                           SDL_HapticRumbleInit(haptic) != 0)) {
                SDL_HapticClose(haptic);
                haptic = nullptr;
            }
        }
    }
};

Rumble& Device() {
    static Rumble rumble;
    return rumble;
}
}  // namespace

Vibration::Motor Vibration::DeviceMotor() {
    return {[] { return Device().pad || Device().haptic; },
            [](int milliseconds) {
                Rumble& device = Device();
                const Uint32 length = static_cast<Uint32>(milliseconds);
                if (device.pad)
                    return SDL_GameControllerRumble(device.pad, 0x6000, 0xA000, length) == 0;
                if (device.haptic) return SDL_HapticRumblePlay(device.haptic, 0.6f, length) == 0;
                return false;
            }};
}
#endif
