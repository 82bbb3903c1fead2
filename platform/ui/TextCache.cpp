#include "platform/ui/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/math/Vec.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/TextLayout.h"

#include <cctype>
#include <cstring>
#include <iterator>

namespace {
// Soft shadow: the text itself in the background's darkest navy, a few times, a little lower.
// Offsets are in reference pixels.
constexpr Colour shadowColour{11 / 255.0f, 16 / 255.0f, 38 / 255.0f};
constexpr struct {
    float dx, dy, alpha;
} shadowPasses[] = {{0, 5, 0.30f}, {0, 3, 0.35f}, {1.5f, 4, 0.25f}, {-1.5f, 4, 0.25f}};

// `text` (ARGB8888, `pitch` pixels a row) over its shadow passes, into `out`, a canvas grown
// to hold them. The passes are laid over each other as the renderer would blend them, but in
// premultiplied colour: blending onto a clear canvas the ordinary way would darken every soft
// edge. `drawn` gets the canvas's rect from the text's top-left. `sums` is scratch, kept by
// the caller with `out` so that a changing text reuses them.
void Shadowed(const Uint32* text, int textWidth, int textHeight, int pitch, float scale,
              SDL_Rect& drawn, std::vector<float>& sums, std::vector<Uint32>& out) {
    struct Offset {
        int x, y;
    };
    constexpr size_t passes = std::size(shadowPasses);
    Offset offsets[passes];
    int left = 0, top = 0, right = 0, bottom = 0;
    for (size_t i = 0; i < passes; i++) {
        // Halves round up, as whole-pixel snapping of the drawn text does.
        const Offset o{static_cast<int>(std::floor(shadowPasses[i].dx * scale + 0.5f)),
                       static_cast<int>(std::floor(shadowPasses[i].dy * scale + 0.5f))};
        offsets[i] = o;
        left = std::min(left, o.x);
        top = std::min(top, o.y);
        right = std::max(right, o.x);
        bottom = std::max(bottom, o.y);
    }
    const int width = textWidth + right - left, height = textHeight + bottom - top;
    drawn = {left, top, width, height};

    // Premultiplied red, green, blue and alpha of each canvas pixel.
    sums.assign(static_cast<size_t>(width) * height * 4, 0.0f);
    const auto over = [&](int x0, int y0, Colour colour) {
        for (int y = 0; y < textHeight; y++) {
            const Uint32* row = text + static_cast<size_t>(y) * pitch;
            float* d = &sums[(static_cast<size_t>(y + y0) * width + x0) * 4];
            for (int x = 0; x < textWidth; x++, d += 4) {
                const Uint32 p = row[x];
                if (!(p >> 24)) continue;
                const float a = (p >> 24) / 255.0f * colour.a;
                d[0] = ((p >> 16 & 255) / 255.0f) * colour.r * a + d[0] * (1 - a);
                d[1] = ((p >> 8 & 255) / 255.0f) * colour.g * a + d[1] * (1 - a);
                d[2] = ((p & 255) / 255.0f) * colour.b * a + d[2] * (1 - a);
                d[3] = a + d[3] * (1 - a);
            }
        }
    };
    for (size_t i = 0; i < passes; i++)
        over(offsets[i].x - left, offsets[i].y - top,
             {shadowColour.r, shadowColour.g, shadowColour.b, shadowPasses[i].alpha});
    over(-left, -top, Colour::White());

    out.resize(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < out.size(); i++) {
        const float* p = &sums[i * 4];
        if (p[3] <= 0) {
            out[i] = 0;
            continue;
        }
        out[i] = Uint32{ChannelByte(p[3])} << 24 | Uint32{ChannelByte(p[0] / p[3])} << 16 |
                 Uint32{ChannelByte(p[1] / p[3])} << 8 | ChannelByte(p[2] / p[3]);
    }
}
}  // namespace

TextCache::TextCache(Fonts& fonts) : fonts(fonts) {}

TextCache::~TextCache() { Clear(); }

