#include "level/LevelSpawner.h"

#include <algorithm>
#include <vector>

#include "core/GameStateManager.h"
#include "core/SaveKeys.h"
#include "level/LevelContentSpawner.h"
#include "level/LevelEndTrigger.h"
#include "level/LevelInfo.h"
#include "level/LevelScroller.h"
#include "platform/device/Log.h"
#include "platform/pool/Pool.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "steering/PathInfo.h"
#include "steering/PathNav.h"
#include "ui/LevelSelectUI.h"

namespace {
Vec3 WorldPositionOf(const GameObject* object) { return object ? object->WorldPosition() : Vec3{}; }

// The most of `ys` (sorted) that lie within `span` of one another.
size_t MostWithin(const std::vector<float>& ys, float span) {
    size_t most = 0;
    for (size_t first = 0, last = 0; last < ys.size(); last++) {
        while (ys[last] - ys[first] > span) first++;
        most = std::max(most, last - first + 1);
    }
    return most;
}
}  // namespace

void LevelSpawner::OnCreate() {
    i = this;
    Subscribe(LevelSelectUI::OnSelectLevel, &LevelSpawner::GetLevelInfo);
    Subscribe(GameStateManager::OnGameStart, &LevelSpawner::StartingSpawn);
    Subscribe(GameStateManager::OnGameExit, &LevelSpawner::StopSpawn);
}

void LevelSpawner::OnDestroy() {
    if (i == this) i = nullptr;
}

void LevelSpawner::GetLevelInfo(LevelInfo* levelInfo) { curLevelInfo = levelInfo; }

bool LevelSpawner::Boosted() const {
    return scene().store().HasKey(SaveKeys::PowerUp(SaveKeys::Booster));
}

GameObject& LevelSpawner::SpawnLevelObject() {
    GameObject& level =
        scene().pool().Spawn(*curLevelObject, playArea, gameObject().WorldPosition());
    // A reused copy comes back at the speed its last repetition was stepped up to.
    LevelScroller* scroller = level.GetComponent<LevelScroller>();
    const LevelScroller* original = curLevelObject->GetComponent<LevelScroller>();
    if (scroller && original) scroller->scrollSpd = original->scrollSpd;
    curLevelCopy = &level;
    return level;
}

void LevelSpawner::StartingSpawn() {
    delaySpawnLevelTag.Stop();
    // A retry starts a run without an exit in between; subscribing again would leave two
    // entries, and the second call of one level end would restart the first's 3 s wait at 1 s.
    Unsubscribe(LevelEndTrigger::OnLevelEndTriggerHit, &LevelSpawner::DelaySpawnLevel);
    Subscribe(LevelEndTrigger::OnLevelEndTriggerHit, &LevelSpawner::DelaySpawnLevel);
    firstLevelComplete = false;
    curScrollSpdAddTimes = 0;

    if (!curLevelInfo || !curLevelInfo->playerPath || !curLevelInfo->level) {
        Log::Write("LevelSpawner: the run started without a level selected; nothing is placed");
        curLevelPlayerPath = curLevelObject = curLevelCopy = nullptr;
        curPlayerNav = nullptr;
        return;
    }
    curLevelPlayerPath = curLevelInfo->playerPath;
    curLevelObject = curLevelInfo->level;

    const Vec3 anchor = WorldPositionOf(playerAnchorPoint);
    GameObject& pathObject = scene().pool().Spawn(*curLevelPlayerPath, playArea, anchor);
    PathInfo* path = pathObject.GetComponent<PathInfo>();
    PathNav* nav = nullptr;
    if (curPlayer) {
        nav = scene().pool().Spawn(*curPlayer, playArea, anchor).GetComponent<PathNav>();
        if (nav) {
            nav->moveSpd = curLevelInfo->playerMoveSpd;
            nav->path = path;
        }
    }
    curPlayerNav = nav;
    pathObject.name = "Player Path";  // the progress bar finds the path by this name
    if (nav) nav->RunNavigator();

    WarmContentPool();
    GameObject& level = SpawnLevelObject();
    if (LevelScroller* scroller = level.GetComponent<LevelScroller>(); scroller && Boosted())
        scroller->scrollSpd += powerUpScrollSpdAdd;
}

void LevelSpawner::WarmContentPool() {
    // Content lives from its spawn point's crossing of the spawn line until it passes the
    // clean line, so no more of one kind is out at once than the level has points for it
    // within that span (give or take a moving asteroid's reach along its path). Making those
    // copies now, while the run starts, keeps the pool from growing in the middle of play.
    const GameObject* spawns = curLevelObject ? curLevelObject->FindChild("Spawns") : nullptr;
    if (!spawns || !spawnStart || !spawnClean) return;
    constexpr float reach = 2;
    const float span = spawnStart->WorldPosition().y - spawnClean->WorldPosition().y + reach;
    std::vector<float> ys;
    for (GameObject* content : levelContents) {
        if (!content) continue;
        ys.clear();
        const auto kind = ContentKinds::Find(content->name);
        for (const GameObject* point : spawns->Children()) {
            const auto* placer = point->GetComponent<LevelContentSpawner>();
            if (kind && placer && LevelContentSpawner::MayPlace(placer->kind, *kind))
                ys.push_back(point->localPosition->y);
        }
        std::sort(ys.begin(), ys.end());
        scene().pool().Reserve(*content, MostWithin(ys, span));
    }
}

void LevelSpawner::StopSpawn() {
    delaySpawnLevelTag.Stop();
    curLevelCopy = nullptr;  // they go back to the pool with the run
    curPlayerNav = nullptr;
    Unsubscribe(LevelEndTrigger::OnLevelEndTriggerHit, &LevelSpawner::DelaySpawnLevel);
}

void LevelSpawner::DelaySpawnLevel() { delaySpawnLevelTag.Restart(DelaySpawnLevelTask()); }

Task LevelSpawner::DelaySpawnLevelTask() {
    if (!firstLevelComplete) {
        firstLevelComplete = true;
        co_await WaitSeconds{3};
    } else {
        co_await WaitSeconds{1};
    }
    if (!curLevelObject) co_return;
    GameObject& level = SpawnLevelObject();
    if (LevelScroller* scroller = level.GetComponent<LevelScroller>()) {
        scroller->scrollSpd += scrollSpdAdd * static_cast<float>(curScrollSpdAddTimes + 1);
        if (Boosted()) scroller->scrollSpd += powerUpScrollSpdAdd;
    }
    if (curScrollSpdAddTimes < scrollSpdAddTimes) curScrollSpdAddTimes++;
}
