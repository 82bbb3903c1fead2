/*
 * Reads a JSON data file into a document and checks its values, throwing a DataFault that names
 * the file and field when something is wrong. Read turns away what is not a regular file or is too
 * large, then passes the text to Parse, which builds the document through Builder. Number, Whole
 * and OnlyFields check values the caller picks out of it. Their messages use Written, which relies
 * on the number texts kept by Parse to quote a value as the file spells it.
 */
#include "platform/data/JsonFile.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {
using Json = JsonFile::Json;

// Deeper than any data file needs; much deeper and copying or printing a value would exhaust
// the stack.
constexpr int maxDepth = 64;

// Builds the document as the library does, and also keeps the text of the numbers that the
// document holds only as a double.
class Builder : public nlohmann::detail::json_sax_dom_parser<Json> {
  public:
    // The `false` turns off the base class's exceptions, so a syntax error comes back as a failed
    // parse that Parse can word itself.
    Builder(Json& root, std::unordered_map<double, std::string>& texts)
        : json_sax_dom_parser(root, false), texts(texts) {}

    // The parser is a template on the handler's type, so these methods are called without being
    // virtual. emplace keeps the first spelling of a value: after 1.50, a later 1.5 is quoted as
    // 1.50 too.
    bool number_float(double value, const std::string& text) {
        texts.emplace(value, text);
        return json_sax_dom_parser::number_float(value, text);
    }
    // Returning false stops the parse, so the 65th level is refused before it is built.
    bool start_object(std::size_t size) {
        return ++depth <= maxDepth && json_sax_dom_parser::start_object(size);
    }
    bool end_object() {
        --depth;
        return json_sax_dom_parser::end_object();
    }
    bool start_array(std::size_t size) {
        return ++depth <= maxDepth && json_sax_dom_parser::start_array(size);
    }
    bool end_array() {
        --depth;
        return json_sax_dom_parser::end_array();
    }
    // A refused level is never closed, so the depth stays above the limit after the parse has
    // stopped.
    bool TooDeep() const { return depth > maxDepth; }

  private:
    std::unordered_map<double, std::string>& texts;
    int depth = 0;
};

// Streams print six significant digits by default: 0.5 stays 0.5, but 1234567 becomes 1.23457e+06.
std::string Plain(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}
}  // namespace

JsonFile JsonFile::Read(const fs::path& file) {
    JsonFile doc;
    doc.file = file;
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (fs::is_directory(status)) throw doc.Fault("(file)", "is a folder, not a file");
    if (fs::exists(status) && !fs::is_regular_file(status))
        throw doc.Fault("(file)", "is not a regular file");
    // Checking the size first spares reading a huge file into memory. If the size cannot be had,
    // opening the file or Parse's own limit decides.
    const std::uintmax_t size = fs::file_size(file, error);
    if (!error && size > maxBytes)
        throw doc.Fault("(file)", "is " + std::to_string(size) +
                                      " bytes; a data file may hold at most " +
                                      std::to_string(maxBytes));
    std::ifstream in(file, std::ios::binary);
    if (!in) throw doc.Fault("(file)", "cannot be read");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw doc.Fault("(file)", "cannot be read");
    return Parse(text, file);
}

JsonFile JsonFile::Parse(std::string_view text, const fs::path& file) {
    JsonFile doc;
    doc.file = file;
    if (text.size() > maxBytes)
        throw doc.Fault("(file)", "is " + std::to_string(text.size()) +
                                      " bytes; a data file may hold at most " +
                                      std::to_string(maxBytes));
    Builder builder(doc.root, doc.floatTexts);
    const bool parsed = Json::sax_parse(text.begin(), text.end(), &builder);
    // This test comes first because too deep a document also counts as not parsed, and would be
    // reported as invalid JSON.
    if (builder.TooDeep())
        throw doc.Fault("(file)", "nests lists and objects deeper than " +
                                      std::to_string(maxDepth) + " levels");
    if (!parsed || doc.root.is_discarded()) throw doc.Fault("(file)", "is not valid JSON");
    return doc;
}

DataFault JsonFile::Fault(std::string field, std::string fault) const {
    return DataFault{file.string(), std::move(field), std::move(fault)};
}

// Throws at the first unknown key. `prefix` is put before the key as it stands, so it must bring
// its own dot: "level." and "nmae" give "level.nmae".
void JsonFile::OnlyFields(const Json& object, const std::string& prefix,
                          const std::vector<std::string_view>& fields) const {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (std::string_view field : fields) known = known || it.key() == field;
        if (known) continue;
        std::string list;
        for (std::string_view field : fields) (list += list.empty() ? "" : ", ") += field;
        throw Fault(prefix + it.key(), "unknown field (" + list + ")");
    }
}

std::string JsonFile::Written(const Json& number) const {
    // Unsigned is asked first because the library counts it as an integer as well; read as signed,
    // 18446744073709551615 would be written as -1.
    if (number.is_number_unsigned()) return std::to_string(number.get<std::uint64_t>());
    if (number.is_number_integer()) return std::to_string(number.get<std::int64_t>());
    if (number.is_number_float()) {
        const auto found = floatTexts.find(number.get<double>());
        return found != floatTexts.end() ? found->second : Plain(number.get<double>());
    }
    return number.dump();
}

std::string JsonFile::TypeName(const Json& value) {
    // Whole numbers also pass is_number, so they must be tested before it.
    if (value.is_number_integer()) return "a whole number";
    if (value.is_number()) return "a number";
    if (value.is_string()) return "a string";
    if (value.is_boolean()) return "true or false";
    if (value.is_array()) return "a list";
    if (value.is_object()) return "an object";
    return "null";
}

std::string JsonFile::Range(double min, double max) { return Plain(min) + " to " + Plain(max); }

double JsonFile::Number(const Json& value, const std::string& field, double min, double max) const {
    if (!value.is_number()) throw Fault(field, "should be a number, not " + TypeName(value));
    // NaN compares false with both bounds, so the finite test is what catches it.
    const double number = value.get<double>();
    if (!std::isfinite(number) || number < min || number > max)
        throw Fault(field, "is " + Written(value) + ", should be " + Range(min, max));
    return number;
}

long long JsonFile::Whole(const Json& value, const std::string& field, long long min,
                          long long max) const {
    const auto outOfRange = [&] {
        return Fault(field, "is " + Written(value) + ", should be " + std::to_string(min) + " to " +
                                std::to_string(max));
    };
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        // A negative `max` would turn into a huge unsigned number and let everything through, so
        // it is ruled out first. Past the second test the number fits a long long, which the cast
        // for `min` needs.
        if (max < 0 || number > static_cast<std::uint64_t>(max) ||
            static_cast<long long>(number) < min)
            throw outOfRange();
        return static_cast<long long>(number);
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < min || number > max) throw outOfRange();
        return number;
    }
    // An integer past 64 bits arrives as a double; it is still a whole number, out of range.
    if (value.is_number_float()) {
        // 99999999999999999999 has no point or exponent, so it is told the allowed range; 5.0 and
        // 1e3 fall through and are refused as not whole.
        const std::string text = Written(value);
        if (text.find_first_of(".eE") == std::string::npos) throw outOfRange();
    }
    throw Fault(field, "should be a whole number, not " + TypeName(value));
}
