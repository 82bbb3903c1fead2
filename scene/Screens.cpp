#include "scene/Screens.h"

#include "feedback/DamageScreenVisual.h"
#include "loaders/LinkConfig.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "progress/ShardCounterUI.h"
#include "scene/PopupScreens.h"
#include "scene/ScreenKit.h"
#include "services/APICaller.h"
#include "steering/InputManager.h"
#include "ui/BackgroundScreenToggle.h"

ScreenRefs Screens::Build(Scene& scene, GameObject& ui, GameObject& managers,
                          GameStateManager& states, TimePauser& pauser, const LinkConfig& links) {
    ScreenKit kit(scene);
    ScreenRefs refs;
    // Made first: the in-game screen's touch surface reports to it.
    refs.inputManager = &scene.Create("InputManager", &managers).AddComponent<InputManager>();
    // The rate prompt's button tells the services bridge about a rating.
    refs.apiCaller = managers.GetComponentInChildren<APICaller>();

    // Shown from the start, so the first frame is never a bare window.
    refs.background = &kit.MakeScreen(ui, "Background Screen", 0, true);
    kit.MakeImage(kit.MakeFill(refs.background->gameObject(), "Background"),
                  "backgrounds/bg_menu.svg");
    refs.background->gameObject().AddComponent<BackgroundScreenToggle>();

    BuildShardCounter(kit, ui, refs);  // the end screen's shard revive pays through it
    BuildShop(kit, ui, refs);
    BuildLevelSelect(kit, ui, states, refs);
    BuildStart(kit, ui, states, refs);
    BuildInGame(kit, ui, pauser, refs);
    // The last-life warning: a red vignette over the play field, under the HUD. Always shown;
    // it is see-through until the damage visual fades it in.
    Screen& danger = kit.MakeScreen(ui, "Damage Screen", 25, true);
    kit.MakeImage(kit.MakeFill(danger.gameObject(), "Damage Overlay"), "ui/danger_overlay.svg",
                  Colour::White(0))
        .gameObject()
        .AddComponent<DamageScreenVisual>();
    BuildEnd(kit, ui, states, refs);
    BuildPause(kit, ui, states, pauser, refs);
    PopupScreens::Build(kit, ui, refs, links);
    BuildPrivacyPolicy(kit, ui, states, refs, links);

    // Always shown and see-through; the input manager lets it take touches after each switch.
    refs.inputBlock = &kit.MakeScreen(ui, "Input Block Screen", 1000, true);
    Image& block = kit.MakeImage(kit.MakeFill(refs.inputBlock->gameObject(), "Input Block"), "",
                                 Colour{0, 0, 0, 0}, false);

    InputManager& input = *refs.inputManager;
    input.inputReceiver = refs.inputReceiver->GetComponent<Image>();
    input.inputBlock = &block;
    input.inputBlockTime = 0.6f;
    return refs;
}

// The shard balance, top left on every screen but the privacy gate: over the menus and the run,
// under the pause box and the options.
void Screens::BuildShardCounter(ScreenKit& kit, GameObject& ui, ScreenRefs& refs) {
    Screen& shards = kit.MakeScreen(ui, "Shard Counter Screen", 45, true);
    GameObject& pill =
        kit.MakeObject(shards.gameObject(), "Shard Counter", Spot::TopLeft({48, 150}, {300, 100}));
    GameObject& icon =
        kit.MakeObject(pill, "Shard Icon", {{0, 0.5f}, {0, 0.5f}, {0, 0}, {100, 100}});
    ShardCounterUI& counter = pill.AddComponent<ShardCounterUI>();
    counter.shardImg = &kit.MakeImage(icon, "ui/shard_icon.svg");
    counter.shardCount =
        &kit.MakeLabel(pill, "Shard Count", {{0, 0.5f}, {0, 0.5f}, {112, 0}, {188, 90}}, "",
                       ScreenKit::scoreSize * 2 / 3, true);
    counter.shardCount->align = TextAlign::Left;
    refs.shardCounter = &counter;
}
