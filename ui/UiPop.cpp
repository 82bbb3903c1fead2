/*
 * Resets the object to its resting scale, then animates it from the enlarged one.
 */
#include "ui/UiPop.h"

#include "platform/scene/GameObject.h"
#include "tween/Auto.h"

Task UiPop::Run(GameObject& object, Vec3 resting, float factor) {
    object.localScale = resting;
    return Auto::ScaleFrom(object, resting * factor, seconds, EaseType::BackOut);
}
