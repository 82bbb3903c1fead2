/*
 * Logs the faults of a failed launch, then keeps them on screen until the player dismisses them.
 * Logging comes first, so it happens even with no window. With one, each pass drains the events,
 * redraws the text at the current output size and presents it.
 */
#include "app/LaunchFailure.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/device/Log.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/Fonts.h"
#include "platform/window/Window.h"

namespace {
// Without a font the screen is still cleared. Text wraps inside margins: a width of 960 leaves 60
// on each side and 840 for the text.
void Draw(SDL_Renderer* renderer, TTF_Font* font, const std::string& text, int width) {
    SDL_SetRenderDrawColor(renderer, 16, 18, 38, 255);
    SDL_RenderClear(renderer);
    if (!font) return;
    const int margin = width / 16;
    const SDL_Color ink{240, 240, 250, 255};
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), ink,
                                                          static_cast<Uint32>(width - 2 * margin));
    if (!surface) return;
    if (SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface)) {
        const SDL_Rect where{margin, margin, surface->w, surface->h};
        SDL_RenderCopy(renderer, texture, nullptr, &where);
        SDL_DestroyTexture(texture);
    }
    SDL_FreeSurface(surface);
}
}  // namespace

std::string LaunchFailure::ScreenText(const std::vector<DataFault>& faults) {
    std::string text = "Nebula Paws cannot start: a data file is broken.\n\n";
    for (const DataFault& fault : faults) text += fault.Message() + "\n\n";
    return text + "Close the window or press any key to quit.";
}

int LaunchFailure::Report(const std::vector<DataFault>& faults, Window* window,
                          std::optional<long> frames, const std::string& screenshotFile) {
    for (const DataFault& fault : faults) Log::Write(fault.Message());
    if (!window) return DataFault::launchFailureStatus;

    Fonts fonts;
    const std::string text = ScreenText(faults);
    bool saved = screenshotFile.empty();
    // A budget of zero or less still allows one frame, so the screen can be drawn and saved; no
    // budget loops until an event quits.
    for (long frame = 0; !frames || frame < std::max(*frames, 1L); frame++) {
        bool quit = false;
        SDL_Event event;
        while (SDL_PollEvent(&event))
            quit = quit || event.type == SDL_QUIT || event.type == SDL_KEYDOWN ||
                   event.type == SDL_MOUSEBUTTONUP || event.type == SDL_FINGERUP;
        if (quit) break;
        int w = 0, h = 0;
        window->OutputSize(w, h);
        Draw(window->Renderer(), fonts.Get(std::max(14, w / 30), false), text, w);
        // Read before Present, since SDL does not keep the drawn pixels valid after it. A failed
        // save is tried again on the next frame.
        if (!saved) saved = Screenshot::SavePng(window->Renderer(), screenshotFile);
        window->Present();
        SDL_Delay(16);
    }
    return DataFault::launchFailureStatus;
}
