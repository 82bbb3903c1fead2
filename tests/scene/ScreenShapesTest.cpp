#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/GameStateManager.h"
#include "core/SaveKeys.h"
#include "feedback/PickupBurst.h"
#include "level/LevelSpawner.h"
#include "platform/physics/CircleCollider.h"
#include "platform/pool/Pool.h"
#include "platform/render/PlayField.h"
#include "platform/render/Sprite.h"
#include "platform/render/WorldRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"
#include "player/Collectible.h"
#include "progress/ShardCounterUI.h"
#include "scene/GameScene.h"

// The game's screens on every shape of phone and tablet, reached the way a player reaches
// them (a tap at a button's centre at that shape): whatever they draw stays inside the safe
// area unless it fills the screen, and no two buttons overlap.
namespace {
struct ShapeCase {
    const char* name;
    int width, height;
    SafeInsets insets;
};

// In output pixels: a status bar (phones of the older shapes), a tablet's bars, a notch and a
// home bar (the taller phones), and both held at the sides (landscape).
constexpr SafeInsets statusBar{72, 0, 0, 0};
constexpr SafeInsets tabletBars{48, 0, 40, 0};
constexpr SafeInsets portraitNotch{132, 0, 102, 0};
constexpr SafeInsets landscapeNotch{0, 132, 63, 132};

const ShapeCase shapeCases[] = {
    {"4:3", 1536, 2048, {}},
    {"4:3 with insets", 1536, 2048, tabletBars},
    {"3:2", 1280, 1920, {}},
    {"3:2 with insets", 1280, 1920, statusBar},
    {"16:9", 1080, 1920, {}},
    {"16:9 with insets", 1080, 1920, portraitNotch},
    {"18:9", 1080, 2160, {}},
    {"18:9 with insets", 1080, 2160, statusBar},
    {"19.5:9", 1170, 2532, {}},
    {"19.5:9 with insets", 1170, 2532, portraitNotch},
    {"20:9", 1080, 2400, {}},
    {"20:9 with insets", 1080, 2400, portraitNotch},
    {"21:9", 1080, 2520, {}},
    {"21:9 with insets", 1080, 2520, portraitNotch},
    {"landscape 16:9", 1920, 1080, {}},
    {"landscape 16:9 with insets", 1920, 1080, landscapeNotch},
};

bool Inside(const UiRect& inner, const UiRect& outer) {
    constexpr float slack = 0.5f;  // rounding of the layout's own sums
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.w <= outer.x + outer.w + slack &&
           inner.y + inner.h <= outer.y + outer.h + slack;
}

bool Same(const UiRect& a, const UiRect& b) { return Inside(a, b) && Inside(b, a); }

// On the reference screen the revive buttons sit this far under the end screen's panel.
constexpr float endPanelToButtons = 80;

bool Overlap(const UiRect& a, const UiRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::string Text(const UiRect& r) {
    return "(" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ", " +
           std::to_string(int(r.w)) + " x " + std::to_string(int(r.h)) + ")";
}

class ScreenShapes : public ::testing::TestWithParam<ShapeCase> {
  protected:
    void SetUp() override {
        scene.store().SetInt(SaveKeys::AcceptedPolicy, 0);
        g = GameScene::Build(scene);
        scene.Start();
        ui.SetSafeInsets(GetParam().insets);
        ui.SetOutput(GetParam().width, GetParam().height);
        Settle();
    }
    void Settle() {
        for (int i = 0; i < 8; i++) scene.Frame(0.1f);
    }
    void Click(const std::string& name) {
        GameObject* object = scene.FindActive(name);
        ASSERT_NE(object, nullptr) << name;
        const auto centre = ui.CentreOf(*object);
        ASSERT_TRUE(centre.has_value()) << name;
        ASSERT_EQ(ui.HitTest(*centre), object) << name << " is covered or off its screen";
        ui.PointerDown(*centre);
        ui.PointerUp(*centre);
        Settle();
    }

    // Every drawn object of the shown screens, with where it is drawn.
    struct Drawn {
        GameObject* object;
        UiRect rect;
        Screen* screen;
    };
    std::vector<Drawn> ShownObjects() {
        std::vector<Drawn> out;
        std::function<void(GameObject&, Screen*)> walk = [&](GameObject& o, Screen* screen) {
            if (!o.ActiveSelf()) return;
            if (Screen* own = o.GetComponent<Screen>()) {
                if (!own->Shown()) return;
                screen = own;
            }
            const auto* image = o.GetComponent<Image>();
            const auto* label = o.GetComponent<Label>();
            const bool draws = (image && image->Enabled() && image->colour.a > 0) ||
                               (label && label->Enabled() && !label->text.empty());
            if (screen && draws)
                if (auto rect = ui.RectOf(o)) out.push_back({&o, *rect, screen});
            for (GameObject* child : o.Children()) walk(*child, screen);
        };
        for (GameObject* root : scene.Roots()) walk(*root, nullptr);
        return out;
    }

    void CheckLayout(const std::string& where) {
        const ScreenLayout& layout = ui.Layout();
        const std::vector<Drawn> drawn = ShownObjects();
        ASSERT_FALSE(drawn.empty()) << where;
        for (const Drawn& d : drawn) {
            // A fill reaches the screen's edges; everything else keeps to the safe area.
            if (Same(d.rect, layout.screen)) continue;
            EXPECT_TRUE(Inside(d.rect, layout.safe))
                << where << ": " << d.object->name << " at " << Text(d.rect)
                << " leaves the safe area " << Text(layout.safe);
        }
        // A button keeps clear of the other buttons and of every text but its own.
        const auto own = [](const GameObject& button, const GameObject* o) {
            for (; o; o = o->Parent())
                if (o == &button) return true;
            return false;
        };
        for (size_t i = 0; i < drawn.size(); i++)
            for (size_t j = 0; j < drawn.size(); j++) {
                const Drawn &a = drawn[i], &b = drawn[j];
                if (i == j || a.screen != b.screen || !a.object->GetComponent<Button>()) continue;
                const bool other = b.object->GetComponent<Button>() && j > i;
                const auto* label = b.object->GetComponent<Label>();
                const bool text = label && label->Enabled() && !own(*a.object, b.object);
                if (!other && !text) continue;
                EXPECT_FALSE(Overlap(a.rect, b.rect))
                    << where << ": " << a.object->name << " " << Text(a.rect) << " overlaps "
                    << b.object->name << " " << Text(b.rect);
            }
        // A panel is not crossed by what a screen drawn above it shows, unless a screen on
        // the way up dims everything below it (a popup over a popup).
        const std::vector<Screen*> order = ui.ShownScreens();
        const auto rank = [&order](const Screen* s) {
            return std::find(order.begin(), order.end(), s) - order.begin();
        };
        const auto dims = [&](const Screen* s) {
            return std::any_of(drawn.begin(), drawn.end(), [&](const Drawn& d) {
                return d.screen == s && d.object->GetComponent<Image>() &&
                       Same(d.rect, layout.screen);
            });
        };
        for (const Drawn& panel : drawn) {
            const auto* image = panel.object->GetComponent<Image>();
            if (!image || !image->sprite || image->sprite->Path() != "ui/panel.svg") continue;
            for (const Drawn& above : drawn) {
                if (rank(above.screen) <= rank(panel.screen) || Same(above.rect, layout.screen))
                    continue;
                bool dimmed = false;
                for (auto r = rank(panel.screen) + 1; r <= rank(above.screen); r++)
                    dimmed = dimmed || dims(order[r]);
                if (dimmed) continue;
                EXPECT_FALSE(Overlap(panel.rect, above.rect))
                    << where << ": " << above.object->name << " " << Text(above.rect)
                    << " is drawn over the panel " << Text(panel.rect) << " of "
                    << panel.screen->gameObject().name;
            }
        }
    }

    // Where the object of that name under `screen` is drawn (the first, depth first).
    UiRect RectOf(const Screen* screen, const std::string& name) {
        std::function<GameObject*(GameObject&)> find = [&](GameObject& o) -> GameObject* {
            if (o.name == name) return &o;
            for (GameObject* child : o.Children())
                if (GameObject* found = find(*child)) return found;
            return nullptr;
        };
        GameObject* object = screen ? find(screen->gameObject()) : nullptr;
        EXPECT_NE(object, nullptr) << name;
        return object ? ui.RectOf(*object).value_or(UiRect{}) : UiRect{};
    }

    Scene scene;
    GameScene g;
    UiSystem ui{scene};
};

TEST_P(ScreenShapes, EveryScreenKeepsToTheSafeAreaAndItsButtonsClearOfEachOther) {
    const ScreenLayout& layout = ui.Layout();
    // The screen is the whole output, and the reference box still sits in its middle.
    EXPECT_NEAR(layout.screen.w * layout.scale, GetParam().width, 1);
    EXPECT_NEAR(layout.screen.h * layout.scale, GetParam().height, 1);
    EXPECT_NEAR(layout.ToOutput({540, 960}).x, GetParam().width / 2.0f, 1);
    EXPECT_NEAR(layout.ToOutput({540, 960}).y, GetParam().height / 2.0f, 1);

    CheckLayout("the menu");
    Click("Play Button");
    CheckLayout("level select");
    Click("Level Play Button");
    CheckLayout("a run");
    Click("Pause Button");
    CheckLayout("the pause box");
    Click("Resume Button");
    g.gameStateManager->EndGame();
    Settle();
    CheckLayout("the end screen");
    // Its buttons follow the panel as on the reference screen, however tall the phone.
    const UiRect panel = RectOf(g.screens.end, "Panel");
    const UiRect revive = RectOf(g.screens.end, "Revive Video Button");
    EXPECT_NEAR(revive.y - (panel.y + panel.h), endPanelToButtons, 1)
        << "the panel " << Text(panel) << " and the revive buttons " << Text(revive);
    Click("End Menu Button");
    Click("Settings Button");
    CheckLayout("the options");
    Click("More Options Button");
    CheckLayout("the comfort page");
}

// A picked-up shard and star start their flight where the pickup is drawn and end it on their
// counters, whatever shape the world's field and the HUD take on this screen.
TEST_P(ScreenShapes, APickupFliesFromWhereItIsDrawnToItsCounter) {
    Click("Play Button");
    Click("Level Play Button");
    GameObject& player = scene.Create("Test Player");
    player.tag = "Player";
    CircleCollider& body = player.AddComponent<CircleCollider>();
    const SDL_Rect output{0, 0, GetParam().width, GetParam().height};
    const WorldView view = WorldRenderer::ViewOf(scene, output, PlayField::Fit(output.w, output.h));
    const struct {
        const char* content;
        const char* copy;
        const Screen* counterScreen;
        const char* counter;
    } pickups[] = {
        {"shard", "Flying Shard 1",
         g.screens.shardCounter->gameObject().Parent()->GetComponent<Screen>(), "Shard Icon"},
        {"star 1", "Flying Star 1", g.screens.inGame, "Star 3"}};
    for (const auto& pickup : pickups) {
        SCOPED_TRACE(pickup.content);
        GameObject* content = nullptr;
        for (GameObject* c : g.level.levelSpawner->levelContents)
            if (c->name == pickup.content) content = c;
        ASSERT_NE(content, nullptr);
        // Off the middle both ways, where a wrong scale or centre shows.
        const Vec3 at{-1.7f, 3.1f, 0};
        GameObject& copy = scene.pool().Spawn(*content, nullptr, at);
        copy.GetComponent<Collectible>()->OnContactBegin(body);
        copy.GetComponent<PickupBurst>()->OnContactBegin(body);
        const Vec2 drawn = ui.ToReference(view.ToPixels(at));
        const Vec2 from = RectOf(g.screens.inGame, pickup.copy).Centre();
        // At rest: the shard counter's icon swells as the balance goes up.
        const Vec2 counter = RectOf(pickup.counterScreen, pickup.counter).Centre();
        EXPECT_NEAR(from.x, drawn.x, 2);
        EXPECT_NEAR(from.y, drawn.y, 2);
        // A hair before it lands.
        for (int i = 0; i < 5; i++) scene.Frame(0.1f);
        scene.Frame(0.0499f);
        const Vec2 to = RectOf(g.screens.inGame, pickup.copy).Centre();
        EXPECT_NEAR(to.x, counter.x, 2);
        EXPECT_NEAR(to.y, counter.y, 2);
        Settle();
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes, ::testing::ValuesIn(shapeCases),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; c++)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });
}  // namespace
