/*
 * Copies the text, putting the number in place of each percent sign; a literal percent sign cannot
 * be written.
 */
#include "core/TextTemplate.h"

namespace TextTemplate {
std::string Fill(std::string_view text, int number) {
    const std::string digits = std::to_string(number);
    std::string out;
    out.reserve(text.size() + digits.size());
    for (char c : text) {
        if (c == '%')
            out += digits;
        else
            out += c;
    }
    return out;
}
}  // namespace TextTemplate
