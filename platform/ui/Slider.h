#pragma once

#include <functional>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/PointerHandler.h"

class RectTransform;

// A horizontal bar showing a value from 0 to 1. Its object's Image is the track (and the
// raycast target); `fill` stretches from the left edge to the value, `handle` sits at the value.
// Both are children of the slider laid out by it. An interactable slider follows the finger.
class Slider : public Behaviour<Slider>, public PointerHandler {
  public:
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    bool interactable = true;
    std::vector<std::function<void(float)>> onValueChanged;  // scene data

    float Value() const { return value; }
    // Clamps to 0..1, moves the fill and the handle, and tells the listeners when it changed.
    void SetValue(float newValue);

    void OnPointerDrag(const PointerEvent& event) override;
    void RemapReferences(const ReferenceMap& map) override;

  protected:
    void OnCreate() override;

  private:
    void Place();
    float value = 0;
};
