#include "platform/ui/Button.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace {
// The button's own picture is tinted white; its icon and caption keep their colours and
// only share the alpha.
void Fade(GameObject& object, float alpha, bool isButton) {
    if (auto* image = object.GetComponent<Image>())
        image->colour = isButton ? Colour::White(alpha)
                                 : Colour{image->colour.r, image->colour.g, image->colour.b, alpha};
    if (auto* label = object.GetComponent<Label>()) label->colour.a = alpha;
    for (GameObject* child : object.Children()) Fade(*child, alpha, false);
}
}  // namespace

void Button::OnPointerClick() {
    if (!interactable) return;
    if (clicking) {  // a handler clicked this button again: that click gets a list of its own
        auto handlers = onClick;
        for (auto& h : handlers) h();
        return;
    }
    clicking = true;
    running = onClick;
    for (auto& h : running) h();
    running.clear();  // what the handlers hold on to goes with the click
    clicking = false;
}

void Button::SetUsable(bool usable, float alphaWhenUnusable) {
    interactable = usable;
    Fade(gameObject(), usable ? 1.0f : alphaWhenUnusable, true);
}
