#pragma once

#include <SDL_stdinc.h>

#include <map>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

// Single glyphs of the open fonts, rendered by SDL_ttf once and kept as coverage, with the
// metrics SDL_ttf lays a line out with. Composing a short text from them costs no allocation
// once its characters have been met, where rendering the text whole makes a new surface.
class GlyphCache {
  public:
    struct Glyph {
        std::vector<Uint8> coverage;  // width x rows, row by row
        int left = 0;                 // of the bitmap from the pen position
        int top = 0;                  // of the bitmap above the baseline
        int width = 0;
        int rows = 0;
        int advance = 0;
    };

    // Null when the font has no such glyph or cannot render it. A font stays open as long
    // as the Fonts it came from, so it names its glyphs.
    const Glyph* Get(TTF_Font* font, Uint32 ch);

  private:
    std::map<std::pair<TTF_Font*, Uint32>, Glyph> glyphs;
    std::map<std::pair<TTF_Font*, Uint32>, bool> missing;
};
