/*
 * Scans SVG text by hand, in one pass and without building a tree, and returns the first fault or
 * nothing. Svg goes from one '<' to the next, steps over comments, declarations and closing tags,
 * and splits each opening tag into attributes. CheckNumbers then reads the values, and CheckRoot
 * also judges those of the first element. Folder runs Svg on the .svg files it finds and fills in
 * the file name that Fault leaves empty.
 */
#include "platform/render/ArtCheck.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/data/Decimal.h"

namespace {
DataFault Fault(std::string field, std::string fault) {
    return DataFault{"", std::move(field), std::move(fault)};
}

bool NameChar(char c) {
    // std::isalnum is undefined for negative values, which a plain char above 127 can be, hence
    // the cast.
    return std::isalnum(static_cast<unsigned char>(c)) || c == ':' || c == '-' || c == '_' ||
           c == '.';
}
bool Space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A number at the start of `text` as SVG writes them (an optional sign, then decimal); its
// length, or 0 when none starts there.
size_t ReadNumber(std::string_view text, double& value) {
    const bool sign = !text.empty() && (text[0] == '-' || text[0] == '+');
    // The sign is left out of the scan and added back to the length: "-12" scans as 12 with length
    // 2, then gives -12 and 3.
    const size_t length = Decimal::Scan(text.substr(sign ? 1 : 0), value);
    if (length == 0) return 0;
    if (text[0] == '-') value = -value;
    return length + (sign ? 1 : 0);
}

// Keeps messages short: a value of 41 bytes is shown as its first 40 and three dots.
std::string Shown(std::string_view value) {
    return value.size() > 40 ? std::string(value.substr(0, 40)) + "..." : std::string(value);
}

// Every number of an attribute's value in range: colours and references are names, not numbers.
// The fault's field is "element.attribute", put together only for a fault: art is checked each
// time it is rasterised, and most of its attributes hold numbers.
std::optional<DataFault> CheckNumbers(std::string_view element, std::string_view attribute,
                                      std::string_view value) {
    for (size_t at = 0; at < value.size();) {
        // Passes over the whole token after '#', or the digits of a colour such as #99999999 would
        // count as a number out of range.
        if (value[at] == '#') {
            while (++at < value.size() && (std::isalnum(static_cast<unsigned char>(value[at])) ||
                                           value[at] == '-' || value[at] == '_')) {
            }
            continue;
        }
        double number = 0;
        const size_t length = ReadNumber(value.substr(at), number);
        // A byte that starts no number is stepped over singly, so in "translate(5,20000)" the
        // letters pass, 5 is accepted and 20000 is the fault.
        if (length == 0) {
            at++;
            continue;
        }
        // Negated rather than written as > so that a NaN, which fails every such comparison, is
        // refused too.
        if (!(std::fabs(number) <= ArtCheck::maxNumber))
            return Fault(std::string(element) + "." + std::string(attribute),
                         "holds " + std::string(value.substr(at, length)) +
                             ", should hold numbers from -10000 to 10000");
        at += length;
    }
    return std::nullopt;
}

// Both views point into the text being scanned and are good only as long as it is.
struct Attribute {
    std::string_view name, value;
};

// Width and height are judged as they come and counted in `sides`, while the viewBox waits until
// after the loop. Without a viewBox, a lone width leaves `sides` at 1 and is refused.
std::optional<DataFault> CheckRoot(const std::vector<Attribute>& attributes) {
    const Attribute* box = nullptr;
    int sides = 0;
    for (const Attribute& a : attributes) {
        if (a.name == "viewBox") box = &a;
        if (a.name != "width" && a.name != "height") continue;
        double side = 0;
        const size_t length = ReadNumber(a.value, side);
        const std::string_view unit = a.value.substr(length);
        // Whatever follows the number must be exactly a unit: "64px" passes, "64 px" does not. The
        // range applies to the bare number, whatever its unit.
        const bool knownUnit = unit.empty() || unit == "px" || unit == "pt" || unit == "pc" ||
                               unit == "mm" || unit == "cm" || unit == "in" || unit == "%";
        if (length == 0 || !knownUnit || !(side >= 1 && side <= ArtCheck::maxSide))
            return Fault("svg." + std::string(a.name),
                         "is \"" + Shown(a.value) +
                             "\", should be a number from 1 to 4096 (px, pt, pc, mm, cm, in or % "
                             "after it, if any)");
        sides++;
    }
    if (!box && sides < 2) return Fault("svg.viewBox", "is missing, and so is a width or height");
    if (!box) return std::nullopt;
    double numbers[4];
    size_t at = 0, count = 0;
    // Spaces and commas both separate: "0 0 64,32" gives 0, 0, 64 and 32. A missing number ends
    // the loop with count below 4.
    for (; count < 4; count++) {
        while (at < box->value.size() && (Space(box->value[at]) || box->value[at] == ',')) at++;
        const size_t length = ReadNumber(box->value.substr(at), numbers[count]);
        if (length == 0) break;
        at += length;
    }
    while (at < box->value.size() && Space(box->value[at])) at++;
    // The count is tested first because entries after a missing number may be unset. Requiring
    // `at` to be at the end refuses a fifth number or a trailing comma.
    const bool inRange =
        count == 4 && at == box->value.size() &&
        std::all_of(numbers, numbers + 4,
                    [](double n) { return std::fabs(n) <= ArtCheck::maxNumber; }) &&
        numbers[2] > 0 && numbers[3] > 0;
    if (!inRange)
        return Fault("svg.viewBox", "is \"" + Shown(box->value) +
                                        "\", should be four numbers from -10000 to 10000 with a "
                                        "width and height above 0");
    return std::nullopt;
}
}  // namespace

