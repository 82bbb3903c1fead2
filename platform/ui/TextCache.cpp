#include "platform/ui/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>

#include "platform/ui/Fonts.h"
#include "platform/ui/TextLayout.h"

namespace {
uint8_t Byte(float channel) { return static_cast<uint8_t>(std::lround(Clamp01(channel) * 255)); }
}  // namespace

TextCache::TextCache(Fonts& fonts) : fonts(fonts) {}

TextCache::~TextCache() { Clear(); }

void TextCache::Clear() {
    for (auto& [key, slot] : texts)
        if (slot.text.texture) SDL_DestroyTexture(slot.text.texture);
    texts.clear();
}

const TextCache::Text& TextCache::Get(SDL_Renderer* renderer, const Label& label, float scale,
                                      int wrapWidth) {
    if (renderer != owner) {
        Clear();
        owner = renderer;
    }
    Key key{label.text,
            label.fontSize,
            label.bold,
            Byte(label.colour.r),
            Byte(label.colour.g),
            Byte(label.colour.b),
            label.align,
            label.wrap,
            label.wrap ? wrapWidth : 0,
            scale};
    auto [it, added] = texts.try_emplace(std::move(key));
    if (added) it->second.text = Render(renderer, label, scale, label.wrap ? wrapWidth : 0);
    it->second.used = true;
    return it->second.text;
}

void TextCache::Sweep() {
    for (auto it = texts.begin(); it != texts.end();) {
        if (it->second.used) {
            it->second.used = false;
            ++it;
            continue;
        }
        if (it->second.text.texture) SDL_DestroyTexture(it->second.text.texture);
        it = texts.erase(it);
    }
}

TextCache::Text TextCache::Render(SDL_Renderer* renderer, const Label& label, float scale,
                                  int wrapWidth) {
    const std::vector<TextLine> lines =
        TextLayout::Lay(label.Runs(scale), fonts, static_cast<float>(wrapWidth));
    const int width = static_cast<int>(std::ceil(TextLayout::Width(lines)));
    const int height = static_cast<int>(std::ceil(TextLayout::Height(lines)));
    if (width <= 0 || height <= 0) return {};

    SDL_Surface* canvas =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return {};
    SDL_FillRect(canvas, nullptr, 0);
    const float alignment = label.align == TextAlign::Left     ? 0
                            : label.align == TextAlign::Centre ? 0.5f
                                                               : 1;
    float top = 0;
    for (const TextLine& line : lines) {
        const float left = (width - line.width) * alignment;
        for (const TextPiece& piece : line.pieces) {
            TTF_Font* font = fonts.Get(piece.size, piece.bold);
            if (!font) continue;
            const SDL_Color colour{Byte(piece.colour.r), Byte(piece.colour.g), Byte(piece.colour.b),
                                   Byte(piece.colour.a)};
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, piece.text.c_str(), colour);
            if (!glyphs) continue;
            // Pieces sit side by side, so copying keeps their edges' alpha exactly; blending onto
            // the clear canvas would darken them.
            SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
            SDL_Rect at{static_cast<int>(std::lround(left + piece.x)),
                        static_cast<int>(std::lround(top + line.ascent - TTF_FontAscent(font))), 0,
                        0};
            SDL_BlitSurface(glyphs, nullptr, canvas, &at);
            SDL_FreeSurface(glyphs);
        }
        top += line.height;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, canvas);
    SDL_FreeSurface(canvas);
    if (!texture) return {};
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return {texture, width, height};
}
