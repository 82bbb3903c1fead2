#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/GameStateManager.h"
#include "core/SaveKeys.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"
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
    Click("End Menu Button");
    Click("Settings Button");
    CheckLayout("the options");
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes, ::testing::ValuesIn(shapeCases),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; c++)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });
}  // namespace
