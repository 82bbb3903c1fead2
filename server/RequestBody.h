#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

// A call's JSON body checked whole before anything is done with it: an object with exactly
// the fields named (an unknown field is a client bug or a probe, and is refused, not ignored),
// each of its type.
namespace RequestBody {
enum class Type { Text, Integer, Number };
struct Field {
    std::string name;
    Type type;
    bool optional = false;
};
// Null with `error` saying what is wrong, naming the field.
std::optional<nlohmann::json> Parse(const std::string& body, const std::vector<Field>& fields,
                                    std::string& error);
}  // namespace RequestBody
