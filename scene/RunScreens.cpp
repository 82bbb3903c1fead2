// The screens of a run: the in-game HUD with its touch surface, the end screen with its revive
// offer and the pause box.
#include <string>

#include "core/GameStateManager.h"
#include "core/TimePauser.h"
#include "platform/render/Sprite.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"
#include "progress/EndlessNotifier.h"
#include "progress/InGameStarUI.h"
#include "progress/ProgressBar.h"
#include "progress/ShardCounterUI.h"
#include "feedback/PickupFlight.h"
#include "scene/ScreenKit.h"
#include "scene/Screens.h"
#include "services/APICaller.h"
#include "stats/StatisticsManager.h"
#include "steering/InputButton.h"
#include "ui/EndUI.h"
#include "ui/PauseUI.h"

namespace {
using Style = ScreenKit::ButtonStyle;

constexpr unsigned barTrack = 0x2A335C;
constexpr int reviveShardCost = 30;
constexpr unsigned barFill = 0x4FE3FF;
constexpr float starsTop = 270;
constexpr float hudShadeHeight = 520;  // the HUD band ends with the progress bar, at 424

// A slim bar that only shows a value: a dark track with a lighter rim and a cyan fill.
Slider& MakeProgressBar(ScreenKit& kit, GameObject& parent, const std::string& name,
                        const Spot& spot) {
    GameObject& track = kit.MakeObject(parent, name, spot);
    kit.MakeImage(track, "", ScreenKit::Hex(ScreenKit::softGrey, 0.5f));
    GameObject& inside = kit.MakeFill(track, "Track", 4);
    kit.MakeImage(inside, "", ScreenKit::Hex(barTrack, 0.9f));
    GameObject& fill = kit.MakeFill(inside, "Fill");
    kit.MakeImage(fill, "", ScreenKit::Hex(barFill));
    Slider& slider = track.AddComponent<Slider>();
    slider.fill = fill.GetComponent<RectTransform>();
    slider.interactable = false;
    return slider;
}

// The services bridge is looked up when the button is pressed, wherever the scene keeps it.
APICaller* FindApiCaller(Scene& scene) {
    for (GameObject* root : scene.Roots())
        if (APICaller* api = root->GetComponentInChildren<APICaller>()) return api;
    return nullptr;
}

// The copies that fly from a pickup to its counter: the shard icon of the balance (top left)
// and the middle of the star slots under the score.
void BuildPickupFlight(ScreenKit& kit, GameObject& root, const ScreenRefs& refs,
                       const GameObject& middleStar) {
    PickupFlight& flight = root.AddComponent<PickupFlight>();
    flight.shardTarget = refs.shardCounter && refs.shardCounter->shardImg
                             ? &refs.shardCounter->shardImg->gameObject()
                             : nullptr;
    flight.starTarget = &middleStar;
    flight.shardCount = refs.shardCounter ? refs.shardCounter->shardCount : nullptr;
    auto makeCopies = [&](const char* name, const char* art, float side, int count,
                          std::vector<GameObject*>& out) {
        for (int i = 0; i < count; i++) {
            GameObject& copy = kit.MakeObject(root, std::string(name) + " " + std::to_string(i + 1),
                                              {{0, 0}, {0.5f, 0.5f}, {0, 0}, {side, side}});
            kit.MakeImage(copy, art);
            copy.SetActive(false);
            out.push_back(&copy);
        }
    };
    makeCopies("Flying Shard", "ui/shard_icon.svg", 72, 8, flight.shardCopies);
    makeCopies("Flying Star", "sprites/star.svg", 84, 3, flight.starCopies);
}
}  // namespace

