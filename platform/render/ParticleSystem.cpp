/*
 * Step does the simulation: it ages and moves the particles, drops the dead and emits new ones.
 * Update runs it once a frame, and OnStart runs it repeatedly to prewarm. Both the steady rate and
 * Emit add particles through Spawn, while SizeOf and AlphaOf derive the current look from a
 * particle's age and store nothing.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

void ParticleSystem::OnCreate() {
    particles.reserve(maxParticles);
    engine.seed(static_cast<unsigned>(gameObject().InstanceId()) * 2654435761u + 1);
}

void ParticleSystem::OnStart() {
    if (!prewarm || !emitting) return;
    // A fixed step, so a prewarmed field looks the same at every frame rate.
    constexpr float step = 0.1f;
    for (float t = 0; t < lifetime.y; t += step) Step(step);
}

float ParticleSystem::Draw(Vec2 range) {
    const float t = std::uniform_real_distribution<float>(0, 1)(engine);
    return range.x + (range.y - range.x) * t;
}

void ParticleSystem::Spawn(Vec2 at) {
    if (particles.size() >= maxParticles) return;
    Particle p;
    p.position = at;
    // The floor keeps SizeOf and AlphaOf from dividing by zero.
    p.lifetime = std::max(Draw(lifetime), 0.01f);
    p.startSize = Draw(startSize);
    const float base = std::atan2(direction.y, direction.x);
    const float spread = spreadDegrees * std::numbers::pi_v<float> / 180;
    // The spread is centred on the direction: pointing up (90 degrees) with a spread of 60 gives
    // angles from 60 to 120.
    const float angle = base + Draw({-spread / 2, spread / 2});
    const float speed = Draw(startSpeed);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.rotation = randomRotation ? Draw({0, 360}) : 0;
    // One mix serves all four channels, so the colour lies on the line between A and B.
    const float mix = Draw({0, 1});
    p.colour = {
        Lerp(startColourA.r, startColourB.r, mix), Lerp(startColourA.g, startColourB.g, mix),
        Lerp(startColourA.b, startColourB.b, mix), Lerp(startColourA.a, startColourB.a, mix)};
    particles.push_back(p);
}

void ParticleSystem::Emit(int count) { Emit(count, gameObject().WorldPosition()); }

void ParticleSystem::Emit(int count, Vec3 worldPosition) {
    if (!Enabled() || !gameObject().ActiveInHierarchy())
        return;  // switched off: it shows nothing, so it keeps nothing
    for (int k = 0; k < count; k++) Spawn({worldPosition.x, worldPosition.y});
}

void ParticleSystem::Update() {
    // Particles draw from a generator of their own and touch nothing else: unseen, they can go.
    if (scene().Unseen()) return;
    Step(scene().time.FrameTime());
}

void ParticleSystem::Step(float dt) {
    if (dt <= 0) return;
    const Vec2 force{forceOverLifetime.xMultiplier, forceOverLifetime.yMultiplier};
    for (Particle& p : particles) {
        p.age += dt;
        p.velocity = p.velocity + force * dt;
        p.position = p.position + p.velocity * dt;
    }
    // Removed before emission, so the dead make room for this step's new particles.
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!emitting || rateOverTime <= 0) return;
    pending += rateOverTime * dt;
    const Vec3 at = gameObject().WorldPosition();
    // At 10 per second and steps of 0.016, pending grows by 0.16; the seventh step reaches 1.12,
    // spawns one and keeps 0.12. It counts down even when Spawn finds the block full, so no
    // backlog bursts out later.
    for (; pending >= 1; pending -= 1)
        Spawn({at.x + Draw({-emitBox.x / 2, emitBox.x / 2}),
               at.y + Draw({-emitBox.y / 2, emitBox.y / 2})});
}

float ParticleSystem::SizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return p.startSize * Lerp(1, endSizeFactor, t);
}

float ParticleSystem::AlphaOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    float fade = 1;
    if (fadeIn > 0 && t < fadeIn) fade = t / fadeIn;
    // With a fadeOut of 0.3, t = 0.85 gives 0.15 / 0.3 = 0.5. Where both fades overlap, the lower
    // one wins.
    if (fadeOut > 0 && t > 1 - fadeOut) fade = std::min(fade, (1 - t) / fadeOut);
    return p.colour.a * fade;
}
