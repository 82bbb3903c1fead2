/*
 * Parses a label's markup at reference sizes, then scales the runs to whole window pixels, never
 * below 1.
 */
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

std::vector<TextRun> Label::Runs(float scale) const {
    const RichColour base{colour.r, colour.g, colour.b, 1.0f};
    std::vector<TextRun> runs = RichText::Parse(text, base, fontSize);
    for (TextRun& run : runs) {
        run.size = std::max(1, static_cast<int>(std::lround(run.size * scale)));
        run.bold = run.bold || bold;
    }
    return runs;
}
