#include "platform/render/WorldRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace {
Uint8 Byte(float channel) { return static_cast<Uint8>(std::lround(Clamp01(channel) * 255)); }

const Camera* FindCamera(const std::vector<GameObject*>& activeObjects) {
    for (GameObject* o : activeObjects)
        if (auto* camera = o->GetComponent<Camera>(); camera && camera->Enabled()) return camera;
    return nullptr;
}

WorldView MakeView(const Camera* camera, SDL_Rect viewport) {
    WorldView view;
    view.viewport = viewport;
    const float size = camera ? camera->orthographicSize : Camera{}.orthographicSize;
    view.pixelsPerUnit = size > 0 ? viewport.h / (2 * size) : 0;
    if (camera) {
        Vec3 at = camera->gameObject().WorldPosition();
        view.centre = {at.x, at.y};
    }
    return view;
}

void ListActive(Scene& scene, std::vector<GameObject*>& out) {
    out.clear();
    for (GameObject* root : scene.Roots()) root->ListActiveDescendants(out);
}
}  // namespace

Vec2 WorldView::ToPixels(Vec3 world) const {
    return {viewport.x + viewport.w * 0.5f + (world.x - centre.x) * pixelsPerUnit,
            viewport.y + viewport.h * 0.5f - (world.y - centre.y) * pixelsPerUnit};
}

WorldView WorldRenderer::ViewOf(Scene& scene, SDL_Rect viewport) {
    std::vector<GameObject*> active;
    ListActive(scene, active);
    return MakeView(FindCamera(active), viewport);
}

void WorldRenderer::Draw(Scene& scene, SDL_Renderer* renderer, SpriteCache& sprites,
                         SDL_Rect viewport, Pass pass) {
    ListActive(scene, objects);
    const WorldView view = MakeView(FindCamera(objects), viewport);
    if (view.pixelsPerUnit <= 0) return;
    objects.clear();
    for (GameObject* root : scene.Roots())
        if ((root->layer == overlayLayer) == (pass == Pass::Overlay))
            root->ListActiveDescendants(objects);

    queue.clear();
    particleQueue.clear();
    for (GameObject* o : objects)
        for (auto& c : o->Components()) {
            if (auto* s = dynamic_cast<const SpriteRenderer*>(c.get());
                s && s->Enabled() && s->sprite)
                queue.push_back(s);
            else if (auto* p = dynamic_cast<const ParticleSystem*>(c.get());
                     p && p->Enabled() && p->sprite && !p->Particles().empty())
                particleQueue.push_back(p);
        }
    // Stable: equal orders keep the scene order they were listed in.
    auto byOrder = [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; };
    std::stable_sort(queue.begin(), queue.end(), byOrder);
    std::stable_sort(particleQueue.begin(), particleQueue.end(), byOrder);
    auto particle = particleQueue.begin();
    for (const SpriteRenderer* s : queue) {
        for (; particle != particleQueue.end() && (*particle)->sortingOrder < s->sortingOrder;
             ++particle)
            DrawParticles(**particle, view, renderer, sprites);
        DrawOne(*s, view, renderer, sprites);
    }
    for (; particle != particleQueue.end(); ++particle)
        DrawParticles(**particle, view, renderer, sprites);
}

void WorldRenderer::DrawParticles(const ParticleSystem& system, const WorldView& view,
                                  SDL_Renderer* renderer, SpriteCache& sprites) {
    // One texture for the whole system, at its largest size: smaller particles are drawn
    // shrunk from it instead of asking the cache for every size on the way.
    const float largest =
        system.startSize.y * std::max(1.0f, system.endSizeFactor) * view.pixelsPerUnit;
    SDL_Texture* texture = sprites.Get(system.sprite, static_cast<int>(std::ceil(largest)),
                                       static_cast<int>(std::ceil(largest)));
    if (!texture) return;
    const SDL_Rect& vp = view.viewport;
    for (const ParticleSystem::Particle& p : system.Particles()) {
        const float side = system.SizeOf(p) * view.pixelsPerUnit;
        const float alpha = system.AlphaOf(p);
        if (side < 0.5f || alpha <= 0) continue;
        const Vec2 centre = view.ToPixels({p.position.x, p.position.y, 0});
        if (centre.x + side < vp.x || centre.x - side > vp.x + vp.w || centre.y + side < vp.y ||
            centre.y - side > vp.y + vp.h)
            continue;
        const SDL_FRect dst{centre.x - side / 2, centre.y - side / 2, side, side};
        SDL_SetTextureColorMod(texture, Byte(p.colour.r), Byte(p.colour.g), Byte(p.colour.b));
        SDL_SetTextureAlphaMod(texture, Byte(alpha));
        SDL_RenderCopyExF(renderer, texture, nullptr, &dst, -p.rotation, nullptr, SDL_FLIP_NONE);
    }
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
}

void WorldRenderer::DrawOne(const SpriteRenderer& s, const WorldView& view, SDL_Renderer* renderer,
                            SpriteCache& sprites) {
    if (s.colour.a <= 0) return;
    const GameObject& o = s.gameObject();
    const Vec3 scale = o.LossyScale();
    const float w = s.size.x * scale.x * view.pixelsPerUnit;
    const float h = s.size.y * scale.y * view.pixelsPerUnit;
    const float absW = std::fabs(w), absH = std::fabs(h);
    if (absW < 0.5f || absH < 0.5f) return;

    const Vec2 centre = view.ToPixels(o.WorldPosition());
    const float reach = 0.5f * std::hypot(absW, absH);  // covers any rotation
    const SDL_Rect& vp = view.viewport;
    if (centre.x + reach < vp.x || centre.x - reach > vp.x + vp.w || centre.y + reach < vp.y ||
        centre.y - reach > vp.y + vp.h)
        return;

    SDL_Texture* texture =
        sprites.Get(s.sprite, static_cast<int>(std::ceil(absW)), static_cast<int>(std::ceil(absH)));
    if (!texture) return;
    int flip = SDL_FLIP_NONE;
    if (w < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (h < 0) flip |= SDL_FLIP_VERTICAL;
    const SDL_FRect dst{centre.x - absW / 2, centre.y - absH / 2, absW, absH};
    // World angles turn counter-clockwise with y up; on screen y points down.
    const double angle = -o.WorldRotation().EulerAngles().z;

    SDL_SetTextureColorMod(texture, Byte(s.colour.r), Byte(s.colour.g), Byte(s.colour.b));
    SDL_SetTextureAlphaMod(texture, Byte(s.colour.a));
    SDL_RenderCopyExF(renderer, texture, nullptr, &dst, angle, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
    // The UI draws the same textures and may not set the tint itself.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
}
