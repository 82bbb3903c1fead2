/*
 * Builds the whole game without a window, opens the services' screens and measures what they lay
 * out against the 1080 by 1920 reference screen. The fixture's set-up brings the game past the
 * privacy policy, and its two helpers then walk the active objects under a screen, one measuring
 * texts and the other buttons. A screen therefore has to be open before a helper is called, or
 * there is nothing to measure. The last test steps the game's states instead and watches when the
 * unlock banner appears.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/GameStateManager.h"
#include "core/SaveKeys.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/LocalGameServices.h"
#include "platform/sdk/LocalVideoAds.h"
#include "platform/sdk/ServiceListScreen.h"
#include "platform/sdk/UnlockToast.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiSystem.h"
#include "scene/GameScene.h"
#include "services/APICaller.h"
#include "stats/StatisticsManager.h"

namespace {
// The services' screens as the game builds them, checked the way the game's own are: every
// text fits its label, every button is a thumb-sized target that nothing covers.
class ServicesScreens : public ::testing::Test {
  protected:
    // The order matters: the policy key is stored before the game is built, so that it starts past
    // the privacy gate, and the single frame at the end lets the objects run their first starts.
    void SetUp() override {
        scene.store().SetInt(SaveKeys::AcceptedPolicy, 0);
        g = GameScene::Build(scene);
        // A fixed day keeps the text of an unlocked row, and so its measured size, the same
        // whenever the test runs.
        g.services.gameServices->today = [] { return Date{2026, 12, 24}; };
        scene.Start();
        scene.Frame(1 / 60.0f);
    }
    // Lays each text out at scale 1, so a text that would fit only after shrinking fails here,
    // unlike in TextFaults, which takes the scale from TextLayout::Fit. A label that does not wrap
    // gets no line width to break at, so an overlong text shows up as too wide.
    void ExpectTextsFit(Screen& screen, const std::string& where) {
        std::vector<GameObject*> all;
        screen.gameObject().ListActiveDescendants(all);
        for (GameObject* o : all) {
            const Label* label = o->GetComponent<Label>();
            if (!label) continue;
            const UiRect rect = *ui.RectOf(*o);
            const auto lines = TextLayout::Lay(label->Runs(1), fonts, label->wrap ? rect.w : 0);
            EXPECT_LE(TextLayout::Width(lines), rect.w) << where << ": " << label->text;
            EXPECT_LE(TextLayout::Height(lines), rect.h) << where << ": " << label->text;
        }
    }
    // The smaller side must reach 140, and the button must stay 48 inside each edge of the
    // reference screen, so its right edge may reach 1032 and its bottom edge 1872.
    void ExpectThumbSizedButtons(Screen& screen, const std::string& where) {
        std::vector<GameObject*> all;
        screen.gameObject().ListActiveDescendants(all);
        for (GameObject* o : all) {
            if (!o->GetComponent<Button>()) continue;
            const UiRect rect = *ui.RectOf(*o);
            EXPECT_GE(std::min(rect.w, rect.h), 140) << where << ": " << o->name;
            EXPECT_GE(rect.x, 48) << o->name;
            EXPECT_GE(rect.y, 48) << o->name;
            EXPECT_LE(rect.x + rect.w, 1080 - 48) << o->name;
            EXPECT_LE(rect.y + rect.h, 1920 - 48) << o->name;
            // The hit test asks the whole UI and not only this screen, so an object of another
            // screen lying over the button's centre fails it too.
            EXPECT_EQ(ui.HitTest(*ui.CentreOf(*o)), o) << where << ": " << o->name;
        }
    }

    // Members are constructed in this order, and ui takes the scene in its initialiser, so scene
    // has to stay above it.
    Scene scene;
    UiSystem ui{scene};
    Fonts fonts;
    GameScene g;
};
}  // namespace

TEST_F(ServicesScreens, EveryAchievementPageFitsWithItsUnlockDay) {
    g.services.gameServices->Authenticate(nullptr);
    // 70 frames are about 1.17 seconds, which gives the sign-in time to answer before progress is
    // reported.
    for (int i = 0; i < 70; i++) scene.Frame(1 / 60.0f);
    // Every other achievement unlocked, so both kinds of row show on every page.
    const auto& achievements = g.services.gameServices->achievements;
    for (size_t k = 0; k < achievements.size(); k += 2)
        g.services.gameServices->ReportProgress(achievements[k].id, 100.0, nullptr);
    g.services.gameServices->ShowAchievementsUI();
    ServiceListScreen& list = *g.services.achievementsScreen;
    ASSERT_EQ(list.PageCount(), 5);
    for (int page = 0; page < list.PageCount(); page++) {
        ExpectTextsFit(*list.screen, "page " + std::to_string(page + 1));
        ExpectThumbSizedButtons(*list.screen, "page " + std::to_string(page + 1));
        // Turning after the checks means the page the list opens on is measured first. The turn
        // after the last page has no check behind it.
        list.Turn(+1);
    }
}

TEST_F(ServicesScreens, TheLeaderboardsTheCardAndTheBannerFit) {
    const std::vector<std::pair<const char*, std::function<Screen*()>>> cases = {
        {"leaderboards",
         [this] {
             g.services.gameServices->ShowLeaderboardUI();
             return g.services.leaderboardsScreen->screen;
         }},
        {"video card",
         [this] {
             g.screens.apiCaller->AdForShardAd();
             return g.services.videoAds->card;
         }},
        {"banner",
         [this] {
             g.services.gameServices->toast->Show("No More Wishes for Me");
             return g.services.gameServices->toast->screen;
         }},
    };
    // No frame runs between opening and measuring, so a screen must be shown and laid out at once.
    // Earlier screens are not closed either, so a later one's buttons must be on top to pass the
    // hit test.
    for (const auto& [what, open] : cases) {
        Screen* screen = open();
        ASSERT_TRUE(screen && screen->Shown()) << what;
        ExpectTextsFit(*screen, what);
        ExpectThumbSizedButtons(*screen, what);
    }
}

// In a run the banner would lie over the shard counter and the pause button: it waits for the
// run's end. Wherever it shows, it takes no touches from what is below it.
TEST_F(ServicesScreens, AnUnlockInARunWaitsForItsEndAndTheBannerTakesNoTouches) {
    auto frames = [this](int n) {
        for (int i = 0; i < n; i++) scene.Frame(1 / 60.0f);
    };
    UnlockToast& toast = *g.services.gameServices->toast;
    g.gameStateManager->LevelSelect();
    g.gameStateManager->InGame();
    frames(60);
    toast.Show("First Step");
    frames(20);
    EXPECT_FALSE(toast.Showing());
    EXPECT_FALSE(toast.screen->Shown());

    g.gameStateManager->EndGame();
    frames(20);  // settled in place over the end screen
    ASSERT_TRUE(toast.Showing());
    EXPECT_EQ(toast.title->text, "First Step");

    g.gameStateManager->MainMenu();
    toast.Show("Buff Cat");
    // 200 frames are about 3.3 seconds. The second banner was queued behind the first, so the wait
    // covers the rest of the first one's stay as well.
    frames(200);  // the first has gone, the second settled
    ASSERT_TRUE(toast.Showing());
    EXPECT_EQ(toast.title->text, "Buff Cat");
    const UiRect banner = *ui.RectOf(*toast.banner);
    GameObject* settings = scene.FindActive("Settings Button");
    ASSERT_NE(settings, nullptr);
    const Vec2 centre = *ui.CentreOf(*settings);
    // Without this overlap the hit test below would find the button even if the banner did take
    // touches.
    ASSERT_TRUE(banner.Contains(centre)) << "the banner lies over the settings button";
    EXPECT_EQ(ui.HitTest(centre), settings);
}
