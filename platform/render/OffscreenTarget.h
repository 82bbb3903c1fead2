#pragma once

#include <memory>

struct SDL_Renderer;
struct SDL_Surface;

// Drawing without a display: a software renderer over a plain surface in memory. Headless
// screenshots, the tests and the start-up benchmark draw here; nothing needs a video driver.
class OffscreenTarget {
  public:
    // Null (with a line on the log) when the surface or renderer cannot be made.
    static std::unique_ptr<OffscreenTarget> Create(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    SDL_Renderer* Renderer() const { return renderer; }
    SDL_Surface* Surface() const { return surface; }
    int Width() const;
    int Height() const;
    // The pixel at (x, y) as 0xRRGGBBAA; what the tests read back.
    unsigned Pixel(int x, int y) const;

  private:
    OffscreenTarget() = default;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};
