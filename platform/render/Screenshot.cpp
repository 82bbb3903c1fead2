/*
 * Reads the renderer's output back into a temporary RGBA surface and encodes that as PNG into an
 * OutputFile. Each stage runs only if the one before succeeded, and the first failure's reason is
 * logged at the end.
 */
#include "platform/render/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/device/Log.h"
#include "platform/device/OutputFile.h"

bool Screenshot::SavePng(SDL_Renderer* renderer, const std::string& file) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        Log::Write("Cannot take a screenshot for " + file + ": " + SDL_GetError());
        return false;
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    bool ok = shot && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                                           shot->pitch) == 0;
    std::string reason = ok ? "" : SDL_GetError();
    if (ok) {
        auto out = OutputFile::Open(file, OutputFile::Shown::WhenClosed, reason);
        // SDL_FALSE leaves the underlying file open when the stream is freed, so that out can
        // close it below.
        SDL_RWops* stream = out ? SDL_RWFromFP(out->Stream(), SDL_FALSE) : nullptr;
        if (out && !stream) reason = SDL_GetError();
        ok = stream && IMG_SavePNG_RW(shot, stream, 1) == 0;
        if (stream && !ok) reason = SDL_GetError();
        // Closing can fail too, and then the screenshot counts as not written.
        if (ok) ok = out->Close(reason);
    }
    if (!ok) Log::Write("Cannot write the screenshot " + file + ": " + reason);
    if (shot) SDL_FreeSurface(shot);
    return ok;
}
