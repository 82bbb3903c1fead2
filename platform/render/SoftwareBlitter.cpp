#include "platform/render/SoftwareBlitter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {
// A readable texture's pixels, while it stays locked.
struct Pixels {
    const Uint32* data = nullptr;
    int pitch = 0;  // in pixels
    int w = 0, h = 0;
};

bool Readable(SDL_Texture* texture, int* w = nullptr, int* h = nullptr) {
    Uint32 format = 0;
    int access = 0;
    return texture && SDL_QueryTexture(texture, &format, &access, w, h) == 0 &&
           access == SDL_TEXTUREACCESS_STREAMING && format == SDL_PIXELFORMAT_ARGB8888;
}

bool Lock(SDL_Texture* texture, Pixels& out) {
    if (!Readable(texture, &out.w, &out.h)) return false;
    void* data = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &data, &pitch) != 0) return false;
    out.data = static_cast<const Uint32*>(data);
    out.pitch = pitch / 4;
    return true;
}

// Two pixels mixed, `f` of 256 parts of `b`, every channel alike (two at a time).
inline Uint32 Mix(Uint32 a, Uint32 b, Uint32 f) {
    const Uint32 g = 256 - f;
    const Uint32 rb = (((a & 0xFF00FF) * g + (b & 0xFF00FF) * f) >> 8) & 0xFF00FF;
    const Uint32 ag = (((a >> 8) & 0xFF00FF) * g + ((b >> 8) & 0xFF00FF) * f) & 0xFF00FF00;
    return rb | ag;
}

// Where each output pixel's centre falls in the source, in texels (0 at the first texel's
// centre), 16.16 fixed point: at the region's first pixel and per step right and down.
struct Mapping {
    double u = 0, v = 0;
    double dudx = 0, dvdx = 0, dudy = 0, dvdy = 0;
};

// Fills `w` x `h` output pixels by bilinear samples of `src`. With `fade` the source is
// surrounded by transparent texels (a turned copy's edge is antialiased); without, its edge
// texels are repeated (a stretched copy keeps its edge as SDL's linear stretch does).
void Sample(const Pixels& src, Uint32* out, int outPitch, int w, int h, const Mapping& m,
            bool fade) {
    const auto fixed = [](double d) { return static_cast<Sint32>(std::lround(d * 65536.0)); };
    const Sint32 dudx = fixed(m.dudx), dvdx = fixed(m.dvdx);
    const int lastX = src.w - 1, lastY = src.h - 1;
    const auto texel = [&](int x, int y) -> Uint32 {
        if (fade) {
            if (x < 0 || y < 0 || x > lastX || y > lastY) return 0;
        } else {
            x = std::clamp(x, 0, lastX);
            y = std::clamp(y, 0, lastY);
        }
        return src.data[static_cast<ptrdiff_t>(y) * src.pitch + x];
    };
    for (int row = 0; row < h; row++) {
        Sint32 u = fixed(m.u + m.dudy * row), v = fixed(m.v + m.dvdy * row);
        Uint32* o = out + static_cast<ptrdiff_t>(row) * outPitch;
        for (int x = 0; x < w; x++, u += dudx, v += dvdx) {
            const int i = u >> 16, j = v >> 16;  // arithmetic shifts: the floor
            const Uint32 fx = (static_cast<Uint32>(u) >> 8) & 0xFF;
            const Uint32 fy = (static_cast<Uint32>(v) >> 8) & 0xFF;
            if (static_cast<unsigned>(i) < static_cast<unsigned>(lastX) &&
                static_cast<unsigned>(j) < static_cast<unsigned>(lastY)) {
                const Uint32* p = src.data + static_cast<ptrdiff_t>(j) * src.pitch + i;
                o[x] = Mix(Mix(p[0], p[1], fx), Mix(p[src.pitch], p[src.pitch + 1], fx), fy);
            } else if (fade && (i < -1 || j < -1 || i > lastX || j > lastY)) {
                o[x] = 0;
            } else {
                o[x] = Mix(Mix(texel(i, j), texel(i + 1, j), fx),
                           Mix(texel(i, j + 1), texel(i + 1, j + 1), fx), fy);
            }
        }
    }
}

