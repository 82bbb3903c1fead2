/*
 * Checks how RichText::Parse turns marked-up text into a flat list of styled runs and line breaks.
 * Each case pairs a markup string with the exact runs it must give, built by small helpers whose
 * defaults are the label's own colour and size. Together the cases fix the rules: tags of each
 * kind nest on their own, a tag that cannot be read stays visible as text, a surplus closing tag
 * vanishes, and neighbouring text in one style becomes a single run.
 */
#include "platform/ui/RichText.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

// Readable failures: gtest would otherwise print runs as raw bytes.
void PrintTo(const TextRun& run, std::ostream* out) {
    *out << (run.lineBreak ? "break" : "\"" + run.text + "\"") << " rgba(" << run.colour.r << ","
         << run.colour.g << "," << run.colour.b << "," << run.colour.a << ") size " << run.size
         << (run.bold ? " bold" : "");
}

namespace {
// Unlike any named colour, so a run that wrongly keeps the label's colour shows up.
constexpr RichColour base{0.2f, 0.4f, 0.6f, 0.8f};
// Relative sizes count from here, so <size=+80> at the top level means 120.
constexpr int baseSize = 40;

// Channels are divided by 255 as floats and the runs are compared with EXPECT_EQ, so the parser's
// colours have to match: 0x80 becomes 128 / 255, about 0.502, and not 0.5.
RichColour Rgba(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}
const RichColour red = Rgba(255, 0, 0);
const RichColour blue = Rgba(0, 0, 255);
const RichColour yellow = Rgba(255, 255, 0);

// The braces fill TextRun by position: text, colour, size, bold, lineBreak. Reordering its fields
// would break these helpers.
TextRun Text(std::string text, RichColour colour = base, int size = baseSize, bool bold = false) {
    return {std::move(text), colour, size, bold, false};
}
TextRun Bold(std::string text, RichColour colour = base, int size = baseSize) {
    return Text(std::move(text), colour, size, true);
}
// A break is a run of its own with no text, yet it carries the style in force where it stands.
TextRun Break(RichColour colour = base, int size = baseSize, bool bold = false) {
    return {"", colour, size, bold, true};
}

struct Case {
    std::string markup;
    std::vector<TextRun> expected;
};

void ExpectParses(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        // The comparison below sits in a shared helper, so a failure would name the same place for
        // every case; the trace adds the markup that failed.
        SCOPED_TRACE(c.markup);
        EXPECT_EQ(RichText::Parse(c.markup, base, baseSize), c.expected);
    }
}
}  // namespace

// Covers the accepted spellings: values bare or in either kind of quotes, tag and colour names in
// any case, and hex colours of six digits or of eight with alpha last. A signed size is relative
// to the size in force (40 - 8 = 32), an unsigned one replaces it.
TEST(RichText, EachTagStylesTheTextUpToItsClosingTag) {
    ExpectParses({
        {"plain", {Text("plain")}},
        {"a<color=red>b</color>c", {Text("a"), Text("b", red), Text("c")}},
        {"<color=\"red\">b</color>", {Text("b", red)}},
        {"<color='red'>b</color>", {Text("b", red)}},
        {"<color=YeLLow>b</color>", {Text("b", yellow)}},
        {"<color=#3d5afe>b</color>", {Text("b", Rgba(0x3d, 0x5a, 0xfe))}},
        {"<color=#3D5AFE80>b</color>", {Text("b", Rgba(0x3d, 0x5a, 0xfe, 0x80))}},
        {"<color=\"#ff000000\">b</color>", {Text("b", Rgba(255, 0, 0, 0))}},
        {"a<size=60>b</size>c", {Text("a"), Text("b", base, 60), Text("c")}},
        {"<size=+80>b</size>", {Text("b", base, 120)}},
        {"<size=-8>b</size>", {Text("b", base, 32)}},
        {"<size=\"+8\">b</size>", {Text("b", base, 48)}},
        {"a<b>b</b>c", {Text("a"), Bold("b"), Text("c")}},
        {"<B>b</B><COLOR=red>c</COLOR>", {Bold("b"), Text("c", red)}},
    });
}

