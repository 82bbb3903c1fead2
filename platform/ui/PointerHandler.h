#pragma once

#include "platform/ui/RectTransform.h"

// Where the pointer is, in reference pixels, with the rect of the object that took the press.
struct PointerEvent {
    Vec2 position;
    UiRect rect;
};

// Implemented by components that want the pointer events of the UI object they sit on.
// The UI sends a press to the topmost raycast target under the pointer (or, when that object
// has no handler, to its nearest ancestor that has one). The release goes to the object that
// took the press, wherever the pointer is by then, so a hold always ends; the click follows
// only when the release is over that same object.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
    virtual void OnPointerClick() {}
    // Right after the press and at every move while pressed: what a drag needs.
    virtual void OnPointerDrag(const PointerEvent& event) { (void)event; }
};