// Sample without a turn and without the fade: each output row mixes two source rows into
// `line` first (one mix per texel, in a loop the compiler vectorises), then each output pixel
// two texels of that line. Same result as Sample, a third of the work.
void Stretch(const Pixels& src, Uint32* out, int outPitch, int w, int h, const Mapping& m,
             SoftwareBlitter::Lines& lines) {
    const auto fixed = [](double d) { return static_cast<Sint32>(std::lround(d * 65536.0)); };
    const int lastX = src.w - 1, lastY = src.h - 1;
    lines.columns.resize(static_cast<size_t>(w));
    lines.line.resize(static_cast<size_t>(src.w));
    int lo = lastX, hi = 0;
    Sint32 u = fixed(m.u);
    const Sint32 dudx = fixed(m.dudx);
    for (int x = 0; x < w; x++, u += dudx) {
        const int i = u >> 16;
        const Uint32 fx = (static_cast<Uint32>(u) >> 8) & 0xFF;
        const int i0 = std::clamp(i, 0, lastX), i1 = std::clamp(i + 1, 0, lastX);
        // The second texel is the first's right neighbour, or the same one at an edge.
        lines.columns[static_cast<size_t>(x)] =
            static_cast<Uint32>(i0) | (static_cast<Uint32>(i1 - i0) << 16) | (fx << 24);
        lo = std::min(lo, i0);
        hi = std::max(hi, i1);
    }
    Uint32* line = lines.line.data();
    for (int row = 0; row < h; row++) {
        const Sint32 v = fixed(m.v + m.dvdy * row);
        const int j = v >> 16;
        const Uint32 fy = (static_cast<Uint32>(v) >> 8) & 0xFF;
        const Uint32* r0 = src.data + static_cast<ptrdiff_t>(std::clamp(j, 0, lastY)) * src.pitch;
        const Uint32* r1 =
            src.data + static_cast<ptrdiff_t>(std::clamp(j + 1, 0, lastY)) * src.pitch;
        const Uint32* mixed = r0;
        if (fy != 0 && r0 != r1) {
            for (int i = lo; i <= hi; i++) line[i] = Mix(r0[i], r1[i], fy);
            mixed = line;
        }
        Uint32* o = out + static_cast<ptrdiff_t>(row) * outPitch;
        for (int x = 0; x < w; x++) {
            const Uint32 c = lines.columns[static_cast<size_t>(x)];
            const Uint32* p = mixed + (c & 0xFFFF);
            o[x] = Mix(p[0], p[(c >> 16) & 0xFF], c >> 24);
        }
    }
}

// SDL's colour and alpha modulation, done once into the pixels: SDL then copies them on its
// fast blend path instead of its general one, which is several times slower per pixel.
void Tinted(const Uint32* in, int inPitch, Uint32* out, int outPitch, int w, int h,
            SoftwareBlitter::Tint tint) {
    const auto times = [](Uint32 channel, Uint32 by) {
        const Uint32 v = channel * by;
        return (v + 1 + (v >> 8)) >> 8;  // v / 255, exactly
    };
    for (int row = 0; row < h; row++) {
        const Uint32* i = in + static_cast<ptrdiff_t>(row) * inPitch;
        Uint32* o = out + static_cast<ptrdiff_t>(row) * outPitch;
        for (int x = 0; x < w; x++) {
            const Uint32 c = i[x];
            o[x] = times(c >> 24, tint.a) << 24 | times((c >> 16) & 0xFF, tint.r) << 16 |
                   times((c >> 8) & 0xFF, tint.g) << 8 | times(c & 0xFF, tint.b);
        }
    }
}

SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r{};
    if (!SDL_IntersectRect(&a, &b, &r)) return SDL_Rect{0, 0, 0, 0};
    return r;
}
}  // namespace

