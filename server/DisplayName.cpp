/*
 * Decides whether a name may be stored, and in which spelling. Normalise checks the encoding,
 * brings the text to NFC, and only then measures it and walks its characters, since that form is
 * what it returns. Each refusal sets reason and returns null.
 */
#include "server/DisplayName.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace DisplayName {

namespace {
constexpr int minLength = 3, maxLength = 20;

bool Visible(UChar32 c) {
    if (c == ' ') return true;
    // Catches code points that the categories below would pass, such as the Hangul filler U+3164,
    // which is classed as a letter.
    if (u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) return false;
    if (u_hasBinaryProperty(c, UCHAR_WHITE_SPACE)) return false;
    switch (u_charType(c)) {
        case U_CONTROL_CHAR:
        case U_FORMAT_CHAR:
        case U_PRIVATE_USE_CHAR:
        case U_SURROGATE:
        case U_UNASSIGNED:
        case U_LINE_SEPARATOR:
        case U_PARAGRAPH_SEPARATOR:
        case U_SPACE_SEPARATOR: return false;
        default: return true;
    }
}
}  // namespace

std::optional<std::string> Normalise(const std::string& name, std::string& reason) {
    // ICU replaces ill-formed bytes with U+FFFD; a round trip that changes them shows them.
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(name);
    std::string back;
    text.toUTF8String(back);
    // A name that really holds U+FFFD survives the round trip and is not refused here.
    if (back != name) {
        reason = "the name is not valid UTF-8";
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) {
        reason = "names cannot be checked now";
        return std::nullopt;
    }
    const icu::UnicodeString normal = nfc->normalize(text, status);
    if (U_FAILURE(status)) {
        reason = "the name cannot be normalised";
        return std::nullopt;
    }
    // Counts code points, not UTF-16 units: an emoji stored as a surrogate pair is 1 here but 2 in
    // normal.length().
    const int32_t length = normal.countChar32();
    if (length < minLength || length > maxLength) {
        reason = "a name has 3 to 20 characters";
        return std::nullopt;
    }
    UChar32 previous = 0;
    for (int32_t i = 0; i < normal.length(); i = normal.moveIndex32(i, 1)) {
        const UChar32 c = normal.char32At(i);
        if (!Visible(c)) {
            reason = "the name holds a control, format or invisible character";
            return std::nullopt;
        }
        // A space is one UTF-16 unit, so i + 1 finds one at the end. Of two spaces in a row, the
        // second is refused through previous.
        if (c == ' ' && (i == 0 || previous == ' ' || i + 1 == normal.length())) {
            reason = "spaces go only between words, one at a time";
            return std::nullopt;
        }
        previous = c;
    }
    std::string out;
    normal.toUTF8String(out);
    return out;
}

}  // namespace DisplayName
