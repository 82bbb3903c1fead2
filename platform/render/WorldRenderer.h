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
class Camera;
class ParticleSystem;
class GameObject;

// Where the camera looks and how large a world unit is on screen. The camera's height fits
// the field; the viewport around it may show more.
struct WorldView {
    Vec2 centre;              // world position at the middle of the field
    float pixelsPerUnit = 0;  // field height / the camera's full height in world units
    SDL_Rect viewport{};      // where the world is drawn
    SDL_Rect field{};
    // How much a backdrop that covers the field grows to cover the viewport (1 or more).
    float coverScale = 1;

    // World (y up) to output pixels (y down).
    Vec2 ToPixels(Vec3 world) const;
    // A point of a backdrop moved away from the field's middle by coverScale.
    Vec2 Spread(Vec2 px) const;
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
// Backdrops (`coversView` on the sprite or particle system) grow about the view's centre by
// the view's coverScale, so that art made for the field covers a taller or wider screen:
// a sprite in size, particles in their spread. A camera's edge fade draws after the world.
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
    static WorldView ViewOf(Scene& scene, SDL_Rect viewport, SDL_Rect field);

    // With the field the whole viewport.
    void Draw(Scene& scene, SDL_Renderer* renderer, SpriteCache& sprites, SDL_Rect viewport,
              Pass pass = Pass::World);
    void Draw(Scene& scene, SDL_Renderer* renderer, SpriteCache& sprites, SDL_Rect viewport,
              SDL_Rect field, Pass pass = Pass::World);
    // Draw in two steps, for a caller that draws under the world: Prepare finds what to draw
    // and says whether it covers the whole viewport (nothing under it would show); Blit draws.
    bool Prepare(Scene& scene, SpriteCache& sprites, SDL_Rect viewport, SDL_Rect field,
                 Pass pass = Pass::World);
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
    void DrawEdgeFade(SDL_Renderer* renderer) const;
    void BlitItems(SDL_Renderer* renderer);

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
    WorldView lastView;
    const Camera* lastCamera = nullptr;  // the world pass's, for its edge fade
    SoftwareBlitter* blitter = nullptr;  // the cache's, on the software renderer
};
