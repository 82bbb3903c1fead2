// The browser's vibration: navigator.vibrate, on phones only (a desktop browser may have the
// call and nothing to shake).
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/device/Vibration.h"

namespace {
// The bodies are JavaScript.
// clang-format off
EM_JS(bool, PhoneCanVibrate, (), {
    return typeof navigator !== "undefined" && typeof navigator.vibrate === "function" &&
           typeof matchMedia === "function" && matchMedia("(pointer: coarse)").matches;
});
// Refused (false) before the player's first tap on the page, as browsers ask.
EM_JS(bool, VibrateFor, (int milliseconds), {
    try { return navigator.vibrate(milliseconds); } catch (e) { return false; }
});
// clang-format on
}  // namespace

Vibration::Motor Vibration::DeviceMotor() {
    return {[] { return PhoneCanVibrate(); },
            [](int milliseconds) { return VibrateFor(milliseconds); }};
}
#endif
