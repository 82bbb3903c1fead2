#include "platform/ui/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/Fonts.h"
#include "platform/ui/TextLayout.h"

namespace {
uint8_t Byte(float channel) { return static_cast<uint8_t>(std::lround(Clamp01(channel) * 255)); }

// Soft shadow: the text itself in the background's darkest navy, a few times, a little lower.
// Offsets are in reference pixels.
constexpr float shadowRed = 11 / 255.0f, shadowGreen = 16 / 255.0f, shadowBlue = 38 / 255.0f;
constexpr struct {
    float dx, dy, alpha;
} shadowPasses[] = {{0, 5, 0.30f}, {0, 3, 0.35f}, {1.5f, 4, 0.25f}, {-1.5f, 4, 0.25f}};

// `text` (ARGB8888) over its shadow passes, on a canvas grown to hold them. The passes are
// laid over each other as the renderer would blend them, but in premultiplied colour: blending
// onto a clear canvas the ordinary way would darken every soft edge. `drawn` gets the
// canvas's rect from the text's top-left.
SDL_Surface* Shadowed(SDL_Surface* text, float scale, SDL_Rect& drawn) {
    struct Offset {
        int x, y;
    };
    std::vector<Offset> offsets;
    int left = 0, top = 0, right = 0, bottom = 0;
    for (const auto& pass : shadowPasses) {
        // Halves round up, as whole-pixel snapping of the drawn text does.
        const Offset o{static_cast<int>(std::floor(pass.dx * scale + 0.5f)),
                       static_cast<int>(std::floor(pass.dy * scale + 0.5f))};
        offsets.push_back(o);
        left = std::min(left, o.x);
        top = std::min(top, o.y);
        right = std::max(right, o.x);
        bottom = std::max(bottom, o.y);
    }
    const int width = text->w + right - left, height = text->h + bottom - top;
    SDL_Surface* canvas =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return nullptr;
    drawn = {left, top, width, height};

    struct Premultiplied {
        float r = 0, g = 0, b = 0, a = 0;
    };
    std::vector<Premultiplied> sum(static_cast<size_t>(width) * height);
    const auto over = [&](int x0, int y0, float red, float green, float blue, float alpha) {
        for (int y = 0; y < text->h; y++) {
            const auto* row = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(text->pixels) + y * text->pitch);
            Premultiplied* out = &sum[static_cast<size_t>(y + y0) * width + x0];
            for (int x = 0; x < text->w; x++) {
                const Uint32 p = row[x];
                if (!(p >> 24)) continue;
                const float a = (p >> 24) / 255.0f * alpha;
                Premultiplied& d = out[x];
                d.r = ((p >> 16 & 255) / 255.0f) * red * a + d.r * (1 - a);
                d.g = ((p >> 8 & 255) / 255.0f) * green * a + d.g * (1 - a);
                d.b = ((p & 255) / 255.0f) * blue * a + d.b * (1 - a);
                d.a = a + d.a * (1 - a);
            }
        }
    };
    for (size_t i = 0; i < offsets.size(); i++)
        over(offsets[i].x - left, offsets[i].y - top, shadowRed, shadowGreen, shadowBlue,
             shadowPasses[i].alpha);
    over(-left, -top, 1, 1, 1, 1);

    for (int y = 0; y < height; y++) {
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(canvas->pixels) + y * canvas->pitch);
        for (int x = 0; x < width; x++) {
            const Premultiplied& p = sum[static_cast<size_t>(y) * width + x];
            if (p.a <= 0) {
                row[x] = 0;
                continue;
            }
            row[x] = Uint32{Byte(p.a)} << 24 | Uint32{Byte(p.r / p.a)} << 16 |
                     Uint32{Byte(p.g / p.a)} << 8 | Byte(p.b / p.a);
        }
    }
    return canvas;
}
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
    // Looked up through a kept key: a text longer than a string's inline room would
    // otherwise be copied to the heap for every label drawn.
    Key& key = probe;
    key.text.assign(label.text);
    key.fontSize = label.fontSize;
    key.bold = label.bold;
    key.r = Byte(label.colour.r);
    key.g = Byte(label.colour.g);
    key.b = Byte(label.colour.b);
    key.align = label.align;
    key.wrap = label.wrap;
    key.shadow = label.shadow;
    key.wrapWidth = label.wrap ? wrapWidth : 0;
    key.scale = scale;
    auto it = texts.find(key);
    if (it == texts.end()) {
        it = texts.try_emplace(key).first;
        it->second.text = Render(renderer, label, scale, key.wrapWidth);
    }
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
    SDL_Surface* canvas = Lines(label, scale, wrapWidth);
    if (!canvas) return {};
    Text text{nullptr, canvas->w, canvas->h, {0, 0, canvas->w, canvas->h}};
    if (label.shadow) {
        SDL_Surface* shadowed = Shadowed(canvas, scale, text.drawn);
        SDL_FreeSurface(canvas);
        if (!shadowed) return {};
        canvas = shadowed;
    }
    text.texture = SDL_CreateTextureFromSurface(renderer, canvas);
    SDL_FreeSurface(canvas);
    if (!text.texture) return {};
    SDL_SetTextureBlendMode(text.texture, SDL_BLENDMODE_BLEND);
    return text;
}

SDL_Surface* TextCache::Lines(const Label& label, float scale, int wrapWidth) {
    const std::vector<TextLine> lines =
        TextLayout::Lay(label.Runs(scale), fonts, static_cast<float>(wrapWidth));
    const int width = static_cast<int>(std::ceil(TextLayout::Width(lines)));
    const int height = static_cast<int>(std::ceil(TextLayout::Height(lines)));
    if (width <= 0 || height <= 0) return nullptr;

    SDL_Surface* canvas =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return nullptr;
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
    return canvas;
}
