#include "platform/ui/RectTransform.h"

UiRect RectTransform::Layout(const UiRect& parent) const {
    const float left = parent.x + anchorMin.x * parent.w;
    const float top = parent.y + anchorMin.y * parent.h;
    const float spanX = (anchorMax.x - anchorMin.x) * parent.w;
    const float spanY = (anchorMax.y - anchorMin.y) * parent.h;
    const float w = spanX + sizeDelta.x;
    const float h = spanY + sizeDelta.y;
    // The pivot lands on the point of the anchor span that matches it, moved by anchoredPosition.
    const float pivotX = left + spanX * pivot.x + anchoredPosition.x;
    const float pivotY = top + spanY * pivot.y + anchoredPosition.y;
    return {pivotX - w * pivot.x, pivotY - h * pivot.y, w, h};
}

Vec2 RectTransform::PivotPoint(const UiRect& rect) const {
    return {rect.x + rect.w * pivot.x, rect.y + rect.h * pivot.y};
}
