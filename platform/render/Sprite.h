#pragma once

#include <string>

// A piece of art: an SVG file under assets/, named by its path relative to assets/
// ("sprites/star.svg"). The renderer rasterises it at the size it is drawn and caches that.
class Sprite {
  public:
    explicit Sprite(std::string path) : path(std::move(path)) {}
    const std::string& Path() const { return path; }

    // The one Sprite object for an asset path; the same pointer for the same path, so sprites
    // compare by identity. Never null; a missing file draws as a visible placeholder.
    static const Sprite* Get(const std::string& path);

    // The same art with outlines and patterns that do not rely on colour, which a renderer
    // that asks for marks draws in its place (SpriteRenderer::marked); null when it has none.
    const Sprite* Marked() const { return marked; }
    // Pairs the art at `path` with its marked variant at `markedPath`.
    static void SetMarked(const std::string& path, const std::string& markedPath);

  private:
    std::string path;
    const Sprite* marked = nullptr;
};

std::string TraceText(const Sprite* sprite);
