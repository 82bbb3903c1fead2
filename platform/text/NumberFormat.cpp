/*
 * Turns the number into its bare digits, then copies them left to right, putting in the language's
 * separator wherever a multiple of three digits remains.
 */
#include "platform/text/NumberFormat.h"

std::string NumberFormat::Whole(std::string_view language, long long n) {
    // Negating in unsigned arithmetic keeps the lowest long long exact, where a plain -n would
    // overflow.
    const std::string digits = std::to_string(n < 0 ? 0ull - static_cast<unsigned long long>(n)
                                                    : static_cast<unsigned long long>(n));
    // No-break spaces, so a number never wraps across two lines: French uses the narrow one.
    const std::string_view separator = language == "fr"   ? "\u202F"
                                       : language == "ru" ? "\u00A0"
                                       : language == "de" || language == "es" || language == "pt" ||
                                               language == "it" || language == "tr" ||
                                               language == "id"
                                           ? "."
                                           : ",";
    const size_t least = language == "es" ? 5 : 4;  // digits before a number is grouped
    std::string out = n < 0 ? "-" : "";
    for (size_t k = 0; k < digits.size(); k++) {
        // 12500 has three digits left at k = 2, giving 12 and 500; k > 0 keeps 123456 from
        // starting with a separator.
        if (k > 0 && digits.size() >= least && (digits.size() - k) % 3 == 0) out += separator;
        out += digits[k];
    }
    return out;
}
