/*
 * Lays out the level flow under one root, then fills an inactive templates root with the player,
 * the content and two templates per level. Build wires the spawner to its lines, anchor and
 * templates before it loads the level list, then passes each loaded level to AddLevel. What the
 * scene creates is handed back by address, so those pointers are good only as long as the scene's
 * objects are.
 */
#include "scene/LevelScene.h"

#include "level/LevelInfo.h"
#include "level/LevelSpawner.h"
#include "platform/pool/Pool.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Scene.h"
#include "scene/ContentTemplates.h"
#include "loaders/LevelLoader.h"
#include "scene/LevelTemplates.h"
#include "scene/PlayerTemplate.h"

// Found by name among the scene's roots, so repeated calls share one object. A new root is
// switched off before anything is built beneath it.
GameObject& LevelScene::Templates(Scene& scene) {
    for (GameObject* root : scene.Roots())
        if (root->name == "Templates") return *root;
    GameObject& templates = scene.Create("Templates");
    templates.SetActive(false);
    return templates;
}

std::shared_ptr<LevelInfo> LevelScene::AddLevel(Scene& scene, GameObject& templates,
                                                const LevelData& level) {
    auto info = std::make_shared<LevelInfo>();
    info->name = level.name;
    info->id = level.id;
    info->playerMoveSpd = level.playerMoveSpd;
    info->difficulty = level.difficulty;
    info->starUnlockReq = level.starUnlockReq;
    info->shardUnlockReq = level.shardUnlockReq;
    info->bg = Sprite::Get(level.bg);
    // The path and the level object stay in the scene under the templates root; the LevelInfo only
    // points at them.
    info->playerPath = &LevelTemplates::BuildPath(scene, templates, level);
    info->level = &LevelTemplates::BuildLevelObject(scene, templates, level);
    // The path's components do not reset themselves on enable: every run needs a fresh copy.
    // Level copies are reused, repetition after repetition (the spawner sets their speed).
    scene.pool().SetKeepsCopies(*info->playerPath, false);
    return info;
}

LevelSceneRefs LevelScene::Build(Scene& scene, const std::filesystem::path& levelsFolder,
                                 const std::filesystem::path& artRoot) {
    LevelSceneRefs refs;
    GameObject& flow = scene.Create("Level Flow");
    refs.playArea = &scene.Create("Play Area", &flow);
    GameObject& spawnStart = scene.Create("Spawn Start", &flow);
    spawnStart.localPosition = {0, spawnLineY, 0};
    GameObject& spawnClean = scene.Create("Spawn Clean", &flow);
    spawnClean.localPosition = {0, cleanLineY, 0};
    GameObject& anchor = scene.Create("Player Anchor", &flow);
    anchor.localPosition = {0, playerAnchorY, 0};
    // Level objects are placed at the spawner: their bottom edge on the spawn line, so the
    // first spawn points come in from the top.
    GameObject& spawnerObject = scene.Create("LevelSpawner", &flow);
    spawnerObject.localPosition = {0, spawnLineY, 0};

    GameObject& templates = Templates(scene);
    refs.templates = &templates;
    LevelSpawner& spawner = spawnerObject.AddComponent<LevelSpawner>();
    spawner.spawnStart = &spawnStart;
    spawner.spawnClean = &spawnClean;
    spawner.playerAnchorPoint = &anchor;
    spawner.playArea = refs.playArea;
    spawner.curPlayer = PlayerTemplate::Build(scene, templates).root;
    // Like the paths, the player is not kept for reuse, so what one run changes on its copy does
    // not reach the next.
    scene.pool().SetKeepsCopies(*spawner.curPlayer, false);
    spawner.levelContents = ContentTemplates::Build(scene, templates);
    refs.levelSpawner = &spawner;

    LevelList list = LevelLoader::LoadList(levelsFolder, artRoot);
    if (!list.Ok()) {
        // The spawner, play area and templates are already set here while the levels are empty, so
        // a caller must check the fault, not the pointers.
        refs.fault = std::move(list.fault);  // the app reports it and stops
        return refs;
    }
    for (const LevelData& level : list.levels)
        refs.levels.push_back(AddLevel(scene, templates, level));
    return refs;
}
