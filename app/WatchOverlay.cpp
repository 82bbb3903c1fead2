#include "app/WatchOverlay.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"
#include "scene/ScreenKit.h"

namespace {
const std::string banner = "watch.banner";
const std::string leaveCaption = "watch.leave";

// Nothing on the overlay may swallow a touch meant for the watched game below it.
void TakeNoTouches(GameObject& object) {
    if (Image* image = object.GetComponent<Image>()) image->raycastTarget = false;
    for (GameObject* child : object.Children()) TakeNoTouches(*child);
}
}  // namespace

WatchOverlay::WatchOverlay(Scene& scene, GameObject& ui) {
    ScreenKit kit(scene);
    Screen& screen = kit.MakeScreen(ui, "Watch Screen", sortOrder, true);
    GameObject& root = screen.gameObject();
    Label& title =
        kit.MakeLabel(root, "Watch Banner", Spot::TopCentre(440, {900, 80}), banner, 48, true);
    title.colour = ScreenKit::Hex(ScreenKit::gold);
    leave = &kit.MakeButton(root, "Leave Watch Button", ScreenKit::ButtonStyle::Secondary,
                            Spot::TopLeft({48, 120}, {300, 150}), leaveCaption, "", [] {})
                 .gameObject();
    marker = &kit.MakeObject(root, "Touch Marker",
                             {{0, 0}, {0.5f, 0.5f}, {0, 0}, {markerSize, markerSize}});
    kit.MakeImage(*marker, "ui/touch_marker.svg");
    marker->SetActive(false);
    TakeNoTouches(root);
}

void WatchOverlay::Touch(Replay::Input::Kind kind, Vec2 reference, const UiSystem& ui) {
    using Kind = Replay::Input::Kind;
    if (kind == Kind::PointerUp) {
        held = false;
        lingerSteps = tapSteps;
        return;
    }
    if (kind == Kind::PointerDown) held = true;
    if (!held) return;  // a move with nothing pressed shows nothing
    marker->SetActive(true);
    // Its anchor sits wherever the screen's layout puts the top-left (the safe area's, on a
    // phone with a notch): moved by what it is off by, it lands on the touch on every shape.
    auto& rect = *marker->GetComponent<RectTransform>();
    if (std::optional<UiRect> drawn = ui.RectOf(*marker))
        rect.anchoredPosition = rect.anchoredPosition + (reference - drawn->Centre());
}

void WatchOverlay::AfterStep() {
    if (held || lingerSteps == 0) return;
    if (--lingerSteps == 0) marker->SetActive(false);
}

bool WatchOverlay::LeaveAt(Vec2 reference, const UiSystem& ui) const {
    std::optional<UiRect> rect = ui.RectOf(*leave);
    return rect && rect->Contains(reference);
}
