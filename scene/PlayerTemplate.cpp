/*
 * Builds the player template: a root that steers and collides, four sprite layers and a wider
 * pickup circle as children. Build creates the objects and records them in PlayerParts, then
 * Attach adds the gameplay components and links them to those parts. Attach reads the parts
 * without null checks, so the root, the sprites and the pickup radius must all be filled in first.
 */
#include "scene/PlayerTemplate.h"

#include <string>

#include "feedback/PlayerSpriteDamageVisual.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "player/PlayerCollectibleCollider.h"
#include "player/PlayerCollider.h"
#include "player/PlayerLifeSupport.h"
#include "steering/PathNav.h"

namespace {
// The base of four consecutive layers: jetpack 20, body 21, headgear 22, life support 23. Content
// has to stay below 20 to pass behind the whole cat.
constexpr int playerOrder = 20;  // above every piece of content
constexpr float catSize = 0.8f;

GameObject& SpriteChild(Scene& scene, GameObject& parent, const char* name, const char* art,
                        float size, int order) {
    GameObject& child = scene.Create(name, &parent);
    SpriteRenderer& sprite = child.AddComponent<SpriteRenderer>();
    sprite.sprite = Sprite::Get(art);
    sprite.size = {size, size};
    sprite.sortingOrder = order;
    return child;
}
}  // namespace

PlayerParts PlayerTemplate::Build(Scene& scene, GameObject& templates) {
    PlayerParts parts;
    GameObject& root = scene.Create("Player", &templates);
    root.tag = "Player";
    parts.root = &root;
    PathNav& nav = root.AddComponent<PathNav>();
    nav.inputAction = InputAction::Reverse;
    nav.affectedByHold = true;
    root.AddComponent<CircleCollider>().radius = bodyRadius;
    // One Rigidbody2D for the whole cat: it moves the pickup radius too, and colliders
    // under one Rigidbody2D never meet each other, so the cat cannot touch itself.
    root.AddComponent<Rigidbody2D>();

    parts.jetpack =
        &SpriteChild(scene, root, "Jetpack", "sprites/cat_jetpack.svg", catSize, playerOrder);
    parts.body =
        &SpriteChild(scene, root, "Body", "sprites/cat_body_0.svg", catSize, playerOrder + 1);
    parts.headgear =
        &SpriteChild(scene, root, "Headgear", "sprites/cat_head_0.svg", catSize, playerOrder + 2);
    parts.lifeSupport =
        &SpriteChild(scene, root, "LifeSupport", "sprites/life_support.svg", 1.1f, playerOrder + 3);
    // Only the renderer is switched off; the object stays active, so the component Attach adds to
    // it is not disabled along with the picture.
    parts.lifeSupport->GetComponent<SpriteRenderer>()->SetEnabled(false);

    GameObject& pickup = scene.Create("PickupRadius", &root);
    // The child has the root's tag but a layer of its own, so both circles carry the player's tag
    // yet can still be told apart.
    pickup.tag = "Player";
    pickup.layer = "collectiblecollider";
    pickup.AddComponent<CircleCollider>().radius = pickupRadius;
    parts.pickupRadius = &pickup;

    Attach(parts);
    return parts;
}

void PlayerTemplate::Attach(const PlayerParts& parts) {
    parts.root->AddComponent<PlayerCollider>();
    PlayerCollectibleCollider& pickup =
        parts.pickupRadius->AddComponent<PlayerCollectibleCollider>();
    // The same constant sets the circle's radius in Build, so the collider starts out at its
    // normal size.
    pickup.normalSize = pickupRadius;
    pickup.powerUpSize = magneticPickupRadius;
    parts.lifeSupport->AddComponent<PlayerLifeSupport>();

    // Damage states: clean, one visor crack, two cracks and a dent, shattered and scorched.
    PlayerSpriteDamageVisual& damage = parts.root->AddComponent<PlayerSpriteDamageVisual>();
    damage.headgear = parts.headgear->GetComponent<SpriteRenderer>();
    damage.body = parts.body->GetComponent<SpriteRenderer>();
    // The push order makes the list index the damage state: index 2 holds cat_head_2.svg and
    // cat_body_2.svg. State 0 repeats the art Build put on the sprites, so the undamaged look
    // matches the template.
    for (int state = 0; state < 4; state++) {
        damage.headgearState.push_back(
            Sprite::Get("sprites/cat_head_" + std::to_string(state) + ".svg"));
        damage.bodyState.push_back(
            Sprite::Get("sprites/cat_body_" + std::to_string(state) + ".svg"));
    }
    // The whole cat blinks, not only its helmet.
    damage.blinkSprites = {damage.body, parts.jetpack->GetComponent<SpriteRenderer>()};
}
