#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

// Art files made for one test in a folder of their own. Sprites name them by absolute path,
// which Assets::Path leaves as it is.
class ArtFiles {
  public:
    ArtFiles() {
        dir = std::filesystem::temp_directory_path() /
              ("np-art-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dir);
    }
    ~ArtFiles() { std::filesystem::remove_all(dir); }
    ArtFiles(const ArtFiles&) = delete;
    ArtFiles& operator=(const ArtFiles&) = delete;

    // An SVG of `w` x `h` view units filled with one colour ("#ffffff").
    std::string Svg(const std::string& name, int w, int h, const std::string& fill = "#ffffff") {
        return Write(name, "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) +
                               "' height='" + std::to_string(h) + "' viewBox='0 0 " +
                               std::to_string(w) + " " + std::to_string(h) + "'><rect width='" +
                               std::to_string(w) + "' height='" + std::to_string(h) + "' fill='" +
                               fill + "'/></svg>");
    }
    // A 2:1 SVG: left half red, right half white, to tell directions apart.
    std::string HalvesSvg(const std::string& name) {
        return Write(name,
                     "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10' viewBox='0 0 "
                     "20 10'><rect width='10' height='10' fill='#ff0000'/><rect x='10' width='10' "
                     "height='10' fill='#ffffff'/></svg>");
    }
    std::string Png(const std::string& name, int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 255, 0, 255));
        std::string path = (dir / name).string();
        IMG_SavePNG(s, path.c_str());
        SDL_FreeSurface(s);
        return path;
    }
    std::string Write(const std::string& name, const std::string& content) {
        std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    std::string Missing(const std::string& name) const { return (dir / name).string(); }

  private:
    static inline int counter = 0;
    std::filesystem::path dir;
};
