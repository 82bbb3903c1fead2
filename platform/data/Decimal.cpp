#include "platform/data/Decimal.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace Decimal {

namespace {
bool Digit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

size_t Scan(std::string_view text, double& value) {
    size_t at = 0, digits = 0;
    for (; at < text.size() && Digit(text[at]); at++) digits++;
    if (at < text.size() && text[at] == '.')
        for (at++; at < text.size() && Digit(text[at]); at++) digits++;
    if (digits == 0) return 0;  // a point alone, or nothing
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '-' || text[exponent] == '+')) exponent++;
        const size_t first = exponent;
        while (exponent < text.size() && Digit(text[exponent])) exponent++;
        if (exponent > first) at = exponent;
    }
    // What is left for strtod is plain decimal (it would also take hex, "inf" and spaces).
    const std::string number(text.substr(0, at));
    value = std::strtod(number.c_str(), nullptr);
    return at;
}

std::optional<double> Read(std::string_view text) {
    double value = 0;
    if (text.empty() || Scan(text, value) != text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace Decimal
