#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

// Every text a player reads, by key, in the language in force. The tables are
// assets/strings/<code>.json (see assets/README.md): a key holds a text, or for a text with a
// count the forms of the language's plural categories. English is the fallback of every
// table, and a key that no table has is shown as written, so a plain text ("0", "+12") passes
// through unchanged.
//
// The language is the player's, never the game's: saved keys, events and logs are in English
// whatever it is.
class Strings {
  public:
    // The shipped languages, in the order the options offer them.
    static const std::vector<std::string>& Languages();
    // Puts `code` in force; one that is not shipped gives English.
    static void Use(std::string_view code);
    static const std::string& Language();

    static bool Has(std::string_view key);
    static std::string Get(std::string_view key);
    // The form of `key` for `n` with every "%" replaced by n as the language writes it.
    static std::string Count(std::string_view key, long long n);
    static std::string Number(long long n);
    // A text of the game data (a level's or an achievement's name) as the table has it under
    // `key`, else as the data file wrote it.
    static std::string Or(std::string_view key, std::string_view fallback);
    // The text of `key` with every `field` ("{date}") replaced by `value`.
    static std::string Fill(std::string_view key, std::string_view field, std::string_view value);

    // The first shipped language among locale names ("de_DE.UTF-8", "pt-BR", "zh-Hans-CN"),
    // else English.
    static std::string Pick(const std::vector<std::string>& locales);
    // The device's preferred locales, the most wanted first: on a desktop the locale variables
    // (LANGUAGE's list, then LC_ALL, LC_MESSAGES or LANG, the first one set), then what SDL
    // reports (navigator.languages in a browser, the system's list on a phone).
    static std::vector<std::string> DeviceLocales();
    // The first of the device's preferred languages that is shipped, else English.
    static std::string DeviceLanguage() { return Pick(DeviceLocales()); }

    // One language's table as read: each key with its text, or its plural forms by category
    // ("" for a plain text). For the checks of the tables; the game reads through Get.
    using Forms = std::map<std::string, std::string>;
    static const std::map<std::string, Forms, std::less<>>& Table(std::string_view code);
};
