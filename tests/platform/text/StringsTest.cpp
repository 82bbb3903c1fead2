/*
 * Checks the text layer from its rules up to its data: plural categories, digit grouping, the
 * choice of language from locales, lookups with their fallbacks, and the shipped tables
 * themselves. The language in force is shared state, so tests that change it use a fixture that
 * returns to English. The locale test likewise changes the process environment and restores it.
 * The table test takes English as the reference and asks the plural rules which forms each other
 * language must supply.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/text/NumberFormat.h"
#include "platform/text/PluralRules.h"
#include "platform/text/Strings.h"

namespace {
// The language a test puts in force lasts only for that test.
class StringsTest : public ::testing::Test {
  protected:
    // Strings::Use outlasts the test that calls it, so without this a later test expecting English
    // text would depend on the order the tests run in.
    void TearDown() override { Strings::Use("en"); }
};

// The tags and placeholders of a text, in order: a translation keeps every one of them.
std::vector<std::string> Markup(const std::string& text) {
    std::vector<std::string> found;
    for (size_t at = 0; at < text.size(); at++) {
        const char c = text[at];
        // Zero for any character that opens nothing, which makes the check below skip it.
        const char close = c == '<' ? '>' : c == '{' ? '}' : 0;
        if (c == '%') found.push_back("%");
        if (!close) continue;
        const size_t end = text.find(close, at);
        // An opening sign with no partner counts as plain text.
        if (end == std::string::npos) continue;
        found.push_back(text.substr(at, end - at + 1));
        // Jumps to the closing sign, so a % inside a tag belongs to that tag: <size=80%> gives one
        // entry, not two.
        at = end;
    }
    // A translation may need another word order, so position is not compared. Repeats are kept, so
    // losing one of two equal tags still shows. For example, <b>%</b> gives %, </b>, <b>.
    std::sort(found.begin(), found.end());
    return found;
}
}  // namespace

// The Russian rows probe the exceptions: 1, 21 and 101 take "one", but 11 and 111 take "many"; 2,
// 4 and 22 take "few", but 12 and 14 take "many". French, Spanish and Italian switch to "many" at
// the round millions listed. The unknown code xx falls back to "one" for 1 and "other" for 7.
TEST(PluralRules, EachLanguageTakesItsCategoryForACount) {
    const struct {
        const char* language;
        long long n;
        const char* category;
    } cases[] = {
        {"en", 0, "other"},      {"en", 1, "one"},        {"en", 2, "other"},
        {"de", 1, "one"},        {"tr", 1, "one"},        {"tr", 3, "other"},
        {"fr", 0, "one"},        {"fr", 1, "one"},        {"fr", 2, "other"},
        {"pt", 0, "one"},        {"pt", 1, "one"},        {"es", 0, "other"},
        {"es", 1, "one"},        {"es", 1000000, "many"}, {"it", 2000000, "many"},
        {"fr", 1000000, "many"}, {"ru", 1, "one"},        {"ru", 21, "one"},
        {"ru", 11, "many"},      {"ru", 2, "few"},        {"ru", 4, "few"},
        {"ru", 22, "few"},       {"ru", 12, "many"},      {"ru", 14, "many"},
        {"ru", 5, "many"},       {"ru", 0, "many"},       {"ru", 111, "many"},
        {"ru", 101, "one"},      {"ja", 1, "other"},      {"ko", 1, "other"},
        {"zh", 1, "other"},      {"id", 1, "other"},      {"xx", 1, "one"},
        {"xx", 7, "other"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PluralRules::Category(c.language, c.n), c.category) << c.language << " " << c.n;
}

// Spanish leaves four digits ungrouped, so 2500 stays whole while 12500 becomes 12.500. French and
// Russian separate with two different no-break spaces, written as escapes because they look alike
// in an editor. The minus sign takes no part in the grouping.
TEST(NumberFormat, ThousandsAreGroupedAsEachLanguageWritesThem) {
    const struct {
        const char* language;
        long long n;
        const char* text;
    } cases[] = {
        {"en", 999, "999"},
        {"en", 1000, "1,000"},
        {"en", 1234567, "1,234,567"},
        {"de", 10000, "10.000"},
        {"es", 2500, "2500"},
        {"es", 12500, "12.500"},
        {"fr", 1000, "1\u202F000"},
        {"ru", 10000, "10\u00A0000"},
        {"ja", 10000, "10,000"},
        {"en", -1500, "-1,500"},
        {"tr", 0, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberFormat::Whole(c.language, c.n), c.text) << c.language << " " << c.n;
}

// The list is in order of preference and the first shipped language wins: nl_NL is passed over for
// fr_BE. Region, script, encoding and letter case make no difference, and a list with no match, or
// an empty one, gives English.
TEST(Strings, TheDeviceLocaleNamesAShippedLanguageOrEnglish) {
    const struct {
        std::vector<std::string> locales;
        const char* language;
    } cases[] = {
        {{"de_DE.UTF-8"}, "de"}, {{"pt-BR"}, "pt"},
        {{"zh-Hans-CN"}, "zh"},  {{"nl_NL", "fr_BE"}, "fr"},
        {{"C"}, "en"},           {{}, "en"},
        {{"JA"}, "ja"},          {{"sr@latin", "ko"}, "ko"},
    };
    for (const auto& c : cases) EXPECT_EQ(Strings::Pick(c.locales), c.language);
}

// The locale variables in the order the desktop reads them for messages; each case sets them
// all (unset where empty) and puts them back afterwards.
TEST(Strings, TheDesktopsMessagesLocaleComesFirst) {
    // Same order as the columns of values in the cases below, which are matched to these names by
    // index.
    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::pair<std::string, std::optional<std::string>>> kept;
    for (const char* name : names) {
        const char* value = std::getenv(name);
        // Copies the text, because the pointer from getenv may not survive the setenv calls below.
        // The optional keeps a variable that was unset apart from one that was set but empty.
        kept.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    const struct {
        const char* values[4];
        const char* language;
    } cases[] = {
        {{"", "", "", "de_DE.UTF-8"}, "de"},
        {{"", "ru_RU.UTF-8", "ja_JP.UTF-8", "de_DE.UTF-8"}, "ru"},
        {{"", "", "ja_JP.UTF-8", "de_DE.UTF-8"}, "ja"},
        {{"nl:it", "", "", "de_DE.UTF-8"}, "it"},
        {{"", "", "", "C.UTF-8"}, "en"},
    };
    // LC_ALL beats LC_MESSAGES, which beats LANG. LANGUAGE comes before them all and may hold a
    // list: in nl:it the first is not shipped, so Italian is taken although LANG says German.
    for (const auto& c : cases) {
        for (int i = 0; i < 4; i++)
            if (*c.values[i])
                setenv(names[i], c.values[i], 1);
            else
                unsetenv(names[i]);
        EXPECT_EQ(Strings::DeviceLanguage(), c.language)
            << c.values[1] << c.values[2] << c.values[3];
    }
    // EXPECT does not leave the test on a mismatch, so the variables are put back after a failed
    // case too.
    for (const auto& [name, value] : kept)
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
}

TEST_F(StringsTest, ATextThatNoTableHasShowsAsWrittenAndCountsFillIn) {
    EXPECT_EQ(Strings::Get("+12"), "+12");
    // The key is in no table, so it serves as the text itself, and % becomes the count grouped for
    // the language in force: 1,500 in English, 1.500 in German.
    EXPECT_EQ(Strings::Count("% left", 1500), "1,500 left");
    Strings::Use("de");
    EXPECT_EQ(Strings::Count("% left", 1500), "1.500 left");
    EXPECT_EQ(Strings::Or("level.Nowhere.title", "- The Nowhere -"), "- The Nowhere -");
    // An unknown code puts English in force; it does not leave the German set above.
    Strings::Use("xx");
    EXPECT_EQ(Strings::Language(), "en");
}

// Each expected piece starts at the count and runs through its closing tags into the noun, so it
// checks the number, the markup and the plural form together. Russian needs three forms for 1, 3
// and 5, French uses the singular for 0, and Japanese has the same noun whatever the count.
TEST_F(StringsTest, CountsTakeTheLanguagesPluralForm) {
    const struct {
        const char* language;
        long long n;
        const char* contains;
    } cases[] = {
        {"en", 1, "1</b></color> more star!"}, {"en", 3, "3</b></color> more stars!"},
        {"ru", 1, "1</b></color> звезду!"},    {"ru", 3, "3</b></color> звезды!"},
        {"ru", 5, "5</b></color> звёзд!"},     {"fr", 0, "0</b></color> étoile\u202F!"},
        {"de", 2, "2</b></color> Sterne!"},    {"ja", 1, "1</b></color>個の星"},
    };
    for (const auto& c : cases) {
        Strings::Use(c.language);
        EXPECT_NE(Strings::Count("levels.locked", c.n).find(c.contains), std::string::npos)
            << c.language << " " << c.n << ": " << Strings::Count("levels.locked", c.n);
    }
}

// Every table has English's keys and no others, the plural forms its language uses, and the
// same tags and placeholders as the English text: a dropped </color> would colour the rest.
TEST(StringTables, EveryTableHasEveryTextWithItsMarkupAndPluralForms) {
    const auto& english = Strings::Table("en");
    // Stops the test if the reference is nearly empty, since the loops below would then pass with
    // hardly anything compared.
    ASSERT_GT(english.size(), 100u);
    for (const std::string& code : Strings::Languages()) {
        const auto& table = Strings::Table(code);
        for (const auto& [key, forms] : english) {
            const auto it = table.find(key);
            if (it == table.end()) {
                ADD_FAILURE() << code << " has no " << key;
                // Reports the gap and goes on, so one run lists every missing text; going further
                // with this key would read past the end of the table.
                continue;
            }
            // A text with plural forms is represented by its "other" form, and all forms of a
            // translation are measured against that one.
            const std::string englishText = forms.count("") ? forms.at("") : forms.at("other");
            // The forms a language must have are found by asking the rules for every count from 0
            // to 1100: Russian gets one, few and many from 1, 2 and 5 alone. A form that only
            // larger counts reach is not asked for. A text without plurals needs just its single
            // entry.
            std::set<std::string> needed;
            if (!forms.count(""))
                for (long long n = 0; n <= 1100; n++)
                    needed.insert(std::string(PluralRules::Category(code, n)));
            else
                needed.insert("");
            for (const std::string& category : needed) {
                const auto form = it->second.find(category);
                if (form == it->second.end()) {
                    ADD_FAILURE() << code << " " << key << " has no \"" << category << "\" form";
                    continue;
                }
                // Holds for each form separately, so a "one" form must also carry the % that the
                // English "other" text has, and cannot spell the number out as a word.
                EXPECT_EQ(Markup(form->second), Markup(englishText)) << code << " " << key;
            }
        }
        // The loop above walks English's keys only, so a leftover or misspelt key in a translation
        // shows up just here.
        for (const auto& [key, forms] : table)
            EXPECT_TRUE(english.count(key)) << code << " has " << key << ", which English has not";
    }
}
