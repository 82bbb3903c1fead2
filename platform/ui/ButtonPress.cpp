#include "platform/ui/ButtonPress.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Maths.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

void ButtonPress::OnPointerDown() {
    const Button* button = gameObject().GetComponent<Button>();
    if (pressed || (button && !button->interactable)) return;
    // A press during the spring back keeps the rest size it is heading for.
    if (!settling) restScale = gameObject().localScale;
    written = gameObject().localScale;
    pressed = true;
    settling = true;
    if (Image* image = gameObject().GetComponent<Image>()) {
        restColour = image->colour;
        shadedColour = {restColour.r * pressedShade, restColour.g * pressedShade,
                        restColour.b * pressedShade, restColour.a};
        image->colour = shadedColour;
    }
}

void ButtonPress::OnPointerUp() { Release(); }

void ButtonPress::OnDisable() {
    if (!pressed && !settling) return;
    Release();
    if (gameObject().localScale == written) gameObject().localScale = restScale;
    settling = false;
}

void ButtonPress::Release() {
    if (!pressed) return;
    pressed = false;
    // Whoever changed the colour while it was held (a button made unusable) has the last word.
    if (Image* image = gameObject().GetComponent<Image>(); image && image->colour == shadedColour)
        image->colour = restColour;
}

void ButtonPress::Update() {
    if (!settling) return;
    auto& scale = gameObject().localScale;
    // Someone else sized the button meanwhile (a shop marks its choice larger): theirs stands.
    if (scale != written) {
        settling = false;
        return;
    }
    const Vec3 target = pressed ? restScale * pressedScale : restScale;
    const float dt = scene().time.UnscaledFrameTime();
    // Eases towards the target: most of the way within settleSeconds, whatever the frame rate.
    const float k = settleSeconds > 0 ? 1 - Maths::Exp(-4 * dt / settleSeconds) : 1;
    scale = scale + (target - scale) * k;
    if (!pressed && std::fabs(scale->x - target.x) < 0.001f &&
        std::fabs(scale->y - target.y) < 0.001f) {
        scale = target;
        settling = false;
    }
    written = scale;
}
