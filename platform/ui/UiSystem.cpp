/*
 * Lays out, draws and hit-tests the UI screens of one scene. Each shown screen's tree is walked
 * from parent to child, passing down rect, safe area and scale in reference units; drawing goes
 * through the result from back to front and touches go through it in reverse. Draw sets the
 * output's corner and layout, on which the conversions between window pixels and reference units
 * depend. A press is remembered by handle until release, and moves in between go to the pressed
 * object. Working lists are members reused between calls, some of them filled by const methods.
 */
#include "platform/ui/UiSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/render/SoftwareBlitter.h"
#include "platform/render/SpriteCache.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextCache.h"

namespace {

// The cast gives null for a component that handles no pointer, so Enabled is asked only of real
// handlers.
PointerHandler* EnabledHandler(Component* c) {
    auto* h = dynamic_cast<PointerHandler*>(c);
    return h && c->Enabled() ? h : nullptr;
}

bool HasHandler(const GameObject& object) {
    for (auto& c : object.Components())
        if (EnabledHandler(c.get())) return true;
    return false;
}

// Whole window pixels, so art and text stay crisp and neighbours meet without seams.
SDL_Rect Snap(float x, float y, float w, float h) {
    // Both edges are rounded and the size is their difference. A rect from 0.4 to 1.6 covers
    // pixels 0 to 2, and a neighbour starting at 1.6 starts at 2; rounding the width 1.2 to 1
    // would leave a gap.
    const int left = static_cast<int>(std::lround(x));
    const int top = static_cast<int>(std::lround(y));
    return {left, top, static_cast<int>(std::lround(x + w)) - left,
            static_cast<int>(std::lround(y + h)) - top};
}

void DrawImage(SDL_Renderer* renderer, SpriteCache& sprites, const Image& image, SDL_Rect at,
               float fade) {
    Colour c = image.colour;
    c.a *= fade;
    if (c.a <= 0 || at.w <= 0 || at.h <= 0) return;
    if (!image.sprite) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, ChannelByte(c.r), ChannelByte(c.g), ChannelByte(c.b),
                               ChannelByte(c.a));
        SDL_RenderFillRect(renderer, &at);
        return;
    }
    SDL_Texture* texture = sprites.Get(image.sprite, at.w, at.h);
    if (!texture) return;
    // Solid art at full alpha is copied, not blended.
    const bool opaque = SpriteCache::Opaque(texture) && ChannelByte(c.a) == 255;
    SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // A texture made for this size (give or take the art's own aspect) is copied unstretched,
    // centred in its rect.
    int texW = 0, texH = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &texW, &texH);
    if (std::abs(texW - at.w) <= 1 && std::abs(texH - at.h) <= 1)
        at = {at.x + (at.w - texW) / 2, at.y + (at.h - texH) / 2, texW, texH};
    const SoftwareBlitter::Tint tint = SoftwareBlitter::Tint::Of(c);
    // The blitter is tried first; when it is absent, does not serve this case or Copy returns
    // false, SDL draws the texture below. Either way the blend mode set above is put back before
    // returning.
    if (SoftwareBlitter* blitter = sprites.Blitter();
        blitter && SoftwareBlitter::Serves(texture, at, 0, 0, tint) &&
        blitter->Copy(renderer, texture, image.sprite, at, 0, 0, tint, opaque)) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        return;
    }
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    SDL_RenderCopy(renderer, texture, nullptr, &at);
    // The cache shares the texture with every other user of the sprite.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
}

