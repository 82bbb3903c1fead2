#pragma once

class Scene;
class GameObject;

// The objects of the player template, for the components that are attached to them.
struct PlayerParts {
    GameObject* root = nullptr;  // "Player": navigator, body collider and Rigidbody2D
    GameObject* jetpack = nullptr;
    GameObject* body = nullptr;          // the suit's sprite (child "Body")
    GameObject* headgear = nullptr;      // the helmet's sprite (child "Headgear")
    GameObject* lifeSupport = nullptr;   // the shield bubble, off until the power-up shows it
    GameObject* pickupRadius = nullptr;  // the pickup circle, layer "collectiblecollider"
};

// The cat in its space suit, as the level spawner places it on the level's path.
class PlayerTemplate {
  public:
    static constexpr float bodyRadius = 0.28f;
    static constexpr float pickupRadius = 0.6f;
    static constexpr float magneticPickupRadius = 1.3f;  // with the magnetic field held

    // Builds the template under `templates` (an inactive root).
    static PlayerParts Build(Scene& scene, GameObject& templates);
    // Where the player's collision, lives, pickup-radius, shield and damage components go:
    // PlayerCollider on the root, PlayerCollectibleCollider on the pickup radius,
    // PlayerLifeSupport on the shield, PlayerSpriteDamageVisual on the root.
    static void Attach(const PlayerParts& parts);
};
