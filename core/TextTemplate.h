#pragma once

#include <string>
#include <string_view>

// Texts with a number in them are templates: every "%" stands for the number, written as a
// plain decimal integer ("Claim % shards" with 50 reads "Claim 50 shards").
namespace TextTemplate {
std::string Fill(std::string_view text, int number);
}
