#pragma once

#include <functional>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/PointerHandler.h"

// A clickable UI object (it needs an Image as its raycast target). A click is a pointer
// down and up on the same button. Not interactable: no callbacks, and its image is drawn
// white at a lower alpha (the game sets that alpha itself).
class Button : public Behaviour<Button>, public PointerHandler {
  public:
    bool interactable = true;
    std::vector<std::function<void()>> onClick;  // scene data: what the button does

    void OnPointerClick() override {
        if (!interactable) return;
        auto handlers = onClick;  // a handler may rebind the button
        for (auto& h : handlers) h();
    }
};
