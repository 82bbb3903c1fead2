#pragma once

#include "platform/math/Vec.h"
#include "platform/scene/Component.h"

// An axis-aligned rectangle in reference pixels. UI space has its origin at the top-left
// corner of the 1080x1920 reference screen and y grows downwards, as on a phone's display.
struct UiRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    Vec2 Centre() const { return {x + w / 2, y + h / 2}; }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

// Where a UI object sits inside its parent's rect. Anchors are fractions of the parent rect,
// (0, 0) its top-left and (1, 1) its bottom-right corner:
//  - anchorMin == anchorMax on an axis: the object has the fixed size sizeDelta on that axis,
//    and its pivot sits anchoredPosition away from the anchor point;
//  - anchorMin < anchorMax: the object stretches between the two anchor lines; sizeDelta is
//    added to that span (negative values inset it) and anchoredPosition shifts it.
// The pivot is a fraction of the object's own rect ((0.5, 0.5) its centre); it is also the
// point the object's scale grows from. An object without a RectTransform fills its parent.
class RectTransform : public Behaviour<RectTransform> {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    UiRect Layout(const UiRect& parent) const;
    // The pivot's place inside `rect`, the rect Layout gave.
    Vec2 PivotPoint(const UiRect& rect) const;
};
