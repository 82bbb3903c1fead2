#pragma once

#include <vector>

#include "platform/math/Vec.h"
#include "platform/scene/Component.h"

class GameObject;
class Label;
enum class CollectType : int32_t;

// Sends each picked-up shard and star flying from where it was to its counter in the HUD, and
// has the shard count go up as each one lands rather than all at once. Drawing only: the
// balance is booked at the pickup as ever; while shards are in the air the label shows the
// balance less those still flying.
//
// The copies that fly are kept on the screen, hidden, and reused; a pickup that finds them
// all in the air still counts, it just does not fly.
class PickupFlight : public Behaviour<PickupFlight> {
  public:
    // On the screen's own object, so that they are laid out in its safe area.
    std::vector<GameObject*> shardCopies;
    std::vector<GameObject*> starCopies;
    // What they fly to: the counters' icons, wherever the screen's shape puts them.
    const GameObject* shardTarget = nullptr;
    const GameObject* starTarget = nullptr;
    Label* shardCount = nullptr;  // the HUD's balance
    float seconds = 0.55f;

    // Where a world position is drawn, with the camera as it is now, as a place for the
    // copies: reference pixels from the safe area's top left.
    Vec2 OnScreen(Vec3 world) const;
    void Launch(CollectType type, Vec3 world);
    int ShardsInFlight() const;

    void Update() override;

  protected:
    void OnDisable() override;

  private:
    struct Flight {
        GameObject* copy = nullptr;
        Vec2 from, to;
        float age = 0;
        bool shard = false;
    };
    Vec2 TargetOf(const GameObject* target, Vec2 otherwise) const;
    void Land(Flight& flight);
    void ShowCount();

    std::vector<Flight> flights;
    bool counting = false;  // the label is written here until the last shard in the air lands
};
