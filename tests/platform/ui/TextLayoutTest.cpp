/*
 * Checks how TextLayout breaks styled runs into lines and places the pieces within each line.
 * Markup goes through RichText::Parse first, then is laid out with real fonts and a width limit,
 * where 0 means no wrapping. Limits are measured from sample words with the same font, so the
 * expected breaks do not rest on fixed pixel widths.
 */
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "platform/ui/Fonts.h"
#include "platform/ui/TextLayout.h"

namespace {
constexpr RichColour white{1, 1, 1, 1};
constexpr int size = 48;

class Layout : public ::testing::Test {
  protected:
    // Measures in the regular weight at the size the tests lay out with.
    float WidthOf(const std::string& text) {
        int w = 0, h = 0;
        TTF_SizeUTF8(fonts.Get(size, false), text.c_str(), &w, &h);
        return static_cast<float>(w);
    }
    std::vector<TextLine> Lay(const std::string& markup, float maxWidth) {
        return TextLayout::Lay(RichText::Parse(markup, white, size), fonts, maxWidth);
    }
    // Joins the pieces of each line, so the wrapping cases can compare plain words however the
    // styles divide them: bold "bold", " and " and red "red" read as "bold and red".
    static std::vector<std::string> Texts(const std::vector<TextLine>& lines) {
        std::vector<std::string> out;
        for (const TextLine& line : lines) {
            std::string text;
            for (const TextPiece& piece : line.pieces) text += piece.text;
            out.push_back(text);
        }
        return out;
    }
    Fonts fonts;
};

struct WrapCase {
    const char* what;
    const char* text;
    const char* widest;  // the line width is this text's width plus a pixel; empty: no wrapping
    std::vector<std::string> lines;
};

// Takes WithParamInterface rather than TestWithParam, because Layout already derives from
// ::testing::Test and a second copy of that base would be ambiguous.
class Wrapping : public Layout, public ::testing::WithParamInterface<WrapCase> {};

const WrapCase wrapCases[] = {
    {"a text that fits stays on one line", "one two three", "", {"one two three"}},
    {"words move to the next line when they pass the width",
     "one two three",
     "one two",
     {"one two", "three"}},
    {"the space where a line wraps is dropped", "one two", "one", {"one", "two"}},
    {"line breaks start new lines, and two make an empty one",
     "a\n\nb<br>c",
     "",
     {"a", "", "b", "c"}},
    {"spaces the writer put at the start stay", "  indented", "", {"  indented"}},
    {"a word longer than a line is cut between characters",
     "aaaaaaaaaa",
     "aaaaa",
     {"aaaaa", "aaaaa"}},
    {"styles change inside a line without breaking it",
     "<b>bold</b> and <color=red>red</color>",
     "",
     {"bold and red"}},
    {"a text ending in a line break ends with an empty line", "last<br>", "", {"last", ""}},
};
}  // namespace

TEST_P(Wrapping, BreaksTheTextIntoTheExpectedLines) {
    const WrapCase& c = GetParam();
    // An empty sample gives 0 and turns wrapping off. For the long word the limit is five letters
    // and a pixel, so ten letters make two lines of five.
    const float maxWidth = *c.widest ? WidthOf(c.widest) + 1 : 0;
    const auto lines = Lay(c.text, maxWidth);
    EXPECT_EQ(Texts(lines), c.lines) << c.what;
    for (const TextLine& line : lines) {
        if (maxWidth > 0) {
            EXPECT_LE(line.width, maxWidth) << c.what;
        }
        EXPECT_GT(line.height, 0) << c.what << ": every line, even an empty one, takes room";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Wrapping, ::testing::ValuesIn(wrapCases));

TEST_F(Layout, AnEmptyTextHasNoLines) { EXPECT_TRUE(Lay("", 100).empty()); }

TEST_F(Layout, PiecesOfALineFollowEachOtherWithoutGaps) {
    const auto lines = Lay("<b>Nebula</b> Paws", 0);
    // Asserted, not just expected, because what follows indexes into the lines and pieces.
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].pieces.size(), 2u);
    const TextPiece& first = lines[0].pieces[0];
    EXPECT_TRUE(first.bold);
    // Each piece starts where the one before it ends, and the line ends with its last piece.
    EXPECT_EQ(lines[0].pieces[1].x, first.x + first.width);
    EXPECT_EQ(lines[0].width, lines[0].pieces[1].x + lines[0].pieces[1].width);
}

TEST_F(Layout, MixedSizesOnALineShareTheBaselineOfTheLargest) {
    const auto lines = Lay("<size=96>Big</size> small", 0);
    ASSERT_EQ(lines.size(), 1u);
    // The smaller text has a smaller ascent; if it set the line's value, the large letters would
    // reach above the line.
    EXPECT_EQ(lines[0].ascent, TTF_FontAscent(fonts.Get(96, false)));
    EXPECT_GE(lines[0].height, TTF_FontLineSkip(fonts.Get(96, false)));
}