// Green is the web's (0, 128, 0), not full green, and both grey and gray are accepted.
TEST(RichText, EveryColourNameIsKnownWithItsWebValue) {
    const std::pair<const char*, RichColour> table[] = {
        {"white", Rgba(255, 255, 255)}, {"black", Rgba(0, 0, 0)},
        {"red", Rgba(255, 0, 0)},       {"green", Rgba(0, 128, 0)},
        {"blue", Rgba(0, 0, 255)},      {"yellow", Rgba(255, 255, 0)},
        {"orange", Rgba(255, 165, 0)},  {"cyan", Rgba(0, 255, 255)},
        {"magenta", Rgba(255, 0, 255)}, {"grey", Rgba(128, 128, 128)},
        {"gray", Rgba(128, 128, 128)},  {"gold", Rgba(255, 215, 0)},
        {"purple", Rgba(128, 0, 128)},
    };
    for (const auto& [name, colour] : table) {
        const std::string markup = std::string("<color=") + name + ">x</color>";
        SCOPED_TRACE(markup);
        EXPECT_EQ(RichText::Parse(markup, base, baseSize), std::vector{Text("x", colour)});
    }
}

// A closing tag returns to the style of the enclosing tag, not to the label's. With +10 inside +10
// the size goes 40, 50, 60 and then back to 50; after the inner </b> of two, the text is still
// bold.
TEST(RichText, TagsNestAndAClosingTagEndsTheInnermostOneOfItsKind) {
    ExpectParses({
        {"<color=red>a<color=blue>b</color>c</color>d",
         {Text("a", red), Text("b", blue), Text("c", red), Text("d")}},
        {"<size=+10>a<size=+10>b</size>c</size>d",
         {Text("a", base, 50), Text("b", base, 60), Text("c", base, 50), Text("d")}},
        {"<size=20><size=+5>a</size></size>", {Text("a", base, 25)}},
        {"<b><b>a</b>b</b>c", {Bold("ab"), Text("c")}},
        // Each kind keeps its own stack, so tags of different kinds may overlap.
        {"<b><color=red>a</b>b</color>c", {Bold("a", red), Text("b", red), Text("c")}},
        {"<size=+80><color=yellow>Locked:</color></size>", {Text("Locked:", yellow, 120)}},
        // Nothing has to be closed: the style lasts to the end of the text.
        {"<color=red><size=50><b>a", {Bold("a", red, 50)}},
    });
}

// The limit applies at each tag, not at the end: -100 from 40 is held at 1, so a nested +5 gives 6
// rather than 1. At the other end 40 + 2147483647 would not fit an int and stays at INT_MAX.
TEST(RichText, SizesNeverGoBelowOneAndNeverOverflow) {
    ExpectParses({
        {"<size=0>a", {Text("a", base, 1)}},
        {"<size=-100>a", {Text("a", base, 1)}},
        {"<size=-100><size=+5>a", {Text("a", base, 6)}},
        {"<size=+2147483647>a", {Text("a", base, INT_MAX)}},
    });
    // The label's own size is held to the same minimum, even with no tag in the text.
    EXPECT_EQ(RichText::Parse("a", base, 0), std::vector{Text("a", base, 1)});
    EXPECT_EQ(RichText::Parse("a", base, -5), std::vector{Text("a", base, 1)});
}

