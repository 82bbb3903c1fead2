#include "platform/render/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/device/Log.h"

bool Screenshot::SavePng(SDL_Renderer* renderer, const std::string& file) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        Log::Write("Cannot take a screenshot for " + file + ": " + SDL_GetError());
        return false;
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    bool ok = shot &&
              SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                                   shot->pitch) == 0 &&
              IMG_SavePNG(shot, file.c_str()) == 0;
    if (!ok) Log::Write("Cannot write the screenshot " + file + ": " + SDL_GetError());
    if (shot) SDL_FreeSurface(shot);
    return ok;
}
