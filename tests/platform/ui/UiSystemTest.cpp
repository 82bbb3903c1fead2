/*
 * Builds small UI trees in a real Scene and checks what comes out: the object a point hits, the
 * events a press sends, the rectangles a layout gives and the list of shown screens. Tests on the
 * Ui fixture create objects, call scene.Start(), then drive ui with window points and compare
 * names, rectangles or the shared event log. That log is a global, so the fixture empties it
 * before each test. Two tables pair a change made to the started scene with the result expected
 * after it. The two plain button tests use no UiSystem and call the button directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"

namespace {
// Writes down the pointer events its object gets, as "<object> <event>".
std::vector<std::string> events;
// The name is read when the event comes, not when the probe is added. Probes on different objects,
// and handlers local to a test, write to the same log, so its order also shows who was called
// first.
class PointerProbe : public Behaviour<PointerProbe>, public PointerHandler {
  public:
    void OnPointerDown() override { Record("down"); }
    void OnPointerUp() override { Record("up"); }
    void OnPointerClick() override { Record("click"); }

  private:
    void Record(const char* what) { events.push_back(gameObject().name + " " + what); }
};

using Events = std::vector<std::string>;

// The window is the reference screen, so window pixels are reference pixels, unless a test
// sets a viewport of its own.
class Ui : public ::testing::Test {
  protected:
    // The log outlives the fixture object, so it has to be emptied here. A derived SetUp hides
    // this one and must call it, or entries of an earlier test would end up in its comparison.
    void SetUp() override { events.clear(); }

    Screen& MakeScreen(const std::string& name, int sortOrder, bool shown = true) {
        Screen& screen = scene.Create(name).AddComponent<Screen>();
        screen.sortOrder = sortOrder;
        screen.SetEnabled(shown);
        return screen;
    }
    // With both anchors and the pivot at the corner (0, 0), rect.x and rect.y are offsets from the
    // parent's own corner, not window positions. A child at {100, 100} in a parent at {340, 760}
    // therefore starts at (440, 860) while nothing is scaled.
    GameObject& MakeImage(GameObject& parent, const std::string& name, UiRect rect,
                          bool target = true) {
        GameObject& object = scene.Create(name, &parent);
        auto& t = object.AddComponent<RectTransform>();
        t.anchorMin = t.anchorMax = {0, 0};
        t.pivot = {0, 0};
        t.anchoredPosition = {rect.x, rect.y};
        t.sizeDelta = {rect.w, rect.h};
        object.AddComponent<Image>().raycastTarget = target;
        return object;
    }
    // A miss comes back as a null object; turning it into a word lets hits and misses be compared,
    // and printed on failure, as the same kind of value.
    std::string HitName(Vec2 at) const {
        GameObject* hit = ui.HitTest(at);
        return hit ? hit->name : "nothing";
    }
    void Tap(Vec2 at) { Tap(at, at); }
    // No PointerMove is sent between the two points, so a test with different points sees what
    // press and release do by themselves.
    void Tap(Vec2 down, Vec2 up) {
        ui.PointerDown(down);
        ui.PointerUp(up);
    }

    // The order of these two members matters: ui is constructed from scene, so scene must be
    // declared first. On teardown ui is then destroyed while scene still exists.
    Scene scene;
    UiSystem ui{scene};
};

// Three screens that all cover the middle of the screen, built out of sort order.
class Stacked : public Ui {
  protected:
    void SetUp() override {
        Ui::SetUp();
        overlay = &MakeScreen("Overlay Screen", 1000);
        high = &MakeScreen("High Screen", 20);
        low = &MakeScreen("Low Screen", 10);
        // The overlay covers the whole screen and has the highest sort order, but it starts as no
        // target. Otherwise it would take each touch and neither of the lower images could ever be
        // hit.
        overlayImage = &MakeImage(overlay->gameObject(), "Overlay", {0, 0, 1080, 1920}, false);
        highImage = &MakeImage(high->gameObject(), "High Image", {300, 300, 400, 400});
        lowImage = &MakeImage(low->gameObject(), "Low Image", {200, 200, 600, 600});
        scene.Start();
    }

  public:  // the case table changes them
    Screen *overlay, *high, *low;
    GameObject *overlayImage, *highImage, *lowImage;
};

// A change is a plain function pointer, so its lambda cannot capture anything and gets the fixture
// as its argument instead.
struct StackCase {
    const char* what;
    void (*change)(Stacked&);
    const char* expected;
};

// Stacked stays a plain fixture so that the TEST_F tests can use it as well; the parameter is
// mixed in only here, for the table.
class StackedHits : public Stacked, public ::testing::WithParamInterface<StackCase> {};

// The rows are judged at (500, 500), which lies inside all three images: the overlay, High Image
// from 300 to 700 and Low Image from 200 to 800. Taking High Image out of play by any means must
// therefore give Low Image, not a miss.
const StackCase stackCases[] = {
    {"the higher sort order wins, whatever the build order", [](Stacked&) {}, "High Image"},
    {"a hidden screen takes nothing", [](Stacked& s) { s.high->Hide(); }, "Low Image"},
    {"an overlay that takes touches swallows them",
     [](Stacked& s) { s.overlayImage->GetComponent<Image>()->raycastTarget = true; }, "Overlay"},
    {"an image that takes no touches lets them through",
     [](Stacked& s) { s.highImage->GetComponent<Image>()->raycastTarget = false; }, "Low Image"},
    {"an inactive object takes nothing", [](Stacked& s) { s.highImage->SetActive(false); },
     "Low Image"},
    {"a disabled image takes nothing",
     [](Stacked& s) { s.highImage->GetComponent<Image>()->SetEnabled(false); }, "Low Image"},
    {"an inactive screen object takes nothing though its screen is shown",
     [](Stacked& s) { s.high->gameObject().SetActive(false); }, "Low Image"},
};
}  // namespace

TEST_P(StackedHits, TheTopmostTargetTakesTheTouch) {
    // SetUp has already started the scene, so each row tests a change made to live objects, not
    // another way of building them.
    GetParam().change(*this);
    EXPECT_EQ(HitName({500, 500}), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Cases, StackedHits, ::testing::ValuesIn(stackCases));

// Only the overlay covers this point, since Low Image ends at 800, and the overlay is not a
// target.
TEST_F(Stacked, ATouchOutsideEveryTargetHitsNothing) { EXPECT_EQ(HitName({100, 1500}), "nothing"); }

// The overlay carries no handler, so an empty log after the first tap means the touch was
// swallowed, not passed down to the probe below. The second tap shows that the flag is read again
// for a new press.
TEST_F(Stacked, TurningTheOverlaysTargetOffLetsTouchesThroughAgain) {
    highImage->AddComponent<PointerProbe>();
    Image& block = *overlayImage->GetComponent<Image>();
    block.raycastTarget = true;
    Tap({500, 500});
    EXPECT_EQ(events, Events{});
    block.raycastTarget = false;
    Tap({500, 500});
    EXPECT_EQ(events, (Events{"High Image down", "High Image up", "High Image click"}));
}

// Children's rectangles count from the parent's corner, here (0, 0). Earlier spans 100 to 600 and
// Later 300 to 800, so (400, 400) lies in both and the later sibling wins, while (200, 200) is in
// Earlier alone and (1000, 1000) is left to the parent.
TEST_F(Ui, ChildrenAreHitBeforeTheirParentAndLaterSiblingsBeforeEarlierOnes) {
    Screen& screen = MakeScreen("Screen", 0);
    GameObject& parent = MakeImage(screen.gameObject(), "Parent", {0, 0, 1080, 1920});
    MakeImage(parent, "Earlier", {100, 100, 500, 500});
    MakeImage(parent, "Later", {300, 300, 500, 500});
    scene.Start();
    EXPECT_EQ(HitName({200, 200}), "Earlier");
    EXPECT_EQ(HitName({400, 400}), "Later");
    EXPECT_EQ(HitName({1000, 1000}), "Parent");
}

namespace {
// One button in the middle of a shown screen, with a probe beside it.
class Clicks : public Ui {
  protected:
    void SetUp() override {
        Ui::SetUp();
        Screen& screen = MakeScreen("Screen", 0);
        // The backdrop must not be a target, or a press at the point off the button would hit it
        // instead of nothing.
        MakeImage(screen.gameObject(), "Backdrop", {0, 0, 1080, 1920}, false);
        GameObject& object = MakeImage(screen.gameObject(), "Button", {340, 860, 400, 200});
        button = &object.AddComponent<Button>();
        button->onClick.push_back([this] { clicks++; });
        object.AddComponent<PointerProbe>();
        scene.Start();
    }
    Button* button = nullptr;
    int clicks = 0;
    // The button spans 340 to 740 across and 860 to 1060 down the y axis, so this is its exact
    // centre; the other point shares its x but lies past its end in y.
    const Vec2 on{540, 960};
    const Vec2 off{540, 1500};
};
}  // namespace

TEST_F(Clicks, DownAndUpOnTheSameButtonClicksItOnce) {
    Tap(on);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(events, (Events{"Button down", "Button up", "Button click"}));
}

TEST_F(Clicks, ANonInteractableButtonGetsTheTouchButDoesNotClick) {
    button->interactable = false;
    Tap(on);
    EXPECT_EQ(clicks, 0);
}

// The up event goes to the object that took the press, wherever the release lands. Only the click
// depends on the release point, so a handler can rely on an up after its down here.
TEST_F(Clicks, ReleasingOffTheButtonEndsThePressWithoutAClick) {
    Tap(on, off);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(events, (Events{"Button down", "Button up"}));
}

// The release point alone is not enough: without a down of its own, the button gets no up either.
TEST_F(Clicks, ReleasingOnTheButtonAfterPressingElsewhereDoesNothing) {
    Tap(off, on);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(events, Events{});
}

TEST_F(Clicks, ATouchOnAPictureInsideTheButtonClicksTheButton) {
    GameObject* object = scene.FindActive("Button");
    MakeImage(*object, "Icon", {0, 0, 100, 100});
    Tap(on);
    EXPECT_EQ(clicks, 1);
}

// Hiding comes between down and up, so the press is already held by the button. It still has to be
// ended with an up, but the release no longer finds the button on a shown screen and gives no
// click.
TEST_F(Clicks, AHiddenScreenGivesNoClickToAPressItTookBeforeHiding) {
    ui.PointerDown(on);
    scene.FindActive("Screen")->GetComponent<Screen>()->Hide();
    ui.PointerUp(on);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(events, (Events{"Button down", "Button up"}));
}

TEST_F(Ui, ASquareOutputLaysTheScreenOutToItsEdgesAndMapsPointersThere) {
    Screen& screen = MakeScreen("Screen", 0);
    GameObject& corner = MakeImage(screen.gameObject(), "Corner", {0, 0, 108, 192});
    GameObject& fill = scene.Create("Fill", &screen.gameObject());
    // Zero sizeDelta with anchors stretched from (0, 0) to (1, 1) makes this rectangle equal to
    // its parent's, so it measures the area the screen was laid out to. It has no Image and so
    // does not get in the way of the hit tests below.
    fill.AddComponent<RectTransform>().sizeDelta = {0, 0};
    fill.GetComponent<RectTransform>()->anchorMin = {0, 0};
    fill.GetComponent<RectTransform>()->anchorMax = {1, 1};
    scene.Start();
    // 1000x1000: the reference box is 562.5 x 1000 in the middle, the screen reaches the
    // sides, and a corner object goes to the output's corner instead of the box's.
    ui.SetOutput(1000, 1000);
    const UiRect filled = ui.RectOf(fill).value_or(UiRect{});
    // One pixel is 1920 / 1000 = 1.92 reference units, so the output is 1920 units wide. That is
    // 840 more than the reference width of 1080, shared out as 420 on each side, hence the left
    // edge at -420.
    EXPECT_NEAR(filled.x, -420, 0.01f);
    EXPECT_NEAR(filled.w, 1920, 0.01f);
    EXPECT_NEAR(filled.h, 1920, 0.01f);
    const auto centre = ui.CentreOf(corner);
    ASSERT_TRUE(centre.has_value());
    // The object's centre is (54, 96) units from the output's corner. At 1000 / 1920 pixels per
    // unit that is about (28.1, 50) pixels, so CentreOf answers in window pixels while RectOf
    // answers in reference units.
    EXPECT_NEAR(centre->x, 54 * 1000.0f / 1920, 0.5f);
    EXPECT_NEAR(centre->y, 1000.0f / 20, 0.5f);
    EXPECT_EQ(HitName(*centre), "Corner");
    // The object is 108 units or 56.25 pixels wide, so 40 pixels right of its centre is past its
    // edge at 28.1.
    EXPECT_EQ(HitName({centre->x + 40, centre->y}), "nothing");
}

TEST_F(Ui, AScaledObjectGrowsWithItsChildrenFromItsPivot) {
    Screen& screen = MakeScreen("Screen", 0);
    GameObject& panel = MakeImage(screen.gameObject(), "Panel", {340, 760, 400, 400});
    // Moving the pivot to the middle and the position to (540, 960) leaves the unscaled rectangle
    // where it was, at {340, 760, 400, 400}. Only the point that scaling grows from has changed.
    panel.GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    panel.GetComponent<RectTransform>()->anchoredPosition = {540, 960};
    GameObject& child = MakeImage(panel, "Child", {0, 0, 100, 100});
    scene.Start();
    panel.localScale = {2, 2, 1};
    // Doubled, the panel reaches 400 to each side of its pivot: 540 - 400 = 140 and 960 - 400 =
    // 560. The child keeps to the panel's corner and doubles from 100 to 200.
    EXPECT_EQ(ui.RectOf(panel), (UiRect{140, 560, 800, 800}));
    EXPECT_EQ(ui.RectOf(child), (UiRect{140, 560, 200, 200}));
    // This point is outside the unscaled panel, so the hit shows that hit testing uses the scaled
    // rectangles too.
    EXPECT_EQ(HitName({150, 570}), "Child");
}

namespace {
// A slider whose track runs from x = 140 to 940, so a finger at x stands for the value (x - 140) /
// 800. The value starts at 0.
class Sliding : public Ui {
  protected:
    void SetUp() override {
        Ui::SetUp();
        Screen& screen = MakeScreen("Screen", 0);
        GameObject& track = MakeImage(screen.gameObject(), "Track", {140, 900, 800, 100});
        GameObject& fill = scene.Create("Fill", &track);
        fill.AddComponent<RectTransform>().sizeDelta = {0, 0};
        // The handle is no target, so a press on top of it falls through to the track, which holds
        // the Slider.
        GameObject& handle = MakeImage(track, "Handle", {0, 0, 60, 60}, false);
        handle.GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
        slider = &track.AddComponent<Slider>();
        slider->fill = fill.GetComponent<RectTransform>();
        slider->handle = handle.GetComponent<RectTransform>();
        slider->onValueChanged.push_back([this](float v) { values.push_back(v); });
        scene.Start();
    }
    Slider* slider = nullptr;
    std::vector<float> values;
};
}  // namespace

TEST_F(Sliding, DraggingMovesTheValueWithTheFingerWithinZeroToOne) {
    ui.PointerDown({340, 950});
    ui.PointerMove({740, 950});
    ui.PointerMove({2000, 950});  // far past the end
    ui.PointerUp({2000, 950});
    // (340 - 140) / 800 = 0.25 and (740 - 140) / 800 = 0.75, while 2000 would give 2.325 and is
    // held at 1. The release at the same place changes nothing and so adds no fourth entry.
    EXPECT_EQ(values, (std::vector<float>{0.25f, 0.75f, 1.0f}));
    EXPECT_EQ(slider->fill->anchorMax.x, 1.0f);
    // The handle's centre follows the value, not the finger: at 1 it stops at the track's end, 140
    // + 800 = 940.
    EXPECT_EQ(ui.RectOf(*scene.FindActive("Handle"))->Centre().x, 940.0f);
}

TEST_F(Sliding, ANonInteractableSliderKeepsItsValue) {
    slider->interactable = false;
    ui.PointerDown({340, 950});
    ui.PointerMove({740, 950});
    EXPECT_EQ(slider->Value(), 0.0f);
    EXPECT_TRUE(values.empty());
}

TEST_F(Sliding, SettingTheSameValueAgainTellsNobody) {
    slider->SetValue(0.5f);
    slider->SetValue(0.5f);
    // Values are limited before they are stored and reported, so listeners get 1 here and not 7.
    slider->SetValue(7);
    EXPECT_EQ(values, (std::vector<float>{0.5f, 1.0f}));
}

TEST(ButtonLook, AnUnusableButtonIsWhiteAtLowerAlphaCaptionIncludedAndTakesNoClicks) {
    Scene scene;
    GameObject& object = scene.Create("Buy Button");
    Image& picture = object.AddComponent<Image>();
    picture.colour = {0.2f, 0.4f, 1, 1};
    Button& button = object.AddComponent<Button>();
    GameObject& caption = scene.Create("Caption", &object);
    Label& label = caption.AddComponent<Label>();
    label.colour = {1, 0.8f, 0.2f, 1};
    int clicks = 0;
    button.onClick.push_back([&] { clicks++; });
    scene.Start();

    struct Case {
        bool usable;
        float alpha;
        float expected;
    };
    // The alpha argument counts only while the button is unusable: the last row passes 0.25 and
    // still expects 1. The first row also pins disabledAlpha to 0.3.
    for (const Case& c : {Case{false, Button::disabledAlpha, 0.3f}, Case{false, 0.25f, 0.25f},
                          Case{true, 0.25f, 1.0f}}) {
        button.SetUsable(c.usable, c.alpha);
        // The picture's own tint is replaced by white in every row, the usable one included,
        // whereas the caption only has its alpha changed.
        EXPECT_EQ(picture.colour, Colour::White(c.expected));
        EXPECT_FLOAT_EQ(label.colour.a, c.expected);
        EXPECT_FLOAT_EQ(label.colour.g, 0.8f);  // the caption keeps its own colour
        // Called once per row, but only the usable row may count, which is why one click is
        // expected after the loop.
        button.OnPointerClick();
    }
    EXPECT_EQ(clicks, 1);
}

namespace {
// Two roots of screens and an inactive shelf, built out of sort order:
//   Menus: A (0), B (10)    Popups: C (10), D (5, hidden)    Shelf (inactive): E (0)
class ScreenList : public Ui {
  protected:
    void SetUp() override {
        Ui::SetUp();
        menus = &scene.Create("Menus");
        popups = &scene.Create("Popups");
        shelf = &scene.Create("Shelf");
        a = &Under(*menus, "A", 0);
        b = &Under(*menus, "B", 10);
        c = &Under(*popups, "C", 10);
        d = &Under(*popups, "D", 5);
        // D is hidden by its own state and E by an inactive parent, so the tests can bring back
        // each kind separately.
        d->Hide();
        e = &Under(*shelf, "E", 0);
        shelf->SetActive(false);
        scene.Start();
    }
    // Joins the names in the order ShownScreens gives them, so one string checks both which
    // screens are shown and how they are sorted.
    std::string Shown() const {
        std::string names;
        for (const Screen* s : ui.ShownScreens()) names += s->gameObject().name;
        return names;
    }

  public:  // the case table changes them
    // Also called by table rows once the scene runs, so it must work both before and after Start.
    Screen& Under(GameObject& parent, const std::string& name, int sortOrder) {
        Screen& screen = scene.Create(name, &parent).AddComponent<Screen>();
        screen.sortOrder = sortOrder;
        return screen;
    }
    GameObject *menus, *popups, *shelf;
    Screen *a, *b, *c, *d, *e;
};

struct ScreenListCase {
    const char* what;
    void (*change)(ScreenList&);
    const char* expected;
};

class ScreenListChanges : public ScreenList,
                          public ::testing::WithParamInterface<ScreenListCase> {};

// Equal sort orders fall back to tree order: with B moved under Popups its siblings are C, D, B,
// so C and B, both 10, swap and ABC becomes ACB. The last row writes the plain sortOrder field
// without any call to announce it, and the order must follow all the same.
const ScreenListCase screenListCases[] = {
    {"sort order first, then tree order", [](ScreenList&) {}, "ABC"},
    {"a screen shown", [](ScreenList& s) { s.d->Show(); }, "ADBC"},
    {"a screen hidden", [](ScreenList& s) { s.b->Hide(); }, "AC"},
    {"the object above a screen switched on", [](ScreenList& s) { s.shelf->SetActive(true); },
     "AEBC"},
    {"the object above screens switched off", [](ScreenList& s) { s.menus->SetActive(false); },
     "C"},
    {"a screen moved to another parent goes after its new siblings",
     [](ScreenList& s) { s.b->gameObject().SetParent(s.popups); }, "ACB"},
    {"the object above screens moved", [](ScreenList& s) { s.menus->SetParent(s.popups); }, "ACB"},
    {"a screen moved to the top of the tree goes after the other roots",
     [](ScreenList& s) { s.b->gameObject().SetParent(nullptr); }, "ACB"},
    {"a screen destroyed",
     [](ScreenList& s) {
         s.b->scene().Destroy(s.b->gameObject());
         s.b->scene().Frame(0.1f);
     },
     "AC"},
    {"a screen made while the scene runs", [](ScreenList& s) { s.Under(*s.menus, "F", 10); },
     "ABFC"},
    {"a screen made under an inactive object, then switched on",
     [](ScreenList& s) {
         s.Under(*s.shelf, "F", 10);
         s.shelf->SetActive(true);
     },
     "AEBCF"},
    {"a sort order changed", [](ScreenList& s) { s.a->sortOrder = 20; }, "BCA"},
};
}  // namespace

TEST_P(ScreenListChanges, TheShownScreensFollowEveryChangeOfTheTree) {
    // Without this first call a row would only test a list built from nothing. It has to be an
    // assertion that stops the test, since the change means little if the start is wrong.
    ASSERT_EQ(Shown(), "ABC");  // the list is kept from here on
    GetParam().change(*this);
    EXPECT_EQ(Shown(), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenListChanges, ::testing::ValuesIn(screenListCases));

TEST_F(ScreenList, TheSceneIsSearchedForScreensOnlyWhenAScreenIsMadeMovedOrGone) {
    ASSERT_EQ(Shown(), "ABC");
    // Taken after the first Shown(), so the search that builds the list is not counted below.
    const uint64_t searches = ui.ScreenSearches();
    // What a running game does all the time: objects come, go, move and switch on and off,
    // and screens are shown and hidden.
    GameObject& field = scene.Create("Field");
    // The rocks carry no Screen, but they are moved under a parent that holds some. Neither that
    // nor their destruction may cost a search.
    for (int i = 0; i < 3; i++) {
        GameObject& rock = scene.Create("Rock", &field);
        rock.SetParent(popups);
        rock.SetActive(false);
        scene.Destroy(rock);
    }
    d->Show();
    b->Hide();
    menus->SetActive(false);
    scene.Frame(0.1f);
    // With Menus off, A and B both drop out, leaving D (5) before C (10). The kept list has to be
    // filtered by what is shown now, without searching the scene again.
    EXPECT_EQ(Shown(), "DC");
    menus->SetActive(true);
    b->Show();
    EXPECT_EQ(Shown(), "ADBC");
    EXPECT_EQ(ui.ScreenSearches(), searches);

    // The names come out the same, since C still follows B at sort order 10, so only the counter
    // reveals that moving a screen caused one new search.
    c->gameObject().SetParent(menus);
    EXPECT_EQ(Shown(), "ADBC");
    EXPECT_EQ(ui.ScreenSearches(), searches + 1);
}

TEST_F(Ui, AHandlerSwitchedOffByAnotherDuringAPressStillGetsThatPress) {
    // One handler's down switches the other off: both had the press when it came.
    struct Switcher : Behaviour<Switcher>, PointerHandler {
        Component* other = nullptr;
        void OnPointerDown() override {
            events.push_back("switcher down");
            other->SetEnabled(false);
        }
    };
    Screen& screen = MakeScreen("Screen", 0);
    GameObject& button = MakeImage(screen.gameObject(), "Button", {0, 0, 500, 500});
    Switcher& switcher = button.AddComponent<Switcher>();
    // The probe is added after the switcher and gets its down second, by which time it is already
    // disabled.
    switcher.other = &button.AddComponent<PointerProbe>();
    scene.Start();
    Tap({100, 100});
    // The probe logs no up and no click: the promise covers handlers enabled when the down came,
    // for that down only, and the later events find it disabled.
    EXPECT_EQ(events, (Events{"switcher down", "Button down"}));
}

TEST(ButtonClick, EveryHandlerBoundWhenTheClickCameRunsThoughOneRebindsTheButton) {
    Scene scene;
    Button& button = scene.Create("Button").AddComponent<Button>();
    scene.Start();
    std::vector<std::string> ran;
    bool again = false;
    button.onClick.push_back([&] {
        ran.push_back("one");
        // Replaces the list while the click is still going through it. The second old handler must
        // run nevertheless, so the click cannot depend on the button's list staying unchanged.
        button.onClick = {[&] { ran.push_back("new"); }};
    });
    button.onClick.push_back([&] {
        ran.push_back("two");
        // Stops endless recursion should the inner click reach this old handler again instead of
        // the new binding.
        if (again) return;
        again = true;
        button.OnPointerClick();  // a click inside the click sees the new binding
    });
    button.OnPointerClick();
    // The outer click gives "one" and "two", and the inner click made by "two" gives "new". The
    // next click adds a single "new", as the old handlers are gone for good.
    EXPECT_EQ(ran, (std::vector<std::string>{"one", "two", "new"}));
    button.OnPointerClick();
    EXPECT_EQ(ran, (std::vector<std::string>{"one", "two", "new", "new"}));
}
