#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <future>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/device/Threads.h"
#include "platform/render/SoftwareBlitter.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
class Sprite;

// Textures of the game's art at the sizes it is drawn. SVG files are rasterised at the asked
// size (to an even number of pixels) once it has been asked for in every frame for a few frames, so
// that steady sprites are copied pixel for pixel (a stretched copy costs a software renderer
// several times a plain one, and more memory traffic on a phone). Until then (an animated pop
// changes its size every frame or so) a sprite gets its texture rounded up to the next size step
// (RoundedSize), so that a sprite whose size wobbles does not fill the cache with near-copies or
// rasterise all the time; the drawer stretches that into its rect.
//
// Rasterising a full-screen picture takes longer than a frame. So a frame makes at most
// `rastersPerFrame` new textures for art that already has one at some size: past that, the
// nearest size made is handed out (and stretched by the drawer) and the new one waits for a
// later frame. Art larger than `largePixels` is rasterised on a thread while its nearest size is
// drawn, and arrives at a later BeginFrame() (but a texture within 4% of the asked size either
// way is kept: stretched that little it looks the same); where there are no threads (the browser)
// it is not rasterised again for a size its nearest texture is close to (within a size step or so):
// stretching it a little costs nothing next to a frame-long stall. Art never seen before is made
// at once, whatever the budget: there is nothing else to draw.
//
// A missing or broken file is reported on the log once, naming it, and draws as a magenta and
// black checker, so that missing art shows on screen instead of leaving a silent hole.
//
// On SDL's software renderer the textures are streaming ones, whose pixels SoftwareBlitter
// reads. Textures belong to the renderer given here; Clear() (or the destructor) frees them. When
// the textures pass a memory budget the ones unused for longest go first: an animated pop asks for
// a new size every frame, and those sizes must not pile up. Textures handed out since the last
// BeginFrame() are never the ones that go, so a texture stays good for the frame it was got in.
class SpriteCache {
  public:
    explicit SpriteCache(SDL_Renderer* r);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // Null only for a null sprite. Sizes below 1 px count as 1; the texture may be larger
    // than asked (the rounding) but never smaller in both directions. A `passing` sprite (on
    // its way out) never gets a texture of its own exact size: a pickup that grows as it fades
    // slows to a standstill at a size of its own each time, and rasterising that would cost a
    // frame's time at every pickup for a picture about to go.
    SDL_Texture* Get(const Sprite* sprite, int widthPx, int heightPx, bool passing = false);
    void Clear();
    // Marks the start of a frame for the eviction rule above.
    void BeginFrame();
    // Every pixel of the texture is solid: drawn at full alpha it needs no blending, and it
    // hides whatever it covers.
    static bool Opaque(SDL_Texture* texture);

    // A new screen brings a handful of large pictures, and rasterising them one after the
    // other is what a player waits for at launch. While collecting, a request for art that is
    // not cached yet starts rasterising it, at its own size, on a thread of its own and gets
    // the placeholder;
    // FinishCollecting() waits for them all (and for large art still on a thread) and makes
    // their textures. A draw done while collecting is thrown away and drawn again.
    void BeginCollecting() { collecting = true; }
    void FinishCollecting();

    // The drawer of turned, stretched and large tinted copies on SDL's software renderer, for
    // the world and the UI alike; null on other renderers. Its scratch textures start over at
    // each BeginFrame(), and Clear() frees them with the art.
    SoftwareBlitter* Blitter() { return software ? &blitter : nullptr; }

    size_t Count() const { return entries.size(); }
    size_t Bytes() const { return bytes; }
    size_t budgetBytes = 256u << 20;
    int rastersPerFrame = 1;
    size_t largePixels = 128u << 10;  // a few milliseconds of rasterising on a phone
    bool threads = Threads::background == std::launch::async;

    // The size a request is rasterised at: at least 8, rounded up to a multiple of 8 up to
    // 64 px, above that up a series of steps an eighth apart (each a multiple of 8), so that
    // near sizes of large art share one texture; at most the largest texture side the cache
    // makes.
    static int RoundedSize(int px);

  private:
    struct Key {
        const Sprite* sprite;
        int width;
        int height;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const noexcept;
    };
    struct Entry {
        SDL_Texture* texture = nullptr;  // the placeholder when the file failed
        size_t bytes = 0;
        uint64_t lastUse = 0;
    };

    // What a thread makes of one file: a surface, or null with the reason.
    struct Raster {
        SDL_Surface* surface = nullptr;
        std::string error;
    };
    static Raster Rasterise(const std::string& path, int width, int height);
    SDL_Texture* MakeTexture(const Sprite& sprite, Raster raster, size_t& bytesOut);
    SDL_Texture* Make(const Key& key);
    // `wanted` is not cached: makes it, or hands out the nearest size of the art while this
    // frame's budget is spent.
    SDL_Texture* MakeOrNearest(const Key& wanted);
    void Insert(const Key& key, SDL_Texture* texture, size_t textureBytes);
    SDL_Texture* Placeholder();
    void EvictFor(size_t incoming);

    struct Pending {
        Key key;
        std::future<Raster> raster;
    };

    SDL_Renderer* renderer;
    bool software;  // textures are made readable for the blitter
    SoftwareBlitter blitter;
    bool collecting = false;
    std::vector<Pending> pending;
    std::vector<Pending> inFlight;  // large art on threads, outside collecting
    void TakeRasterised(bool wait);
    std::unordered_map<Key, Entry, KeyHash> entries;
    decltype(entries)::iterator Nearest(const Key& wanted);
    // Exact sizes asked for but not made yet: since which frame, in every frame up to `last`.
    // A fixed table, oldest out, so that animations cost no allocation.
    struct Seen {
        Key key{nullptr, 0, 0};
        uint64_t first = 0;
        uint64_t last = 0;
    };
    bool Steady(const Key& exact);
    std::array<Seen, 64> seen{};
    uint64_t frame = 0;
    int madeThisFrame = 0;
    static constexpr uint64_t steadyFrames = 6;
    std::unordered_set<std::string> reported;
    SDL_Texture* placeholder = nullptr;
    size_t bytes = 0;
    uint64_t uses = 0;
    uint64_t frameStart = 0;  // entries with lastUse from here on are in use this frame
};
