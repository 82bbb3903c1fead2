#include "scene/GameScene.h"

#include "core/AppOpenTracker.h"
#include "core/FPSLimit.h"
#include "core/GameStateManager.h"
#include "core/TimePauser.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Screen.h"

namespace {
Screen* MakeScreen(Scene& scene, GameObject& parent, const char* name, int sortOrder) {
    GameObject& object = scene.Create(name, &parent);
    Screen& screen = object.AddComponent<Screen>();
    screen.sortOrder = sortOrder;
    // Every screen starts hidden; the game state manager opens the first one.
    screen.SetEnabled(false);
    return &screen;
}
}  // namespace

GameScene GameScene::Build(Scene& scene) {
    GameScene g;
    GameObject& managers = scene.Create("Managers");
    g.gameStateManager = &scene.Create("GameStateManager", &managers).AddComponent<GameStateManager>();
    g.timePauser = &scene.Create("TimePauser", &managers).AddComponent<TimePauser>();
    scene.Create("FPSLimit", &managers).AddComponent<FPSLimit>();
    scene.Create("AppOpenTracker", &managers).AddComponent<AppOpenTracker>();

    GameObject& ui = scene.Create("UI");
    g.start = MakeScreen(scene, ui, "Start Screen", 10);
    g.levelSelect = MakeScreen(scene, ui, "Level Select Screen", 20);
    g.inGame = MakeScreen(scene, ui, "In Game Screen", 30);
    g.end = MakeScreen(scene, ui, "End Screen", 40);
    g.pause = MakeScreen(scene, ui, "Pause Screen", 50);
    g.privacyPolicy = MakeScreen(scene, ui, "Privacy Policy Screen", 60);

    GameStateManager& gsm = *g.gameStateManager;
    gsm.privacyPolicy = g.privacyPolicy;
    gsm.start = g.start;
    gsm.inGame = g.inGame;
    gsm.pause = g.pause;
    gsm.end = g.end;
    gsm.levelSelect = g.levelSelect;
    return g;
}
