#pragma once

#include <string>
#include <vector>

#include "platform/text/Utf8.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextLayout.h"

// What is wrong with a label's text in its box (reference pixels): it is wider or taller than
// the box, or holds a character that no font draws (it would show as an empty box). Empty when
// the text fits and every glyph is there.
inline std::vector<std::string> TextFaults(const Label& label, const UiRect& box, Fonts& fonts) {
    std::vector<std::string> faults;
    std::vector<TextLine> lines;
    const float fit = TextLayout::Fit(label, 1, box.w, box.h, fonts, lines);
    const std::vector<TextRun> runs = label.Runs(fit);
    const float width = TextLayout::Width(lines), height = TextLayout::Height(lines);
    if (width > box.w || height > box.h)
        faults.push_back("overflows, even at " + std::to_string(int(fit * 100)) + " %, its " +
                         std::to_string(int(box.w)) + "x" + std::to_string(int(box.h)) +
                         " box: " + std::to_string(int(width)) + "x" + std::to_string(int(height)));
    for (const TextRun& run : runs)
        for (size_t at = 0; at < run.text.size();) {
            char32_t point = 0;
            const size_t length = DecodeUtf8(std::string_view(run.text).substr(at), point);
            if (length == 0) {
                faults.push_back("is not UTF-8");
                break;
            }
            if (fonts.Face(run.size, run.bold, point) < 0)
                faults.push_back("has no glyph for code point " + std::to_string(point) + " \"" +
                                 run.text.substr(at, length) + "\"");
            at += length;
        }
    return faults;
}
