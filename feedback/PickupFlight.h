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
    std::vector<GameObject*> shardCopies;
    std::vector<GameObject*> starCopies;
    Vec2 shardTarget;  // reference pixels from the screen's top left
    Vec2 starTarget;
    Label* shardCount = nullptr;  // the HUD's balance
    float seconds = 0.55f;

    // Where a world position is on the reference screen, with the camera as it is now.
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
    void Land(Flight& flight);
    void ShowCount();

    std::vector<Flight> flights;
    bool counting = false;  // the label is written here until the last shard in the air lands
};
