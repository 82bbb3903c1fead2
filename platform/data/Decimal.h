#pragma once

#include <charconv>
#include <concepts>
#include <optional>
#include <string_view>

// Numbers that people type: command-line values and input-script times. Only plain decimal
// is read ("5", "0.016", ".5", "1e1"): no sign, space, hex, "inf" or "nan", and the whole
// text must be the number, so that a value never means something other than it looks.
namespace Decimal {

// Digits with an optional point and exponent; finite.
std::optional<double> Read(std::string_view text);

// The length of the decimal number at the start of `text` (digits, an optional point and
// exponent, no sign), with its value in `value` (infinite past a double's range); 0 when no
// number starts there. For numbers inside a longer text.
size_t Scan(std::string_view text, double& value);

// Digits only, within T's range.
template <std::integral T>
std::optional<T> ReadWhole(std::string_view text) {
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace Decimal