void Screens::BuildInGame(ScreenKit& kit, GameObject& ui, TimePauser& pauser, ScreenRefs& refs) {
    Screen& screen = kit.MakeScreen(ui, "In Game Screen", 30);
    refs.inGame = &screen;
    GameObject& root = screen.gameObject();

    // First child, so everything else on the screen lies above it and is hit first. The input
    // manager switches it on when a run starts.
    GameObject& receiver = kit.MakeFill(root, "Input Receiver");
    kit.MakeImage(receiver, "", Colour{0, 0, 0, 0}, false);
    receiver.AddComponent<Button>().interactable = false;
    receiver.AddComponent<InputButton>().inputManager = refs.inputManager;
    refs.inputReceiver = &receiver;

    // A soft shade across the top band, so the level's content scrolling under the HUD never
    // mixes with the counters. It takes no touches: a tap there still steers.
    GameObject& shade = kit.MakeObject(root, "HUD Shade", Spot::TopCentre(0, {0, hudShadeHeight}));
    if (auto* rect = shade.GetComponent<RectTransform>()) {
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 0};
    }
    kit.MakeImage(shade, "ui/hud_shade.svg");

    // The top band (below the notch) holds the HUD: lives on the left, the score in the middle,
    // pause on the right.
    Label& score = kit.MakeLabel(root, "Score", Spot::TopCentre(140, {560, 120}), "0",
                                 ScreenKit::scoreSize, true);
    refs.score = &score;
    // The level's star slots under the score, filled as its stars are collected.
    InGameStarUI& stars = root.AddComponent<InGameStarUI>();
    stars.stars = kit.MakeStarSlots(root, starsTop);
    stars.starState = {Sprite::Get("ui/star_slot_off.svg"), Sprite::Get("ui/star_slot_on.svg")};
    // How far through the level the cat is: slim, under the stars, clear of the play field.
    // The end screen's bar is handed to it when that screen is built.
    root.AddComponent<ProgressBar>().inGameProgressBar =
        &MakeProgressBar(kit, root, "Progress Bar", Spot::TopCentre(396, {520, 28}));
    // The endless-mode banner in the upper third, invisible until the level's end is reached.
    Label& notice = kit.MakeLabel(root, "Endless Notice", Spot::TopCentre(560, {984, 260}),
                                  "run.endless", ScreenKit::titleSize, true);
    notice.gameObject().AddComponent<EndlessNotifier>();
    // The power-ups this run holds, under the shard counter.
    MakeHeldPowerUps(kit, root, "Run Power Ups", Spot::TopLeft({48, 262}, {3 * 72, 72}), refs);
    BuildPickupFlight(kit, root, refs, stars.stars[2]->gameObject());
    kit.MakeButton(root, "Pause Button", Style::Round, Spot::TopRight({48, 120}, {160, 160}), "",
                   "ui/icon_pause.svg", [&pauser] { pauser.PauseToggle(); });
}

