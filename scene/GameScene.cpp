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
#include "scene/LevelScene.h"
#include "scene/LinkConfig.h"
#include "scene/RunBackdrop.h"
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
    std::string gameId;
    if (auto fault = ServicesScene::Configure(Assets::Path("config/config.json"), gameId))
        g.dataFaults.push_back(std::move(*fault));
    GameObject& managers = scene.Create("Managers");
    g.gameStateManager =
        &scene.Create("GameStateManager", &managers).AddComponent<GameStateManager>();
    g.timePauser = &scene.Create("TimePauser", &managers).AddComponent<TimePauser>();
    scene.Create("FPSLimit", &managers).AddComponent<FPSLimit>();
    scene.Create("AppOpenTracker", &managers).AddComponent<AppOpenTracker>();
    // Before the first run: the lives listen to every hit from their creation on.
    g.playerLives = &scene.Create("PlayerLives", &managers).AddComponent<PlayerLives>();
    StatsSceneRefs stats =
        StatsScene::Build(scene, managers, Assets::Path("stats/achievements.json"));
    if (stats.fault) g.dataFaults.push_back(std::move(*stats.fault));
    g.apiCaller = &ServicesScene::MakeBridge(scene, managers, gameId);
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

    LinkConfig links = LinkConfig::Load(Assets::Path("config/config.json"));
    if (links.fault) g.dataFaults.push_back(std::move(*links.fault));
    GameObject& ui = scene.Create("UI");
    const ScreenRefs screens =
        Screens::Build(scene, ui, managers, *g.gameStateManager, *g.timePauser, links);
    g.start = screens.start;
    g.levelSelect = screens.levelSelect;
    g.inGame = screens.inGame;
    g.end = screens.end;
    g.pause = screens.pause;
    g.privacyPolicy = screens.privacyPolicy;
    g.background = screens.background;
    g.inputBlock = screens.inputBlock;
    g.inputManager = screens.inputManager;
    g.inputReceiver = screens.inputReceiver;
    g.levelSelectUI = screens.levelSelectUI;
    g.shop = screens.shop;
    g.powerUpPopup = screens.powerUpPopup;
    g.endUI = screens.endUI;
    if (screens.shopFault) g.dataFaults.push_back(*screens.shopFault);
    std::tie(g.dailyReward, g.rate, g.options) =
        std::tie(screens.dailyReward, screens.rate, screens.options);
    std::tie(g.apiCaller, g.dailyRewardsPopup, g.ratePopup, g.optionsUI, g.pauseUI) =
        std::tie(screens.apiCaller, screens.dailyRewardsPopup, screens.ratePopup, screens.optionsUI,
                 screens.pauseUI);
    if (screens.score) g.inGameScore = &screens.score->gameObject().AddComponent<InGameScore>();

    GameStateManager& gsm = *g.gameStateManager;
    std::tie(gsm.privacyPolicy, gsm.start, gsm.inGame, gsm.pause, gsm.end, gsm.levelSelect) =
        std::tie(g.privacyPolicy, g.start, g.inGame, g.pause, g.end, g.levelSelect);

    LevelSceneRefs level = LevelScene::Build(scene, Assets::Path("levels"), Assets::Root());
    g.levelSpawner = level.levelSpawner;
    g.levels = std::move(level.levels);
    if (level.fault) g.dataFaults.push_back(std::move(*level.fault));
    if (g.levelSelectUI)
        for (const auto& info : g.levels) g.levelSelectUI->levels.push_back(info.get());

    const ServicesSceneRefs services =
        ServicesScene::Build(scene, ui, managers, *g.apiCaller, {g.timePauser, g.inGame, g.end},
                             g.levels, stats.statisticsManager->achievementData);
    g.videoAds = services.videoAds;
    g.gameServices = services.gameServices;
    g.achievementsScreen = services.achievementsScreen;
    g.leaderboardsScreen = services.leaderboardsScreen;
    SceneFeel::Build(scene, g, ui, backdrop);
    return g;
}
