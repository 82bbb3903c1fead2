#pragma once

#include <string>
#include <string_view>

// Text from a file or a command line as it can be shown in a message: control characters
// (a NUL would cut the message short), bytes that are not UTF-8 and the invisible characters
// that reorder or hide text (bidirectional overrides, zero-width marks) are written as
// escapes, "\x00" for a byte and "\u202E" for a character; everything else is kept.
std::string Printable(std::string_view text);
