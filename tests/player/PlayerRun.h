#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameStateManager.h"
#include "core/SaveKeys.h"
#include "platform/events/EventTrace.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/pool/Pool.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "player/PlayerCollectibleCollider.h"
#include "player/PlayerCollider.h"
#include "player/PlayerLifeSupport.h"
#include "player/PlayerLives.h"

// A launched game with the real run events, and a player copied from a template the way the
// level spawner places it: a fresh copy at every run start. The body is the template's root
// (tagged "Player", moved by a Rigidbody2D), with the children "PickupRadius" and
// "LifeSupport". Every event raised is recorded by its full name.
class PlayerRun : public ::testing::Test {
  protected:
    static constexpr float dt = 0.1f;

    PlayerRun() {
        templates.SetActive(false);
        scene.pool().SetKeepsCopies(playerTemplate, false);
        playerTemplate.tag = "Player";
        playerTemplate.AddComponent<Rigidbody2D>();
        playerTemplate.AddComponent<CircleCollider>().radius = 0.3f;
        playerTemplate.AddComponent<PlayerCollider>();

        GameObject& pickup = scene.Create("PickupRadius", &playerTemplate);
        pickup.tag = "Player";
        pickup.layer = "collectiblecollider";
        pickup.AddComponent<CircleCollider>();
        auto& radius = pickup.AddComponent<PlayerCollectibleCollider>();
        radius.normalSize = 1.0f;
        radius.powerUpSize = 2.5f;

        GameObject& bubble = scene.Create("LifeSupport", &playerTemplate);
        bubble.AddComponent<SpriteRenderer>().sprite = Sprite::Get("sprites/life_support.svg");
        bubble.AddComponent<PlayerLifeSupport>();

        EventTrace::SetRecorder(
            [this](std::string_view name, std::string_view) { events.emplace_back(name); });
    }
    ~PlayerRun() override { EventTrace::SetRecorder(nullptr); }

    // Launches into the main menu, as the game does once the privacy policy is accepted.
    void Launch() {
        scene.store().SetInt(SaveKeys::AcceptedPolicy, 0);
        scene.Start();
        scene.Frame(dt);
        events.clear();
    }
    // Enters play and places a new player; the last run's player goes back to the pool.
    void StartRun() {
        if (player) scene.pool().Recycle(*player);
        game.InGame();
        player = &scene.pool().Spawn(playerTemplate, nullptr, {});
    }
    void Frames(int n) {
        for (int i = 0; i < n; i++) scene.Frame(dt);
    }
    void LoseLives(int n) {
        for (int i = 0; i < n; i++) lives.DepleteLife();
    }
    void HoldPowerUp(std::string_view name) { scene.store().SetInt(SaveKeys::PowerUp(name), 0); }
    // What the power-up shop does when a run ends: the power-ups held for it are spent.
    void SpendPowerUps() {
        scene.store().DeleteKey(SaveKeys::PowerUp(SaveKeys::LifeSupport));
        scene.store().DeleteKey(SaveKeys::PowerUp(SaveKeys::MagneticField));
    }

    Collider& Body() const { return *player->GetComponent<Collider>(); }
    CircleCollider& Radius() const {
        return *player->FindChild("PickupRadius")->GetComponent<CircleCollider>();
    }
    SpriteRenderer& Bubble() const {
        return *player->FindChild("LifeSupport")->GetComponent<SpriteRenderer>();
    }
    int Count(std::string_view eventName) const {
        return static_cast<int>(std::count(events.begin(), events.end(), eventName));
    }

    Scene scene;
    GameObject& managers = scene.Create("Managers");
    GameStateManager& game = managers.AddComponent<GameStateManager>();
    PlayerLives& lives = managers.AddComponent<PlayerLives>();  // 3 lives a run
    GameObject& templates = scene.Create("Templates");
    GameObject& playerTemplate = scene.Create("Player", &templates);
    GameObject* player = nullptr;
    std::vector<std::string> events;
};
