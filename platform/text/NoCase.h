#pragma once

#include <cctype>
#include <string_view>

// ASCII comparisons that ignore case, without building lowered copies: names are compared in
// play (contacts, spawns), where a copy of a long name would allocate.
namespace NoCase {
inline bool Equal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); k++)
        if (std::tolower(static_cast<unsigned char>(a[k])) !=
            std::tolower(static_cast<unsigned char>(b[k])))
            return false;
    return true;
}

inline bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && Equal(text.substr(0, prefix.size()), prefix);
}
}  // namespace NoCase
