#include "scene/GameScene.h"

#include <tuple>

#include "core/AppOpenTracker.h"
#include "core/FPSLimit.h"
#include "core/GameStateManager.h"
#include "core/TimePauser.h"
#include "feedback/Screenshaker.h"
#include "platform/device/Assets.h"
#include "platform/render/ArtCheck.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "player/PlayerLives.h"
#include "progress/InGameScore.h"
#include "loaders/GameConfig.h"
#include "scene/LevelScene.h"
#include "level/RunBackdrop.h"
#include "scene/SceneFeel.h"
#include "scene/ScreenKit.h"
#include "scene/Screens.h"
#include "scene/ServicesScene.h"
#include "scene/SoundScene.h"
#include "scene/StatsScene.h"
#include "services/APICaller.h"
#include "stats/StatisticsManager.h"
#include "ui/LevelSelectUI.h"

GameScene GameScene::Build(Scene& scene) {
    GameScene g;
    if (auto fault = ArtCheck::Folder(Assets::Root())) g.dataFaults.push_back(std::move(*fault));
    // First: the level and achievement files name the online identifiers it sets.
    GameConfig config = GameConfig::Load(Assets::Path("config/config.json"));
    if (config.fault) g.dataFaults.push_back(std::move(*config.fault));
    GameObject& managers = scene.Create("Managers");
    g.gameStateManager =
        &scene.Create("GameStateManager", &managers).AddComponent<GameStateManager>();
    g.timePauser = &scene.Create("TimePauser", &managers).AddComponent<TimePauser>();
    scene.Create("FPSLimit", &managers).AddComponent<FPSLimit>();
    scene.Create("AppOpenTracker", &managers).AddComponent<AppOpenTracker>();
    // Before the first run: the lives listen to every hit from their creation on.
    g.playerLives = &scene.Create("PlayerLives", &managers).AddComponent<PlayerLives>();
    g.stats = StatsScene::Build(scene, managers, Assets::Path("stats/achievements.json"));
    if (g.stats.fault) g.dataFaults.push_back(*g.stats.fault);
    g.apiCaller = &ServicesScene::MakeBridge(scene, managers, config.services.gameId);
    g.soundManager = &SoundScene::Build(scene, managers, Assets::Path("audio"));

    // The view onto the play field. Every lost life shakes it (the shake rests at the origin).
    GameObject& cameraObject = scene.Create("Main Camera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    // A tall phone sees past the lines where content comes in and goes: it fades in and out
    // of the dark there instead of popping.
    camera.edgeFadeFrom = LevelScene::spawnLineY - 1;
    camera.edgeFadeTo = LevelScene::spawnLineY;
    camera.edgeFadeColour = ScreenKit::Hex(ScreenKit::navy, 0.92f);
    cameraObject.AddComponent<Screenshaker>();
    GameObject& backdrop = scene.Create("Run Backdrop");
    SpriteRenderer& backdropSprite = backdrop.AddComponent<SpriteRenderer>();
    backdropSprite.sprite = Sprite::Get("backgrounds/bg_level_1.svg");
    // 9:16 and wider than the view by more than a shake (0.8 each way), so no edge shows.
    backdropSprite.size = {7.5f, 13.33f};
    backdropSprite.sortingOrder = -100;
    backdropSprite.coversView = true;
    backdrop.AddComponent<RunBackdrop>();

    GameObject& ui = scene.Create("UI");
    g.screens =
        Screens::Build(scene, ui, managers, *g.gameStateManager, *g.timePauser, config.links);
    const ScreenRefs& screens = g.screens;
    if (screens.shopFault) g.dataFaults.push_back(*screens.shopFault);
    if (screens.score) g.inGameScore = &screens.score->gameObject().AddComponent<InGameScore>();

    GameStateManager& gsm = *g.gameStateManager;
    std::tie(gsm.privacyPolicy, gsm.start, gsm.inGame, gsm.pause, gsm.end, gsm.levelSelect) =
        std::tie(screens.privacyPolicy, screens.start, screens.inGame, screens.pause, screens.end,
                 screens.levelSelect);

    g.level = LevelScene::Build(scene, Assets::Path("levels"), Assets::Root());
    if (g.level.fault) g.dataFaults.push_back(*g.level.fault);
    if (screens.levelSelectUI)
        for (const auto& info : g.level.levels) screens.levelSelectUI->levels.push_back(info.get());

    g.services = ServicesScene::Build(scene, ui, managers, *g.apiCaller,
                                      {g.timePauser, screens.inGame, screens.end}, g.level.levels,
                                      g.stats.statisticsManager->achievementData);
    g.onlineServer = config.services.server;
    SceneFeel::Build(scene, g, ui, backdrop);
    return g;
}
