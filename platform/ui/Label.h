#pragma once

#include <string>
#include <vector>

#include "platform/math/Vec.h"
#include "platform/scene/Component.h"
#include "platform/ui/RichText.h"

enum class TextAlign { Left, Centre, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

// A rich-text label filling its object's rect: `text` is markup (see RichText), wrapped at
// spaces to the rect's width. The colour is the base colour of the text; its alpha also
// fades the runs that carry a colour of their own. The house style puts a soft dark shadow
// under the text, which `shadow` turns off.
class Label : public Behaviour<Label> {
  public:
    std::string text;
    // The string table's key `text` was taken from, when it follows the language in force
    // (see Strings); empty for a text a component writes.
    std::string textKey;
    int fontSize = 48;  // reference pixels
    Colour colour = Colour::White();
    bool bold = false;  // the whole label in bold, as <b> does for a part
    TextAlign align = TextAlign::Centre;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
    bool wrap = true;
    bool shadow = true;

    // The runs to draw at `scale` window pixels per reference pixel, at full alpha: the label's
    // alpha is applied when the text is drawn, so a fade does not lay the text out again.
    std::vector<TextRun> Runs(float scale) const;
};