void Screens::BuildEnd(ScreenKit& kit, GameObject& ui, GameStateManager& states, ScreenRefs& refs) {
    Screen& screen = kit.MakeScreen(ui, "End Screen", 40);
    refs.end = &screen;
    GameObject& root = screen.gameObject();
    EndUI& end = root.AddComponent<EndUI>();
    refs.endUI = &end;
    end.reviveShardCost = reviveShardCost;

    // The panel and its buttons are one block the reference screen's height, in the middle of
    // a taller phone's safe area: anchored to its top and bottom they would drift apart.
    GameObject& block =
        kit.MakeObject(root, "End Block",
                       Spot::Centre({0, 0}, {UiSystem::referenceWidth, UiSystem::referenceHeight}));
    GameObject& panel = kit.MakeObject(block, "Panel", Spot::TopCentre(260, {680, 860}));
    kit.MakeImage(panel, "ui/panel.svg");
    end.title = &kit.MakeLabel(panel, "Title", Spot::TopCentre(50, {640, 130}), end.titleOver,
                               ScreenKit::titleSize, true);
    end.titleClearedColour = ScreenKit::Hex(ScreenKit::gold);
    GameObject& badge = kit.MakeObject(panel, "New High Score", Spot::TopCentre(180, {600, 76}));
    kit.MakeImage(kit.MakeObject(badge, "Icon", {{0, 0.5f}, {0, 0.5f}, {60, 0}, {76, 76}}),
                  "ui/icon_trophy.svg");
    Label& badgeText = kit.MakeLabel(badge, "Text", {{0, 0.5f}, {0, 0.5f}, {150, 0}, {420, 76}},
                                     "end.new_high_score", ScreenKit::bodySize, true);
    badgeText.colour = ScreenKit::Hex(ScreenKit::gold);
    end.newHighScoreLabel = &badge;
    Label& caption =
        kit.MakeLabel(panel, "Score Caption", Spot::TopCentre(262, {600, 64}), "end.score");
    caption.colour = ScreenKit::Hex(ScreenKit::softGrey);
    Label& score =
        kit.MakeLabel(panel, "End Score", Spot::TopCentre(316, {600, 150}), "", 128, true);
    score.colour = ScreenKit::Hex(ScreenKit::gold);
    end.endScore = &score;
    end.stars = kit.MakeStarSlots(panel, 474);
    end.starState = {Sprite::Get("ui/star_slot_off.svg"), Sprite::Get("ui/star_slot_on.svg")};
    // What this run picked up, under the level's stars: a star and a shard, each with its count.
    GameObject& earned = kit.MakeObject(panel, "Run Earnings", Spot::TopCentre(590, {460, 64}));
    auto makeEarning = [&kit, &earned](const std::string& name, const std::string& icon, float left,
                                       unsigned colour) {
        kit.MakeImage(
            kit.MakeObject(earned, name + " Icon", {{0, 0.5f}, {0, 0.5f}, {left, 0}, {60, 60}}),
            icon);
        Label& count = kit.MakeLabel(earned, name + " Earned",
                                     {{0, 0.5f}, {0, 0.5f}, {left + 72, 0}, {150, 64}}, "+0",
                                     ScreenKit::bodySize, true);
        count.align = TextAlign::Left;
        count.colour = ScreenKit::Hex(colour);
        return &count;
    };
    end.runStarsText = makeEarning("Stars", "sprites/star.svg", 0, ScreenKit::gold);
    end.runShardsText = makeEarning("Shards", "ui/shard_icon.svg", 240, ScreenKit::shardCyan);
    // The share of the level reached, shown only when the run ended before the level's end.
    if (ProgressBar* progress =
            refs.inGame ? refs.inGame->gameObject().GetComponent<ProgressBar>() : nullptr)
        progress->endProgressBar =
            &MakeProgressBar(kit, panel, "End Progress Bar", Spot::TopCentre(676, {420, 24}));
    Label& question =
        kit.MakeLabel(panel, "Continue Text", Spot::TopCentre(718, {600, 100}), "", 64, true);
    end.continueText = &question;

    // The two ways on, side by side under the question; the shard one shows its price.
    end.reviveAdBtn = &kit.MakeButton(block, "Revive Video Button", Style::Primary,
                                      {{0.5f, 1}, {1, 1}, {-12, -560}, {480, 160}}, "end.watch",
                                      "ui/icon_video.svg", [&root] {
                                          if (APICaller* api = FindApiCaller(root.scene()))
                                              api->ReviveAd();
                                      });
    ShardCounterUI* counter = refs.shardCounter;
    end.reviveShardBtn = &kit.MakeButton(
        block, "Revive Shard Button", Style::Primary, {{0.5f, 1}, {0, 1}, {12, -560}, {480, 160}},
        std::to_string(reviveShardCost), "ui/shard_icon.svg", [&root, &end, &states, counter] {
            // A video tapped first revives this end for free when it answers.
            if (APICaller* api = FindApiCaller(root.scene()); api && api->ReviveAdUnderway())
                return;
            if (counter) counter->DepleteShard(end.reviveShardCost);
            if (StatisticsManager::i) StatisticsManager::i->ReviveShardStatistic();
            states.Revive();
        });
    end.restartBtn =
        &kit.MakeButton(block, "Retry Button", Style::Primary, Spot::BottomCentre(340, {640, 190}),
                        "end.retry", "ui/icon_retry.svg", [&states] { states.InGame(); });
    end.toMenuBtn = &kit.MakeButton(block, "End Menu Button", Style::Secondary,
                                    Spot::BottomCentre(150, {520, 160}), "end.menu",
                                    "ui/icon_home.svg", [&states] { states.MainMenu(); });
    // The revive row is 160 high with a gap of 40 above Retry.
    end.belowRevives = {&end.restartBtn->gameObject(), &end.toMenuBtn->gameObject()};
    end.reviveRowHeight = 200;
}

