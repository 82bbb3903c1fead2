#pragma once

#include <memory>

#include "platform/math/Vec.h"
#include "platform/window/DrawingPath.h"

struct SDL_Window;
struct SDL_Renderer;

// The game's one window: portrait, resizable, drawn at the display's real pixel density.
// Everything the game draws or hit-tests is in output pixels, which on a high-density display
// are more than the window's points; PixelsPerPoint() converts mouse positions.
// It draws through the GPU or on the CPU into a plain framebuffer: see DrawingPath.
class Window {
  public:
    // Null, with the reason on the log, when there is no display to open a window on.
    static std::unique_ptr<Window> Open(int widthPoints = 540, int heightPoints = 960,
                                        DrawingPath::Kind path = DrawingPath::Kind::Automatic);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Renderer* Renderer() const { return renderer; }
    // Gpu or Software: the path taken.
    DrawingPath::Kind Path() const { return path; }
    // The drawable size in pixels; asked every frame, since the window can be resized.
    void OutputSize(int& width, int& height) const;
    Vec2 PixelsPerPoint() const;
    // Asks for a wait for the display's refresh, which a renderer may claim and not do: the
    // frame loop measures what presenting took instead of trusting it (FramePacer).
    void Present();

  private:
    Window() = default;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    DrawingPath::Kind path = DrawingPath::Kind::Gpu;
};