void DrawText(SDL_Renderer* renderer, const TextCache::Text& text, const Label& label,
              const UiRect& box, float scale, Vec2 origin, float fade) {
    const float alpha = label.colour.a * fade;
    if (!text.texture || alpha <= 0) return;
    const float alignX = label.align == TextAlign::Left     ? 0
                         : label.align == TextAlign::Centre ? 0.5f
                                                            : 1;
    const float alignY = label.verticalAlign == TextVerticalAlign::Top      ? 0
                         : label.verticalAlign == TextVerticalAlign::Middle ? 0.5f
                                                                            : 1;
    // The free space is shared out by the align factor: a box 100 wide at scale 2 with text 60
    // pixels wide leaves 140, so centred text starts 70 in. text.width leaves out the shadow,
    // which therefore does not shift the text.
    const float x = origin.x + box.x * scale + (box.w * scale - text.width) * alignX;
    const float y = origin.y + box.y * scale + (box.h * scale - text.height) * alignY;
    // The label's alpha fades the text and its baked shadow together, with no new texture.
    SDL_SetTextureAlphaMod(text.texture, ChannelByte(alpha));
    // Only the corner is rounded; the size comes from the texture's own part, so text is never
    // stretched by rounding.
    const SDL_Rect corner = Snap(x, y, 0, 0);
    const SDL_Rect at{corner.x + text.drawn.x, corner.y + text.drawn.y, text.drawn.w, text.drawn.h};
    SDL_RenderCopy(renderer, text.texture, &text.source, &at);
}

}  // namespace

