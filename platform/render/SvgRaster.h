#pragma once

#include <string>
#include <string_view>

struct SDL_Surface;

// Rasterises SVG files through SDL_image. A large picture (a full-screen background takes
// longer than a whole frame) is cut into horizontal bands that rasterise on threads side by
// side: each band is the same file seen through a viewBox of just its rows, so the bands
// meet without seams and together give the very pixels of the whole picture.
class SvgRaster {
  public:
    // The picture fitted inside width x height pixels, keeping the viewBox's aspect (as
    // IMG_LoadSizedSVG_RW does). Null, with `error` set, when the file cannot be read or drawn.
    // Safe to call from several threads at once.
    static SDL_Surface* Load(const std::string& path, int width, int height, std::string& error);
    static SDL_Surface* FromText(std::string_view svg, int width, int height, std::string& error);

    // Pictures at least this tall and this large are cut into bands.
    static constexpr int minBandedHeight = 512;
    static constexpr long minBandedPixels = 512L * 512;
    static constexpr int maxBands = 8;
};
