// The level select screen: the level card with its path preview, the arrows, play and the
// power-up shop.
#include <string>

#include "core/GameStateManager.h"
#include "platform/render/Sprite.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/text/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"
#include "scene/ScreenKit.h"
#include "scene/Screens.h"
#include "ui/LevelSelectUI.h"
#include "ui/PowerUpPopup.h"

namespace {
using Style = ScreenKit::ButtonStyle;

constexpr float cardTop = 470;
constexpr float previewTop = 350;       // on the card: the middle of the path preview
constexpr float worldUnitPixels = 192;  // the camera shows 10 units on the 1920 reference

// A heading in the palette's gold, bold so that it reads on the card.
const std::string lockedHeading = "<size=+24><b><color=#FFD54A>Locked</color></b></size><br>";

// The preview is a world object (a copy of the level's path): its anchor is placed where the
// card's preview room lies on screen, with the camera at rest at the origin.
float WorldYOf(float referenceY) {
    return (UiSystem::referenceHeight / 2 - referenceY) / worldUnitPixels;
}
}  // namespace

void Screens::BuildLevelSelect(ScreenKit& kit, GameObject& ui, GameStateManager& states,
                               ScreenRefs& refs) {
    Screen& screen = kit.MakeScreen(ui, "Level Select Screen", 20);
    screen.worldOverlay = true;  // the path preview lies on the card
    refs.levelSelect = &screen;
    GameObject& root = screen.gameObject();
    LevelSelectUI& levels = root.AddComponent<LevelSelectUI>();
    refs.levelSelectUI = &levels;

    kit.MakeButton(root, "Level Back Button", Style::Round, Spot::TopRight({48, 120}, {160, 160}),
                   "", "ui/icon_home.svg", [&states] { states.MainMenu(); });
    kit.MakeLabel(root, "Title", Spot::TopCentre(300, {984, 140}), "levels.title",
                  ScreenKit::titleSize, true);

    GameObject& card = kit.MakeObject(root, "Level Card", Spot::TopCentre(cardTop, {680, 800}));
    kit.MakeImage(card, "ui/panel.svg");
    levels.levelCard = &card;
    Label& number = kit.MakeLabel(card, "Level Number", Spot::TopCentre(50, {600, 70}),
                                  Strings::Count("levels.number", 1));
    number.colour = ScreenKit::Hex(ScreenKit::softGrey);
    levels.levelNumber = &number;
    levels.levelName = &kit.MakeLabel(card, "Level Name", Spot::TopCentre(105, {640, 140}),
                                      "levels.unknown", 56, true);
    // How hard the level is, in the card's corner: a word and a colour, never the colour alone.
    Label& difficulty =
        kit.MakeLabel(card, "Level Difficulty", Spot::TopRight({44, 48}, {200, 70}), "", 40, true);
    difficulty.align = TextAlign::Right;
    levels.difficultyText = &difficulty;
    levels.difficultyColours = {ScreenKit::Hex(ScreenKit::shardCyan), ScreenKit::Hex(ScreenKit::gold),
                                ScreenKit::Hex(ScreenKit::dangerRed)};

    GameObject& anchor = root.scene().Create("Level Path Anchor");
    anchor.localPosition = {0, WorldYOf(cardTop + previewTop), 0};
    levels.curLevelPathAnchor = &anchor;

    GameObject& lock = kit.MakeObject(card, "Lock Icon", Spot::TopCentre(230, {110, 110}));
    kit.MakeImage(lock, "ui/icon_lock.svg");
    levels.lockIcon = &lock;
    levels.lockedText = &kit.MakeLabel(card, "Locked Text", Spot::TopCentre(340, {620, 260}), "");
    levels.lockText = "levels.locked";
    levels.starsObtained = kit.MakeStarSlots(card, 475);
    levels.starState = {Sprite::Get("ui/star_slot_off.svg"), Sprite::Get("ui/star_slot_on.svg")};

    Label& bestCaption =
        kit.MakeLabel(card, "Best Caption", Spot::TopCentre(592, {600, 60}), "levels.best");
    bestCaption.colour = ScreenKit::Hex(ScreenKit::softGrey);
    levels.highscoreLabel = &bestCaption.gameObject();
    Label& best =
        kit.MakeLabel(card, "Best Score", Spot::TopCentre(652, {600, 110}), "0", 80, true);
    best.colour = ScreenKit::Hex(ScreenKit::gold);
    levels.highscoreCount = &best;

    // The price is the unlock button's caption, beside a shard; a line above says what it buys.
    Button& unlock =
        kit.MakeButton(card, "Unlock Button", Style::Primary, Spot::TopCentre(600, {480, 160}), "",
                       "ui/shard_icon.svg", [&levels] { levels.Unlock(); });
    levels.unlockBtn = &unlock;
    levels.unlockPrice = unlock.gameObject().FindChild("Label")->GetComponent<Label>();
    Label& unlockHint = kit.MakeLabel(unlock.gameObject(), "Unlock Hint",
                                      Spot::TopCentre(-110, {600, 90}), levels.unlockHintText);
    unlockHint.colour = ScreenKit::Hex(ScreenKit::suitWhite);
    levels.unlockHint = &unlockHint;
    levels.shortOfShardsText = "levels.short_of_shards";

    levels.back = &kit.MakeButton(root, "Level Left Button", Style::Round,
                                  {{0, 0}, {0, 0.5f}, {48, cardTop + 400}, {150, 150}}, "",
                                  "ui/icon_left.svg", [&levels] { levels.Navigate(-1); });
    levels.next = &kit.MakeButton(root, "Level Right Button", Style::Round,
                                  {{1, 0}, {1, 0.5f}, {-48, cardTop + 400}, {150, 150}}, "",
                                  "ui/icon_right.svg", [&levels] { levels.Navigate(+1); });

    PowerUpPopup* shop = refs.powerUpPopup;
    levels.powerUpBtn = &kit.MakeButton(root, "Power Up Button", Style::Secondary,
                                        Spot::BottomCentre(450, {560, 150}), "levels.power_ups",
                                        "ui/icon_shop.svg", [shop] {
                                            if (shop) shop->Open();
                                        });
    // What the next run brings, right of the shop's button.
    MakeHeldPowerUps(kit, root, "Held Power Ups",
                     {{0.5f, 1}, {0, 0.5f}, {292, -450 - 75}, {3 * 72, 72}}, refs);
    // The chosen level must be handed out before the run starts, as the run is built from it.
    levels.playBtn = &kit.MakeButton(root, "Level Play Button", Style::Primary,
                                     Spot::BottomCentre(200, {720, 216}), "levels.play",
                                     "ui/icon_play.svg", [&levels, &states] {
                                         levels.SelectLevel();
                                         states.InGame();
                                     });
}
