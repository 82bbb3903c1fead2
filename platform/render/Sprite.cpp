/*
 * Keeps one Sprite per path string in a function-local map that nothing here removes from, so
 * pointers handed out stay good; SetMarked creates either sprite if it is new.
 */
#include "platform/render/Sprite.h"

#include <memory>
#include <unordered_map>

namespace {
Sprite* Find(const std::string& path) {
    static std::unordered_map<std::string, std::unique_ptr<Sprite>> sprites;
    auto& slot = sprites[path];
    if (!slot) slot = std::make_unique<Sprite>(path);
    return slot.get();
}
}  // namespace

const Sprite* Sprite::Get(const std::string& path) { return Find(path); }

void Sprite::SetMarked(const std::string& path, const std::string& markedPath) {
    Find(path)->marked = Find(markedPath);
}

std::string TraceText(const Sprite* sprite) { return sprite ? sprite->Path() : "none"; }
