#pragma once

#include <SDL_rect.h>

// The portrait play field: the game is laid out for a 9:16 screen and shown as the largest
// 9:16 rect centred in whatever the window or phone gives, with bars on the other sides.
class PlayField {
  public:
    static constexpr int referenceWidth = 1080;
    static constexpr int referenceHeight = 1920;

    // The play rect inside an output of `width` x `height` pixels; empty for an empty output.
    static SDL_Rect Fit(int width, int height);
};
