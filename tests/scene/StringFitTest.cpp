/*
 * Checks that the texts of the game fit their labels and have a glyph for each character, in each
 * language the string table lists. The parameterised fixture switches the language, builds the
 * whole game without starting it, and lets two tests go over it: one takes the labels that carry a
 * table key, the other puts into labels the texts that components write at run time. Both go
 * through Faults, which lends a label the text and hands it to TextFaults with the box from
 * LaidOut. The remaining tests cover switching the language and TextFaults itself. The language is
 * shared state, so tests that change it put English back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/SaveKeys.h"
#include "platform/scene/GameObject.h"
#include "platform/sdk/LocalGameServices.h"
#include "platform/sdk/LocalVideoAds.h"
#include "platform/sdk/ServiceListScreen.h"
#include "platform/sdk/UnlockToast.h"
#include "platform/store/Store.h"
#include "platform/text/Strings.h"
#include "platform/ui/Screen.h"
#include "tests/scene/TextFit.h"
#include "tests/scene/WholeGame.h"
#include "ui/DailyRewardsPopup.h"
#include "ui/EndUI.h"
#include "ui/LevelSelectUI.h"
#include "ui/OptionsUI.h"
#include "ui/PowerUpPopup.h"
#include "ui/RatePopup.h"

namespace {
// The rect a UI object is laid out in on the reference screen, shown or not.
UiRect LaidOut(const GameObject& object) {
    // The parents are collected from the object upwards and then applied in reverse, because each
    // transform is laid out inside the rect of the one above it. Active state is not asked for,
    // which is what makes this work on hidden screens.
    std::vector<const GameObject*> chain;
    const GameObject* o = &object;
    // The walk stops at the Screen without adding it, as the full reference rect below takes its
    // place. An object with no Screen above it is followed up to its root.
    for (; o && !o->GetComponent<Screen>(); o = o->Parent()) chain.push_back(o);
    UiRect rect{0, 0, 1080, 1920};
    // An object in the chain without a RectTransform leaves the rect as it is, so its children are
    // laid out in the rect of the nearest ancestor that has one.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (const auto* transform = (*it)->GetComponent<RectTransform>())
            rect = transform->Layout(rect);
    return rect;
}

// Depth first, the object itself before its children, and hidden objects included, since a text on
// a closed screen has to fit as well.
void Everything(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (GameObject* child : object.Children()) Everything(*child, out);
}

std::vector<std::string> Faults(Label& label, const std::string& text, Fonts& fonts) {
    // A copy, because the label's own text is overwritten next: TextFaults reads the text from the
    // label. The caller gets the label back unchanged. When the caller passes label.text itself,
    // the assignment changes nothing.
    const std::string kept = label.text;
    label.text = text;
    auto faults = TextFaults(label, LaidOut(label.gameObject()), fonts);
    label.text = kept;
    return faults;
}

// The whole game built in one language, every screen hidden or not.
class StringFit : public ::testing::TestWithParam<std::string>, public WholeGame {
  protected:
    void SetUp() override {
        // The language is chosen before Build so that the labels are made with it in force.
        Strings::Use(GetParam());
        Build();
    }
    // The language outlives the fixture, so later tests would otherwise run in the last one used
    // here.
    void TearDown() override { Strings::Use("en"); }
    Fonts fonts;
};

// Texts the components write into their labels, each with the counts it is shown with.
struct Written {
    std::vector<std::string> keys;
    std::vector<long long> counts;  // empty: a text without a count
    // Looks the label up when the check runs. A null result fails the test rather than being
    // skipped.
    std::function<Label*(WholeGame&)> label;
};
}  // namespace

TEST_P(StringFit, EveryLabelsTableTextFitsItsBoxWithEveryGlyphDrawn) {
    std::vector<GameObject*> all;
    for (GameObject* root : scene.Roots()) Everything(*root, all);
    int checked = 0;
    for (GameObject* o : all)
        if (Label* label = o->GetComponent<Label>(); label && !label->textKey.empty()) {
            checked++;
            for (const std::string& fault : Faults(*label, label->text, fonts))
                ADD_FAILURE() << o->Parent()->name << " / " << o->name << " \"" << label->text
                              << "\" " << fault;
        }
    // Keeps the test from passing with nothing checked, for example if the walk found no labels
    // with a key.
    EXPECT_GT(checked, 50);
}

TEST_P(StringFit, EveryTextAComponentWritesFitsItsLabel) {
    const auto& screens = g.screens;
    std::vector<std::string> levelTitles, powerUpNames, powerUpTexts, achievementTitles;
    // The keys come from the English table whatever language is under test, so each language is
    // checked for the same set of texts.
    for (const auto& [key, forms] : Strings::Table("en")) {
        const auto ends = [&](std::string_view end) {
            // The size check comes first so that the subtraction cannot wrap around. For the end
            // ".name", a key of 14 characters is compared from position 9.
            return key.size() > end.size() &&
                   key.compare(key.size() - end.size(), end.size(), end) == 0;
        };
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix.
        if (key.rfind("level.", 0) == 0 && ends(".title")) levelTitles.push_back(key);
        if (key.rfind("powerup.", 0) == 0 && ends(".name")) powerUpNames.push_back(key);
        if (key.rfind("powerup.", 0) == 0 && ends(".description")) powerUpTexts.push_back(key);
        if (key.rfind("achievement.", 0) == 0 && ends(".title")) achievementTitles.push_back(key);
    }
    // Makes a getter for one label of a list's first row: 0 is the title, 1 the detail and any
    // other number the status. That row stands for the others, and a missing or empty list gives
    // null.
    auto row = [](ServiceListScreen* list, int which) {
        return [list, which](WholeGame&) -> Label* {
            if (!list || list->rows.empty()) return nullptr;
            const auto& r = list->rows.front();
            return which == 0 ? r.title : which == 1 ? r.detail : r.status;
        };
    };
    ServiceListScreen* achievements = g.services.achievementsScreen;
    // Each entry pairs texts with the label that shows them. The counts are picked to reach
    // different plural forms and widths: in a language such as Russian 1, 2 and 5 take three
    // different forms and 21 takes that of 1 again, while 1500 adds digits.
    const Written written[] = {
        {{"levels.locked"},
         {1, 2, 5, 21, 1500},
         [&](WholeGame&) { return screens.levelSelectUI->lockedText; }},
        {{"levels.short_of_shards"},
         {1, 3, 1500},
         [&](WholeGame&) { return screens.levelSelectUI->unlockHint; }},
        {{"levels.unlock"}, {}, [&](WholeGame&) { return screens.levelSelectUI->unlockHint; }},
        {{"levels.easy", "levels.normal", "levels.hard"},
         {},
         [&](WholeGame&) { return screens.levelSelectUI->difficultyText; }},
        {{"levels.number"}, {16}, [&](WholeGame&) { return screens.levelSelectUI->levelNumber; }},
        {levelTitles, {}, [&](WholeGame&) { return screens.levelSelectUI->levelName; }},
        {{"end.cleared", "end.out_of_lives", "end.game_over"},
         {},
         [&](WholeGame&) { return screens.endUI->title; }},
        {{"end.continue", "end.try_again"},
         {},
         [&](WholeGame&) { return screens.endUI->continueText; }},
        {{"options.on", "options.off"},
         {},
         [&](WholeGame&) { return screens.optionsUI->musicToggleCaption; }},
        {{"rate.text"}, {1, 50}, [&](WholeGame&) { return screens.ratePopup->rateDialogue; }},
        {{"rate.already"}, {}, [&](WholeGame&) { return screens.ratePopup->rateDialogue; }},
        {{"daily.reward"}, {25}, [&](WholeGame&) { return screens.dailyRewardsPopup->rewardText; }},
        {{"daily.taken"}, {}, [&](WholeGame&) { return screens.dailyRewardsPopup->rewardText; }},
        {{"video.countdown"}, {5}, [&](WholeGame&) { return g.services.videoAds->countdown; }},
        {powerUpNames, {}, [&](WholeGame&) { return screens.powerUpPopup->powerUpName; }},
        {powerUpTexts, {}, [&](WholeGame&) { return screens.powerUpPopup->powerUpDesc; }},
        {achievementTitles, {}, row(achievements, 0)},
        {{"achievements.locked"}, {}, row(achievements, 2)},
        {{"leaderboards.no_score"}, {}, row(g.services.leaderboardsScreen, 1)},
        {{"services.not_signed_in", "leaderboards.summary"},
         {},
         [&](WholeGame&) { return achievements->summary; }},
    };
    for (const Written& w : written) {
        Label* label = w.label(*this);
        // Stops the test for this language, since the label is dereferenced below.
        ASSERT_NE(label, nullptr) << w.keys.front();
        for (const std::string& key : w.keys) {
            std::vector<std::string> texts;
            // A key without counts gives one text. With counts the key gives one text for each, so
            // "levels.locked" is measured five times.
            if (w.counts.empty()) texts.push_back(Strings::Get(key));
            for (long long n : w.counts) texts.push_back(Strings::Count(key, n));
            for (const std::string& text : texts)
                for (const std::string& fault : Faults(*label, text, fonts))
                    ADD_FAILURE() << key << " \"" << text << "\" " << fault;
        }
    }
    // The option row names every language in its own words, whichever is in force.
    for (const std::string& code : Strings::Languages()) {
        // Read from the named language's own table and not from the one in force. A table without
        // the key makes at() throw, which fails the test.
        const std::string& name = Strings::Table(code).at("language.name").at("");
        // The heading is in the language under test and the name below it in its own, so over the
        // whole suite each heading is tried with each name. The size and bold tags are part of the
        // text, so it is measured in the sizes it is drawn in.
        for (const std::string& fault : Faults(
                 *screens.optionsUI->languageCaption,
                 "<size=-12>" + Strings::Get("options.language") + "</size>\n<b>" + name + "</b>",
                 fonts))
            ADD_FAILURE() << name << " " << fault;
    }
}

// The language code becomes the end of the test's name. GoogleTest accepts only letters, digits
// and underscores there, so a code with a hyphen would need replacing first.
INSTANTIATE_TEST_SUITE_P(Languages, StringFit, ::testing::ValuesIn(Strings::Languages()),
                         [](const auto& info) { return info.param; });

// The options' arrows step through the languages: the choice is saved, and what the screens
// show follows at once, the option row's own name among them.
TEST(LanguageOption, TheArrowsChangeTheLanguageOfEveryScreenAtOnce) {
    WholeGame game;
    game.Build();
    game.scene.Start();
    game.Settle();
    OptionsUI& options = *game.g.screens.optionsUI;
    options.Open();
    // From here Find reaches hidden objects too, so the captions of the menu behind the options
    // can be read whether or not it is shown.
    game.searchHidden = true;
    const auto caption = [&](const std::string& button) {
        return game.Find(button).GetComponentInChildren<Label>()->text;
    };
    EXPECT_EQ(caption("Options Done Button"), "Done");
    options.StepLanguage(-1);  // from the first to the last
    EXPECT_EQ(game.scene.store().GetString(SaveKeys::Language), "zh");
    EXPECT_EQ(caption("Options Done Button"), "完成");
    EXPECT_EQ(caption("Play Button"), "开始游戏");
    // The caption holds the heading and markup as well as the name, so the name is searched for
    // and not compared.
    EXPECT_NE(options.languageCaption->text.find("简体中文"), std::string::npos);
    // One step forward from the last language comes round to the first, the reverse of the step
    // above.
    options.StepLanguage(1);
    EXPECT_EQ(game.scene.store().GetString(SaveKeys::Language), "en");
    EXPECT_EQ(caption("Play Button"), "Play");
    Strings::Use("en");
}

// The check itself: a text planted too long for its box, or with a character no font has,
// is caught; one that fits is not.
TEST(TextFaults, ALongTextOrAMissingGlyphIsCaught) {
    Fonts fonts;
    Scene scene;
    Label& label = scene.Create("Label").AddComponent<Label>();
    // Given directly, so the label needs no screen or layout around it. With wrapping off the
    // single long word can only run too wide, while the ten wrapped words need more lines than a
    // height of 70 holds.
    const UiRect box{0, 0, 300, 70};
    const struct {
        const char* text;
        bool wrap;
        const char* fault;  // what the fault says, or "" for none
    } cases[] = {
        {"Play", true, ""},
        {"Пауза", true, ""},
        {"一時停止", true, ""},
        {"Weltraumkatzenabenteuerspielplatzwiese", false, "overflows"},
        {"one two three four five six seven eight nine ten", true, "overflows"},
        {"Play \xE0\xB8\x81", true, "no glyph"},  // a Thai letter: no shipped font has it
    };
    for (const auto& c : cases) {
        label.text = c.text;
        label.wrap = c.wrap;
        const auto faults = TextFaults(label, box, fonts);
        if (std::string(c.fault).empty()) {
            EXPECT_TRUE(faults.empty()) << c.text << ": " << (faults.empty() ? "" : faults[0]);
        } else {
            // The next check reads the first fault, so an empty list has to end the test here.
            ASSERT_FALSE(faults.empty()) << c.text;
            EXPECT_NE(faults[0].find(c.fault), std::string::npos) << c.text << ": " << faults[0];
        }
    }
}

// The achievements and leaderboards show the table's names for the data's own, which stay the
// keys the game data and the services know them by.
TEST(LanguageOption, TheServiceListsShowTheTablesNames) {
    // Set before Build, so the lists are made with German in force.
    Strings::Use("de");
    WholeGame game;
    game.Build();
    game.scene.Start();
    game.g.services.gameServices->ShowAchievementsUI();
    const auto& achievements = game.g.services.achievementsScreen->rows;
    ASSERT_FALSE(achievements.empty());
    EXPECT_EQ(achievements.front().title->text, "Erster Schritt");
    EXPECT_EQ(achievements.front().detail->text, "Starte deinen ersten Lauf");
    game.g.services.gameServices->ShowLeaderboardUI();
    const auto& boards = game.g.services.leaderboardsScreen->rows;
    ASSERT_FALSE(boards.empty());
    EXPECT_EQ(boards.front().title->text,
              Strings::Get("level." + game.g.services.gameServices->leaderboards.front().title +
                           ".name"));
    // Makes sure the check above means something: if the German name equalled the data's title, a
    // row showing the raw title would pass as well.
    EXPECT_NE(boards.front().title->text, game.g.services.gameServices->leaderboards.front().title);
    Strings::Use("en");
}
