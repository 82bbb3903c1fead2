/*
 * Turns art files into textures, kept by sprite and pixel size. Get tries the exact size, then a
 * close one for large art, then the rounded one, and MakeOrNearest chooses between rasterising
 * now, starting a thread and handing out another size. Rasterise makes surfaces only, so it can
 * run on workers; MakeTexture and Insert run on the thread that collects the result. The counter
 * `uses` dates the entries, and its value at BeginFrame tells EvictFor which textures the current
 * frame holds.
 */
#include "platform/render/SpriteCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <functional>
#include <system_error>

#include "platform/device/Assets.h"
#include "platform/device/Log.h"
#include "platform/render/SoftwareBlitter.h"
#include "platform/render/Sprite.h"
#include "platform/render/SvgRaster.h"

namespace {
// Past this a single texture costs more than a whole screen's worth of art on a phone.
constexpr int maxSide = 4096;

bool IsPng(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png";
}
}  // namespace

size_t SpriteCache::KeyHash::operator()(const Key& k) const noexcept {
    size_t h = std::hash<const void*>{}(k.sprite);
    h ^= (static_cast<size_t>(k.width) << 1) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<size_t>(k.height) * 0xC2B2AE3D27D4EB4Full;
    return h;
}

SpriteCache::SpriteCache(SDL_Renderer* r) : renderer(r), software(SoftwareBlitter::IsSoftware(r)) {
    // The PNG reader starts itself on first use, which is not safe on two threads at once.
    IMG_Init(IMG_INIT_PNG);
}

SpriteCache::~SpriteCache() { Clear(); }

int SpriteCache::RoundedSize(int px) {
    px = std::clamp(px, 1, maxSide);
    auto up8 = [](int v) { return (v + 7) / 8 * 8; };
    int step = 64;
    // 100 climbs from 64 through 72 and 88 to 104, each step being the last plus an eighth,
    // rounded up to a multiple of 8.
    if (px <= step) return up8(px);
    while (step < px) step = up8(step + step / 8);
    // The last step may overshoot the limit; since px was clamped to it, the capped value is still
    // no smaller than px.
    return std::min(step, maxSide);
}

namespace {
// What SDL_SetTextureUserData points opaque textures at.
const char opaqueMark = 0;
}  // namespace

bool SpriteCache::Opaque(SDL_Texture* texture) {
    // Only the mark's address matters, not its value. Textures that MakeTexture did not mark, the
    // placeholder among them, count as not opaque.
    return texture && SDL_GetTextureUserData(texture) == &opaqueMark;
}

SDL_Texture* SpriteCache::Get(const Sprite* sprite, int widthPx, int heightPx, bool passing) {
    if (!sprite) return nullptr;
    uses++;
    // "Exact" within a pixel: even sizes, so that content spawned at random scales shares
    // its textures instead of rasterising one per copy.
    auto even = [](int px) { return (std::clamp(px, 1, maxSide) + 1) / 2 * 2; };
    // Odd sizes go up: 33 becomes 34, 34 stays, 1 becomes 2.
    const Key exact{sprite, even(widthPx), even(heightPx)};
    if (auto it = entries.find(exact); it != entries.end()) {
        it->second.lastUse = uses;
        return it->second.texture;
    }
    // Stretched by a few percent, large art looks the same: a slowly breathing backdrop is not
    // rasterised again (on every core, in bands) for each size on its way.
    if (static_cast<size_t>(exact.width) * exact.height > largePixels)
        if (auto nearest = Nearest(exact); nearest != entries.end()) {
            // Between 24/25 and 25/24 of the wanted side, in whole numbers: for 1000, anything
            // from 960 to 1041 passes. Both sides must pass, so a change of shape is not taken for
            // a near size.
            auto near = [](int have, int want) {
                return have * 25 >= want * 24 && have * 24 <= want * 25;
            };
            if (near(nearest->first.width, exact.width) &&
                near(nearest->first.height, exact.height)) {
                nearest->second.lastUse = uses;
                return nearest->second.texture;
            }
        }
    // A new screen is a pause anyway: its art gets its own size at once.
    if (collecting && !passing) return Make(exact);
    // Steady also records the request, so `passing` is tested first to keep such sprites out of
    // its table.
    if (!passing && Steady(exact)) return MakeOrNearest(exact);
    const Key key{sprite, RoundedSize(widthPx), RoundedSize(heightPx)};
    if (auto it = entries.find(key); it != entries.end()) {
        it->second.lastUse = uses;
        return it->second.texture;
    }
    return MakeOrNearest(key);
}

