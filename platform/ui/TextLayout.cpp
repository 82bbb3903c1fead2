/*
 * Turns styled runs of text into measured lines of positioned pieces, and shrinks a label's text
 * until its lines fit a box. Characters gather into a word, which is held back until a space, a
 * possible break or the end of the text; then it is measured and joins the current line or starts
 * the next. What is held back are views into the caller's runs, so the runs must outlive the
 * builder, while the finished lines own their text. A builder serves one text, since it moves its
 * lines out at the end.
 */
#include "platform/ui/TextLayout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <string_view>

#include "platform/text/Utf8.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"

namespace {

struct Segment {
    std::string_view text;
    const TextRun* style;
    int face;
};

bool SameStyle(const TextPiece& piece, const TextRun& style, int face) {
    return piece.colour == style.colour && piece.size == style.size && piece.bold == style.bold &&
           piece.face == face;
}

// Japanese and Chinese put no spaces between words: a line may break between any two of their
// characters (and between one of them and a Latin word), but never before closing punctuation,
// small kana or the long-vowel mark, nor after opening punctuation. Korean breaks at spaces.
bool Ideographic(char32_t c) {
    // Hangul syllables lie outside these ranges, which is what leaves Korean to break at spaces.
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

bool NoBreakBefore(char32_t c) {
    static constexpr std::u32string_view closing =
        U"、。，．！？：；」』）】〉》〕・ーぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々…‥!?),.:;";
    return closing.find(c) != std::u32string_view::npos;
}

bool NoBreakAfter(char32_t c) {
    static constexpr std::u32string_view opening = U"「『（【〈《〔(";
    return opening.find(c) != std::u32string_view::npos;
}

// Between 日 and a Latin A a line may break in either order; between 日 and 。 it may not, and two
// Latin letters fail the first test.
bool BreakBetween(char32_t before, char32_t after) {
    return (Ideographic(before) || Ideographic(after)) && !NoBreakBefore(after) &&
           !NoBreakAfter(before);
}

// Lays out one text; keeps the state of the line being filled.
class Builder {
  public:
    Builder(Fonts& fonts, float maxWidth) : fonts(fonts), maxWidth(maxWidth) {}

    // Splits the run into stretches of spaces and of other characters: "ab  c" gives "ab", two
    // spaces and "c". The end of a run flushes nothing, so a word with one bold letter still wraps
    // as one word.
    void Run(const TextRun& run) {
        if (!lineStyle) lineStyle = &run;
        if (run.lineBreak) {
            // The word goes first because FlushWord places the spaces in front of it; spaces left
            // over would trail the line and are dropped.
            FlushWord();
            previous = 0;
            pendingSpaces.clear();
            EndLine(&run, false);
            return;
        }
        const std::string_view text = run.text;
        size_t at = 0;
        while (at < text.size()) {
            const bool space = text[at] == ' ';
            size_t end = at;
            while (end < text.size() && (text[end] == ' ') == space) end++;
            if (space) {
                FlushWord();
                previous = 0;
                pendingSpaces.push_back({text.substr(at, end - at), &run, 0});
            } else {
                AddToWord(text.substr(at, end - at), run);
            }
            at = end;
        }
    }

    // Closes the last line even when it is empty, so a text ending in a line break gets one more
    // line. Spaces at the very end are not placed and add no width.
    std::vector<TextLine> Finish() {
        FlushWord();
        EndLine(nullptr, false);
        return std::move(lines);
    }

  private:
    // A word goes in pieces of one font face each, and ends wherever a line may break.
    void AddToWord(std::string_view text, const TextRun& run) {
        size_t start = 0;
        int face = -1;
        for (size_t at = 0; at < text.size();) {
            char32_t point = 0;
            // At least one byte is taken, so the loop moves on even when DecodeUtf8 returns 0.
            const size_t length = std::max<size_t>(1, DecodeUtf8(text.substr(at), point));
            const int next = fonts.FaceOr0(run.size, run.bold, point);
            const bool breaks = previous && BreakBetween(previous, point);
            // A change of face ends the segment but not the word. At a break the segment must be
            // in `word` before the flush below, or it would land after the break.
            if (face >= 0 && (next != face || breaks)) {
                word.push_back({text.substr(start, at - start), &run, face});
                start = at;
            }
            if (breaks) FlushWord();
            face = next;
            previous = point;
            at += length;
        }
        if (start < text.size()) word.push_back({text.substr(start), &run, std::max(face, 0)});
    }

    float Measure(std::string_view text, const TextRun& style, int face) {
        TTF_Font* font = fonts.Get(style.size, style.bold, face);
        if (!font || text.empty()) return 0;
        int w = 0, h = 0;
        TTF_SizeUTF8(font, std::string(text).c_str(), &w, &h);
        return static_cast<float>(w);
    }

    float Measure(const std::vector<Segment>& segments) {
        float width = 0;
        for (const Segment& s : segments) width += Measure(s.text, *s.style, s.face);
        return width;
    }

    bool Wraps() const { return maxWidth > 0; }

    // Decides the word's line. With maxWidth 100, a line of 60, a space of 5 and a word of 40 make
    // 105, so the line ends, the space is dropped and the word starts the next line at 0. Without
    // a word it returns with pendingSpaces intact, so spaces from neighbouring runs add up.
    void FlushWord() {
        if (word.empty()) return;
        const float wordWidth = Measure(word);
        const float spaceWidth = Measure(pendingSpaces);
        const bool fits = !Wraps() || line.width + spaceWidth + wordWidth <= maxWidth;
        if (!fits && !line.pieces.empty()) {
            EndLine(word.front().style, true);
        } else if (!(wrapped && line.pieces.empty())) {
            // Also reached by a word too wide for an empty line that did not begin at a wrap,
            // which keeps a paragraph's leading spaces.
            for (const Segment& s : pendingSpaces) Add(s.text, *s.style, s.face);
        }
        pendingSpaces.clear();
        if (Wraps() && line.width + wordWidth > maxWidth) {
            for (const Segment& s : word) Cut(s);
        } else {
            for (const Segment& s : word) Add(s.text, *s.style, s.face);
        }
        word.clear();
    }

    // Places a segment that does not fit as a whole, as many characters per line as fit.
    void Cut(const Segment& segment) {
        std::string_view rest = segment.text;
        while (!rest.empty()) {
            size_t take = 0;
            size_t next = 0;
            while (next < rest.size()) {
                next++;
                while (next < rest.size() &&
                       (static_cast<unsigned char>(rest[next]) & 0xC0) == 0x80)
                    next++;  // stay on whole UTF-8 characters
                // The whole prefix is measured each time, not summed by character, so kerning
                // counts.
                if (line.width + Measure(rest.substr(0, next), *segment.style, segment.face) >
                    maxWidth)
                    break;
                take = next;
            }
            // With maxWidth 30 and characters 12 wide, two go on each line. On a line already
            // holding something `take` may stay 0, and the line is ended first; on an empty one a
            // character wider than maxWidth is placed anyway, or the loop would never end.
            if (take == 0 && line.pieces.empty()) take = next;  // one character always goes
            if (take > 0) {
                Add(rest.substr(0, take), *segment.style, segment.face);
                rest.remove_prefix(take);
            }
            if (!rest.empty()) EndLine(segment.style, true);
        }
    }

    void Add(std::string_view text, const TextRun& style, int face) {
        if (text.empty()) return;
        if (!line.pieces.empty() && SameStyle(line.pieces.back(), style, face)) {
            TextPiece& last = line.pieces.back();
            last.text.append(text);
            // Measured again as a whole, since joined text can be narrower or wider than the sum
            // of its parts.
            last.width = Measure(last.text, style, face);
        } else {
            line.pieces.push_back(
                {std::string(text), style.colour, style.size, style.bold, face, line.width, 0});
            line.pieces.back().width = Measure(text, style, face);
        }
        line.width = line.pieces.back().x + line.pieces.back().width;
    }

    // Closes the line being filled; `next` is the style the next line starts in.
    void EndLine(const TextRun* next, bool byWrapping) {
        float ascent = 0, descent = 0;
        auto account = [&](int size, bool bold, int face) {
            TTF_Font* font = fonts.Get(size, bold, face);
            if (!font) return;
            ascent = std::max(ascent, static_cast<float>(TTF_FontAscent(font)));
            descent = std::max(descent,
                               static_cast<float>(TTF_FontLineSkip(font) - TTF_FontAscent(font)));
        };
        for (const TextPiece& p : line.pieces) account(p.size, p.bold, p.face);
        if (line.pieces.empty() && lineStyle) account(lineStyle->size, lineStyle->bold, 0);
        line.ascent = ascent;
        line.height = ascent + descent;
        lines.push_back(std::move(line));
        line = TextLine{};
        lineStyle = next;
        wrapped = byWrapping;
    }

    Fonts& fonts;
    float maxWidth;
    std::vector<TextLine> lines;
    TextLine line;
    const TextRun* lineStyle = nullptr;  // gives an empty line its height
    bool wrapped = false;                // the line being filled began at a wrap
    std::vector<Segment> word;
    std::vector<Segment> pendingSpaces;
    char32_t previous = 0;  // the last character of the text so far, unless a space or a break
};

}  // namespace

std::vector<TextLine> TextLayout::Lay(const std::vector<TextRun>& runs, Fonts& fonts,
                                      float maxWidth) {
    // Without this the builder would still close one empty line, and no text would count as a
    // line.
    if (runs.empty()) return {};
    Builder builder(fonts, maxWidth);
    for (const TextRun& run : runs) builder.Run(run);
    return builder.Finish();
}

// Lays the text out again at each size, so `lines` matches the returned factor. Text 200 wide in a
// box of 150 gives ratio 0.75, clamped to 0.8; at 160 wide the ratio 0.9375 brings the factor to
// 0.75, and 150 fits. The upper clamp makes each step shrink by 5% or more until minFit, so the
// loop ends.
float TextLayout::Fit(const Label& label, float scale, float boxWidth, float boxHeight,
                      Fonts& fonts, std::vector<TextLine>& lines) {
    float fit = 1;
    for (;;) {
        lines = Lay(label.Runs(scale * fit), fonts, label.wrap ? boxWidth : 0);
        const float width = Width(lines), height = Height(lines);
        if ((width <= boxWidth && height <= boxHeight) || fit <= minFit) return fit;
        // Wrapping changes with the size, so the ratio is a first guess, not the answer.
        const float ratio =
            std::min(width > 0 ? boxWidth / width : 1, height > 0 ? boxHeight / height : 1);
        fit = std::max(minFit, fit * std::clamp(ratio, 0.8f, 0.95f));
    }
}

float TextLayout::Height(const std::vector<TextLine>& lines) {
    float height = 0;
    for (const TextLine& line : lines) height += line.height;
    return height;
}

float TextLayout::Width(const std::vector<TextLine>& lines) {
    float width = 0;
    for (const TextLine& line : lines) width = std::max(width, line.width);
    return width;
}