UiRect UiSystem::Mapping::Apply(const UiRect& r) const {
    Vec2 a = Apply(Vec2{r.x, r.y});
    // Two opposite corners are mapped rather than a corner and a size, so either may come out as
    // the smaller one.
    Vec2 b = Apply(Vec2{r.x + r.w, r.y + r.h});
    // A negative scale mirrors the rect; the UI draws it unmirrored.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

namespace {
std::vector<const UiSystem*> liveSystems;  // one a scene, in practice
}  // namespace

// TextCache keeps a reference to the fonts, so they must be made before it and outlive it.
UiSystem::UiSystem(Scene& scene)
    : scene(scene), fonts(std::make_unique<Fonts>()), texts(std::make_unique<TextCache>(*fonts)) {
    liveSystems.push_back(this);
}

UiSystem::~UiSystem() { std::erase(liveSystems, this); }

const UiSystem* UiSystem::Of(const Scene& scene) {
    for (const UiSystem* system : liveSystems)
        if (&system->scene == &scene) return system;
    return nullptr;
}

// A pinned shape wins over the one worked out from the output's size and insets. SetSafeInsets and
// PinShape only store their values, which take effect at the next call here; Draw makes one each
// time.
void UiSystem::SetOutput(int width, int height) {
    layout = ScreenLayout::Of(pinned ? *pinned : ScreenLayout::ShapeOf(width, height, insets),
                              width, height);
}

void UiSystem::SetSafeInsets(SafeInsets px) { insets = px; }
void UiSystem::PinShape(std::optional<ScreenShape> shape) { pinned = shape; }

Vec2 UiSystem::ToWindow(Vec2 reference) const {
    const Vec2 at = layout.ToOutput(reference);
    return {outputCorner.x + at.x, outputCorner.y + at.y};
}

Vec2 UiSystem::ToReference(Vec2 px) const {
    // The corner is taken off before the layout converts, the reverse of the order in ToWindow.
    return layout.ToReference({px.x - outputCorner.x, px.y - outputCorner.y});
}

std::vector<Screen*> UiSystem::ShownScreens() const {
    std::vector<Screen*> screens;
    ListShownScreens(screens);
    return screens;
}

// The result runs from back to front. Equal sortOrder keeps tree order, because only a strictly
// smaller one moves forward: 5, 0, 5 becomes 0, 5, 5 with the first 5 still ahead.
void UiSystem::ListShownScreens(std::vector<Screen*>& screens) const {
    screens.clear();
    for (const KnownScreen& known : KnownScreens())
        if (known.screen->Shown() && known.screen->gameObject().ActiveInHierarchy())
            screens.push_back(known.screen);
    // Insertion sort: stable like std::stable_sort, without its buffer, and the handful of
    // shown screens is mostly in order already.
    for (size_t i = 1; i < screens.size(); i++)
        for (size_t j = i; j > 0 && screens[j]->sortOrder < screens[j - 1]->sortOrder; j--)
            std::swap(screens[j], screens[j - 1]);
}

// The kept list holds hidden screens as well. ListShownScreens tests Shown and activity on every
// call, so showing or hiding a screen needs no search.
const std::vector<UiSystem::KnownScreen>& UiSystem::KnownScreens() const {
    // Before the scene starts no screen says it was made, so it is walked every time.
    if (!scene.Started() || !screensFound || knownScreensMade != Screen::Made() ||
        !KnownScreensHold())
        FindScreens();
    return knownScreens;
}

// Screens keep their order among themselves unless one of them or an object above one moves
// to another parent (it goes last among its new siblings) or goes; anything else in the tree
// may come, go and move without touching it.
bool UiSystem::KnownScreensHold() const {
    for (const KnownScreen& known : knownScreens) {
        // The handle is resolved before anyone uses the Screen pointer kept beside it, which is
        // valid only while its object exists.
        const GameObject* object = scene.Get(known.object);
        if (!object) return false;
        const GameObject* parent = object->Parent();
        // The recorded parents are only compared, never followed, as they may be gone. A parent
        // that has run out is null and matches no recorded entry, so the step upwards never starts
        // from null.
        for (size_t i = 0; i < known.chainLength; i++, parent = parent->Parent())
            if (parent != knownChains[known.chainStart + i]) return false;
        // Something is left above the recorded chain, as when a former root was put under another
        // object.
        if (parent) return false;
    }
    return true;
}

// Walks the tree depth first with its own stack. Roots and children are pushed in reverse so that
// the first is popped first, which gives the tree order that sorting by sortOrder then preserves.
// Screens nested in other screens are found too.
void UiSystem::FindScreens() const {
    screenSearches++;
    screensFound = true;
    knownScreensMade = Screen::Made();
    knownScreens.clear();
    knownChains.clear();
    // Inactive objects too: switching one on needs no new search.
    std::vector<GameObject*>& stack = walkStack;
    stack.assign(scene.Roots().rbegin(), scene.Roots().rend());
    while (!stack.empty()) {
        GameObject* object = stack.back();
        stack.pop_back();
        if (Screen* screen = object->GetComponent<Screen>()) {
            // The chains share one vector and are kept as start and length, since pointers into it
            // would not survive its growth.
            const size_t start = knownChains.size();
            for (GameObject* p = object->Parent(); p; p = p->Parent()) knownChains.push_back(p);
            knownScreens.push_back({screen, object->Handle(), start, knownChains.size() - start});
        }
        const auto& children = object->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
}

namespace {
bool FillsParent(const RectTransform* rect) {
    return !rect || (rect->anchorMin == Vec2{0, 0} && rect->anchorMax == Vec2{1, 1} &&
                     rect->sizeDelta == Vec2{0, 0} && rect->anchoredPosition == Vec2{0, 0});
}
}  // namespace

// Computes one object's place from its parent's. With an unscaled parent, a scale of 2 about a
// pivot at 100 gives the offset 100 * (1 - 2) = -100, so 100 stays at 100 and 110 goes to 120.
// Children receive the unscaled layout and the mapping separately, so scale is not applied twice.
UiSystem::Step UiSystem::Apply(const GameObject& object, const Step& parent) {
    const auto* rect = object.GetComponent<RectTransform>();
    // A fill keeps its parent's rect, and the safe area inside it; anything else is placed in
    // that safe area and lays its own children out on itself.
    const bool fills = FillsParent(rect);
    // A missing RectTransform counts as filling, so `rect` is not null where it is used here.
    const UiRect layout = fills ? parent.layout : rect->Layout(parent.safe);
    const UiRect safe = fills ? parent.safe : layout;
    const Vec2 pivot = rect ? rect->PivotPoint(layout) : layout.Centre();
    const Vec2 s{object.localScale->x, object.localScale->y};
    const Mapping& up = parent.mapping;
    // Scaling about the pivot, then the parent's mapping.
    Mapping own{{up.scale.x * s.x, up.scale.y * s.y},
                {up.offset.x + up.scale.x * pivot.x * (1 - s.x),
                 up.offset.y + up.scale.y * pivot.y * (1 - s.y)}};
    return {own, layout, safe, own.Apply(layout)};
}

UiSystem::Step UiSystem::ScreenStep() const {
    return {Mapping{}, layout.screen, layout.safe, layout.screen};
}

// Parents come before their children, so children are drawn over them and hit first. An inactive
// object hides its whole subtree, and a nested Screen is left out because it is placed as a screen
// of its own.
void UiSystem::Walk(GameObject& object, const Step& parent, std::vector<Placed>& out) const {
    if (!object.ActiveSelf()) return;
    const Step step = Apply(object, parent);
    out.push_back({&object, step.drawn, step.mapping.scale});
    for (GameObject* child : object.Children())
        if (!child->GetComponent<Screen>()) Walk(*child, step, out);
}

void UiSystem::Place(Screen& screen, std::vector<Placed>& out) const {
    // The screen object itself is the whole screen, whatever else it carries.
    const Step top = ScreenStep();
    out.assign(1, {&screen.gameObject(), top.drawn, {1, 1}});
    for (GameObject* child : screen.gameObject().Children())
        if (!child->GetComponent<Screen>()) Walk(*child, top, out);
}

// Gives the rect in reference units, or nothing for an object that is inactive or under no Screen.
// The chain is gathered upwards but applied from the outermost object down, since each step needs
// its parent's. A Screen's own object has an empty chain and yields the whole screen.
std::optional<UiRect> UiSystem::RectOf(const GameObject& uiObject) const {
    if (!uiObject.ActiveInHierarchy()) return std::nullopt;
    std::vector<const GameObject*>& chain = rectChain;  // from the object up to its screen
    chain.clear();
    const GameObject* o = &uiObject;
    for (; o && !o->GetComponent<Screen>(); o = o->Parent()) chain.push_back(o);
    if (!o) return std::nullopt;
    Step step = ScreenStep();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) step = Apply(**it, step);
    return step.drawn;
}

std::optional<Vec2> UiSystem::CentreOf(const GameObject& uiObject) const {
    const auto rect = RectOf(uiObject);
    if (!rect) return std::nullopt;
    return ToWindow(rect->Centre());
}

void UiSystem::Draw(SDL_Renderer* renderer, SpriteCache& sprites, SDL_Rect output,
                    const std::function<void()>& overlay) {
    outputCorner = {output.x, output.y};
    SetOutput(output.w, output.h);
    const float scale = layout.scale;
    const Vec2 screenOrigin = ToWindow({0, 0});
    ListShownScreens(drawnScreens);
    for (Screen* screen : drawnScreens) {
        // At progress 0.25, an introSlide of 40 at scale 2 draws the screen 0.75 * 40 * 2 = 60
        // pixels lower. Only drawing slides and fades; Place, and with it hit testing, uses the
        // resting rects.
        const float intro = screen->IntroProgress(scene.time.RealTime());
        const Vec2 origin{screenOrigin.x,
                          screenOrigin.y + (1 - intro) * screen->introSlide * scale};
        Place(*screen, placed);
        for (const Placed& p : placed) {
            const SDL_Rect at = Snap(origin.x + p.rect.x * scale, origin.y + p.rect.y * scale,
                                     p.rect.w * scale, p.rect.h * scale);
            if (const auto* image = p.object->GetComponent<Image>(); image && image->Enabled())
                DrawImage(renderer, sprites, *image, at, intro);
            const auto* label = p.object->GetComponent<Label>();
            // Text size follows the vertical scale alone, and a mirrored object keeps its text
            // upright. The box sizes below use only the screen's scale, because p.rect already
            // includes the object's.
            const float textScale = scale * std::fabs(p.scale.y);
            if (label && label->Enabled() && textScale > 0.01f) {
                const int wrapWidth = static_cast<int>(std::floor(p.rect.w * scale));
                const int boxHeight = static_cast<int>(std::floor(p.rect.h * scale));
                DrawText(renderer, texts->Get(renderer, *label, textScale, wrapWidth, boxHeight),
                         *label, p.rect, scale, origin, intro);
            }
        }
        if (screen->worldOverlay && overlay) overlay();
    }
    // Must come after the last screen: texts not drawn since the previous sweep are freed, and
    // those of screens still to come would be among them.
    texts->Sweep();
}

GameObject* UiSystem::HitTest(Vec2 px) const { return HitTestAt(ToReference(px)); }

// Searches from the topmost screen and the last placed object back, so what is drawn on top wins.
// Only enabled images marked raycastTarget count, whatever their alpha; labels take no touches.
// Its lists are separate from Draw's, so a hit test made from the overlay does not disturb the
// drawing loop.
GameObject* UiSystem::HitTestAt(Vec2 at) const {
    ListShownScreens(hitScreens);
    for (auto screen = hitScreens.rbegin(); screen != hitScreens.rend(); ++screen) {
        Place(**screen, hitPlaced);
        for (auto p = hitPlaced.rbegin(); p != hitPlaced.rend(); ++p) {
            const auto* image = p->object->GetComponent<Image>();
            if (image && image->Enabled() && image->raycastTarget && p->rect.Contains(at))
                return p->object;
        }
    }
    return nullptr;
}

// Climbs from the hit object to the nearest one with an enabled handler, so an icon inside a
// button presses the button. The Screen's own handlers are tried before the climb stops.
GameObject* UiSystem::HandlerTarget(GameObject* hit) const {
    for (GameObject* o = hit; o; o = o->Parent()) {
        if (HasHandler(*o)) return o;
        if (o->GetComponent<Screen>()) break;  // touches do not leave their screen
    }
    return nullptr;
}

// Calls may nest: each one lists its handlers above `base` and cuts the shared stack back to it.
// The loop uses indices because a nested call can make the vector grow and move. A handler
// switched off by an earlier one in the same round is still called.
template <class Call>
void UiSystem::EachHandler(const GameObject& object, Call call) {
    // Listed before the first call: a handler may switch another one on or off.
    const size_t base = handlerStack.size();
    for (auto& c : object.Components())
        if (PointerHandler* h = EnabledHandler(c.get())) handlerStack.push_back(h);
    const size_t end = handlerStack.size();
    for (size_t i = base; i < end; i++) call(*handlerStack[i]);
    handlerStack.resize(base);
}

void UiSystem::PointerDown(Vec2 px) { PointerDownAt(ToReference(px)); }
void UiSystem::PointerMove(Vec2 px) { PointerMoveAt(ToReference(px)); }
void UiSystem::PointerUp(Vec2 px) { PointerUpAt(ToReference(px)); }

// Every handler hears the press before any gets the first drag, which carries the same position,
// so a handler that only follows drags reacts to a plain tap. The handle is stored instead of the
// pointer because the object may be gone before the release.
void UiSystem::PointerDownAt(Vec2 at) {
    pressed.reset();
    GameObject* target = HandlerTarget(HitTestAt(at));
    if (!target) return;
    pressed = target->Handle();
    const PointerEvent event{at, RectOf(*target).value_or(UiRect{})};
    EachHandler(*target, [](PointerHandler& h) { h.OnPointerDown(); });
    EachHandler(*target, [&event](PointerHandler& h) { h.OnPointerDrag(event); });
}

// The pointer may leave the rect and the drag goes on. The rect is worked out on each move, as the
// object may have moved; while the object is inactive moves are ignored, but the press is kept.
void UiSystem::PointerMoveAt(Vec2 at) {
    if (!pressed) return;
    GameObject* target = scene.Get(*pressed);
    if (!target) return;
    const auto rect = RectOf(*target);
    if (!rect) return;
    const PointerEvent event{at, *rect};
    EachHandler(*target, [&event](PointerHandler& h) { h.OnPointerDrag(event); });
}

// The press is forgotten before any handler runs. OnPointerUp comes wherever the release happens,
// and the hit test for the click follows it, so it sees what those handlers changed.
void UiSystem::PointerUpAt(Vec2 at) {
    if (!pressed) return;
    GameObject* target = scene.Get(*pressed);
    pressed.reset();
    if (!target) return;
    EachHandler(*target, [](PointerHandler& h) { h.OnPointerUp(); });
    // Releasing off the pressed object cancels the click, as on every phone.
    if (HandlerTarget(HitTestAt(at)) != target) return;
    EachHandler(*target, [](PointerHandler& h) { h.OnPointerClick(); });
}