void TextCache::Clear() {
    for (auto& [key, slot] : texts)
        if (slot.text.texture) SDL_DestroyTexture(slot.text.texture);
    texts.clear();
    for (auto& [label, slot] : composed)
        if (slot.texture) SDL_DestroyTexture(slot.texture);
    composed.clear();
}

const TextCache::Text& TextCache::Get(SDL_Renderer* renderer, const Label& label, float scale,
                                      int boxWidth, int boxHeight) {
    const int wrapWidth = boxWidth;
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
    key.r = ChannelByte(label.colour.r);
    key.g = ChannelByte(label.colour.g);
    key.b = ChannelByte(label.colour.b);
    key.align = label.align;
    key.wrap = label.wrap;
    key.shadow = label.shadow;
    key.wrapWidth = label.wrap ? wrapWidth : 0;
    key.boxWidth = boxHeight > 0 ? boxWidth : 0;
    key.boxHeight = boxHeight;
    key.scale = scale;
    if (composeGlyphs && Plain(label.text)) {
        Composed& slot = composed[&label];
        slot.used = true;
        if (!slot.ready || slot.key < key || key < slot.key) {
            slot.key = key;  // within the string's room, a copy that allocates nothing
            slot.ready = true;
            Text text;
            // A text wider than its label wraps, which only the whole rendering does.
            slot.whole = !Compose(label, scale, text) || (label.wrap && text.width > key.wrapWidth);
            if (!slot.whole) {
                text.texture =
                    Upload(renderer, slot, text.drawn.w, text.drawn.h) ? slot.texture : nullptr;
                text.source = {0, 0, text.drawn.w, text.drawn.h};
                slot.text = text;
            }
        }
        if (!slot.whole) return slot.text;
    }
    auto it = texts.find(key);
    if (it == texts.end()) {
        it = texts.try_emplace(key).first;
        it->second.text = Render(renderer, label, scale, key);
    }
    it->second.used = true;
    return it->second.text;
}

void TextCache::Sweep() {
    for (auto it = composed.begin(); it != composed.end();) {
        if (it->second.used) {
            it->second.used = false;
            ++it;
            continue;
        }
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = composed.erase(it);
    }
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
                                  const Key& key) {
    SDL_Surface* canvas = Lines(label, scale, key);
    if (!canvas) return {};
    Text text{nullptr, canvas->w, canvas->h, {0, 0, canvas->w, canvas->h}, {}};
    std::vector<float> sums;
    std::vector<Uint32> shadowed;  // the pixels of the shadowed canvas, until it is uploaded
    if (label.shadow) {
        Shadowed(static_cast<const Uint32*>(canvas->pixels), canvas->w, canvas->h,
                 canvas->pitch / 4, scale, text.drawn, sums, shadowed);
        SDL_FreeSurface(canvas);
        canvas = SDL_CreateRGBSurfaceWithFormatFrom(shadowed.data(), text.drawn.w, text.drawn.h, 32,
                                                    text.drawn.w * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!canvas) return {};
    }
    text.texture = SDL_CreateTextureFromSurface(renderer, canvas);
    SDL_FreeSurface(canvas);
    text.source = {0, 0, text.drawn.w, text.drawn.h};
    if (!text.texture) return {};
    SDL_SetTextureBlendMode(text.texture, SDL_BLENDMODE_BLEND);
    return text;
}

SDL_Surface* TextCache::Lines(const Label& label, float scale, const Key& key) {
    std::vector<TextLine> lines;
    if (key.boxHeight > 0)
        TextLayout::Fit(label, scale, static_cast<float>(key.boxWidth),
                        static_cast<float>(key.boxHeight), fonts, lines);
    else
        lines = TextLayout::Lay(label.Runs(scale), fonts, static_cast<float>(key.wrapWidth));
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
            TTF_Font* font = fonts.Get(piece.size, piece.bold, piece.face);
            if (!font) continue;
            const SDL_Color colour{ChannelByte(piece.colour.r), ChannelByte(piece.colour.g),
                                   ChannelByte(piece.colour.b), ChannelByte(piece.colour.a)};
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

bool TextCache::Plain(const std::string& text) {
    // No letters: shaping may join them into ligatures, which single glyphs do not show. No
    // spaces: the layout drops them at a line's end and may wrap at them. Of these characters
    // the fonts kern only a slash after a slash (every pair was compared).
    if (text.empty() || text.size() > 24 || text.find("//") != std::string::npos) return false;
    for (const char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)) && !std::strchr("+-.,:/%", c))
            return false;
    return true;
}

