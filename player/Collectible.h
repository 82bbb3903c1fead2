#pragma once

#include <cstdint>
#include <string>

#include "platform/events/Event.h"
#include "platform/math/Vec.h"
#include "platform/scene/Component.h"
#include "platform/tasks/TaskSlot.h"

class SpriteRenderer;

enum class CollectType : int32_t { None = 0, Shard = 1, Star = 2 };
std::string TraceText(CollectType type);

// A star or shard in the level: picked up by the first touch of the player.
// Content comes back from the pool, so every enable makes it whole and collectable again.
class Collectible : public Behaviour<Collectible> {
  public:
    static inline Event<Collectible, CollectType, int> OnCollect{"Collectible.OnCollect"};

    CollectType type = CollectType::None;
    int points = 0;      // handed on to the score with the pickup
    int starNumber = 0;  // for a star: its number 1 to 5 within the level

    void OnContactBegin(Collider& other) override;

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void StoreStar();
    Task CollectAnimTask();

    Vec3 origScale{0, 0, 0};
    SpriteRenderer* spriteRend = nullptr;
    bool collided = false;
    TaskSlot collectAnimTag{this, TaskSlot::WhileEnabled};
};
