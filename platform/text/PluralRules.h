#pragma once

#include <string_view>

// The plural category ("one", "few", "many" or "other") that a whole number takes in a
// language, after the CLDR rules of the languages the game ships. A language the table does
// not know takes "one" for 1 and "other" for the rest, as English does.
class PluralRules {
  public:
    static std::string_view Category(std::string_view language, long long n);
};
