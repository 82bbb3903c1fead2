#include "platform/window/FrameLoop.h"

#if defined(__EMSCRIPTEN__) && !defined(NP_WEB_NODE)
#include <emscripten.h>

namespace {
std::function<bool()>& Current() {
    static std::function<bool()> frame;
    return frame;
}

// Each frame's own time in milliseconds (the work, not the wait for the display), kept for the
// page's benchmark: Module.frameTimes, the last few thousand frames. After the first one, the
// page's Module.afterFirstFrame runs (from a task of its own, once that frame is shown).
// clang-format off (the body is JavaScript)
EM_JS(void, NoteFrame, (double ms), {
    var times = Module.frameTimes || (Module.frameTimes = []);
    if (times.length == 0) {
        Module.firstFrameAt = performance.now();
        if (Module.afterFirstFrame) setTimeout(Module.afterFirstFrame, 0);
    }
    if (times.length >= 20000) times.splice(0, 10000);
    times.push(ms);
});
// clang-format on

void OneFrame() {
    const double start = emscripten_get_now();
    const bool more = Current()();
    NoteFrame(emscripten_get_now() - start);
    if (!more) emscripten_cancel_main_loop();
}
}  // namespace

void FrameLoop::Run(std::function<bool()> frame) {
    Current() = std::move(frame);
    // 0 frames a second: the browser's animation frames. The last argument leaves the caller's
    // stack as it is (its locals stay alive) and never comes back to it.
    emscripten_set_main_loop(OneFrame, 0, 1);
}
#else
void FrameLoop::Run(std::function<bool()> frame) {
    while (frame()) {
    }
}
#endif
