/*
 * Holds a body against a list of fields in two passes, first for keys the list lacks, then for
 * listed fields that are missing or of the wrong type; the first mismatch ends the check.
 */
#include "server/RequestBody.h"

#include <algorithm>

namespace RequestBody {

std::optional<nlohmann::json> Parse(const std::string& body, const std::vector<Field>& fields,
                                    std::string& error) {
    // With false as the last argument a syntax error gives a discarded value instead of an
    // exception.
    nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_discarded()) {
        error = "the body is not JSON";
        return std::nullopt;
    }
    if (!json.is_object()) {
        error = "the body is not a JSON object";
        return std::nullopt;
    }
    for (const auto& [key, value] : json.items()) {
        if (std::none_of(fields.begin(), fields.end(),
                         [&](const Field& f) { return f.name == key; })) {
            error = "unknown field " + nlohmann::json(key).dump();
            return std::nullopt;
        }
    }
    for (const Field& f : fields) {
        auto it = json.find(f.name);
        if (it == json.end()) {
            if (f.optional) continue;
            error = "missing field \"" + f.name + "\"";
            return std::nullopt;
        }
        // 3 fits both Integer and Number, 3.0 only Number. A null fits none, so an optional field
        // must be left out, not sent as null.
        const bool fits = f.type == Type::Text      ? it->is_string()
                          : f.type == Type::Integer ? it->is_number_integer()
                                                    : it->is_number();
        if (!fits) {
            error = "field \"" + f.name + "\" must be " +
                    (f.type == Type::Text      ? "a string"
                     : f.type == Type::Integer ? "an integer"
                                               : "a number");
            return std::nullopt;
        }
    }
    return json;
}

}  // namespace RequestBody
