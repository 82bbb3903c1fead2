#include "platform/ui/RichText.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <optional>

namespace {

// ASCII only: tag and colour names are ASCII, and the C locale functions would depend on the
// device's locale.
char ToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return ToLower(x) == ToLower(y);
           });
}

std::string_view Unquote(std::string_view value) {
    const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                        value.back() == value.front();
    return quoted ? value.substr(1, value.size() - 2) : value;
}

constexpr RichColour FromBytes(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

struct NamedColour {
    std::string_view name;
    RichColour colour;
};

// The web's values for these names, so a writer can look any of them up.
constexpr NamedColour namedColours[] = {
    {"white", FromBytes(255, 255, 255)}, {"black", FromBytes(0, 0, 0)},
    {"red", FromBytes(255, 0, 0)},       {"green", FromBytes(0, 128, 0)},
    {"blue", FromBytes(0, 0, 255)},      {"yellow", FromBytes(255, 255, 0)},
    {"orange", FromBytes(255, 165, 0)},  {"cyan", FromBytes(0, 255, 255)},
    {"magenta", FromBytes(255, 0, 255)}, {"grey", FromBytes(128, 128, 128)},
    {"gray", FromBytes(128, 128, 128)},  {"gold", FromBytes(255, 215, 0)},
    {"purple", FromBytes(128, 0, 128)},
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = ToLower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// "rrggbb" or "rrggbbaa"; a colour without alpha is opaque.
std::optional<RichColour> ParseHexColour(std::string_view digits) {
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 0; i < digits.size(); i += 2) {
        const int high = HexDigit(digits[i]);
        const int low = HexDigit(digits[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        channels[i / 2] = (high * 16 + low) / 255.0f;
    }
    return RichColour{channels[0], channels[1], channels[2], channels[3]};
}

std::optional<RichColour> ParseColour(std::string_view value) {
    if (!value.empty() && value.front() == '#') return ParseHexColour(value.substr(1));
    for (const auto& named : namedColours)
        if (SameIgnoringCase(value, named.name)) return named.colour;
    return std::nullopt;
}

// from_chars on its own would also take a leading '-' and stop quietly at a stray character.
std::optional<int> ParseDigits(std::string_view digits) {
    if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
    int value = 0;
    const char* end = digits.data() + digits.size();
    const auto result = std::from_chars(digits.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return value;
}

int ClampSize(long long size) { return static_cast<int>(std::clamp<long long>(size, 1, INT_MAX)); }

// "N" is absolute, "+N" and "-N" are relative to the size in force.
std::optional<int> ParseSize(std::string_view value, int currentSize) {
    const bool relative = !value.empty() && (value.front() == '+' || value.front() == '-');
    const auto amount = ParseDigits(relative ? value.substr(1) : value);
    if (!amount) return std::nullopt;
    if (!relative) return ClampSize(*amount);
    const long long change = value.front() == '+' ? *amount : -static_cast<long long>(*amount);
    return ClampSize(currentSize + change);
}

template <typename T>
void Pop(std::vector<T>& stack) {
    if (!stack.empty()) stack.pop_back();
}

class Parser {
  public:
    Parser(RichColour baseColour, int baseSize) : base{baseColour, ClampSize(baseSize), false} {}

    void AddText(std::string_view text) {
        if (text.empty()) return;
        const TextStyle style = Current();
        if (!runs.empty()) {
            TextRun& last = runs.back();
            if (!last.lineBreak && TextStyle{last.colour, last.size, last.bold} == style) {
                last.text.append(text);
                return;
            }
        }
        runs.push_back({std::string(text), style.colour, style.size, style.bold, false});
    }

    void AddLineBreak() {
        const TextStyle style = Current();
        runs.push_back({"", style.colour, style.size, style.bold, true});
    }

    // `tag` is what stands between '<' and '>'. Returns false when it is not a tag we know,
    // leaving the style untouched so the caller can show it as text.
    bool ApplyTag(std::string_view tag) {
        const size_t equals = tag.find('=');
        const std::string_view name = tag.substr(0, equals);
        if (equals == std::string_view::npos) {
            if (SameIgnoringCase(name, "b")) {
                ++boldDepth;
                return true;
            }
            if (SameIgnoringCase(name, "/b")) {
                if (boldDepth > 0) --boldDepth;
                return true;
            }
            if (SameIgnoringCase(name, "br")) {
                AddLineBreak();
                return true;
            }
            // A closing tag with nothing of its kind open closes nothing and shows nothing.
            if (SameIgnoringCase(name, "/color")) return Pop(colours), true;
            if (SameIgnoringCase(name, "/size")) return Pop(sizes), true;
            return false;
        }
        const std::string_view value = Unquote(tag.substr(equals + 1));
        if (SameIgnoringCase(name, "color")) {
            const auto colour = ParseColour(value);
            if (!colour) return false;
            colours.push_back(*colour);
            return true;
        }
        if (SameIgnoringCase(name, "size")) {
            const auto size = ParseSize(value, Current().size);
            if (!size) return false;
            sizes.push_back(*size);
            return true;
        }
        return false;
    }

    std::vector<TextRun> runs;

  private:
    TextStyle Current() const {
        return {colours.empty() ? base.colour : colours.back(),
                sizes.empty() ? base.size : sizes.back(), boldDepth > 0};
    }

    TextStyle base;
    std::vector<RichColour> colours;
    std::vector<int> sizes;
    int boldDepth = 0;
};

}  // namespace

std::vector<TextRun> RichText::Parse(std::string_view markup, RichColour baseColour, int baseSize) {
    Parser parser(baseColour, baseSize);
    size_t at = 0;
    while (at < markup.size()) {
        const size_t special = std::min(markup.find_first_of("<\n", at), markup.size());
        parser.AddText(markup.substr(at, special - at));
        if (special == markup.size()) break;
        at = special + 1;
        if (markup[special] == '\n') {
            parser.AddLineBreak();
            continue;
        }
        // A '<' that does not open a known tag is text, and the scan resumes right after it, so
        // "3 < 4 <b>" still finds the <b>.
        const size_t close = markup.find('>', at);
        if (close != std::string_view::npos && markup[close] == '>' &&
            parser.ApplyTag(markup.substr(at, close - at))) {
            at = close + 1;
            continue;
        }
        parser.AddText("<");
    }
    return std::move(parser.runs);
}