bool SoftwareBlitter::Params::operator==(const Params& o) const {
    const auto same = [](const SDL_Rect& a, const SDL_Rect& b) {
        return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
    };
    return texture == o.texture && key == o.key && texW == o.texW && texH == o.texH &&
           same(rect, o.rect) && angle == o.angle && flip == o.flip && same(shown, o.shown) &&
           tint.r == o.tint.r && tint.g == o.tint.g && tint.b == o.tint.b && tint.a == o.tint.a;
}

SoftwareBlitter::~SoftwareBlitter() { Clear(); }

bool SoftwareBlitter::IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
           (info.flags & SDL_RENDERER_SOFTWARE);
}

bool SoftwareBlitter::Copy(SDL_Renderer* renderer, SDL_Texture* texture, const void* key,
                           const SDL_Rect& rect, double angle, int flip, Tint tint, bool opaque) {
    int texW = 0, texH = 0;
    if (!Readable(texture, &texW, &texH) || rect.w <= 0 || rect.h <= 0) return false;
    const bool turned = angle != 0;
    const double radians = angle * M_PI / 180.0;
    const double c = turned ? std::cos(radians) : 1, s = turned ? std::sin(radians) : 0;
    const double cx = rect.x + rect.w * 0.5, cy = rect.y + rect.h * 0.5;
    const double kx = static_cast<double>(texW) / rect.w, ky = static_cast<double>(texH) / rect.h;

    // What the copy covers: its turned rect and, turned, the half texel its edge fades over.
    SDL_Rect cover = rect;
    if (turned) {
        const double margin = 0.5 * std::max(1 / kx, 1 / ky) + 1;
        const double ex = std::fabs(rect.w * 0.5 * c) + std::fabs(rect.h * 0.5 * s) + margin;
        const double ey = std::fabs(rect.w * 0.5 * s) + std::fabs(rect.h * 0.5 * c) + margin;
        const int x0 = static_cast<int>(std::floor(cx - ex)),
                  y0 = static_cast<int>(std::floor(cy - ey));
        cover = {x0, y0, static_cast<int>(std::ceil(cx + ex)) - x0,
                 static_cast<int>(std::ceil(cy + ey)) - y0};
    }
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer, &viewport);
    SDL_Rect shown = Intersection(cover, {0, 0, viewport.w, viewport.h});
    if (SDL_RenderIsClipEnabled(renderer)) {
        SDL_Rect clip{};
        SDL_RenderGetClipRect(renderer, &clip);
        shown = Intersection(shown, clip);
    }
    if (shown.w <= 0 || shown.h <= 0) return true;  // nothing of it shows

    const bool blended = !opaque || turned;
    std::vector<Scratch>& pads = scratch[blended ? 1 : 0];
    size_t& taken = used[blended ? 1 : 0];
    const Params params{texture, key, texW, texH, rect, angle, flip, shown, tint};
    const size_t best = PadFor(pads, taken, params, shown);
    if (best == pads.size()) pads.push_back({});
    std::swap(pads[taken], pads[best]);
    Scratch& pad = pads[taken++];
    pad.lastFrame = frame;
    if (!(pad.made == params)) {
        if (pad.w < shown.w || pad.h < shown.h) {
            // In steps, so that a copy growing a little each frame does not grow it each time.
            const int w = std::max(pad.w, (shown.w + 31) / 32 * 32);
            const int h = std::max(pad.h, (shown.h + 31) / 32 * 32);
            SDL_Texture* grown = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                   SDL_TEXTUREACCESS_STREAMING, w, h);
            if (!grown) return false;
            if (pad.texture) SDL_DestroyTexture(pad.texture);
            pad = Scratch{grown, w, h, {}, frame};
            SDL_SetTextureBlendMode(grown, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        }
        Pixels src;
        if (!Lock(texture, src)) return false;
        void* out = nullptr;
        int pitch = 0;
        const SDL_Rect area{0, 0, shown.w, shown.h};
        if (SDL_LockTexture(pad.texture, &area, &out, &pitch) != 0) {
            SDL_UnlockTexture(texture);
            return false;
        }
        // Output offsets from the centre, turned back (screen y is down, so a clockwise
        // angle), scaled to texels and mirrored.
        const double mx = (flip & SDL_FLIP_HORIZONTAL) ? -kx : kx;
        const double my = (flip & SDL_FLIP_VERTICAL) ? -ky : ky;
        const double ox = shown.x + 0.5 - cx, oy = shown.y + 0.5 - cy;
        Mapping m;
        m.u = (ox * c + oy * s) * mx + texW * 0.5 - 0.5;
        m.v = (-ox * s + oy * c) * my + texH * 0.5 - 0.5;
        m.dudx = c * mx;
        m.dvdx = -s * my;
        m.dudy = s * mx;
        m.dvdy = c * my;
        Uint32* pixels = static_cast<Uint32*>(out);
        // A copy asked for again with only another tint (a fade) is tinted from its untinted
        // stretch, kept from the frame before, instead of being stretched again.
        Params plain = params;
        plain.tint = {};
        const bool fading = !turned && KindOf(tint, false) != 0;
        if (fading && !(plainMade == plain) && plainAsked == plain) {
            plainPixels.resize(static_cast<size_t>(shown.w) * shown.h);
            Stretch(src, plainPixels.data(), shown.w, shown.w, shown.h, m, lines);
            plainMade = plain;
        }
        if (fading) plainAsked = plain;
        if (fading && plainMade == plain) {
            Tinted(plainPixels.data(), shown.w, pixels, pitch / 4, shown.w, shown.h, tint);
            plainFrame = frame;
        } else {
            if (turned)
                Sample(src, pixels, pitch / 4, shown.w, shown.h, m, true);
            else
                Stretch(src, pixels, pitch / 4, shown.w, shown.h, m, lines);
            if (KindOf(tint, false) != 0)
                Tinted(pixels, pitch / 4, pixels, pitch / 4, shown.w, shown.h, tint);
        }
        SDL_UnlockTexture(pad.texture);
        SDL_UnlockTexture(texture);
        pad.made = params;
        bakes++;
    }
    const SDL_Rect from{0, 0, shown.w, shown.h};
    SDL_RenderCopy(renderer, pad.texture, &from, &shown);
    return true;
}

