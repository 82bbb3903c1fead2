#pragma once

#include "platform/math/Vec.h"
#include "platform/ui/RectTransform.h"

// The shape of the screen the UI is laid out on, in reference pixels: the game is designed on
// the 1080x1920 reference box, and a screen of another shape reaches past it on two sides (a
// tall phone above and below, a tablet left and right). `size` is the whole screen, centred
// on the reference box; the insets keep the safe area clear of a notch, rounded corners or a
// home bar. Only this decides where UI objects sit, so a recorded run keeps it (see Replay).
struct ScreenShape {
    Vec2 size{1080, 1920};
    float top = 0, right = 0, bottom = 0, left = 0;
    friend bool operator==(const ScreenShape&, const ScreenShape&) = default;
};

// A screen's insets in output pixels, as a device reports its safe area.
struct SafeInsets {
    float top = 0, right = 0, bottom = 0, left = 0;
};

// How the reference maps onto an output: drawn at `scale` output pixels per reference pixel,
// the largest that lets the reference box fit both the output and its safe area, centred in
// the output; the screen and its safe area are rects in reference pixels around that box.
// Without insets the box is the play field (PlayField::Fit).
class ScreenLayout {
  public:
    static constexpr float referenceWidth = 1080;
    static constexpr float referenceHeight = 1920;

    // The whole output of `width` x `height` pixels, with its safe area's insets.
    static ScreenShape ShapeOf(int width, int height, SafeInsets insets = {});
    // `shape` shown on such an output: fitted whole and centred. For the output's own shape
    // the screen fills it; a recorded shape replayed in another window is letterboxed.
    static ScreenLayout Of(const ScreenShape& shape, int width, int height);

    ScreenShape shape;
    float scale = 1;  // output pixels per reference pixel
    Vec2 origin;      // where the reference box's top-left corner lands, in output pixels
    UiRect screen{0, 0, referenceWidth, referenceHeight};
    UiRect safe{0, 0, referenceWidth, referenceHeight};
    // The whole output: the screen, or more around it when a pinned shape is letterboxed.
    UiRect output{0, 0, referenceWidth, referenceHeight};

    // Where the world's camera view is drawn (PlayField::Fit): the largest 9:16 rect in the
    // middle of the output.
    UiRect Field() const;

    Vec2 ToOutput(Vec2 reference) const {
        return {origin.x + reference.x * scale, origin.y + reference.y * scale};
    }
    Vec2 ToReference(Vec2 px) const;
    bool Landscape() const { return shape.size.x > shape.size.y; }
};
