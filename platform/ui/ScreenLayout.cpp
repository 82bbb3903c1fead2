#include "platform/ui/ScreenLayout.h"

#include <algorithm>

ScreenShape ScreenLayout::ShapeOf(int width, int height, SafeInsets insets) {
    if (width <= 0 || height <= 0) return {};
    // A device may report insets that leave nothing between them; the safe area then keeps
    // no room rather than turning inside out.
    const float w = float(width), h = float(height);
    const float top = std::clamp(insets.top, 0.0f, h);
    const float bottom = std::clamp(insets.bottom, 0.0f, h - top);
    const float left = std::clamp(insets.left, 0.0f, w);
    const float right = std::clamp(insets.right, 0.0f, w - left);
    // The reference must fit the safe area, not only the screen: the screens are designed on
    // it, and a status bar or a notch would otherwise push their top and bottom rows together.
    float scale = std::min(w / referenceWidth, h / referenceHeight);
    const float safeW = w - left - right, safeH = h - top - bottom;
    if (safeW > 0 && safeH > 0)
        scale = std::min({scale, safeW / referenceWidth, safeH / referenceHeight});
    ScreenShape shape;
    shape.size = {w / scale, h / scale};
    shape.top = top / scale;
    shape.bottom = bottom / scale;
    shape.left = left / scale;
    shape.right = right / scale;
    return shape;
}

ScreenLayout ScreenLayout::Of(const ScreenShape& shape, int width, int height) {
    ScreenLayout layout;
    layout.shape = shape;
    const Vec2 size = shape.size;
    layout.screen = {(referenceWidth - size.x) / 2, (referenceHeight - size.y) / 2, size.x, size.y};
    layout.safe = {layout.screen.x + shape.left, layout.screen.y + shape.top,
                   std::max(0.0f, size.x - shape.left - shape.right),
                   std::max(0.0f, size.y - shape.top - shape.bottom)};
    if (width <= 0 || height <= 0 || size.x <= 0 || size.y <= 0) {
        layout.scale = 0;
        return layout;
    }
    layout.scale = std::min(width / size.x, height / size.y);
    layout.origin = {(width - referenceWidth * layout.scale) / 2,
                     (height - referenceHeight * layout.scale) / 2};
    layout.output = {-layout.origin.x / layout.scale, -layout.origin.y / layout.scale,
                     width / layout.scale, height / layout.scale};
    return layout;
}

UiRect ScreenLayout::Field() const {
    const float h = std::min(output.h, output.w * referenceHeight / referenceWidth);
    const float w = h * referenceWidth / referenceHeight;
    const Vec2 centre = output.Centre();
    return {centre.x - w / 2, centre.y - h / 2, w, h};
}

Vec2 ScreenLayout::ToReference(Vec2 px) const {
    if (scale <= 0) return {-1, -1};
    return {(px.x - origin.x) / scale, (px.y - origin.y) / scale};
}
