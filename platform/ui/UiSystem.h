#pragma once

#include <SDL_rect.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/math/Vec.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenLayout.h"

struct SDL_Renderer;
class Scene;
class Screen;
class SpriteCache;
class Fonts;
class TextCache;
class PointerHandler;

// Draws the shown screens and routes the pointer to them. The screens are designed on the
// 1080x1920 reference (see RectTransform) and laid out on the screen's own shape around it
// (see ScreenLayout), drawn uniformly scaled onto the output; every pointer position given
// here is in output pixels.
//
// A screen's rect is the whole screen. An object that fills its parent exactly (anchors 0 to 1,
// no size or position of its own, or no RectTransform) and whose parent reaches the screen's
// edges reaches them too: backdrops, dims and touch surfaces cover every phone. Everything
// else on such an object is placed in the safe area, so that a corner button sits in the
// screen's corner and clear of a notch.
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

    // The UI system that lays out this scene's screens, or null while there is none (a test's
    // scene, a replay checked on a server): for what must meet the UI where it is drawn.
    static const UiSystem* Of(const Scene& scene);

    // Lays the screens out on an output of `width` x `height` pixels, with the safe insets
    // set last, or the pinned shape shown on it.
    void SetOutput(int width, int height);
    // The safe area's insets in output pixels, for the next SetOutput.
    void SetSafeInsets(SafeInsets px);
    // Lays the screens out on `shape` whatever the output (a replay's recorded shape); none
    // follows the output again.
    void PinShape(std::optional<ScreenShape> shape);
    const ScreenLayout& Layout() const { return layout; }
    // Also lays out on `output` (its size; drawn from its corner) from now on. `overlay` runs
    // right after each shown screen that asks for the world's overlay.
    void Draw(SDL_Renderer* renderer, SpriteCache& sprites, SDL_Rect output,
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
        UiRect safe;      // where its children that do not fill it are laid out
        UiRect drawn;
    };

    void Place(Screen& screen, std::vector<Placed>& placed) const;
    void Walk(GameObject& object, const Step& parent, std::vector<Placed>& out) const;
    static Step Apply(const GameObject& object, const Step& parent);
    Step ScreenStep() const;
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

    Scene& scene;
    ScreenLayout layout;
    SDL_Point outputCorner{0, 0};
    SafeInsets insets;
    std::optional<ScreenShape> pinned;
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
