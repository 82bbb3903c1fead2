#pragma once

// Implemented by components that want the pointer events of the UI object they sit on.
// The UI sends them to the topmost raycast target under the pointer.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
    virtual void OnPointerClick() {}
};
