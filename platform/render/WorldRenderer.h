#pragma once

#include <SDL_rect.h>

#include <cstdint>
#include <vector>

#include "platform/math/Vec.h"

struct SDL_Renderer;
struct SDL_Texture;
class Scene;
class SoftwareBlitter;
class SpriteCache;
class SpriteRenderer;
class ParticleSystem;
class GameObject;

// Where the camera looks and how large a world unit is on screen.
struct WorldView {
    Vec2 centre;              // world position at the middle of the viewport
    float pixelsPerUnit = 0;  // viewport height / the camera's full height in world units
    SDL_Rect viewport{};

    // World (y up) to output pixels (y down).
    Vec2 ToPixels(Vec3 world) const;
};

// Draws the world: every enabled SpriteRenderer with a sprite on an active object, lowest
// sortingOrder first and, within one order, in scene order (depth first, parents before their
// children). Each sprite is drawn at its object's world position, z rotation and scale, tinted
// and faded by its colour, and rasterised at the size it covers on screen so that it stays
// sharp on any display; a steady sprite is copied at whole pixels, unstretched. Sprites wholly
// outside the viewport are skipped, and so is everything under the last opaque sprite that
// covers the whole viewport (a level's backdrop). Enabled particle systems draw their
// particles with their sprite, in the same order by their sortingOrder (after the sprites of
// an equal order).
//
// Root objects on the overlay layer (and everything under them) are left out of the world
// pass and drawn in the overlay pass, which the UI runs right over a screen that shows a piece
// of the world on itself (a path preview on a menu card).
//
// On SDL's software renderer, turned, mirrored, stretched and large tinted sprites and the
// particles go through the sprite cache's SoftwareBlitter, which draws them as SDL would
// without its scratch surfaces.
class WorldRenderer {
  public:
    static constexpr const char* overlayLayer = "UI";
    enum class Pass { World, Overlay };

    // Through the first enabled Camera on an active object; without one, a default camera at
    // the origin, so that a scene without a camera still shows its world.
    static WorldView ViewOf(Scene& scene, SDL_Rect viewport);

    void Draw(Scene& scene, SDL_Renderer* renderer, SpriteCache& sprites, SDL_Rect viewport,
              Pass pass = Pass::World);
    // Draw in two steps, for a caller that draws under the world: Prepare finds what to draw
    // and says whether it covers the whole viewport (nothing under it would show); Blit draws.
    bool Prepare(Scene& scene, SpriteCache& sprites, SDL_Rect viewport, Pass pass = Pass::World);
    void Blit(SDL_Renderer* renderer);

  private:
    struct Item {
        SDL_Texture* texture;
        SDL_Rect rect;
        double angle;
        int flip;
        Colour colour;
        bool opaque;  // the texture is, and the colour keeps it so
        bool particle;
        const void* sprite;
    };
    // Draws `item` through the software blitter; false when it is left to SDL.
    bool BlitInSoftware(SDL_Renderer* renderer, const Item& item, SDL_Texture*& texture);
    void Add(const SpriteRenderer& sprite, const WorldView& view, SpriteCache& sprites);
    void AddParticles(const ParticleSystem& system, const WorldView& view, SpriteCache& sprites);

    // Reused every frame so that drawing allocates nothing once the scene has settled.
    struct Queued {
        int order;
        bool particles;  // after the sprites of an equal order
        uint32_t listed;
        const void* source;  // a SpriteRenderer, or a ParticleSystem
    };
    std::vector<GameObject*> objects;
    std::vector<Queued> queue;
    std::vector<Item> items;
    size_t firstShown = 0;
    SoftwareBlitter* blitter = nullptr;  // the cache's, on the software renderer
};
