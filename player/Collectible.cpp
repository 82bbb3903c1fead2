#include "player/Collectible.h"

#include "core/SaveKeys.h"
#include "level/LevelInfo.h"
#include "level/LevelSpawner.h"
#include "platform/pool/Pool.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/tasks/Tasks.h"
#include "player/PlayerContact.h"
#include "tween/Auto.h"

std::string TraceText(CollectType type) {
    switch (type) {
        case CollectType::None: return "None";
        case CollectType::Shard: return "Shard";
        case CollectType::Star: return "Star";
    }
    return std::to_string(static_cast<int32_t>(type));
}

namespace {
constexpr float grownScale = 7.5f;
constexpr float growTime = 0.75f;
constexpr float fadePerSecond = 1.0f;
}  // namespace

void Collectible::OnCreate() {
    origScale = gameObject().localScale;
    spriteRend = gameObject().GetComponent<SpriteRenderer>();
    if (spriteRend) spriteRend->SetEnabled(true);
}

void Collectible::OnEnable() {
    collided = false;
    // A copy reused from the pool may have been taken mid-animation.
    if (origScale != Vec3{0, 0, 0}) gameObject().localScale = origScale;
    if (spriteRend) {
        spriteRend->colour = Colour::White();
        spriteRend->passing = false;
        spriteRend->SetEnabled(true);
    }
}

void Collectible::OnDisable() {
    gameObject().localScale = origScale;
    if (spriteRend) {
        spriteRend->SetEnabled(false);
        spriteRend->colour = Colour::White();
        spriteRend->passing = false;
    }
}

void Collectible::OnContactBegin(Collider& other) {
    // Body and pickup radius may both touch it in one step: only the first counts.
    if (!PlayerContact::IsPlayer(other) || collided) return;
    collided = true;
    if (type == CollectType::Star) StoreStar();
    OnCollect.Raise(type, points);
    collectAnimTag.Restart(CollectAnimTask());
}

// Written before OnCollect, so that the star display already sees the star as collected.
void Collectible::StoreStar() {
    Store& store = scene().store();
    store.AddInt(SaveKeys::Star, 1);
    const LevelSpawner* spawner = LevelSpawner::i;
    if (spawner && spawner->curLevelInfo)
        store.SetInt(SaveKeys::LevelStar(spawner->curLevelInfo->name, starNumber), 0);
}

Task Collectible::CollectAnimTask() {
    GameObject& object = gameObject();
    object.localScale = origScale;
    if (spriteRend) spriteRend->passing = true;
    collectAnimTag.Add(
        Auto::ScaleTo(object, origScale * grownScale, growTime, EaseType::SineOut, {}));
    while (spriteRend && spriteRend->colour.a > 0) {
        const float alpha = spriteRend->colour.a - scene().tasks().FrameTime() * fadePerSecond;
        spriteRend->colour = Colour::White(alpha);
        co_await NextFrame{};
    }
    // Recycling disables the collectible, which stops this task's slot: nothing may follow.
    scene().pool().Recycle(object);
}
