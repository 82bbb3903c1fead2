#include "level/LevelEndTrigger.h"

#include "level/LevelRecycler.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

void LevelEndTrigger::OnEnable() { isHit = false; }

void LevelEndTrigger::OnContactBegin(Collider& other) {
    // The body and the pickup radius are both tagged "Player": whichever comes first counts.
    if (other.gameObject().tag != "Player" || isHit) return;
    isHit = true;
    OnLevelEndTriggerHit.Raise();
    GameObject* parent = gameObject().Parent();
    GameObject* level = parent ? parent->Parent() : nullptr;
    if (!level) return;
    if (LevelRecycler* recycler = level->GetComponent<LevelRecycler>())
        recycler->Recycle();
    else
        scene().Destroy(*level);
}
