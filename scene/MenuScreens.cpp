// The menus: the privacy gate, the main menu and the level select screen.
#include <string>

#include "core/GameStateManager.h"
#include "platform/device/Web.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "scene/ScreenKit.h"
#include "scene/Screens.h"
#include "ui/LevelSelectUI.h"

namespace {
using Style = ScreenKit::ButtonStyle;

constexpr const char* privacyPolicyUrl = "https://nebulapaws.example/privacy";

// Thumbs rest low on the screen: each menu's main button sits in the same place.
const Spot mainButton = Spot::BottomCentre(200, {720, 216});

void OpenPrivacyPolicy() { Web::OpenUrl(privacyPolicyUrl); }
}  // namespace

void Screens::BuildPrivacyPolicy(ScreenKit& kit, GameObject& ui, GameStateManager& states,
                                 ScreenRefs& refs) {
    Screen& screen = kit.MakeScreen(ui, "Privacy Policy Screen", 60);
    refs.privacyPolicy = &screen;
    GameObject& root = screen.gameObject();

    kit.MakeLabel(root, "Title", Spot::TopCentre(150, {984, 140}), "Your Privacy",
                  ScreenKit::titleSize, true);

    GameObject& panel = kit.MakeObject(root, "Panel", Spot::TopCentre(330, {840, 1120}));
    kit.MakeImage(panel, "ui/panel.svg");
    kit.MakeImage(kit.MakeObject(panel, "Logo", Spot::TopCentre(60, {220, 220})), "ui/logo.svg");
    Label& text = kit.MakeLabel(panel, "Text", Spot::TopCentre(320, {720, 520}),
                                "Nebula Paws keeps your progress on this phone. Videos and online "
                                "leaderboards come from our "
                                "partners, who may collect some data to run them.\n\nOur privacy "
                                "policy tells you what and why.");
    text.colour = ScreenKit::Hex(ScreenKit::suitWhite);
    kit.MakeButton(panel, "Privacy Link Button", Style::Secondary,
                   Spot::BottomCentre(70, {560, 168}), "Read the Policy", "", OpenPrivacyPolicy);

    kit.MakeButton(root, "Accept Button", Style::Primary, mainButton, "Accept", "ui/icon_play.svg",
                   [&states] { states.AcceptPrivacyPolicy(); });
}

void Screens::BuildStart(ScreenKit& kit, GameObject& ui, GameStateManager& states,
                         ScreenRefs& refs) {
    Screen& screen = kit.MakeScreen(ui, "Start Screen", 10);
    refs.start = &screen;
    GameObject& root = screen.gameObject();

    kit.MakeImage(kit.MakeObject(root, "Logo", Spot::TopCentre(290, {560, 560})), "ui/logo.svg");
    kit.MakeLabel(root, "Title", Spot::TopCentre(890, {984, 170}),
                  "Nebula <color=#FFD54A>Paws</color>", 128, true);
    Label& hint =
        kit.MakeLabel(root, "Hint", Spot::TopCentre(1070, {984, 80}), "Tap to turn, hold to stop");
    hint.colour = ScreenKit::Hex(ScreenKit::softGrey);

    // The levels are filled in after the screens are built, so the name is read when the
    // level select screen opens (build that screen first).
    LevelSelectUI* levels = refs.levelSelectUI;
    Label* levelNumber = refs.levelNumber;
    Label* levelName = refs.levelName;
    kit.MakeButton(root, "Play Button", Style::Primary, mainButton, "Play", "ui/icon_play.svg",
                   [&states, levels, levelNumber, levelName] {
                       ShowLevel(*levels, *levelNumber, *levelName);
                       states.LevelSelect();
                   });
}

void Screens::BuildLevelSelect(ScreenKit& kit, GameObject& ui, GameStateManager& states,
                               ScreenRefs& refs) {
    Screen& screen = kit.MakeScreen(ui, "Level Select Screen", 20);
    refs.levelSelect = &screen;
    GameObject& root = screen.gameObject();
    LevelSelectUI& levels = root.AddComponent<LevelSelectUI>();
    refs.levelSelectUI = &levels;

    kit.MakeButton(root, "Level Back Button", Style::Round, Spot::TopRight({48, 120}, {160, 160}),
                   "", "ui/icon_home.svg", [&states] { states.MainMenu(); });
    kit.MakeLabel(root, "Title", Spot::TopCentre(310, {984, 140}), "Choose a Level",
                  ScreenKit::titleSize, true);

    GameObject& card = kit.MakeObject(root, "Level Card", Spot::TopCentre(500, {630, 840}));
    kit.MakeImage(card, "ui/panel.svg");
    Label& number = kit.MakeLabel(card, "Level Number", Spot::TopCentre(70, {540, 70}), "Level 1");
    number.colour = ScreenKit::Hex(ScreenKit::softGrey);
    refs.levelNumber = &number;
    Label& name =
        kit.MakeLabel(card, "Level Name", Spot::TopCentre(150, {540, 200}), "\u2014", 72, true);
    refs.levelName = &name;
    kit.MakeStarSlots(card, 400);
    Label& bestCaption =
        kit.MakeLabel(card, "Best Caption", Spot::TopCentre(570, {540, 64}), "Best");
    bestCaption.colour = ScreenKit::Hex(ScreenKit::softGrey);
    Label& best =
        kit.MakeLabel(card, "Best Score", Spot::TopCentre(640, {540, 110}), "0", 80, true);
    best.colour = ScreenKit::Hex(ScreenKit::gold);

    auto browse = [&levels, &number, &name](int step) {
        levels.Navigate(step);
        ShowLevel(levels, number, name);
    };
    kit.MakeButton(root, "Level Left Button", Style::Round,
                   {{0, 0}, {0, 0.5f}, {48, 920}, {160, 160}}, "", "ui/icon_left.svg",
                   [browse] { browse(-1); });
    kit.MakeButton(root, "Level Right Button", Style::Round,
                   {{1, 0}, {1, 0.5f}, {-48, 920}, {160, 160}}, "", "ui/icon_right.svg",
                   [browse] { browse(+1); });

    // The chosen level must be handed out before the run starts, as the run is built from it.
    kit.MakeButton(root, "Level Play Button", Style::Primary, mainButton, "Play",
                   "ui/icon_play.svg", [&levels, &states] {
                       levels.SelectLevel();
                       states.InGame();
                   });
}