SDL_Texture* SpriteCache::MakeOrNearest(const Key& wanted) {
    // With no real texture of this art to fall back on, the code goes straight to Make, even when
    // the frame's budget is spent.
    if (auto nearest = Nearest(wanted); nearest != entries.end()) {
        const Key& had = nearest->first;
        bool later = madeThisFrame >= rastersPerFrame;
        if (!later && static_cast<size_t>(wanted.width) * wanted.height > largePixels) {
            if (threads) {
                // One job per sprite at a time: while a size is on its way, further sizes of the
                // same art start no thread and get the nearest texture.
                bool busy = std::any_of(inFlight.begin(), inFlight.end(),
                                        [&](auto& p) { return p.key.sprite == wanted.sprite; });
                if (!busy && !reported.count(wanted.sprite->Path()))
                    inFlight.push_back(
                        {wanted, std::async(std::launch::async, Rasterise,
                                            Assets::Path(wanted.sprite->Path()).string(),
                                            wanted.width, wanted.height)});
                // Counts against the frame's budget even when no job was started.
                madeThisFrame++;
                later = true;
            } else {
                // Within a size step and a half either way, stretched it looks the same.
                auto close = [](int had, int want) {
                    // For a wanted 1000, 800 to 1600 is close: a texture may be shrunk further
                    // than it may be enlarged.
                    return had * 5 >= want * 4 && had * 5 <= want * 8;
                };
                later = close(had.width, wanted.width) && close(had.height, wanted.height);
            }
        }
        if (later) {
            nearest->second.lastUse = uses;
            return nearest->second.texture;
        }
    }
    madeThisFrame++;
    return Make(wanted);
}

void SpriteCache::BeginFrame() {
    blitter.BeginFrame();
    // Get raises `uses` before dating an entry, so if it stands at 41, the frame's first request
    // is number 42, and entries dated 42 or later belong to this frame.
    frameStart = uses + 1;
    frame++;
    madeThisFrame = 0;
    // Must follow the new frameStart: making room for the arrivals may then free textures last
    // used in the previous frame.
    TakeRasterised(false);
}

void SpriteCache::TakeRasterised(bool wait) {
    for (auto it = inFlight.begin(); it != inFlight.end();) {
        // A zero wait only polls, so a frame is not held up by an unfinished job; with `wait` set,
        // get() below blocks instead.
        if (!wait && it->raster.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        size_t textureBytes = 0;
        SDL_Texture* texture = MakeTexture(*it->key.sprite, it->raster.get(), textureBytes);
        if (entries.count(it->key)) {  // made meanwhile
            if (texture) SDL_DestroyTexture(texture);
        } else {
            // A failed file still gets an entry, the placeholder at no bytes, so the next request
            // for this size is a plain hit.
            Insert(it->key, texture ? texture : Placeholder(), textureBytes);
        }
        it = inFlight.erase(it);
    }
}

auto SpriteCache::Nearest(const Key& wanted) -> decltype(entries)::iterator {
    auto best = entries.end();
    double bestDistance = 0;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const Key& key = it->first;
        // Skipping placeholders means art that failed is not offered its checker as a nearest
        // size.
        if (key.sprite != wanted.sprite || it->second.texture == placeholder) continue;
        // Logarithms measure ratios, so half and double the size are equally far: for 100 x 100,
        // both 50 x 50 and 200 x 200 score about 1.39.
        const double distance =
            std::fabs(std::log(static_cast<double>(key.width) / wanted.width)) +
            std::fabs(std::log(static_cast<double>(key.height) / wanted.height));
        if (best == entries.end() || distance < bestDistance) {
            best = it;
            bestDistance = distance;
        }
    }
    return best;
}

