/*
 * Tests the options screen in a small scene of its own, without the rest of the game. The store
 * holds the music and sound settings, and the captions, plates and delete buttons are only a view
 * of it, renewed by each refresh, which also raises an update event. Tests therefore change the
 * store first, then open the screen or call an action, and compare the texts, the objects shown
 * and the order of the recorded events. Deleting takes two steps: a request that swaps the
 * buttons, then an answer.
 */
#include "ui/OptionsUI.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/SaveKeys.h"
#include "platform/events/EventTrace.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {
// The options screen on its own: its two toggle captions and the delete button with its
// confirm and cancel pair.
class Options : public ::testing::Test {
  protected:
    void SetUp() override {
        // Only event names are kept. The recorder captures this fixture, so TearDown must remove
        // it before the next test.
        EventTrace::SetRecorder(
            [this](std::string_view name, std::string_view) { events.emplace_back(name); });
    }
    void TearDown() override { EventTrace::SetRecorder(nullptr); }

    // Everything is wired before the scene starts, because the start already refreshes the
    // captions and plates. In toggleState, index 0 is the off plate and index 1 the on plate.
    void Launch() {
        options.musicToggleCaption = &music;
        options.sfxToggleCaption = &sfx;
        options.musicToggleImg = &musicPlate;
        options.sfxToggleImg = &sfxPlate;
        options.toggleState = {offPlate, onPlate};
        options.deleteDataButtonObject = &deleteButton;
        options.deleteDataConfirmButtonObject = &confirm;
        options.deleteDataCancelButtonObject = &cancel;
        scene.Start();
    }
    // Joins the names of the active buttons. The space belongs to the later words, so the confirm
    // pair alone reads " confirm cancel" with a leading space.
    std::string DeleteState() const {
        return std::string(deleteButton.ActiveSelf() ? "delete" : "") +
               (confirm.ActiveSelf() ? " confirm" : "") + (cancel.ActiveSelf() ? " cancel" : "");
    }
    int Updates() const {
        int n = 0;
        for (const auto& e : events) n += e == "OptionsUI.OnOptionsUpdate";
        return n;
    }

    // The scene must stay first: the references below are initialised in declaration order and are
    // all created from it.
    Scene scene;
    GameObject& screenObject = scene.Create("Options Screen");
    Screen& screen = screenObject.AddComponent<Screen>();
    OptionsUI& options = screenObject.AddComponent<OptionsUI>();
    Label& music = scene.Create("Music Caption").AddComponent<Label>();
    Label& sfx = scene.Create("SFX Caption").AddComponent<Label>();
    Image& musicPlate = scene.Create("Music Plate").AddComponent<Image>();
    Image& sfxPlate = scene.Create("SFX Plate").AddComponent<Image>();
    const Sprite* const offPlate = Sprite::Get("ui/button_secondary.svg");
    const Sprite* const onPlate = Sprite::Get("ui/button_primary.svg");
    GameObject& deleteButton = scene.Create("Delete");
    GameObject& confirm = scene.Create("Confirm");
    GameObject& cancel = scene.Create("Cancel");
    std::vector<std::string> events;
};
}  // namespace

