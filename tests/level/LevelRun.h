#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameStateManager.h"
#include "core/SaveKeys.h"
#include "level/LevelEndTrigger.h"
#include "level/LevelInfo.h"
#include "level/LevelScroller.h"
#include "level/LevelSpawner.h"
#include "platform/device/Assets.h"
#include "platform/device/Log.h"
#include "platform/events/EventTrace.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "loaders/LevelLoader.h"
#include "scene/LevelScene.h"
#include "ui/LevelSelectUI.h"

// The real level flow, headless: the game state manager raises the run events, a level
// select screen hands over the level, and the level scene supplies the spawner, the play
// area and every template. Levels are made in code, tall enough that the player never
// reaches their end by itself unless a test wants it to.
class LevelRun : public ::testing::Test {
  protected:
    static constexpr float dt = 0.1f;

    static std::filesystem::path TestData() {
        return std::filesystem::path(NP_SOURCE_DIR) / "tests/level/data";
    }

    static LevelData Tall(float scrollSpd = 1, float height = 500) {
        LevelData data;
        data.name = "Tall";
        data.id = "tall";
        data.playerMoveSpd = 0.1f;
        data.difficulty = Difficulty::Hard;
        data.bg = "backgrounds/bg_level_1.svg";
        data.pathPoints = {{-1, 0}, {1, 0}};
        data.scrollSpd = scrollSpd;
        data.endPosition = {0, height};
        data.endArt = "sprites/level_end.svg";
        return data;
    }

    void SetUp() override {
        Log::SetEcho(false);
        EventTrace::SetRecorder(
            [this](std::string_view name, std::string_view) { events.emplace_back(name); });
        flow = LevelScene::Build(scene, TestData(), Assets::Root());
        ASSERT_FALSE(flow.fault) << flow.fault->Message();
    }
    void TearDown() override {
        EventTrace::SetRecorder(nullptr);
        Log::SetEcho(true);
    }

    // Launches into the main menu with `data` selected.
    void Launch(const LevelData& data) {
        level = LevelScene::AddLevel(scene, *flow.templates, data);
        select.levels = {level.get()};
        scene.store().SetInt(SaveKeys::AcceptedPolicy, 0);
        scene.Start();
        scene.Frame(dt);
        select.SelectLevel();
    }
    void Frames(int n) {
        for (int k = 0; k < n; k++) scene.Frame(dt);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / dt + 0.5f)); }

    // The level objects in play, oldest first.
    std::vector<GameObject*> Levels() const {
        std::vector<GameObject*> out;
        for (GameObject* child : flow.playArea->Children())
            if (child->name == level->level->name && !child->PendingDestroy()) out.push_back(child);
        return out;
    }
    float ScrollSpd(GameObject& levelObject) const {
        return levelObject.GetComponent<LevelScroller>()->scrollSpd;
    }
    // What the physics would deliver when `who` touches the level's end trigger.
    void TouchEnd(GameObject& levelObject, Collider& who) {
        GameObject* trigger = levelObject.FindChild("End")->FindChild("End Trigger");
        trigger->GetComponent<LevelEndTrigger>()->OnContactBegin(who);
    }
    void TouchEnd(GameObject& levelObject) { TouchEnd(levelObject, playerBody); }
    int Count(std::string_view event) const {
        int n = 0;
        for (const auto& e : events) n += e == event;
        return n;
    }

    // A collider tagged like the player's body, for contacts delivered by hand.
    static Collider& Probe(Scene& scene, const char* tag, const char* layer = "Default") {
        GameObject& holder = scene.Create(std::string(tag) + " probe");
        holder.SetActive(false);
        holder.tag = tag;
        holder.layer = layer;
        return holder.AddComponent<CircleCollider>();
    }

    Scene scene;
    GameObject& managers = scene.Create("Managers");
    GameStateManager& game = managers.AddComponent<GameStateManager>();
    LevelSelectUI& select = managers.AddComponent<LevelSelectUI>();
    LevelSceneRefs flow;
    std::shared_ptr<LevelInfo> level;
    Collider& playerBody = Probe(scene, "Player");
    std::vector<std::string> events;
};
