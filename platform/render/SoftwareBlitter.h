#pragma once

#include <SDL_rect.h>

#include <cstdint>
#include <vector>

#include "platform/math/Vec.h"

struct SDL_Renderer;
struct SDL_Texture;

// Turned, mirrored, stretched and large tinted copies for SDL's software renderer, which makes (and
// frees) scratch surfaces of its own for every such copy: a turned sprite is cloned, rotated and
// freed, a stretched and blended one goes through a surface of its drawn size, and one that
// crosses the output's edge through a surface of its whole size. Here the turned or stretched
// pixels are worked out from the art's own pixels (bilinear, as SDL does), only where they
// show (inside the clip rect and the output), into scratch textures kept from frame to frame,
// and then copied unstretched, with the tint worked into them (SDL's tinted copy is several
// times slower than its plain blend): nothing is allocated once the scratch textures have
// grown to the frame's needs. A turned copy fades its edge over half a pixel, so it is antialiased
// even where the art fills its box. A scratch texture whose copy has not changed since the last
// frame (a mirrored sprite standing still) is not worked out again; a large one unused for
// half a minute is freed. A fading copy (the same copy in frame after frame with another
// tint) keeps its untinted stretch and is only tinted again.
//
// Particles take a texture per whole-pixel side instead, shrunk once from the system's art,
// so that each is a plain copy.
//
// Only for the software renderer, whose textures the sprite cache makes readable (streaming);
// GPU renderers turn and stretch for nothing and keep SDL's own copies.
class SoftwareBlitter {
  public:
    SoftwareBlitter() = default;
    ~SoftwareBlitter();
    SoftwareBlitter(const SoftwareBlitter&) = delete;
    SoftwareBlitter& operator=(const SoftwareBlitter&) = delete;

    static bool IsSoftware(SDL_Renderer* renderer);

    struct Tint {
        uint8_t r = 255, g = 255, b = 255, a = 255;
        static Tint Of(const Colour& c) {
            return {ChannelByte(c.r), ChannelByte(c.g), ChannelByte(c.b), ChannelByte(c.a)};
        }
    };
    // Whether a copy is one SDL's software renderer makes scratch surfaces for or does slowly
    // (turned, mirrored, stretched, or tinted over a large area), which Copy does better.
    static bool Serves(SDL_Texture* texture, const SDL_Rect& rect, double angle, int flip,
                       Tint tint);
    // Draws `texture` stretched into `rect`, turned `angle` degrees clockwise about the rect's
    // centre and mirrored by `flip` (SDL_RendererFlip), tinted, the way SDL_RenderCopyEx
    // would. False, drawing nothing, when the texture's pixels cannot be read: the caller then
    // draws it through SDL. `key` tells apart art that may get the same texture address
    // once another was freed (the sprite). An `opaque` copy that is not turned is copied
    // over what is under it, unblended.
    bool Copy(SDL_Renderer* renderer, SDL_Texture* texture, const void* key, const SDL_Rect& rect,
              double angle, int flip, Tint tint, bool opaque = false);
    // `texture` shrunk or grown to `side` x `side` pixels, to be copied with `tint`, made on
    // first use and kept (a few hundred of the smallest sizes at most); null when its pixels
    // cannot be read.
    SDL_Texture* Sized(SDL_Renderer* renderer, SDL_Texture* texture, const void* key, int side,
                       Tint tint);
    // The scratch textures are taken again from the first: call once per frame, before the
    // frame's first Copy.
    void BeginFrame();
    void Clear();

    // Kept between copies, so that stretching allocates nothing once they have grown.
    struct Lines {
        std::vector<uint32_t> columns;
        std::vector<uint32_t> line;
    };

    size_t ScratchBytes() const;
    // How many copies have been worked out again (stretched, turned or tinted) rather than
    // taken from a pad that already held them.
    uint64_t Bakes() const { return bakes; }
    size_t SizedBytes() const;

  private:
    struct Params {
        SDL_Texture* texture = nullptr;
        const void* key = nullptr;
        int texW = 0, texH = 0;  // a texture freed and made again at its address may differ
        SDL_Rect rect{};
        double angle = 0;
        int flip = 0;
        SDL_Rect shown{};
        Tint tint;
        bool operator==(const Params& o) const;
    };
    struct Scratch {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        Params made;  // what its pixels hold
        uint64_t lastFrame = 0;
    };
    struct SizedCopy {
        SDL_Texture* source;
        const void* key;
        int sourceW, sourceH, side, kind;
        SDL_Texture* texture;
    };
    // SDL remaps a surface's blit, allocating, whenever it is copied tinted after untinted
    // (or faded after unfaded, blended after not): textures are kept apart by that kind, so
    // that each is always copied the same way. Scratch pads hold their tint in their pixels,
    // so they only come blended (1) or not (0).
    static int KindOf(Tint tint, bool blended);
    std::vector<Scratch> scratch[2];
    size_t used[2] = {};
    uint64_t frame = 0;
    uint64_t bakes = 0;
    // The pad a copy takes among those not taken yet this frame (index in `pads`), or
    // pads.size() for a new one.
    size_t PadFor(const std::vector<Scratch>& pads, size_t taken, const Params& params,
                  const SDL_Rect& shown) const;
    // A large pad unused for this long (half a minute) is freed: long enough that what play
    // needs now and then (a pickup growing as it fades, the damage flash) keeps its pad.
    static constexpr uint64_t idleFrames = 1800;
    static constexpr long largePad = 256 * 256;
    // The last faded copy, untinted: what it was made for, what was asked for last, the
    // pixels (its shown size, row after row) and the frame they were last used in.
    Params plainMade, plainAsked;
    std::vector<uint32_t> plainPixels;
    uint64_t plainFrame = 0;
    std::vector<SizedCopy> sized;
    Lines lines;
    static constexpr size_t maxSized = 256;
};