void Screens::BuildPause(ScreenKit& kit, GameObject& ui, GameStateManager& states,
                         TimePauser& pauser, ScreenRefs& refs) {
    Screen& screen = kit.MakeScreen(ui, "Pause Screen", 50);
    refs.pause = &screen;
    GameObject& root = screen.gameObject();
    PauseUI& pauseUI = root.AddComponent<PauseUI>();
    refs.pauseUI = &pauseUI;

    // Leaving for the menu leaves this screen shown; the box hides with the pages then, so
    // the dim that swallows touches for the frozen run goes with it.
    GameObject& box = kit.MakeFill(root, "Pause Box");
    pauseUI.pauseBox = &box;
    kit.MakeImage(kit.MakeFill(box, "Dim"), "",
                  ScreenKit::Hex(ScreenKit::navy, ScreenKit::popupDim), true);
    GameObject& panel = kit.MakeObject(box, "Panel", Spot::Centre({0, 100}, {720, 960}));
    kit.MakeImage(panel, "ui/panel.svg");

    // A page's title is its heading and the line under it.
    auto makeTitle = [&kit, &panel](const std::string& name, const std::string& title,
                                    const std::string& line) {
        GameObject& group = kit.MakeObject(panel, name, Spot::TopCentre(90, {640, 220}));
        kit.MakeLabel(group, "Title", Spot::TopCentre(0, {640, 140}), title, ScreenKit::titleSize,
                      true);
        kit.MakeLabel(group, "Text", Spot::TopCentre(150, {640, 70}), line).colour =
            ScreenKit::Hex(ScreenKit::softGrey);
        return &group;
    };

    pauseUI.pauseTitle = makeTitle("Pause Title", "pause.title", "pause.text");
    pauseUI.resumeButtonObject =
        &kit.MakeButton(panel, "Resume Button", Style::Primary, Spot::TopCentre(440, {600, 180}),
                        "pause.resume", "ui/icon_play.svg", [&pauser] { pauser.PauseToggle(); })
             .gameObject();
    pauseUI.backToMenuButtonObject =
        &kit.MakeButton(panel, "Pause Menu Button", Style::Secondary,
                        Spot::TopCentre(690, {540, 162}), "pause.menu", "ui/icon_home.svg",
                        [&pauseUI] { pauseUI.BackToMenu(); })
             .gameObject();

    // The way out asks first; staying is the bigger button.
    pauseUI.backToMenuTitle = makeTitle("Leave Title", "leave.title", "leave.text");
    pauseUI.menuNoButtonObject =
        &kit.MakeButton(panel, "Menu No Button", Style::Primary, Spot::TopCentre(440, {600, 180}),
                        "leave.stay", "", [&pauseUI] { pauseUI.Show(); })
             .gameObject();
    pauseUI.menuYesButtonObject =
        &kit.MakeButton(panel, "Menu Yes Button", Style::Secondary,
                        Spot::TopCentre(690, {540, 162}), "leave.go", "ui/icon_home.svg",
                        [&states] { states.MainMenu(); })
             .gameObject();
}