// Tells whether this size has been asked for in an unbroken run of frames. Several requests in one
// frame count once, as they leave `first` alone.
bool SpriteCache::Steady(const Key& exact) {
    Seen* oldest = &seen[0];
    for (Seen& s : seen) {
        if (s.key == exact) {
            if (s.last + 1 < frame) s.first = frame;  // a gap: it starts over
            s.last = frame;
            // A size first seen in frame 10 and asked for in each frame since passes in frame 16.
            if (frame - s.first < steadyFrames) return false;
            // The row is given up once it has answered yes. If MakeOrNearest then hands out
            // another size, the count starts again from nothing.
            s = Seen{};
            return true;
        }
        // Unused rows have `last` at 0, so they are taken before a row still being counted.
        if (s.last < oldest->last) oldest = &s;
    }
    *oldest = Seen{exact, frame, frame};
    return false;
}

SDL_Texture* SpriteCache::Make(const Key& key) {
    const Sprite* sprite = key.sprite;
    if (reported.count(sprite->Path())) {  // it failed before: do not read the file again
        // Entering the placeholder under this key lets Get find it next time without coming here.
        Insert(key, Placeholder(), 0);
        return placeholder;
    }
    const std::string path = Assets::Path(sprite->Path()).string();
    if (collecting) {
        // The entry appears only in FinishCollecting, so a repeated request for the same size
        // comes back here and must not start a second job.
        bool known =
            std::any_of(pending.begin(), pending.end(), [&](auto& p) { return p.key == key; });
        if (!known)
            pending.push_back(
                {key, std::async(Threads::background, Rasterise, path, key.width, key.height)});
        return Placeholder();
    }
    size_t textureBytes = 0;
    SDL_Texture* texture =
        MakeTexture(*sprite, Rasterise(path, key.width, key.height), textureBytes);
    if (!texture) texture = Placeholder();
    Insert(key, texture, textureBytes);
    return texture;
}

void SpriteCache::FinishCollecting() {
    // Cleared first, so that later requests make their textures directly again.
    collecting = false;
    TakeRasterised(true);
    for (Pending& p : pending) {
        size_t textureBytes = 0;
        // get() waits for the thread; under a deferred launch policy the rasterising itself
        // happens here, one picture after another.
        SDL_Texture* texture = MakeTexture(*p.key.sprite, p.raster.get(), textureBytes);
        Insert(p.key, texture ? texture : Placeholder(), textureBytes);
    }
    pending.clear();
}

void SpriteCache::Insert(const Key& key, SDL_Texture* texture, size_t textureBytes) {
    // Room is made before the entry goes in, so the new texture cannot be picked as the oldest. It
    // is dated with the latest request's number, which protects it for this frame when it is made
    // inside a Get.
    EvictFor(textureBytes);
    bytes += textureBytes;
    entries[key] = Entry{texture, textureBytes, uses};
}

// Runs on worker threads: touches nothing of the cache, and SDL's error text is per thread.
SpriteCache::Raster SpriteCache::Rasterise(const std::string& path, int width, int height) {
    Raster out;
    // With an error code the check does not throw; a file system error simply reads as a missing
    // file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        out.error = "Missing art file";
        return out;
    }
    std::string why;
    if (IsPng(path)) {
        // A PNG loads at its own size whatever was asked, so an entry's key gives the requested
        // size and not always the texture's.
        out.surface = IMG_Load(path.c_str());
        if (!out.surface) why = SDL_GetError();
    } else {
        out.surface = SvgRaster::Load(path, width, height, why);
    }
    if (!out.surface) out.error = "Broken art file (" + why + ")";
    return out;
}

