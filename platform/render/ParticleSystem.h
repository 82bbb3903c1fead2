#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "platform/math/Vec.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"

// Many small sprites with a life of their own: stars in the background, sparks of a pickup.
// Particles live in world space: once emitted they no longer follow the object.
//
// Emission is continuous (`rateOverTime` per second, over a box around the object) and on
// demand (Emit). Each particle starts with a lifetime, size, speed and colour drawn from
// their ranges (both ends included) and a direction within `spreadDegrees` of `direction`;
// then the force over lifetime accelerates it, it fades in and out over the first and last
// fractions of its life, and its size moves towards `endSizeFactor` times its start size.
//
// The particles are kept in one block sized `maxParticles` when the system is created;
// emitting into a full block does nothing, so a running system never allocates. Time is the
// scene's scaled frame time, so a paused game freezes its particles. Draws come from a
// random generator of its own, seeded from the object, so particles never change the draws
// the game itself makes.
class ParticleSystem : public Behaviour<ParticleSystem> {
  public:
    struct ForceOverLifetime {
        float xMultiplier = 0;  // world units per second squared
        float yMultiplier = 0;
    };
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0;
        float lifetime = 1;
        float startSize = 0.1f;
        float rotation = 0;  // degrees
        Colour colour;
    };

    const Sprite* sprite = nullptr;
    int sortingOrder = 0;  // among the sprite renderers
    size_t maxParticles = 100;
    float rateOverTime = 10;  // particles per second
    Vec2 emitBox{0, 0};       // width and height of the area new particles appear in
    Vec2 lifetime{1, 1};      // lowest and highest, seconds
    Vec2 startSize{0.1f, 0.1f};
    Vec2 startSpeed{0, 0};
    Vec2 direction{0, 1};
    float spreadDegrees = 360;
    Colour startColourA = Colour::White();
    Colour startColourB = Colour::White();  // each particle is a random mix of A and B
    float fadeIn = 0.1f;                    // fractions of the lifetime
    float fadeOut = 0.3f;
    float endSizeFactor = 1;
    bool randomRotation = false;
    // Fills the system at start as if it had been running for a whole lifetime already.
    bool prewarm = false;
    bool emitting = true;
    // A backdrop's particles (a star field made for the field): drawn spread out to cover a
    // screen of any shape (WorldRenderer). Drawing only: they move as they always do.
    bool coversView = false;
    ForceOverLifetime forceOverLifetime;

    // `count` particles at once, at the object or at a world position; nothing while the
    // system is switched off.
    void Emit(int count);
    void Emit(int count, Vec3 worldPosition);
    void Clear() { particles.clear(); }

    const std::vector<Particle>& Particles() const { return particles; }
    // How large a particle is drawn now, in world units, and how opaque.
    float SizeOf(const Particle& p) const;
    float AlphaOf(const Particle& p) const;

    void Update() override;

  protected:
    void OnCreate() override;
    void OnStart() override;

  private:
    void Step(float dt);
    void Spawn(Vec2 at);
    float Draw(Vec2 range);

    std::vector<Particle> particles;
    std::minstd_rand engine;
    float pending = 0;  // fraction of a particle owed by the rate
};
