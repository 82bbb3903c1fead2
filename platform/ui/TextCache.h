#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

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
class TextCache {
  public:
    struct Text {
        SDL_Texture* texture = nullptr;  // null for a text without visible characters
        int width = 0;                   // of the text alone, which is what the label aligns
        int height = 0;
        SDL_Rect drawn{0, 0, 0, 0};  // the texture from the text's top-left; a shadow reaches out
    };

    explicit TextCache(Fonts& fonts);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The lines of `label` at `scale` window pixels per reference pixel, each aligned inside
    // the texture as the label asks; wrapped at wrapWidth pixels when the label wraps.
    const Text& Get(SDL_Renderer* renderer, const Label& label, float scale, int wrapWidth);
    void Sweep();
    size_t Size() const { return texts.size(); }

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
        float scale;
        // Spelled out rather than a defaulted <=>: the browser build's C++ library has no
        // <=> for std::string yet.
        bool operator<(const Key& o) const {
            return std::tie(text, fontSize, bold, r, g, b, align, wrap, shadow, wrapWidth, scale) <
                   std::tie(o.text, o.fontSize, o.bold, o.r, o.g, o.b, o.align, o.wrap, o.shadow,
                            o.wrapWidth, o.scale);
        }
    };
    struct Slot {
        Text text;
        bool used = false;
    };
    Text Render(SDL_Renderer* renderer, const Label& label, float scale, int wrapWidth);
    SDL_Surface* Lines(const Label& label, float scale, int wrapWidth);
    void Clear();

    Fonts& fonts;
    SDL_Renderer* owner = nullptr;  // textures belong to one renderer
    std::map<Key, Slot> texts;
    Key probe{};
};
