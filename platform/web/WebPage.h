#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/ui/ScreenLayout.h"

// What the game needs from the page it runs in, when it runs in a browser: the saved state's
// folder, kept in the browser's own storage, and word of the page being hidden or closed.
// Outside a browser there is no page: SaveFolder() is empty and the rest does nothing.
class WebPage {
  public:
    // The folder that outlives the page (filled from the browser's storage before the game
    // starts); empty outside a browser.
    static std::string SaveFolder();
    // After each frame, with the store's commit count: copies the folder to the browser's
    // storage when a commit wrote something, at most about once a second.
    static void AfterFrame(unsigned long commits);
    // `handler` runs when the page is hidden (tab switch, screen off) or closed, before the
    // folder is copied at once: the last chance to pause and commit. Replaces any earlier one.
    static void OnHidden(std::function<void()> handler);

    // `handler` runs inside the page's own handler of every touch or mouse button that ends, once
    // SDL has queued it, so that what the tap does happens while the browser still counts it as
    // the player's gesture: only then may a page open a new tab. Replaces any earlier one.
    static void OnTapEnd(std::function<void()> handler);

    // `inspector` answers the page script's questions (Module.inspect(question), which the
    // browser test uses): see PageInspector. Replaces any earlier one.
    static void OnInspect(std::function<std::string(std::string_view question)> inspector);

    // The page's safe area (CSS env(safe-area-inset-*), which the page measures on every
    // resize) as fractions of its height (top, bottom) and width (left, right); none outside
    // a browser.
    static SafeInsets SafeArea();
    // Whether the page is on a touch screen (a phone or a tablet); false outside a browser.
    static bool TouchScreen();
    // Whether the page fetches the asset file at `path` after the start (the music, kept out
    // of the first download), so that it is missing only until it arrives; false outside a
    // browser.
    static bool ArrivesLater(const std::string& path);

    static constexpr double minSecondsBetweenCopies = 1.0;
};