// Only a stored 1 is on; a toggle writes 0 from 1 and 1 from anything else. The plate under
// the word changes with it, so off never looks like on.
TEST_F(Options, TheCaptionsReadTheStoredSettingsAndOneToggleFlipsThem) {
    // A setting that was never written counts as on, so its first toggle writes 0. Stray values
    // such as 5 or -1 show as off, and a toggle brings them back to 1.
    const struct {
        std::optional<int> stored;  // none: never written
        const char* shown;
        int afterToggle;
        const char* shownAfter;
    } cases[] = {
        {std::nullopt, "ON", 0, "OFF"},
        {1, "ON", 0, "OFF"},
        {0, "OFF", 1, "ON"},
        {5, "OFF", 1, "ON"},
        {-1, "OFF", 1, "ON"},
    };
    Launch();
    for (const auto& c : cases) {
        for (auto [key, label, plate] : {std::tuple{SaveKeys::Music, &music, &musicPlate},
                                         {SaveKeys::SFX, &sfx, &sfxPlate}}) {
            SCOPED_TRACE(std::string(key) + " " + std::string(c.shown));
            if (c.stored)
                scene.store().SetInt(key, *c.stored);
            else
                scene.store().DeleteKey(key);
            // The store was changed behind the screen's back; opening it makes the captions read
            // the new value.
            options.Open();
            EXPECT_EQ(label->text, c.shown);
            EXPECT_EQ(plate->sprite, label->text == "ON" ? onPlate : offPlate);
            options.Toggle(std::string(key));
            EXPECT_EQ(scene.store().GetInt(key, 1), c.afterToggle);
            EXPECT_EQ(label->text, c.shownAfter);
            EXPECT_EQ(plate->sprite, label->text == "ON" ? onPlate : offPlate);
            // Only the off word is tested: for "ON" the left side is 0, which always passes, while
            // "OFF" must have an alpha below 1.
            EXPECT_LT(label->text == "ON" ? 0.0f : label->colour.a, 1.0f) << "an off word is greyed";
        }
    }
}

TEST_F(Options, EveryRefreshAnnouncesTheSettingsAndAnUnknownKeyOnlyRefreshes) {
    Launch();
    EXPECT_EQ(Updates(), 1) << "the refresh on creation";
    // An unknown key still refreshes and announces, but must neither be written to the store nor
    // flip a known setting.
    options.Toggle("Volume");
    EXPECT_EQ(Updates(), 2);
    EXPECT_FALSE(scene.store().HasKey("Volume"));
    EXPECT_EQ(music.text, "ON");
}

TEST_F(Options, CancellingTheDeleteChangesNothingAndShowsTheDeleteButtonAgain) {
    Launch();
    // Music is stored as off because a missing key reads as on, so "OFF" after the cancel shows
    // that the setting survived.
    scene.store().SetInt(SaveKeys::Music, 0);
    scene.store().SetInt(SaveKeys::Shard, 120);
    options.Open();
    EXPECT_EQ(DeleteState(), "delete");
    // This only asks: the delete button gives way to the confirm and cancel pair, and the store is
    // left alone until the answer.
    options.DeleteData();
    EXPECT_EQ(DeleteState(), " confirm cancel");
    events.clear();
    options.DeleteDataConfirm(false);
    EXPECT_EQ(DeleteState(), "delete");
    EXPECT_EQ(scene.store().GetInt(SaveKeys::Shard, 0), 120);
    EXPECT_EQ(music.text, "OFF");
    EXPECT_TRUE(screen.Shown());
    // Cancelling raises the refresh alone, with no delete event, and leaves the screen open.
    EXPECT_EQ(events, std::vector<std::string>{"OptionsUI.OnOptionsUpdate"});
}

TEST_F(Options, ConfirmingEmptiesTheStoreClosesAndAnnouncesItThenReadsOnAgain) {
    Launch();
    // Both settings start as off, so "ON" at the end can only come from the refresh reading the
    // emptied store.
    scene.store().SetInt(SaveKeys::Music, 0);
    scene.store().SetInt(SaveKeys::SFX, 0);
    scene.store().SetString(SaveKeys::LastDate, "12/24/25");
    options.Open();
    options.DeleteData();
    events.clear();
    options.DeleteDataConfirm(true);
    EXPECT_FALSE(scene.store().HasKey(SaveKeys::Music));
    EXPECT_FALSE(scene.store().HasKey(SaveKeys::LastDate));
    EXPECT_FALSE(screen.Shown());
    // The order matters: the deletion is announced first and the refresh follows, so the settings
    // announced last are those of the empty store.
    EXPECT_EQ(events,
              (std::vector<std::string>{"OptionsUI.OnDeleteData", "OptionsUI.OnOptionsUpdate"}));
    EXPECT_EQ(music.text, "ON");
    EXPECT_EQ(sfx.text, "ON");
    EXPECT_EQ(DeleteState(), "delete");
}
