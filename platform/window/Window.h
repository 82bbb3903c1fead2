#pragma once

#include <memory>

#include "platform/math/Vec.h"

struct SDL_Window;
struct SDL_Renderer;

// The game's one window: portrait, resizable, drawn at the display's real pixel density.
// Everything the game draws or hit-tests is in output pixels, which on a high-density display
// are more than the window's points; PixelsPerPoint() converts mouse positions.
class Window {
  public:
    // Null, with the reason on the log, when there is no display to open a window on.
    static std::unique_ptr<Window> Open(int widthPoints = 540, int heightPoints = 960);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Renderer* Renderer() const { return renderer; }
    // The drawable size in pixels; asked every frame, since the window can be resized.
    void OutputSize(int& width, int& height) const;
    Vec2 PixelsPerPoint() const;
    // The renderer waits for the display's refresh when presenting; without it the frame
    // loop sleeps to the target frame rate itself.
    bool VSync() const { return vsync; }
    // Minimised or hidden: presenting may then return at once, vsync or not.
    bool Minimised() const;
    void Present();

  private:
    Window() = default;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool vsync = false;
};