// Lays the text out as SDL_ttf lays out a line: pens at the glyphs' advances and kerning, the
// line's rect around every bitmap and the last pen, shifted right when a glyph reaches left
// of the first pen; the glyphs' coverage is combined as SDL_ttf combines it. The line is as
// tall as the font's line skip, as laid out texts are.
bool TextCache::Compose(const Label& label, float scale, Text& text) {
    const int size = std::max(1, static_cast<int>(std::lround(label.fontSize * scale)));
    TTF_Font* font = fonts.Get(size, label.bold);
    if (!font) return false;
    const int ascent = TTF_FontAscent(font);
    int pen = 0, minx = 0, maxx = 0, miny = 0;
    Uint32 previous = 0;
    for (const char c : label.text) {
        const GlyphCache::Glyph* glyph = glyphs.Get(font, static_cast<unsigned char>(c));
        if (!glyph) return false;
        if (previous) pen += TTF_GetFontKerningSizeGlyphs32(font, previous, c);
        previous = static_cast<unsigned char>(c);
        minx = std::min(minx, pen + glyph->left);
        maxx = std::max(maxx, pen + glyph->left + glyph->width);
        miny = std::min(miny, ascent - glyph->top);
        pen += glyph->advance;
    }
    maxx = std::max(maxx, pen);
    const int width = maxx - minx, height = TTF_FontLineSkip(font);
    if (width <= 0 || height <= 0) return false;
    const int xstart = -minx, ystart = -miny;

    const Uint32 colour = Uint32{ChannelByte(label.colour.r)} << 16 |
                          Uint32{ChannelByte(label.colour.g)} << 8 | ChannelByte(label.colour.b);
    line.assign(static_cast<size_t>(width) * height, colour);
    pen = 0;
    previous = 0;
    for (const char c : label.text) {
        const GlyphCache::Glyph* glyph = glyphs.Get(font, static_cast<unsigned char>(c));
        if (previous) pen += TTF_GetFontKerningSizeGlyphs32(font, previous, c);
        previous = static_cast<unsigned char>(c);
        const int x0 = xstart + pen + glyph->left, y0 = ystart + ascent - glyph->top;
        for (int y = std::max(0, -y0); y < glyph->rows && y0 + y < height; y++) {
            const Uint8* from = &glyph->coverage[static_cast<size_t>(y) * glyph->width];
            Uint32* to = &line[static_cast<size_t>(y0 + y) * width];
            for (int x = std::max(0, -x0); x < glyph->width && x0 + x < width; x++)
                to[x0 + x] |= Uint32{from[x]} << 24;
        }
        pen += glyph->advance;
    }
    text = {nullptr, width, height, {0, 0, width, height}, {}};
    if (label.shadow) Shadowed(line.data(), width, height, width, scale, text.drawn, sums, canvas);
    return true;
}

bool TextCache::Upload(SDL_Renderer* renderer, Composed& slot, int width, int height) {
    if (!slot.texture || slot.textureWidth < width || slot.textureHeight < height) {
        if (slot.texture) SDL_DestroyTexture(slot.texture);
        // Room for a few more digits, so a growing counter keeps its texture.
        slot.textureWidth = std::max(width + 2 * height, slot.textureWidth);
        slot.textureHeight = std::max(height, slot.textureHeight);
        slot.texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                              slot.textureWidth, slot.textureHeight);
        if (!slot.texture) return false;
        SDL_SetTextureBlendMode(slot.texture, SDL_BLENDMODE_BLEND);
    }
    const std::vector<Uint32>& pixels = slot.key.shadow ? canvas : line;
    const SDL_Rect part{0, 0, width, height};
    return SDL_UpdateTexture(slot.texture, &part, pixels.data(), width * 4) == 0;
}
