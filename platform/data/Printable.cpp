/*
 * Walks the text from the front one UTF-8 character at a time, copying what can be shown and
 * turning the rest into escapes.
 */
#include "platform/data/Printable.h"

#include <cstdint>
#include <cstdio>

#include "platform/text/Utf8.h"

namespace {
bool Hidden(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2069) || c == 0xFEFF;
}
}  // namespace

std::string Printable(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    char escape[16];
    while (!text.empty()) {
        char32_t point = 0;
        const size_t length = DecodeUtf8(text, point);
        if (length == 0) {
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<uint8_t>(text[0]));
            shown += escape;
            // Only one byte is dropped, so decoding resumes at the very next one and a good
            // character after a bad byte is kept.
            text.remove_prefix(1);
            continue;
        }
        if (!Hidden(point)) {
            shown.append(text.substr(0, length));
        } else if (point < 0x80) {
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(point));
            shown += escape;
        } else {
            // Four digits are enough here: the highest character Hidden accepts is U+FEFF.
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(point));
            shown += escape;
        }
        text.remove_prefix(length);
    }
    return shown;
}