size_t SoftwareBlitter::PadFor(const std::vector<Scratch>& pads, size_t taken, const Params& params,
                               const SDL_Rect& shown) const {
    // A pad that holds this very copy is taken as it is, else one this copy's art had (a fade,
    // a moving sprite: the copy that changes itself). Another copy's pad drawn last frame is
    // left for that copy, which most likely comes again later in this frame: taking it would
    // work that copy out again (a large UI image, frame after frame); a new pad is made
    // instead, so the pads number at most last frame's copies and this frame's.
    constexpr int ownPad = 1, freePad = 2, othersPad = 3;
    const auto rank = [&](const Scratch& p) {
        if (p.made == params) return 0;
        if (p.made.texture == params.texture && p.made.key == params.key) return ownPad;
        return p.lastFrame + 1 == frame ? othersPad : freePad;
    };
    // A pad that fits before one to grow, then by rank; of those, the smallest that fits, else
    // the largest to grow: the pads settle on the sizes a frame needs, whatever order the
    // copies come in.
    const auto order = [&](const Scratch& p, int r) {
        const bool fits = p.w >= shown.w && p.h >= shown.h;
        const long area = long(p.w) * p.h;
        return std::tuple{!fits, r, fits ? area : -area};
    };
    size_t best = pads.size();
    for (size_t k = taken; k < pads.size(); k++) {
        const int r = rank(pads[k]);
        if (r == 0) return k;
        if (r != othersPad &&
            (best == pads.size() || order(pads[k], r) < order(pads[best], rank(pads[best]))))
            best = k;
    }
    return best;
}

