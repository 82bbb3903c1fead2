#pragma once

#include <SDL_rect.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/math/Vec.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

struct SDL_Renderer;
class Scene;
class Screen;
class SpriteCache;
class Fonts;
class TextCache;
class PointerHandler;

// Draws the shown screens and routes the pointer to them. The screens are laid out on the
// 1080x1920 reference (see RectTransform) and mapped uniformly onto the viewport, the 9:16
// play rect in window pixels; every pointer position given here is in window pixels.
//
// Drawing: screens in ascending sortOrder (equal orders in scene order), each screen's objects
// in tree order, so children cover their parents and later siblings the earlier ones; on one
// object its Image comes before its Label. Only shown screens, active objects and enabled
// components draw. A screen below another screen's object is drawn as its own screen. An
// object's scale grows it, its text and its children from its pivot; the UI ignores rotation.
//
// Touches: see PointerHandler. The target is the topmost Image with raycastTarget under the
// pointer, across all shown screens, so such an Image swallows the touch for whatever is
// below it, whether or not anything on it handles pointers.
//
// On SDL's software renderer, stretched and large faded art goes through the sprite cache's
// SoftwareBlitter (see there).
class UiSystem {
  public:
    static constexpr float referenceWidth = 1080;
    static constexpr float referenceHeight = 1920;

    explicit UiSystem(Scene& scene);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    void SetViewport(SDL_Rect viewportPx);
    // Also takes `viewport` as the pointer's viewport from now on. `overlay` runs right after
    // each shown screen that asks for the world's overlay.
    void Draw(SDL_Renderer* renderer, SpriteCache& sprites, SDL_Rect viewport,
              const std::function<void()>& overlay = {});

    void PointerDown(Vec2 px);
    void PointerUp(Vec2 px);
    void PointerMove(Vec2 px);
    // The same with the position on the reference already: how a recorded run is played, so
    // that it meets the very positions the UI met when it was recorded.
    void PointerDownAt(Vec2 reference);
    void PointerUpAt(Vec2 reference);
    void PointerMoveAt(Vec2 reference);
    Vec2 ToReference(Vec2 px) const;

    // The centre of a UI object in window pixels; none when it is not on a screen or inactive.
    std::optional<Vec2> CentreOf(const GameObject& uiObject) const;
    // The object whose Image takes a touch at `px`, or null.
    GameObject* HitTest(Vec2 px) const;
    // The screens that draw and take touches now, in drawing order (lowest sortOrder first).
    std::vector<Screen*> ShownScreens() const;
    void ListShownScreens(std::vector<Screen*>& out) const;  // the same, into a kept list
    // How often the scene was walked for its screens: once, then again only after a screen
    // was made or an object holding one was moved or destroyed.
    uint64_t ScreenSearches() const { return screenSearches; }
    // The object's drawn rect in reference pixels; none when it is not on a screen or inactive.
    std::optional<UiRect> RectOf(const GameObject& uiObject) const;

  private:
    // Maps an object's local layout space to reference pixels: scale, then offset.
    struct Mapping {
        Vec2 scale{1, 1};
        Vec2 offset{0, 0};
        Vec2 Apply(Vec2 p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
        UiRect Apply(const UiRect& r) const;
    };
    struct Placed {
        GameObject* object;
        UiRect rect;  // as drawn, in reference pixels
        Vec2 scale;   // the scale of the object and its parents, which its text grows with too
    };
    struct Step {
        Mapping mapping;  // for the object's children
        UiRect layout;    // the object's rect in its own layout space
        UiRect drawn;
    };

    void Place(Screen& screen, std::vector<Placed>& placed) const;
    void Walk(GameObject& object, const Mapping& parent, const UiRect& parentLayout,
              std::vector<Placed>& out) const;
    static Step Apply(const GameObject& object, const Mapping& parent, const UiRect& parentLayout);
    // Every screen of the scene in tree order, shown or not, with the chain of parents it was
    // found under; walked again only when that no longer holds.
    struct KnownScreen {
        Screen* screen;
        ObjectHandle object;
        size_t chainStart;  // into knownChains, the screen's parents from the nearest up
        size_t chainLength;
    };
    const std::vector<KnownScreen>& KnownScreens() const;
    bool KnownScreensHold() const;
    void FindScreens() const;
    GameObject* HandlerTarget(GameObject* hit) const;
    GameObject* HitTestAt(Vec2 reference) const;
    // Calls `call` on each enabled PointerHandler of the object.
    template <class Call>
    void EachHandler(const GameObject& object, Call call);
    Vec2 ToWindow(Vec2 reference) const;
    float Scale() const;

    Scene& scene;
    SDL_Rect viewport{0, 0, static_cast<int>(referenceWidth), static_cast<int>(referenceHeight)};
    std::unique_ptr<Fonts> fonts;
    std::unique_ptr<TextCache> texts;
    std::optional<ObjectHandle> pressed;
    // Kept between frames, so that drawing allocates nothing once the screens have settled.
    mutable std::vector<GameObject*> walkStack;
    mutable std::vector<KnownScreen> knownScreens;
    mutable std::vector<GameObject*> knownChains;
    mutable uint64_t knownScreensMade = 0;  // Screen::Made() when they were found
    mutable bool screensFound = false;
    mutable uint64_t screenSearches = 0;
    std::vector<Screen*> drawnScreens;
    std::vector<Placed> placed;
    // Kept between taps, so that a touch allocates nothing either. Handlers are listed on a
    // stack, each call on its own part of it: a handler may set off another touch.
    mutable std::vector<Screen*> hitScreens;
    mutable std::vector<Placed> hitPlaced;
    mutable std::vector<const GameObject*> rectChain;
    std::vector<PointerHandler*> handlerStack;
};
