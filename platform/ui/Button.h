#pragma once

#include <functional>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/PointerHandler.h"

// A clickable UI object (it needs an Image as its raycast target). A click is a pointer
// down and up on the same button. A button that cannot be used is not interactable: it
// calls nothing, and SetUsable draws it white at a lower alpha, caption and icon included.
class Button : public Behaviour<Button>, public PointerHandler {
  public:
    static constexpr float disabledAlpha = 0.3f;

    bool interactable = true;
    std::vector<std::function<void()>> onClick;  // scene data: what the button does

    // Interactable and opaque white, or not interactable and white at `alphaWhenUnusable`.
    void SetUsable(bool usable, float alphaWhenUnusable = disabledAlpha);

    void OnPointerClick() override;

  private:
    // The handlers bound when the click came, which all run even if one rebinds the button;
    // kept for the next click, so that a click needs no new list.
    std::vector<std::function<void()>> running;
    bool clicking = false;
};
