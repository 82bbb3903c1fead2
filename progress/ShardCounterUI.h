#pragma once

#include "platform/math/Vec.h"
#include "platform/scene/Component.h"
#include "platform/tasks/TaskSlot.h"

class Image;
class Label;
enum class Menu : int32_t;
enum class CollectType : int32_t;
enum class LevelUnlock : int32_t;

// The shard balance with its icon, in the menus and in play. It books every picked-up shard
// into the saved balance, so the scene holds exactly one; every other change of the balance
// is made where shards are granted or spent, and only announced here.
class ShardCounterUI : public Behaviour<ShardCounterUI> {
  public:
    Image* shardImg = nullptr;
    Label* shardCount = nullptr;

    // Spends shards (a button's action, e.g. a revive paid with shards).
    void DepleteShard(int amount);

  protected:
    void OnCreate() override;

  private:
    void UpdateCounter(Menu menu);
    void UpdateCounter();
    void UpdateCounter(LevelUnlock unlock);
    void GetShard(CollectType type, int points);
    void HideCounter();
    void ChangeBalance(int change);  // clamped to the balance's bounds, then shown with a pop
    void ShowBalance();
    void Pop();
    Task ShardScale();

    Vec3 shardImgOrigScale{1, 1, 1};
    TaskSlot shardScaleTag{this, TaskSlot::WhileAlive};
};
