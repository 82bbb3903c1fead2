#include "platform/data/Decimal.h"

#include <cmath>

namespace Decimal {

std::optional<double> Read(std::string_view text) {
    // from_chars alone would take a leading '-', "inf" and "nan"; a first digit or point
    // leaves it only decimal digits, a point and an exponent to read.
    if (text.empty() || !((text.front() >= '0' && text.front() <= '9') || text.front() == '.'))
        return std::nullopt;
    double value = 0;
    auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace Decimal
