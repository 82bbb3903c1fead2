/*
 * Keeps a value from 0 to 1 and mirrors it in the anchors of the fill and handle; drags reach it
 * through SetValue.
 */
#include "platform/ui/Slider.h"

#include "platform/scene/ReferenceMap.h"
#include "platform/ui/RectTransform.h"

void Slider::OnCreate() { Place(); }

void Slider::SetValue(float newValue) {
    newValue = Clamp01(newValue);
    // This also ends the recursion when a listener sets the same value.
    if (newValue == value) return;
    value = newValue;
    Place();
    auto listeners = onValueChanged;  // a listener may rebind the slider
    for (auto& listener : listeners) listener(value);
}

void Slider::Place() {
    if (fill) {
        fill->anchorMin = {0, 0};
        fill->anchorMax = {value, 1};
    }
    if (handle) {
        handle->anchorMin = {value, 0.5f};
        handle->anchorMax = {value, 0.5f};
    }
}

void Slider::OnPointerDrag(const PointerEvent& event) {
    if (!interactable || event.rect.w <= 0) return;
    // At x 250, a rect starting at 100 and 300 wide gives 0.5.
    SetValue((event.position.x - event.rect.x) / event.rect.w);
}

void Slider::RemapReferences(const ReferenceMap& map) {
    map.Fix(fill);
    map.Fix(handle);
}
