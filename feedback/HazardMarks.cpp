/*
 * Walks the object's whole tree on enable and sets each sprite's mark from the stored option.
 */
#include "feedback/HazardMarks.h"

#include "core/SaveKeys.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"

namespace {
void Mark(GameObject& object, bool on) {
    if (SpriteRenderer* sprite = object.GetComponent<SpriteRenderer>()) sprite->marked = on;
    for (GameObject* child : object.Children()) Mark(*child, on);
}
}  // namespace

// Passes false too, so marks from an earlier enable are cleared.
void HazardMarks::OnEnable() {
    Mark(gameObject(), scene().store().GetInt(SaveKeys::ColourBlind, 0) == 1);
}
