#include "platform/render/SvgRaster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iterator>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/device/Threads.h"
#include "platform/render/ArtCheck.h"

namespace {
// Where the root element's viewBox, width and height sit in the text, and their values.
struct Root {
    size_t start = 0, end = 0;  // the root element's opening tag, '<' to '>' inclusive
    float minX = 0, minY = 0, viewWidth = 0, viewHeight = 0;
    float width = 0, height = 0;  // what the loader takes as the picture's size
};

// The span of attribute `name` (from its name to its closing quote) inside `tag`.
std::optional<std::pair<size_t, size_t>> FindAttribute(std::string_view tag,
                                                       std::string_view name) {
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        const size_t eq = at + name.size();
        const bool wordStart = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
        if (!wordStart || eq + 1 >= tag.size() || tag[eq] != '=') continue;
        const char quote = tag[eq + 1];
        if (quote != '"' && quote != '\'') return std::nullopt;
        const size_t close = tag.find(quote, eq + 2);
        if (close == std::string_view::npos) return std::nullopt;
        return std::pair{at, close + 1};
    }
    return std::nullopt;
}

std::optional<std::string> Attribute(std::string_view tag, std::string_view name) {
    auto span = FindAttribute(tag, name);
    if (!span) return std::nullopt;
    const size_t valueStart = span->first + name.size() + 2;
    return std::string(tag.substr(valueStart, span->second - 1 - valueStart));
}

bool Number(const std::string& text, float& out) {
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return end != text.c_str() && *end == '\0' && std::isfinite(out) && out > 0;
}

// Only the plain form is cut into bands: a viewBox and a width and height in user units of
// the same aspect. Anything else is rasterised whole, as it comes.
std::optional<Root> FindRoot(std::string_view svg) {
    Root r;
    r.start = svg.find("<svg");
    if (r.start == std::string_view::npos) return std::nullopt;
    r.end = svg.find('>', r.start);
    if (r.end == std::string_view::npos) return std::nullopt;
    std::string_view tag = svg.substr(r.start, r.end - r.start + 1);
    auto box = Attribute(tag, "viewBox"), w = Attribute(tag, "width"), h = Attribute(tag, "height");
    if (!box || !w || !h || !Number(*w, r.width) || !Number(*h, r.height)) return std::nullopt;
    std::istringstream numbers(*box);
    if (!(numbers >> r.minX >> r.minY >> r.viewWidth >> r.viewHeight)) return std::nullopt;
    if (r.viewWidth <= 0 || r.viewHeight <= 0 ||
        std::fabs(r.width / r.height - r.viewWidth / r.viewHeight) > 1e-4f)
        return std::nullopt;
    return r;
}

std::string Format(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", v);
    return text;
}

// The same picture cut down to the rows from `top` to `top + rows` of the whole (in user units).
std::string BandText(std::string_view svg, const Root& r, float top, float rows) {
    const float unitsPerUser = r.viewWidth / r.width;                // viewBox units per width unit
    std::string rest(svg.substr(r.start + 4, r.end - r.start - 4));  // after "<svg"
    for (const char* name : {"viewBox", "width", "height"})
        if (auto span = FindAttribute(rest, name))
            rest.erase(span->first, span->second - span->first);
    std::string tag = "<svg";
    tag += " viewBox=\"" + Format(r.minX) + " " + Format(r.minY + top * unitsPerUser) + " " +
           Format(r.viewWidth) + " " + Format(rows * unitsPerUser) + "\" width=\"" +
           Format(r.width) + "\" height=\"" + Format(rows) + "\"" + rest;
    return std::string(svg.substr(0, r.start)) + tag + std::string(svg.substr(r.end));
}

SDL_Surface* RasteriseWhole(std::string_view svg, int width, int height, std::string& error) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (surface && (surface->w <= 0 || surface->h <= 0)) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    if (!surface) error = SDL_GetError();
    return surface;
}
}  // namespace

SDL_Surface* SvgRaster::Load(const std::string& path, int width, int height, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the file";
        return nullptr;
    }
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return FromText(text, width, height, error);
}

SDL_Surface* SvgRaster::FromText(std::string_view svg, int width, int height, std::string& error) {
    // The rasteriser trusts what it reads: out-of-range numbers crash it, a cut file leaks.
    if (auto fault = ArtCheck::Svg(svg)) {
        error = fault->field + ": " + fault->fault;
        return nullptr;
    }
    std::optional<Root> root = FindRoot(svg);
    if (!root || width <= 0 || height <= 0) return RasteriseWhole(svg, width, height, error);
    // The size the loader would give the whole picture.
    const float scale = std::min(width / root->width, height / root->height);
    const int outW = static_cast<int>(std::ceil(root->width * scale));
    const int outH = static_cast<int>(std::ceil(root->height * scale));
    if (outH < minBandedHeight || long(outW) * outH < minBandedPixels)
        return RasteriseWhole(svg, width, height, error);

    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) {
        error = SDL_GetError();
        return nullptr;
    }
    const int bands = std::min(maxBands, outH / (minBandedHeight / 4));
    struct Band {
        int top, rows;
        std::future<SDL_Surface*> surface;
        std::string error;
    };
    std::vector<Band> parts(bands);
    for (int i = 0; i < bands; i++) {
        Band& b = parts[i];
        b.top = outH * i / bands;
        b.rows = outH * (i + 1) / bands - b.top;
        std::string text = BandText(svg, *root, b.top / scale, b.rows / scale);
        b.surface = std::async(Threads::background, [text = std::move(text), outW, &b] {
            return RasteriseWhole(text, outW, b.rows, b.error);
        });
    }
    bool ok = true;
    for (Band& b : parts) {
        SDL_Surface* piece = b.surface.get();
        if (!piece) {
            ok = false;
            error = b.error;
            continue;
        }
        SDL_SetSurfaceBlendMode(piece, SDL_BLENDMODE_NONE);  // copy, alpha and all
        SDL_Rect from{0, 0, std::min(piece->w, outW), std::min(piece->h, b.rows)};
        SDL_Rect to{0, b.top, from.w, from.h};
        SDL_BlitSurface(piece, &from, out, &to);
        SDL_FreeSurface(piece);
    }
    if (!ok) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}
