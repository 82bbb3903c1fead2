#include "platform/data/Printable.h"

#include <cstdint>
#include <cstdio>

namespace {
// The length of the well-formed UTF-8 sequence at the start of `text` and its code point, or
// 0 when it is not one (overlong forms, surrogates and values past U+10FFFF included).
size_t Decode(std::string_view text, char32_t& point) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t first = byte(0);
    size_t length = first < 0x80                    ? 1
                    : first >= 0xC2 && first < 0xE0 ? 2
                    : first >= 0xE0 && first < 0xF0 ? 3
                    : first >= 0xF0 && first < 0xF5 ? 4
                                                    : 0;
    if (length == 0 || length > text.size()) return 0;
    point = length == 1 ? first : first & (0x7F >> length);
    for (size_t i = 1; i < length; i++) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        point = point << 6 | (byte(i) & 0x3F);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < least[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
    return length;
}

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
        const size_t length = Decode(text, point);
        if (length == 0) {
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<uint8_t>(text[0]));
            shown += escape;
            text.remove_prefix(1);
            continue;
        }
        if (!Hidden(point)) {
            shown.append(text.substr(0, length));
        } else if (point < 0x80) {
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(point));
            shown += escape;
        } else {
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(point));
            shown += escape;
        }
        text.remove_prefix(length);
    }
    return shown;
}