std::optional<DataFault> ArtCheck::Svg(std::string_view text) {
    if (text.size() > maxBytes)
        return Fault("(file)", "holds more than " + std::to_string(maxBytes) +
                                   " bytes, the most a piece of art may hold");
    bool rootSeen = false;
    std::vector<Attribute> attributes;
    attributes.reserve(16);  // more than an element of the shipped art has: grown once at most
    size_t at = 0;
    for (;;) {
        at = text.find('<', at);
        if (at == std::string_view::npos) break;
        std::string_view rest = text.substr(at);
        if (rest.starts_with("<!--") || rest.starts_with("<?") || rest.starts_with("<!") ||
            rest.starts_with("</")) {
            // "<!--" has to be tried before "<!": a comment ends at "-->", and may hold a '>' of
            // its own before that.
            const std::string_view close = rest.starts_with("<!--") ? "-->"
                                           : rest.starts_with("<?") ? "?>"
                                                                    : ">";
            const size_t end = rest.find(close);
            if (end == std::string_view::npos) return Fault("(file)", "is cut short inside a tag");
            at += end + close.size();
            continue;
        }
        // From here p is an offset from the tag's '<', while `at` stays on that '<' until the tag
        // is done.
        size_t p = 1;
        while (p < rest.size() && NameChar(rest[p])) p++;
        const std::string_view element = rest.substr(1, p - 1);
        if (!rootSeen && element != "svg")
            return Fault("(file)",
                         "should begin with an <svg> element, not <" + Shown(element) + ">");
        attributes.clear();
        for (;;) {
            while (p < rest.size() && Space(rest[p])) p++;
            if (p >= rest.size())
                return Fault("(file)", "is cut short inside <" + Shown(element) + ">");
            if (rest[p] == '>' || rest.substr(p, 2) == "/>") break;
            const size_t nameStart = p;
            while (p < rest.size() && NameChar(rest[p])) p++;
            const std::string_view name = rest.substr(nameStart, p - nameStart);
            while (p < rest.size() && Space(rest[p])) p++;
            // Refuses a bare attribute, as in <path hidden>, and a character that can't begin a
            // name. At least one byte must follow the '='.
            if (name.empty() || p + 1 >= rest.size() || rest[p] != '=')
                return Fault(std::string(element), "has an attribute without a quoted value");
            p++;
            while (p < rest.size() && Space(rest[p])) p++;
            // The '\0' stands for the end of the text; like any unquoted value it leaves `close`
            // at npos. A value ends only at the kind of quote that opened it.
            const char quote = p < rest.size() ? rest[p] : '\0';
            const size_t close =
                quote == '"' || quote == '\'' ? rest.find(quote, p + 1) : std::string_view::npos;
            if (close == std::string_view::npos)
                return Fault(std::string(element) + "." + std::string(name),
                             "has no quoted value, or it is cut short");
            attributes.push_back({name, rest.substr(p + 1, close - p - 1)});
            p = close + 1;
        }
        for (const Attribute& a : attributes) {
            // These hold names and references, whose digits are not measures: id="p20000" would
            // otherwise be refused.
            if (a.name == "id" || a.name == "class" || a.name == "href" || a.name == "xlink:href" ||
                a.name.starts_with("xmlns"))
                continue;
            if (auto fault = CheckNumbers(element, a.name, a.value)) return fault;
        }
        // The root's numbers have already passed CheckNumbers, so width="20000" is reported there
        // and width="5000" by CheckRoot.
        if (!rootSeen) {
            rootSeen = true;
            if (auto fault = CheckRoot(attributes)) return fault;
        }
        // p stands on the tag's closing '>' or "/>", so the next search begins after the quoted
        // values and a '<' within one is not taken for a tag.
        at += p;
    }
    // Reached without a root when the text is empty or has nothing but comments, declarations and
    // closing tags.
    if (!rootSeen) return Fault("(file)", "holds no <svg> element");
    if (text.find("</svg>") == std::string_view::npos)
        return Fault("(file)", "is cut short: the <svg> element is never closed");
    return std::nullopt;
}

std::optional<DataFault> ArtCheck::Folder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // Followed links too: a test's assets folder links the shipped folders in.
    const auto options = std::filesystem::directory_options::follow_directory_symlink;
    for (std::filesystem::recursive_directory_iterator it(folder, options, error), end;
         !error && it != end; it.increment(error))
        if (it->path().extension() == ".svg" && it->is_regular_file(error))
            files.push_back(it->path());
    // Directory iteration has no specified order; sorting makes the fault returned the same on
    // each run.
    std::sort(files.begin(), files.end());
    // One byte past the cap is enough to know a file is too large. One buffer for every file:
    // filling a fresh one for each was most of the check's time at start-up.
    std::vector<char> buffer(maxBytes + 1);
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const std::string_view text(buffer.data(), static_cast<size_t>(in.gcount()));
        // Reading a file shorter than the buffer sets failbit as well as eofbit, so bad() is asked
        // instead of fail(). A file that can't be opened yields 0 bytes, which Svg refuses for
        // having no <svg> element.
        std::optional<DataFault> fault = in.bad() ? Fault("(file)", "cannot be read") : Svg(text);
        if (fault) {
            fault->file = file.string();
            return fault;
        }
    }
    return std::nullopt;
}