// Takes over the raster's surface and frees it. Returns null on failure with `bytesOut` untouched,
// which is why callers start it at 0.
SDL_Texture* SpriteCache::MakeTexture(const Sprite& sprite, Raster raster, size_t& bytesOut) {
    auto fail = [&](const std::string& why) -> SDL_Texture* {
        // The set does two jobs: a path is logged only when newly inserted, and Make reads no file
        // whose path is in it. A failed texture thus rules out new sizes of that art just as a
        // broken file does.
        if (reported.insert(sprite.Path()).second)
            Log::Write(why + ": " + Assets::Path(sprite.Path()).string());
        return nullptr;
    };
    if (!raster.surface) return fail(raster.error);
    // One fixed format puts alpha in the top eight bits for the scan below and makes each pixel
    // four bytes.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(raster.surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raster.surface);
    if (!argb) return fail("Cannot convert (" + std::string(SDL_GetError()) + ") the art file");
    const int w = argb->w, h = argb->h;
    bool opaque = true;
    for (int y = 0; y < h && opaque; y++) {
        // Rows are found by pitch, since a surface's rows may be padded beyond w * 4 bytes.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          static_cast<ptrdiff_t>(y) * argb->pitch);
        for (int x = 0; x < w; x++)
            if ((row[x] >> 24) != 0xFF) {
                opaque = false;
                break;
            }
    }
    SDL_Texture* texture = nullptr;
    if (software) {
        // Streaming, so that the software drawer can read the pixels it turns and stretches
        // itself (for this renderer there is no other difference).
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    w, h);
        if (texture && SDL_UpdateTexture(texture, nullptr, argb->pixels, argb->pitch) != 0) {
            SDL_DestroyTexture(texture);
            texture = nullptr;
        }
    } else {
        texture = SDL_CreateTextureFromSurface(renderer, argb);
    }
    SDL_FreeSurface(argb);
    if (!texture)
        return fail("Cannot make a texture (" + std::string(SDL_GetError()) + ") for the art file");
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (opaque) SDL_SetTextureUserData(texture, const_cast<char*>(&opaqueMark));
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    // 512 x 512 counts as 1 MiB, so the default budget holds 256 of them.
    bytesOut = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    return texture;
}

SDL_Texture* SpriteCache::Placeholder() {
    // One texture serves every failed entry, so it is freed only in Clear and adds nothing to
    // `bytes`.
    if (placeholder) return placeholder;
    constexpr int side = 16, cell = 4;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    const Uint32 magenta = SDL_MapRGBA(surface->format, 255, 0, 255, 255);
    const Uint32 black = SDL_MapRGBA(surface->format, 0, 0, 0, 255);
    for (int y = 0; y < side; y += cell)
        for (int x = 0; x < side; x += cell) {
            SDL_Rect r{x, y, cell, cell};
            // Neighbouring cells differ: x 4, y 0 gives 1, black; x 4, y 4 gives 2, magenta.
            SDL_FillRect(surface, &r, ((x + y) / cell) % 2 ? black : magenta);
        }
    placeholder = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (placeholder) SDL_SetTextureScaleMode(placeholder, SDL_ScaleModeNearest);  // crisp cells
    return placeholder;
}

void SpriteCache::EvictFor(size_t incoming) {
    while (!entries.empty() && bytes + incoming > budgetBytes) {
        auto oldest = std::min_element(entries.begin(), entries.end(), [](auto& a, auto& b) {
            return a.second.lastUse < b.second.lastUse;
        });
        // If even the oldest entry was used this frame, so were all the others, and freeing one
        // could pull a texture from under a draw.
        if (oldest->second.lastUse >= frameStart) return;  // all in use: go over budget
        if (oldest->second.texture != placeholder) SDL_DestroyTexture(oldest->second.texture);
        bytes -= oldest->second.bytes;
        entries.erase(oldest);
    }
}

void SpriteCache::Clear() {
    // Results still being made become entries here, so the loop below frees them too.
    FinishCollecting();  // no thread may be left writing into a surface
    blitter.Clear();
    for (auto& [key, entry] : entries)
        if (entry.texture != placeholder) SDL_DestroyTexture(entry.texture);
    entries.clear();
    seen.fill(Seen{});
    bytes = 0;
    // Goes after the loop, which compares entries with it. `reported` is kept, so art that failed
    // is not read again after a Clear.
    if (placeholder) SDL_DestroyTexture(placeholder);
    placeholder = nullptr;
}
