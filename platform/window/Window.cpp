#include "platform/window/Window.h"

#include <SDL.h>

#include <string>

#include "platform/device/Log.h"

std::unique_ptr<Window> Window::Open(int widthPoints, int heightPoints, DrawingPath::Kind path) {
    // A phone turns a touch into a mouse click as well (and SDL does the reverse on desktops);
    // the game handles both itself, so one press must not arrive twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Write(std::string("Cannot start the video system: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    w->path = DrawingPath::Resolve(path);
    const bool software = w->path == DrawingPath::Kind::Software;
    // Read when the window's surface is made: the software renderer then writes straight into
    // the display's framebuffer instead of handing each frame to OpenGL to present.
    if (software)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    else
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    w->window =
        SDL_CreateWindow("Nebula Paws", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, widthPoints,
                         heightPoints, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window) {
        Log::Write(std::string("Cannot open the window: ") + SDL_GetError());
        return nullptr;
    }
    w->renderer = SDL_CreateRenderer(
        w->window, -1,
        software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!w->renderer) w->renderer = SDL_CreateRenderer(w->window, -1, 0);
    if (!w->renderer) {
        Log::Write(std::string("Cannot draw in the window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(w->renderer, SDL_BLENDMODE_BLEND);
    return w;
}

Window::~Window() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::OutputSize(int& width, int& height) const {
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) width = height = 0;
}

Vec2 Window::PixelsPerPoint() const {
    int points = 0, pointsH = 0, pixels = 0, pixelsH = 0;
    SDL_GetWindowSize(window, &points, &pointsH);
    OutputSize(pixels, pixelsH);
    if (points <= 0 || pointsH <= 0) return {1, 1};
    return {float(pixels) / points, float(pixelsH) / pointsH};
}

void Window::Present() { SDL_RenderPresent(renderer); }
