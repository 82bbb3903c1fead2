#include "level/LevelRecycler.h"

#include "core/GameStateManager.h"
#include "platform/pool/Pool.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace {
// The copies the pool spawned into the level, depth first, parents before children. A copy is
// listed whole, not its insides: recycling those one by one would destroy them (the pool
// spawned only the copy's root), and the copy would come back from the pool without its mine
// explosion or its asteroid's path. The level's own spawn points and end are not listed: they
// are part of the level object's copy and go with it.
void ListActive(GameObject& object, std::vector<GameObject*>& out) {
    if (!object.ActiveSelf()) return;
    if (object.poolTemplate) {
        out.push_back(&object);
        return;
    }
    for (GameObject* child : object.Children()) ListActive(*child, out);
}
}  // namespace

void LevelRecycler::OnEnable() {
    Subscribe(GameStateManager::OnGameStart, &LevelRecycler::Recycle);
    Subscribe(GameStateManager::OnGameExit, &LevelRecycler::Recycle);
}

void LevelRecycler::OnDisable() { Hide(); }
void LevelRecycler::OnDestroy() { Hide(); }

void LevelRecycler::Hide() {
    Unsubscribe(GameStateManager::OnGameStart, &LevelRecycler::Recycle);
    Unsubscribe(GameStateManager::OnGameExit, &LevelRecycler::Recycle);
}

void LevelRecycler::Recycle() {
    Pool& pool = scene().pool();
    // A pooled copy that is recycled leaves its parent, so walk a snapshot of the children.
    children = gameObject().Children();
    for (GameObject* child : children) {
        if (child->Children().empty()) continue;
        listed.clear();
        ListActive(*child, listed);
        for (auto it = listed.rbegin(); it != listed.rend(); ++it) pool.Recycle(**it);
    }
    pool.Recycle(gameObject());
}
