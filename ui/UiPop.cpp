#include "ui/UiPop.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tasks/Tasks.h"
#include "tween/Auto.h"

void UiPop::Start(GameObject& object, Vec3 resting, float factor, const std::string& tag) {
    Tasks& tasks = object.scene().tasks();
    tasks.Kill(tag);
    object.localScale = resting;
    tasks.Start(Auto::ScaleFrom(object, resting * factor, seconds, EaseType::BackOut, tag), tag);
}
