/*
 * Feeds sound and broken SVG text to the art checker and compares the field named by its fault: an
 * element with its attribute, such as "path.d", or "(file)" when the text as a whole can't be
 * used. The rasteriser is given bad pictures as well and must refuse them with an error text. The
 * folder tests write several files and expect the first broken one in path order to be reported.
 */
#include "platform/render/ArtCheck.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/render/SvgRaster.h"
#include "tests/platform/render/ArtFiles.h"

namespace {
// A picture of the shipped kind, with `inside` in its body and `root` added to its root tag.
std::string Picture(const std::string& inside, const std::string& root = "") {
    // root is put straight behind the height attribute, so it has to bring its own leading space.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 200\" width=\"100\" "
           "height=\"200\"" +
           root + ">" + inside + "</svg>";
}
}  // namespace

// A plain number of 10000 passes and 10001 doesn't, and the sign makes no difference: -2e4 is
// refused too. Digits inside a name are not numbers, so "g1e400" passes as a reference while 1e400
// as a coordinate fails. In path data a minus sign can start the next number: "1.5e3-20" is 1500
// and -20.
TEST(ArtCheck, ArtOutOfTheDocumentedRangeIsRefusedNamingElementAndAttribute) {
    const struct {
        std::string svg;
        const char* field;  // empty: sound
    } cases[] = {
        {Picture("<circle cx=\"50\" cy=\"-50\" r=\"10000\" fill=\"#1e3838\"/>"), ""},
        {Picture("<!-- a note <with> marks --><g id=\"a1e99\"><path d=\"M0 0L1.5e3-20z\"/></g>"),
         ""},
        {Picture("<rect fill=\"url(#g1e400)\" width=\"1\" height=\"1\"/>"), ""},
        {"<?xml version=\"1.0\"?>\n" + Picture(""), ""},
        {"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30mm\" height=\"60mm\"></svg>", ""},
        // What crashed or leaked in the rasteriser.
        {"<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 1e38 1e38\"><defs>"
         "<radialGradient id=\"g\" r=\"1e38\"/></defs><circle r=\"1e38\" fill=\"url(#g)\"/></svg>",
         "svg.viewBox"},
        {Picture("<radialGradient id=\"g\" r=\"1e38\"/>"), "radialGradient.r"},
        {"<svg", "(file)"},
        {"<svg viewBox=\"0 0 10 10\">", "(file)"},
        {Picture("<path d=\"M0 0L10001 0\"/>"), "path.d"},
        {Picture("<path d=\"M0 0L1e400 0\"/>"), "path.d"},
        {Picture("<rect style=\"stroke-width:-2e4\"/>"), "rect.style"},
        {Picture("", " transform=\"scale(99999)\""), "svg.transform"},
        {"<svg viewBox=\"0 0 100 0\"></svg>", "svg.viewBox"},
        {"<svg viewBox=\"0 0 100\"></svg>", "svg.viewBox"},
        {"<svg viewBox=\"0 0 10 10\" width=\"5000\"></svg>", "svg.width"},
        {"<svg viewBox=\"0 0 10 10\" height=\"0.5\"></svg>", "svg.height"},
        {"<svg viewBox=\"0 0 10 10\" height=\"10furlongs\"></svg>", "svg.height"},
        {"<svg width=\"10\"></svg>", "svg.viewBox"},
        {"<rect/><svg viewBox=\"0 0 10 10\"></svg>", "(file)"},
        {Picture("<rect width=10/>"), "rect.width"},
        {Picture("<rect hidden/>"), "rect"},
        {Picture("<rect width=\"10/>"), "rect.width"},
        {Picture("<!-- never closed"), "(file)"},
        {"plain text", "(file)"},
        {"", "(file)"},
        {Picture(std::string(ArtCheck::maxBytes, ' ')), "(file)"},
    };
    for (const auto& c : cases) {
        const std::optional<DataFault> fault = ArtCheck::Svg(c.svg);
        // One case is longer than ArtCheck::maxBytes, so the messages show only the start of the
        // text.
        const std::string shown = c.svg.substr(0, 120);
        if (*c.field == 0) {
            // The message is built only when the expectation fails, which is when there is a fault
            // to read.
            EXPECT_FALSE(fault) << shown << ": " << fault->Message();
        } else {
            // Has to end the test on failure, since the next line reads through fault.
            ASSERT_TRUE(fault) << shown;
            EXPECT_EQ(fault->field, c.field) << shown << ": " << fault->Message();
        }
    }
}

TEST(ArtCheck, TheRasteriserRefusesWhatTheCheckRefuses) {
    std::string error;
    const std::string crash =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 1e38 1e38\"><circle "
        "r=\"1e38\"/></svg>";
    // The first text is complete but has huge numbers, the second breaks off inside its root tag;
    // both must give no picture.
    for (const std::string& svg : {crash, std::string("<svg")}) {
        EXPECT_EQ(SvgRaster::FromText(svg, 64, 64, error), nullptr) << svg;
        EXPECT_NE(error.find("svg"), std::string::npos) << error;
    }
}

TEST(ArtCheck, AFolderOfArtNamesTheFirstBrokenFile) {
    ArtFiles art;
    // The path from Missing serves only to find out which folder the art is written to.
    const std::filesystem::path dir = std::filesystem::path(art.Missing("a.svg")).parent_path();
    art.Svg("a.svg", 10, 10);
    EXPECT_FALSE(ArtCheck::Folder(dir));
    std::filesystem::create_directory(dir / "sub");
    art.Write("sub/b.svg", "<svg viewBox=\"0 0 1e38 1e38\"></svg>");
    EXPECT_EQ(ArtCheck::Folder(dir)->field, "svg.viewBox") << "subfolders are checked too";
    // "c.svg" sorts before "sub/b.svg", so the fault reported moves to the new file although the
    // older one is still broken.
    art.Write("c.svg", "<svg");
    const auto fault = ArtCheck::Folder(dir);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->file, (dir / "c.svg").string()) << "in path order";
    EXPECT_EQ(fault->field, "(file)");
}

// The folder's files are read one after another into the same room: a file cut short after a
// longer one is judged on its own bytes, not on what the longer one left behind.
TEST(ArtCheck, AShortFileAfterALongerOneIsJudgedOnItsOwnBytes) {
    ArtFiles art;
    const std::filesystem::path dir = std::filesystem::path(art.Missing("a.svg")).parent_path();
    art.Write("a.svg", Picture("<rect width=\"10\" height=\"10\"/>"));
    // Both files begin with the same text, and this one stops after 20 characters, inside the root
    // tag. If the rest of a.svg were still behind it, the two would join into a sound picture and
    // no fault would be found.
    art.Write("b.svg", Picture("").substr(0, 20));
    const auto fault = ArtCheck::Folder(dir);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->file, (dir / "b.svg").string());
}
