/*
 * Renders a glyph the first time a font and character are asked for, then answers from the map
 * with its alpha and metrics. Failures are remembered as well, so a character the font lacks is
 * tried only once. Returned pointers survive later additions, because map nodes do not move.
 */
#include "platform/ui/GlyphCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

const GlyphCache::Glyph* GlyphCache::Get(TTF_Font* font, Uint32 ch) {
    const std::pair<TTF_Font*, Uint32> key{font, ch};
    if (auto it = glyphs.find(key); it != glyphs.end()) return &it->second;
    if (missing.count(key)) return nullptr;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    SDL_Surface* surface = nullptr;
    if (TTF_GlyphIsProvided32(font, ch) &&
        TTF_GlyphMetrics32(font, ch, &minx, &maxx, &miny, &maxy, &advance) == 0)
        surface = TTF_RenderGlyph32_Blended(font, ch, SDL_Color{255, 255, 255, 255});
    if (!surface || SDL_LockSurface(surface) != 0) {
        if (surface) SDL_FreeSurface(surface);
        missing.emplace(key, true);
        return nullptr;
    }
    Glyph glyph;
    glyph.left = minx;
    glyph.top = maxy;
    glyph.width = std::max(0, maxx - minx);
    glyph.rows = std::max(0, maxy - miny);
    glyph.advance = advance;
    glyph.coverage.assign(static_cast<size_t>(glyph.width) * glyph.rows, 0);
    // SDL_ttf drew the glyph alone as it draws a line: shifted right and down when it
    // reaches left of the pen or above the ascent.
    const int ascent = TTF_FontAscent(font);
    // The first surface column and row to copy. With minx at -2 the drawing was shifted right by
    // 2, so copying starts at column 0; with minx at 3 it starts at column 3. Rows work likewise
    // from the ascent.
    const int x0 = std::max(0, -minx) + minx;
    const int y0 = std::max(0, maxy - ascent) + ascent - maxy;
    for (int y = 0; y < glyph.rows; y++) {
        const int sy = y0 + y;
        if (sy < 0 || sy >= surface->h) continue;
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(surface->pixels) + sy * surface->pitch);
        for (int x = 0; x < glyph.width; x++) {
            const int sx = x0 + x;
            if (sx < 0 || sx >= surface->w) continue;
            // The glyph was drawn in white, so alpha alone holds its shape.
            glyph.coverage[static_cast<size_t>(y) * glyph.width + x] =
                static_cast<Uint8>(row[sx] >> surface->format->Ashift);
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return &glyphs.emplace(key, std::move(glyph)).first->second;
}
