#include "platform/text/PluralRules.h"

namespace {
bool In(std::string_view language, std::initializer_list<std::string_view> codes) {
    for (std::string_view code : codes)
        if (language == code) return true;
    return false;
}
}  // namespace

std::string_view PluralRules::Category(std::string_view language, long long n) {
    // Counts are whole numbers, so the rules need only the integer part (CLDR's i, with v = 0).
    const unsigned long long i = n < 0 ? 0ull - static_cast<unsigned long long>(n) : n;
    const unsigned long long mod10 = i % 10, mod100 = i % 100;
    // Words with no plural at all.
    if (In(language, {"ja", "ko", "zh", "id"})) return "other";
    if (language == "ru") {
        if (mod10 == 1 && mod100 != 11) return "one";
        if (mod10 >= 2 && mod10 <= 4 && (mod100 < 12 || mod100 > 14)) return "few";
        return "many";
    }
    // "1 millón de estrellas", "1 million d'étoiles": whole millions take "de"/"d'" in these.
    const bool million = i != 0 && i % 1000000 == 0;
    if (In(language, {"fr", "pt"})) {
        if (i == 0 || i == 1) return "one";
        return million ? "many" : "other";
    }
    if (In(language, {"es", "it"})) {
        if (i == 1) return "one";
        return million ? "many" : "other";
    }
    return i == 1 ? "one" : "other";
}