bool SoftwareBlitter::Serves(SDL_Texture* texture, const SDL_Rect& rect, double angle, int flip,
                             Tint tint) {
    int texW = 0, texH = 0;
    if (!Readable(texture, &texW, &texH)) return false;
    if (angle != 0 || flip != 0 || texW != rect.w || texH != rect.h) return true;
    constexpr long largeArea = 128 * 128;
    return KindOf(tint, false) != 0 && long(rect.w) * rect.h >= largeArea;
}

int SoftwareBlitter::KindOf(Tint tint, bool blended) {
    return (tint.r != 255 || tint.g != 255 || tint.b != 255 ? 1 : 0) | (tint.a != 255 ? 2 : 0) |
           (blended ? 4 : 0);
}

void SoftwareBlitter::BeginFrame() {
    frame++;
    for (size_t& taken : used) taken = 0;
    if (!plainPixels.empty() && frame - plainFrame > idleFrames) {
        plainPixels = {};
        plainMade = plainAsked = {};
    }
    // What a screen's intro needed once is not kept for the rest of the game.
    for (std::vector<Scratch>& pads : scratch)
        for (size_t k = pads.size(); k-- > 0;)
            if (long(pads[k].w) * pads[k].h > largePad && frame - pads[k].lastFrame > idleFrames) {
                if (pads[k].texture) SDL_DestroyTexture(pads[k].texture);
                pads.erase(pads.begin() + static_cast<ptrdiff_t>(k));
            }
}

SDL_Texture* SoftwareBlitter::Sized(SDL_Renderer* renderer, SDL_Texture* texture, const void* key,
                                    int side, Tint tint) {
    int texW = 0, texH = 0;
    if (side <= 0 || !Readable(texture, &texW, &texH)) return nullptr;
    const int kind = KindOf(tint, true);
    for (const SizedCopy& copy : sized)
        if (copy.side == side && copy.kind == kind && copy.source == texture && copy.key == key &&
            copy.sourceW == texW && copy.sourceH == texH)
            return copy.texture;
    if (sized.size() >= maxSized) {
        for (SizedCopy& copy : sized) SDL_DestroyTexture(copy.texture);
        sized.clear();
    }
    SDL_Texture* made = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STREAMING, side, side);
    if (!made) return nullptr;
    Pixels src;
    void* out = nullptr;
    int pitch = 0;
    if (!Lock(texture, src)) {
        SDL_DestroyTexture(made);
        return nullptr;
    }
    if (SDL_LockTexture(made, nullptr, &out, &pitch) != 0) {
        SDL_UnlockTexture(texture);
        SDL_DestroyTexture(made);
        return nullptr;
    }
    Mapping m;
    m.dudx = static_cast<double>(texW) / side;
    m.dvdy = static_cast<double>(texH) / side;
    m.u = 0.5 * m.dudx - 0.5;
    m.v = 0.5 * m.dvdy - 0.5;
    Stretch(src, static_cast<Uint32*>(out), pitch / 4, side, side, m, lines);
    SDL_UnlockTexture(made);
    SDL_UnlockTexture(texture);
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    sized.push_back({texture, key, texW, texH, side, kind, made});
    return made;
}

void SoftwareBlitter::Clear() {
    for (std::vector<Scratch>& pads : scratch) {
        for (Scratch& pad : pads)
            if (pad.texture) SDL_DestroyTexture(pad.texture);
        pads.clear();
    }
    plainPixels = {};
    plainMade = plainAsked = {};
    BeginFrame();
    for (SizedCopy& copy : sized) SDL_DestroyTexture(copy.texture);
    sized.clear();
}

size_t SoftwareBlitter::ScratchBytes() const {
    size_t total = 0;
    for (const std::vector<Scratch>& pads : scratch)
        for (const Scratch& pad : pads) total += static_cast<size_t>(pad.w) * pad.h * 4;
    total += plainPixels.capacity() * 4;
    return total;
}

size_t SoftwareBlitter::SizedBytes() const {
    size_t total = 0;
    for (const SizedCopy& copy : sized) total += static_cast<size_t>(copy.side) * copy.side * 4;
    return total;
}
