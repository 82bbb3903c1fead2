/*
 * Turns a key into text in stages: the language in force and then English are searched for the
 * key, a plural form is chosen where a count is given, and placeholders are replaced. Tables are
 * read from disk on first use and kept, so later lookups touch only memory. Reducing the device's
 * locale names to a shipped code is separate from this: the result changes no text until it is
 * passed to Use.
 */
#include "platform/text/Strings.h"

#include <SDL_locale.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/data/JsonFile.h"
#include "platform/device/Assets.h"
#include "platform/device/Log.h"
#include "platform/text/NumberFormat.h"
#include "platform/text/PluralRules.h"

namespace {
using TableMap = std::map<std::string, Strings::Forms, std::less<>>;

std::string current = "en";

// A broken table is told on the log and leaves its language to the English texts: the game
// stays playable, and the table check in the tests names the fault.
TableMap Load(const std::string& code) {
    TableMap table;
    const auto file = Assets::Path("strings/" + code + ".json");
    try {
        const JsonFile json = JsonFile::Read(file);
        if (!json.Root().is_object()) throw json.Fault("(file)", "should be an object of texts");
        for (const auto& [key, value] : json.Root().items()) {
            Strings::Forms forms;
            if (value.is_string()) {
                forms[""] = value.get<std::string>();
            } else if (value.is_object()) {
                for (const auto& [category, text] : value.items()) {
                    if (!text.is_string())
                        throw json.Fault(key + "." + category, "should be a text");
                    forms[category] = text.get<std::string>();
                }
                // Get and Count both fall back on this form; without it Get's at() would throw
                // when the text is asked for.
                if (!forms.count("other")) throw json.Fault(key, "has no \"other\" form");
            } else {
                throw json.Fault(key, "should be a text or an object of plural forms");
            }
            table.emplace(key, std::move(forms));
        }
    } catch (const DataFault& fault) {
        Log::Write("String table: " + fault.Message());
        // The keys read before the fault go too, so every lookup in this table falls through to
        // English.
        table.clear();
    }
    return table;
}

const Strings::Forms* Find(std::string_view code, std::string_view key) {
    const auto& table = Strings::Table(code);
    const auto it = table.find(key);
    return it == table.end() ? nullptr : &it->second;
}

const Strings::Forms* Lookup(std::string_view key) {
    if (const Strings::Forms* forms = Find(current, key)) return forms;
    return Find("en", key);
}

// The search resumes after the inserted text, so a value that itself holds `from` is not replaced
// again. `from` must not be empty: it would match at every position and the loop would not end.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}
}  // namespace

const std::vector<std::string>& Strings::Languages() {
    static const std::vector<std::string> codes = {"en", "es", "pt", "fr", "de", "it",
                                                   "ru", "tr", "id", "ja", "ko", "zh"};
    return codes;
}

// A failed load is kept as an empty table, so the file is read and its fault logged once. Map
// entries stay in place as other languages are added, so the references given out here and the
// pointers from Find stay valid.
const TableMap& Strings::Table(std::string_view code) {
    static std::map<std::string, TableMap, std::less<>> tables;
    auto it = tables.find(code);
    if (it == tables.end()) it = tables.emplace(std::string(code), Load(std::string(code))).first;
    return it->second;
}

void Strings::Use(std::string_view code) {
    const auto& codes = Languages();
    current = std::find(codes.begin(), codes.end(), code) != codes.end() ? std::string(code) : "en";
}

const std::string& Strings::Language() { return current; }

bool Strings::Has(std::string_view key) { return Lookup(key) != nullptr; }

std::string Strings::Get(std::string_view key) {
    const Forms* forms = Lookup(key);
    if (!forms) return std::string(key);
    const auto plain = forms->find("");
    return plain != forms->end() ? plain->second : forms->at("other");
}

std::string Strings::Count(std::string_view key, long long n) {
    const Forms* forms = Lookup(key);
    if (!forms) return ReplaceAll(std::string(key), "%", Number(n));
    // A language's table may leave out a form that reads as "other" (Spanish "many").
    auto it = forms->find(std::string(PluralRules::Category(current, n)));
    // The category follows the language in force even when the forms are English: 3 in Russian
    // asks for "few", which an English table with "one" and "other" lacks, so "other" is used.
    if (it == forms->end()) it = forms->find("other");
    // Only a plain text gets here, as Load demands "other" of every plural object; its single
    // entry is the first.
    if (it == forms->end()) it = forms->begin();
    return ReplaceAll(it->second, "%", Number(n));
}

std::string Strings::Number(long long n) { return NumberFormat::Whole(current, n); }

std::string Strings::Or(std::string_view key, std::string_view fallback) {
    return Has(key) ? Get(key) : std::string(fallback);
}

std::string Strings::Fill(std::string_view key, std::string_view field, std::string_view value) {
    return ReplaceAll(Get(key), field, value);
}

std::string Strings::Pick(const std::vector<std::string>& locales) {
    for (const std::string& locale : locales) {
        // The language is the part before the region, script or encoding.
        std::string language = locale.substr(0, locale.find_first_of("-_.@"));
        std::transform(language.begin(), language.end(), language.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const auto& codes = Languages();
        if (std::find(codes.begin(), codes.end(), language) != codes.end()) return language;
    }
    return "en";
}

std::vector<std::string> Strings::DeviceLocales() {
    std::vector<std::string> locales;
#ifndef __EMSCRIPTEN__
    // SDL reads only LANG and LANGUAGE here; a desktop's messages follow LC_ALL and LC_MESSAGES
    // first.
    if (const char* list = std::getenv("LANGUAGE"); list && *list) {
        const std::string_view all = list;
        // "pt::en" gives "pt" (0 to 2), skips the empty item at 3, then gives "en" (4 to 6); the
        // last item ends at the size, which puts `at` past it and stops the loop.
        for (size_t at = 0; at <= all.size();) {
            const size_t end = std::min(all.find(':', at), all.size());
            if (end > at) locales.emplace_back(all.substr(at, end - at));
            at = end + 1;
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) {
            locales.emplace_back(value);
            break;
        }
#endif
    // The list ends at an entry whose language is null. Its strings are copied before the single
    // SDL_free that releases them.
    if (SDL_Locale* list = SDL_GetPreferredLocales()) {
        for (const SDL_Locale* l = list; l->language; l++) locales.push_back(l->language);
        SDL_free(list);
    }
    return locales;
}
