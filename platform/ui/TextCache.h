#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/ui/GlyphCache.h"
#include "platform/ui/Label.h"

#include <SDL_rect.h>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
class Fonts;

// Label texts rendered to textures, kept while they are drawn. A texture is made again only
// when what it shows changes (text, size, colour, alignment, shadow or the width it wraps to);
// the label's alpha is not part of it, so fades cost nothing. Textures not drawn since the
// last Sweep are freed by it.
//
// The shadow is painted into the texture with the text: drawn as separate copies every frame
// it cost the software renderer several times the text itself.
//
// Counters change their text many times a second. A plain short text (digits and a little
// punctuation, on one line) is composed from kept glyphs into a texture kept for its label,
// rewritten in place while it is large enough, so a changing counter costs no allocation.
// It looks as the text rendered whole does.
class TextCache {
  public:
    struct Text {
        SDL_Texture* texture = nullptr;  // null for a text without visible characters
        int width = 0;                   // of the text alone, which is what the label aligns
        int height = 0;
        SDL_Rect drawn{0, 0, 0, 0};   // the texture from the text's top-left; a shadow reaches out
        SDL_Rect source{0, 0, 0, 0};  // the part of the texture that holds it
    };

    explicit TextCache(Fonts& fonts);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The lines of `label` at `scale` window pixels per reference pixel, each aligned inside
    // the texture as the label asks; wrapped at the box's width when the label wraps, and made
    // smaller when it would not fit the box (TextLayout::Fit). A box of 0 x 0 takes the text as
    // it comes.
    const Text& Get(SDL_Renderer* renderer, const Label& label, float scale, int boxWidth,
                    int boxHeight = 0);
    void Sweep();
    size_t Size() const { return texts.size() + composed.size(); }

    // Off: every text is rendered whole, as the composed texts are checked against.
    bool composeGlyphs = true;

  private:
    struct Key {
        std::string text;
        int fontSize;
        bool bold;
        uint8_t r, g, b;
        TextAlign align;
        bool wrap;
        bool shadow;
        int wrapWidth;
        int boxWidth, boxHeight;
        float scale;
        // Spelled out rather than a defaulted <=>: the browser build's C++ library has no
        // <=> for std::string yet.
        bool operator<(const Key& o) const {
            return std::tie(text, fontSize, bold, r, g, b, align, wrap, shadow, wrapWidth, boxWidth,
                            boxHeight, scale) < std::tie(o.text, o.fontSize, o.bold, o.r, o.g, o.b,
                                                         o.align, o.wrap, o.shadow, o.wrapWidth,
                                                         o.boxWidth, o.boxHeight, o.scale);
        }
    };
    struct Slot {
        Text text;
        bool used = false;
    };
    // A label's composed text, and the texture it is written into.
    struct Composed {
        Key key;
        bool ready = false;  // key holds what the label showed last
        bool whole = false;  // that was no plain line after all, and is rendered whole
        Text text;
        SDL_Texture* texture = nullptr;  // kept while it is large enough
        int textureWidth = 0, textureHeight = 0;
        bool used = false;
    };
    static bool Plain(const std::string& text);
    bool Compose(const Label& label, float scale, Text& text);
    bool Upload(SDL_Renderer* renderer, Composed& slot, int width, int height);
    Text Render(SDL_Renderer* renderer, const Label& label, float scale, const Key& key);
    SDL_Surface* Lines(const Label& label, float scale, const Key& key);
    void Clear();

    Fonts& fonts;
    SDL_Renderer* owner = nullptr;  // textures belong to one renderer
    std::map<Key, Slot> texts;
    std::map<const Label*, Composed> composed;
    Key probe{};
    GlyphCache glyphs;
    // Kept between texts: the composed line, its shadowed canvas and the shadow's sums.
    std::vector<Uint32> line;
    std::vector<Uint32> canvas;
    std::vector<float> sums;
};
