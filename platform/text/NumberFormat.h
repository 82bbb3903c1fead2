#pragma once

#include <string>
#include <string_view>

// A whole number as the language writes it in running text: thousands grouped with its
// separator ("12,500", "12.500", "12 500" with a no-break space). Spanish leaves four-digit
// numbers whole ("2500"), as its style guides ask.
class NumberFormat {
  public:
    static std::string Whole(std::string_view language, long long n);
};
