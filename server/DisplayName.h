#pragma once

#include <optional>
#include <string>

// The rules for a name other players see on the boards: well-formed UTF-8, normalised to NFC
// (so one name has one spelling), 3 to 20 code points after that, letters, marks, digits,
// punctuation, symbols and single spaces inside; nothing that is not seen (controls, format
// and invisible characters such as zero-width joiners or bidirectional overrides), nothing
// unassigned or private.
namespace DisplayName {
// The name as stored, or null with `reason` set.
std::optional<std::string> Normalise(const std::string& name, std::string& reason);
}  // namespace DisplayName
