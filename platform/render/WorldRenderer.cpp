/*
 * Turns a scene into a flat list of textured rectangles, then draws that list. Prepare finds the
 * camera, builds the view, queues the sprites and particle systems of the wanted pass and sorts
 * them; Add and AddParticles then turn each queued entry into items with a texture and a pixel
 * rectangle. Blit draws what the latest Prepare left in `items`, starting at `firstShown`, and
 * lays the camera's edge fade on top. The texture, sprite and camera pointers kept between the two
 * steps are not owned, so what they point to must outlive the Blit.
 */
#include "platform/render/WorldRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SoftwareBlitter.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace {
// The first match in list order wins, so with two enabled cameras the scene order decides. Null is
// a normal answer: MakeView then falls back to a default camera's size.
const Camera* FindCamera(const std::vector<GameObject*>& activeObjects) {
    for (GameObject* o : activeObjects)
        if (auto* camera = o->GetComponent<Camera>(); camera && camera->Enabled()) return camera;
    return nullptr;
}

WorldView MakeView(const Camera* camera, SDL_Rect viewport, SDL_Rect field) {
    WorldView view;
    view.viewport = viewport;
    view.field = field;
    // An empty field would divide by zero, so it leaves coverScale at 1. For a 1080x2400 viewport
    // around a 1080x1920 field the ratios are 1 and 1.25, so a backdrop grows by 1.25; a viewport
    // smaller than the field never shrinks it.
    if (field.w > 0 && field.h > 0)
        view.coverScale =
            std::max({1.0f, float(viewport.w) / field.w, float(viewport.h) / field.h});
    const float size = camera ? camera->orthographicSize : Camera{}.orthographicSize;
    // The orthographic size is half the visible height: a field 1920 high with size 5 gives 192
    // pixels per unit. A size of zero or less gives 0, which Prepare takes as nothing to draw.
    view.pixelsPerUnit = size > 0 ? field.h / (2 * size) : 0;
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

// With a 1080x1920 field at the origin, the centre at (0, 0) and 192 pixels per unit, world (1, 2)
// lands on (540 + 192, 960 - 384) = (732, 576). The result is not rounded; callers round once they
// know the size to draw.
Vec2 WorldView::ToPixels(Vec3 world) const {
    return {field.x + field.w * 0.5f + (world.x - centre.x) * pixelsPerUnit,
            field.y + field.h * 0.5f - (world.y - centre.y) * pixelsPerUnit};
}

// The field's middle stays where it is. With coverScale 1.25, a point 400 pixels above it moves to
// 500 above.
Vec2 WorldView::Spread(Vec2 px) const {
    const float midX = field.x + field.w * 0.5f, midY = field.y + field.h * 0.5f;
    return {midX + (px.x - midX) * coverScale, midY + (px.y - midY) * coverScale};
}

WorldView WorldRenderer::ViewOf(Scene& scene, SDL_Rect viewport) {
    return ViewOf(scene, viewport, viewport);
}

// Looks for the camera among all roots, overlay ones included, just as Prepare does, so both
// arrive at the same view for the same scene.
WorldView WorldRenderer::ViewOf(Scene& scene, SDL_Rect viewport, SDL_Rect field) {
    std::vector<GameObject*> active;
    ListActive(scene, active);
    return MakeView(FindCamera(active), viewport, field);
}

void WorldRenderer::Draw(Scene& scene, SDL_Renderer* renderer, SpriteCache& sprites,
                         SDL_Rect viewport, Pass pass) {
    Draw(scene, renderer, sprites, viewport, viewport, pass);
}

void WorldRenderer::Draw(Scene& scene, SDL_Renderer* renderer, SpriteCache& sprites,
                         SDL_Rect viewport, SDL_Rect field, Pass pass) {
    Prepare(scene, sprites, viewport, field, pass);
    Blit(renderer);
}

bool WorldRenderer::Prepare(Scene& scene, SpriteCache& sprites, SDL_Rect viewport, SDL_Rect field,
                            Pass pass) {
    // Cleared before the early return below, so that a Blit after a failed Prepare draws no item
    // of an earlier frame.
    items.clear();
    firstShown = 0;
    blitter = sprites.Blitter();
    ListActive(scene, objects);
    // The camera is looked up in the full list, before the roots are filtered by pass, so both
    // passes share one view. It is kept in the world pass alone, which is what stops Blit from
    // drawing the fade a second time over the overlay.
    lastCamera = pass == Pass::World ? FindCamera(objects) : nullptr;
    const WorldView view = MakeView(FindCamera(objects), viewport, field);
    lastView = view;
    if (view.pixelsPerUnit <= 0) return false;
    // The list is built again from the roots of this pass. The layer is compared on the root
    // alone, so a child's own layer does not move it to the other pass.
    objects.clear();
    for (GameObject* root : scene.Roots())
        if ((root->layer == overlayLayer) == (pass == Pass::Overlay))
            root->ListActiveDescendants(objects);

    queue.clear();
    for (GameObject* o : objects)
        for (auto& c : o->Components()) {
            // The queue's length before the push gives each entry a number of its own that rises
            // in scene order.
            const auto listed = static_cast<uint32_t>(queue.size());
            if (auto* s = dynamic_cast<const SpriteRenderer*>(c.get());
                s && s->Enabled() && s->sprite)
                queue.push_back({s->sortingOrder, false, listed, s});
            else if (auto* p = dynamic_cast<const ParticleSystem*>(c.get());
                     p && p->Enabled() && p->sprite && !p->Particles().empty())
                queue.push_back({p->sortingOrder, true, listed, p});
        }
    // Equal orders keep the scene order they were listed in (a stable sort, without the
    // buffer std::stable_sort takes from the heap).
    std::sort(queue.begin(), queue.end(), [](const Queued& a, const Queued& b) {
        // No two entries share a `listed` number, so two different ones never compare equal and
        // the result is the same every frame. A sprite of order 5 listed seventh still comes
        // before a particle system of order 5 listed second.
        if (a.order != b.order) return a.order < b.order;
        if (a.particles != b.particles) return b.particles;
        return a.listed < b.listed;
    });
    for (const Queued& q : queue) {
        // `source` has lost its type, so `particles` is what picks the cast; it must match the
        // pointer that was stored in the queue. One system may add many items, and either call may
        // add none.
        if (q.particles)
            AddParticles(*static_cast<const ParticleSystem*>(q.source), view, sprites);
        else
            Add(*static_cast<const SpriteRenderer*>(q.source), view, sprites);
    }

    // Walks from the topmost item down, so the first hit hides everything before it: a backdrop at
    // index 3 of 40 leaves items 0 to 2 undrawn. A turned item never counts, since its rectangle
    // is not the area it covers on screen. The decrement inside the test lets the unsigned index
    // reach 0 without wrapping.
    for (size_t k = items.size(); k-- > 0;) {
        const Item& item = items[k];
        const SDL_Rect& r = item.rect;
        if (item.opaque && item.angle == 0 && r.x <= viewport.x && r.y <= viewport.y &&
            r.x + r.w >= viewport.x + viewport.w && r.y + r.h >= viewport.y + viewport.h) {
            firstShown = k;
            return true;
        }
    }
    return false;
}

void WorldRenderer::AddParticles(const ParticleSystem& system, const WorldView& view,
                                 SpriteCache& sprites) {
    // One texture for the whole system, at its largest size: smaller particles are drawn
    // shrunk from it instead of asking the cache for every size on the way.
    const float largest =
        system.startSize.y * std::max(1.0f, system.endSizeFactor) * view.pixelsPerUnit;
    // Rounded up, so that the largest particle is not stretched from a texture a fraction of a
    // pixel too small.
    SDL_Texture* texture = sprites.Get(system.sprite, static_cast<int>(std::ceil(largest)),
                                       static_cast<int>(std::ceil(largest)));
    if (!texture) return;
    const SDL_Rect& vp = view.viewport;
    for (const ParticleSystem::Particle& p : system.Particles()) {
        const float side = system.SizeOf(p) * view.pixelsPerUnit;
        const float alpha = system.AlphaOf(p);
        // Under half a pixel the size would round to nothing, and a faded particle would leave no
        // trace.
        if (side < 0.5f || alpha <= 0) continue;
        Vec2 centre = view.ToPixels({p.position.x, p.position.y, 0});
        if (system.coversView) centre = view.Spread(centre);
        // A whole side is kept as the margin because a turned square reaches about 0.71 of its
        // side from its centre.
        if (centre.x + side < vp.x || centre.x - side > vp.x + vp.w || centre.y + side < vp.y ||
            centre.y - side > vp.y + vp.h)
            continue;
        const int px = std::max(1, static_cast<int>(std::lround(side)));
        // Placed from the rounded size rather than the exact one, so the drawn square stays
        // centred on the particle.
        const SDL_Rect rect{static_cast<int>(std::lround(centre.x - px * 0.5f)),
                            static_cast<int>(std::lround(centre.y - px * 0.5f)), px, px};
        Colour colour = p.colour;
        colour.a = alpha;
        // The rotation is negated because SDL turns clockwise for positive angles. Particles are
        // marked as not opaque, so they are always blended and never taken for a cover that hides
        // what lies under them.
        items.push_back(
            {texture, rect, -p.rotation, SDL_FLIP_NONE, colour, false, true, system.sprite});
    }
}

void WorldRenderer::Add(const SpriteRenderer& s, const WorldView& view, SpriteCache& sprites) {
    if (s.colour.a <= 0) return;
    const GameObject& o = s.gameObject();
    const Vec3 scale = o.LossyScale();
    const float grow = s.coversView ? view.coverScale : 1;
    // The sign is kept, as a negative scale means a mirrored sprite: size 2, scale -1.5 and 100
    // pixels per unit give -300, drawn 300 wide and flipped. The absolute values below serve for
    // size and culling.
    const float w = s.size.x * scale.x * view.pixelsPerUnit * grow;
    const float h = s.size.y * scale.y * view.pixelsPerUnit * grow;
    const float absW = std::fabs(w), absH = std::fabs(h);
    if (absW < 0.5f || absH < 0.5f) return;

    Vec2 centre = view.ToPixels(o.WorldPosition());
    // Centre and size grow by the same factor about the same point, so backdrop pieces that touch
    // in the field still touch after growing.
    if (s.coversView) centre = view.Spread(centre);
    // Half the diagonal: a 300x400 sprite reaches 250 pixels from its centre at most.
    const float reach = 0.5f * std::hypot(absW, absH);  // covers any rotation
    const SDL_Rect& vp = view.viewport;
    if (centre.x + reach < vp.x || centre.x - reach > vp.x + vp.w || centre.y + reach < vp.y ||
        centre.y - reach > vp.y + vp.h)
        return;

    const int wantW = std::max(1, static_cast<int>(std::lround(absW)));
    const int wantH = std::max(1, static_cast<int>(std::lround(absH)));
    // The marked art is used only where the sprite has one; otherwise a marked object shows its
    // usual art. The choice is also stored in the item, so the software blitter works from the
    // same art as the texture.
    const Sprite* art = s.marked && s.sprite->Marked() ? s.sprite->Marked() : s.sprite;
    SDL_Texture* texture = sprites.Get(art, wantW, wantH, s.passing);
    if (!texture) return;
    int texW = 0, texH = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &texW, &texH);
    // A texture made for this size (give or take the art's own aspect) is copied as it is.
    const bool asMade = std::abs(texW - wantW) <= 1 && std::abs(texH - wantH) <= 1;
    const int drawW = asMade ? texW : wantW, drawH = asMade ? texH : wantH;
    const SDL_Rect rect{static_cast<int>(std::lround(centre.x - drawW * 0.5f)),
                        static_cast<int>(std::lround(centre.y - drawH * 0.5f)), drawW, drawH};
    int flip = SDL_FLIP_NONE;
    if (w < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (h < 0) flip |= SDL_FLIP_VERTICAL;
    // World angles turn counter-clockwise with y up; on screen y points down.
    double angle = -o.WorldRotation().EulerAngles().z;
    // Whole turns and rounding noise become exactly 0, because Prepare's cover test and the plain
    // copy in BlitItems both compare with 0: 360 or 0.0002 degrees would otherwise miss both.
    if (std::fabs(std::remainder(angle, 360.0)) < 1e-3) angle = 0;
    items.push_back({texture, rect, angle, flip, s.colour,
                     SpriteCache::Opaque(texture) && ChannelByte(s.colour.a) == 255, false, art});
}

void WorldRenderer::Blit(SDL_Renderer* renderer) {
    BlitItems(renderer);
    if (lastCamera) DrawEdgeFade(renderer);
}

// A band in the camera's colour from clear at `edgeFadeFrom` to its full alpha at
// `edgeFadeTo`, then solid to the viewport's edge; the same mirrored below the middle.
void WorldRenderer::DrawEdgeFade(SDL_Renderer* renderer) const {
    const Camera& camera = *lastCamera;
    if (camera.edgeFadeTo <= camera.edgeFadeFrom || camera.edgeFadeColour.a <= 0) return;
    const WorldView& view = lastView;
    // No taller than the field: the lines stay out of sight (a shake shows no more than the
    // fade's first clear part), and the frame is drawn as on the field alone.
    if (view.viewport.h <= view.field.h) return;
    const SDL_Rect& vp = view.viewport;
    const float left = static_cast<float>(vp.x), right = static_cast<float>(vp.x + vp.w);
    const SDL_Colour solid{
        ChannelByte(camera.edgeFadeColour.r), ChannelByte(camera.edgeFadeColour.g),
        ChannelByte(camera.edgeFadeColour.b), ChannelByte(camera.edgeFadeColour.a)};
    // The same colour with no alpha, so that only the alpha changes across the band; a clear black
    // would darken its middle.
    const SDL_Colour clear{solid.r, solid.g, solid.b, 0};
    for (const float side : {1.0f, -1.0f}) {
        // The fade's limits are world heights, mirrored about world y 0, so the bands shift on
        // screen when the camera moves up or down.
        const float from = view.ToPixels({0, side * camera.edgeFadeFrom, 0}).y;
        const float to = view.ToPixels({0, side * camera.edgeFadeTo, 0}).y;
        const float edge = side > 0 ? static_cast<float>(vp.y) : static_cast<float>(vp.y + vp.h);
        // Nothing of the band on screen (a screen only a little taller than the field).
        if (side > 0 ? from <= edge : from >= edge) continue;
        const SDL_Vertex band[] = {{{left, from}, clear, {0, 0}}, {{right, from}, clear, {0, 0}},
                                   {{left, to}, solid, {0, 0}},   {{right, to}, solid, {0, 0}},
                                   {{left, edge}, solid, {0, 0}}, {{right, edge}, solid, {0, 0}}};
        // Two quads of two triangles each: corners 0 to 3 make the gradient, and corners 2 to 5
        // the solid part, which shares the `to` edge so that no gap opens between them.
        const int triangles[] = {0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4};
        SDL_RenderGeometry(renderer, nullptr, band, 6, triangles, 12);
    }
}

void WorldRenderer::BlitItems(SDL_Renderer* renderer) {
    for (size_t k = firstShown; k < items.size(); k++) {
        const Item& item = items[k];
        SDL_Texture* texture = item.texture;
        // `texture` is a local copy because the call may swap it for one of the particle's own
        // size and still return false; the SDL path below then draws that one.
        if (blitter && BlitInSoftware(renderer, item, texture)) continue;
        const Colour& c = item.colour;
        // Tint and alpha are state of the texture, which other items and the UI share, so they are
        // set for this one copy and put back to 255 after it.
        SDL_SetTextureColorMod(texture, ChannelByte(c.r), ChannelByte(c.g), ChannelByte(c.b));
        SDL_SetTextureAlphaMod(texture, ChannelByte(c.a));
        if (item.opaque) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        if (item.angle == 0 && item.flip == SDL_FLIP_NONE)
            SDL_RenderCopy(renderer, texture, nullptr, &item.rect);
        else
            SDL_RenderCopyEx(renderer, texture, nullptr, &item.rect, item.angle, nullptr,
                             static_cast<SDL_RendererFlip>(item.flip));
        // The UI draws the same textures and may not set these itself.
        if (item.opaque) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
}

bool WorldRenderer::BlitInSoftware(SDL_Renderer* renderer, const Item& item,
                                   SDL_Texture*& texture) {
    const SoftwareBlitter::Tint tint = SoftwareBlitter::Tint::Of(item.colour);
    // A particle gets a texture of its own size: a plain copy, or turned from that size (as
    // SDL does, so that a spark shrunk a long way is not sampled sparsely).
    if (item.particle) {
        const bool turned = item.angle != 0 || item.flip != SDL_FLIP_NONE;
        SDL_Texture* sized = blitter->Sized(renderer, item.texture, item.sprite, item.rect.w,
                                            turned ? SoftwareBlitter::Tint{} : tint);
        if (!sized) return false;
        texture = sized;
        // An upright particle returns false on purpose: `texture` now names the sized texture and
        // the caller makes the plain copy with SDL. When no sized texture is to be had, `texture`
        // is left alone and SDL scales the shared one.
        return turned &&
               blitter->Copy(renderer, sized, item.sprite, item.rect, item.angle, item.flip, tint);
    }
    if (!SoftwareBlitter::Serves(item.texture, item.rect, item.angle, item.flip, tint))
        return false;
    return blitter->Copy(renderer, item.texture, item.sprite, item.rect, item.angle, item.flip,
                         tint, item.opaque);
}