// A size that does not fit an int is a broken tag and is shown, unlike a readable one whose sum is
// too large, which is capped. Spaces inside a tag, a second sign, unbalanced quotes and
// three-digit hex colours are refused too.
TEST(RichText, UnknownAndBrokenTagsAreShownExactlyAsWritten) {
    ExpectParses({
        {"<i>a</i>", {Text("<i>a</i>")}},
        {"<foo=1>a", {Text("<foo=1>a")}},
        {"<b=1>a", {Text("<b=1>a")}},
        {"<br/>", {Text("<br/>")}},
        {"<>a", {Text("<>a")}},
        {"<color=notacolour>a", {Text("<color=notacolour>a")}},
        {"<color=>a", {Text("<color=>a")}},
        {"<color=#fff>a", {Text("<color=#fff>a")}},
        {"<color=#gg0000>a", {Text("<color=#gg0000>a")}},
        {"<color=\"red>a", {Text("<color=\"red>a")}},
        {"<color=red\">a", {Text("<color=red\">a")}},
        {"<size=abc>a", {Text("<size=abc>a")}},
        {"<size=>a", {Text("<size=>a")}},
        {"<size=+>a", {Text("<size=+>a")}},
        {"<size=+-5>a", {Text("<size=+-5>a")}},
        {"<size=12px>a", {Text("<size=12px>a")}},
        {"<size=99999999999>a", {Text("<size=99999999999>a")}},
        {"< b>a", {Text("< b>a")}},
        {"<b >a", {Text("<b >a")}},
        {"<color = red>a", {Text("<color = red>a")}},
        {"a <b", {Text("a <b")}},
        {"a < b", {Text("a < b")}},
        // Shown text takes the style in force and joins the text around it.
        {"<b>x<i>y</b>", {Bold("x<i>y")}},
        // A stray '<' does not swallow the real tag that follows it.
        {"3 < 4 <b>x</b>", {Text("3 < 4 "), Bold("x")}},
        {"<<b>x</b>", {Text("<"), Bold("x")}},
    });
}

// The level select's stock message has a stray closing size tag that must not show.
TEST(RichText, AClosingTagWithNothingOfItsKindOpenIsDroppedAndClosesNothingElse) {
    // The dropped tag must not split the text around it: "a</size>b" inside red is one run, "ab".
    ExpectParses({
        {"</b>a", {Text("a")}},
        {"</color>a", {Text("a")}},
        {"</size>a", {Text("a")}},
        {"<b>a</b></b>", {Bold("a")}},
        {"<color=red>a</size>b", {Text("ab", red)}},
        {"<size=+80><color=yellow>Locked:</color></size>\nCollect <color=yellow>7</color></size> "
         "more stars!",
         {Text("Locked:", yellow, 120), Break(), Text("Collect "), Text("7", yellow),
          Text(" more stars!")}},
    });
}

// A break takes the style at its own place, so one just before </color> is still red. Two newlines
// in a row give two breaks with no empty text between them, and a newline at the end adds nothing
// after its break.
TEST(RichText, NewlinesAndBrTagsBecomeLineBreaksInTheStyleInForce) {
    ExpectParses({
        {"a\nb", {Text("a"), Break(), Text("b")}},
        {"a<br>b", {Text("a"), Break(), Text("b")}},
        {"<BR>", {Break()}},
        {"\n\n", {Break(), Break()}},
        {"a\n", {Text("a"), Break()}},
        {"<size=60><b>a\nb</b></size>",
         {Bold("a", base, 60), Break(base, 60, true), Bold("b", base, 60)}},
        {"<color=red>a<br></color>b", {Text("a", red), Break(red), Text("b")}},
    });
}

// Merging goes by the resulting style, not by the tags: red and #ff0000 are the same colour, and
// size 40 or +0 equals the label's size. Tags around nothing leave no run behind.
TEST(RichText, TextInTheSameStyleMergesAndNoTextRunIsEmpty) {
    ExpectParses({
        {"", {}},
        {"<b></b>", {}},
        {"<color=red></color><size=+1></size>", {}},
        {"a<b></b>b", {Text("ab")}},
        {"<b>a</b><b>b</b>", {Bold("ab")}},
        {"<color=red>a</color><color=#ff0000>b</color>", {Text("ab", red)}},
        {"a<size=40>b</size>", {Text("ab")}},
        {"a<size=+0>b</size>", {Text("ab")}},
    });
}

// An unknown name with bytes outside ASCII also comes back unaltered when its tag is shown as
// text.
TEST(RichText, Utf8TextPassesThroughByteForByte) {
    ExpectParses({
        {"★ Sterne ✓", {Text("★ Sterne ✓")}},
        {"<color=gold>★</color> Größe <b>✓</b>",
         {Text("★", Rgba(255, 215, 0)), Text(" Größe "), Bold("✓")}},
        {"<color=röt>ü", {Text("<color=röt>ü")}},
    });
}
