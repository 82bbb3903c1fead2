#pragma once

#include <string>
#include <vector>

#include "platform/ui/RichText.h"

class Fonts;
class Label;

// A piece of one line, drawn in one style; x is from the line's left edge.
struct TextPiece {
    std::string text;
    RichColour colour;
    int size;
    bool bold;
    int face;  // of Fonts: the first that has every character of the piece
    float x;
    float width;
};

// Pieces share the line's baseline, `ascent` below the line's top.
struct TextLine {
    std::vector<TextPiece> pieces;
    float width = 0;
    float height = 0;
    float ascent = 0;
};

// Breaks runs into lines: at every line break, and at spaces wherever the next word would
// pass maxWidth (0 or less: no wrapping). A word longer than a whole line is cut between
// characters. Spaces where a line wraps are dropped, so wrapped lines align cleanly; spaces
// the writer put at the start of a paragraph stay. A piece holds characters of one font face
// (Fonts::Face), so a text in two scripts is drawn from two fonts. Sizes and widths are in the units of the
// runs' sizes (the fonts' pixels).
class TextLayout {
  public:
    static std::vector<TextLine> Lay(const std::vector<TextRun>& runs, Fonts& fonts,
                                     float maxWidth);
    // `label`'s lines at `scale`, made smaller step by step while they do not fit a box of
    // boxWidth x boxHeight (down to minFit of their size, where they stay even if they do not
    // fit): a translation a little longer than the text its label was made for still shows
    // whole. Wraps at boxWidth when the label wraps. Returns the factor it made them smaller by.
    static constexpr float minFit = 0.6f;
    static float Fit(const Label& label, float scale, float boxWidth, float boxHeight, Fonts& fonts,
                     std::vector<TextLine>& lines);
    static float Height(const std::vector<TextLine>& lines);
    static float Width(const std::vector<TextLine>& lines);
};
