#pragma once

#include <SDL_rect.h>

#include <functional>
#include <vector>

#include "platform/render/SpriteCache.h"
#include "platform/render/WorldRenderer.h"

struct SDL_Renderer;
class Scene;
class UiSystem;
class Screen;

// Draws one whole frame onto a renderer: the space colour under everything, the world through
// its camera and the screens on top, all to the output's edges whatever its shape. The world
// keeps the scale of the 9:16 play field (PlayField::Fit), so a taller or wider output shows
// more of it around the field; the screens lay themselves out on the output (UiSystem). The
// same for the window, headless screenshots and the start-up benchmark.
//
// When the shown screens change (the first frame among them), the frame is drawn twice: the
// first pass only finds the art that is not rasterised yet, which then rasterises on threads
// side by side (see SpriteCache), and the second pass is the frame. At launch that halves the
// wait for the first picture.
class FrameRenderer {
  public:
    FrameRenderer(SDL_Renderer* renderer, Scene& scene, UiSystem& ui);

    // Draws into the whole output of the renderer (not presented); returns the play field.
    SDL_Rect Draw();
    SpriteCache& Sprites() { return sprites; }

  private:
    bool ShownScreensChanged();
    // Draws the frame clipped to `clip`.
    void DrawPass(SDL_Rect output, SDL_Rect field, SDL_Rect clip);

    SDL_Renderer* renderer;
    Scene& scene;
    UiSystem& ui;
    SpriteCache sprites;
    WorldRenderer world;
    std::vector<Screen*> shownScreens;  // as last drawn; compared, never dereferenced
    std::vector<Screen*> shownNow;
    SDL_Rect passOutput{}, passField{};  // of the pass being drawn, for the overlay
    std::function<void()> overlay;
};
