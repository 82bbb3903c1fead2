/*
 * Pairs a 32-bit surface in memory with an SDL software renderer that draws into it. Create hands
 * out only objects that hold both, so the other methods use the pointers unchecked.
 */
#include "platform/render/OffscreenTarget.h"

#include <SDL.h>

#include <string>

#include "platform/device/Log.h"

std::unique_ptr<OffscreenTarget> OffscreenTarget::Create(int width, int height) {
    std::unique_ptr<OffscreenTarget> target(new OffscreenTarget());
    // The channel order of window surfaces and of the art's textures: copies between equal
    // orders take the software renderer's fast path.
    target->surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    // Skipped without a surface, which leaves the renderer null, so the one check below catches
    // both failures.
    if (target->surface) target->renderer = SDL_CreateSoftwareRenderer(target->surface);
    if (!target->renderer) {
        Log::Write("Cannot draw offscreen at " + std::to_string(width) + "x" +
                   std::to_string(height) + ": " + SDL_GetError());
        return nullptr;
    }
    return target;
}

OffscreenTarget::~OffscreenTarget() {
    // The renderer draws into the surface, so it goes first.
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
}

int OffscreenTarget::Width() const { return surface->w; }
int OffscreenTarget::Height() const { return surface->h; }

unsigned OffscreenTarget::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= surface->w || y >= surface->h) return 0;
    // SDL may still hold queued draws; unflushed, the pixels read could be older than the last
    // draw call.
    SDL_RenderFlush(renderer);
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    Uint8 r, g, b, a;
    SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], surface->format, &r, &g, &b, &a);
    return (unsigned(r) << 24) | (unsigned(g) << 16) | (unsigned(b) << 8) | a;
}
