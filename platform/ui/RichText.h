#pragma once

#include <string>
#include <string_view>
#include <vector>

// RGBA, each 0..1. Kept local so the parser needs nothing from the renderer.
struct RichColour {
    float r;
    float g;
    float b;
    float a;
    bool operator==(const RichColour&) const = default;
};

struct TextStyle {
    RichColour colour;
    int size;  // reference pixels
    bool bold;
    bool operator==(const TextStyle&) const = default;
};

// A piece of a label drawn in one style, or a line break (lineBreak set, text empty). A line
// break carries the style in force where it stands, so an empty line still has a height.
struct TextRun {
    std::string text;
    RichColour colour;
    int size;
    bool bold;
    bool lineBreak;
    bool operator==(const TextRun&) const = default;
};

// The markup of UI labels:
//   <color=yellow> <color="red"> <color=#rrggbb> <color=#rrggbbaa> ... </color>
//   <size=48> <size=+80> <size=-8> ... </size>      sizes in reference pixels, never below 1
//   <b> ... </b>
//   <br> or a newline character                      a line break
// Tag and colour names ignore case; tags of one kind nest and a closing tag ends the innermost
// one of its kind. A closing tag with nothing of its kind open is dropped: texts written for
// other labels carry such strays and the player must not see them. Anything else that is not
// exactly one of these tags is shown as written, so a typo in a text file is visible on screen
// instead of silently eating text.
class RichText {
  public:
    // Adjacent text in the same style comes back as one run; there are no empty text runs.
    // UTF-8 passes through byte for byte.
    static std::vector<TextRun> Parse(std::string_view markup, RichColour baseColour, int baseSize);
};
