#include "platform/web/WebPage.h"

#if defined(__EMSCRIPTEN__) && !defined(NP_WEB_NODE)
#include <emscripten.h>

namespace {
// Mounted and filled by the page's start-up script (pre.js) before main() runs.
constexpr const char* saveFolder = "/save";

std::function<void()>& HiddenHandler() {
    static std::function<void()> handler;
    return handler;
}

std::function<void()>& TapEndHandler() {
    static std::function<void()> handler;
    return handler;
}

std::function<std::string(std::string_view)>& Inspector() {
    static std::function<std::string(std::string_view)> inspector;
    return inspector;
}

unsigned long copiedCommits = 0;
double lastCopy = -1e9;

// One copy at a time; a request during a copy runs once that one is done.
// clang-format off (the body is JavaScript)
EM_JS(void, CopySaveFolder, (), {
    if (Module.saveCopying) {
        Module.saveCopyAgain = true;
        return;
    }
    Module.saveCopying = true;
    FS.syncfs(
        false, function(err) {
            Module.saveCopying = false;
            if (err) console.warn("Saving to the browser's storage failed: " + err);
            if (Module.saveCopyAgain) {
                Module.saveCopyAgain = false;
                _np_copy_save_folder();
            }
        });
});
// clang-format on

// clang-format off (the body is JavaScript)
EM_JS(void, ListenForHiding, (), {
    var hidden = function() { _np_page_hidden(); };
    document.addEventListener(
        "visibilitychange", function() {
            if (document.visibilityState == "hidden") hidden();
        });
    window.addEventListener("pagehide", hidden);
});
// clang-format on

// On the window and bubbling, so after SDL's own listeners (touches on the canvas, mouse
// releases on the document) have queued the event for the game.
// clang-format off (the body is JavaScript)
EM_JS(void, ListenForTapEnds, (), {
    var ended = function() { _np_tap_ended(); };
    window.addEventListener("touchend", ended);
    window.addEventListener("mouseup", ended);
});
// clang-format on
// pre.js keeps Module.safeArea (top, right, bottom, left, as fractions) up to date.
// clang-format off (the body is JavaScript)
EM_JS(double, SafeAreaSide, (int side), {
    var area = Module.safeArea;
    return area ? area[side] : 0;
});
// The build lists them in Module.lateFiles, relative to the root of the page's files.
EM_JS(int, IsLateFile, (const char* path), {
    var wanted = UTF8ToString(path);
    return (Module.lateFiles || []).some(function(file) { return "/" + file == wanted; }) ? 1 : 0;
});
EM_JS(int, PageOnTouchScreen, (),
      { return navigator.maxTouchPoints > 0 || "ontouchstart" in window ? 1 : 0; });
// clang-format on
}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void np_copy_save_folder() { CopySaveFolder(); }

// The answer lives until the next question.
EMSCRIPTEN_KEEPALIVE const char* np_inspect(const char* question) {
    static std::string answer;
    answer = Inspector() ? Inspector()(question) : "null";
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE void np_tap_ended() {
    // Whatever the handler does in the page (a tab opening) must not bring it back in.
    static bool running = false;
    if (running || !TapEndHandler()) return;
    running = true;
    TapEndHandler()();
    running = false;
}

EMSCRIPTEN_KEEPALIVE void np_page_hidden() {
    if (HiddenHandler()) HiddenHandler()();
    lastCopy = emscripten_get_now() / 1000.0;
    CopySaveFolder();
}
}

std::string WebPage::SaveFolder() { return saveFolder; }

void WebPage::AfterFrame(unsigned long commits) {
    if (commits == copiedCommits) return;
    const double now = emscripten_get_now() / 1000.0;
    if (now - lastCopy < minSecondsBetweenCopies) return;  // the next frame after it asks again
    copiedCommits = commits;
    lastCopy = now;
    CopySaveFolder();
}

void WebPage::OnHidden(std::function<void()> handler) {
    static bool listening = false;
    HiddenHandler() = std::move(handler);
    if (!listening) ListenForHiding();
    listening = true;
}
void WebPage::OnTapEnd(std::function<void()> handler) {
    static bool listening = false;
    TapEndHandler() = std::move(handler);
    if (!listening) ListenForTapEnds();
    listening = true;
}
void WebPage::OnInspect(std::function<std::string(std::string_view)> inspector) {
    Inspector() = std::move(inspector);
}
SafeInsets WebPage::SafeArea() {
    return {static_cast<float>(SafeAreaSide(0)), static_cast<float>(SafeAreaSide(1)),
            static_cast<float>(SafeAreaSide(2)), static_cast<float>(SafeAreaSide(3))};
}
bool WebPage::TouchScreen() {
    static const bool touch = PageOnTouchScreen() != 0;
    return touch;
}
bool WebPage::ArrivesLater(const std::string& path) { return IsLateFile(path.c_str()) != 0; }
#else
SafeInsets WebPage::SafeArea() { return {}; }
bool WebPage::TouchScreen() { return false; }
bool WebPage::ArrivesLater(const std::string&) { return false; }
std::string WebPage::SaveFolder() { return {}; }
void WebPage::OnInspect(std::function<std::string(std::string_view)>) {}
void WebPage::AfterFrame(unsigned long) {}
void WebPage::OnHidden(std::function<void()>) {}
void WebPage::OnTapEnd(std::function<void()>) {}
#endif
