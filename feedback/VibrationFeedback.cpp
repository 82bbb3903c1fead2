/*
 * Turns lost lives and pickups into vibration pulses of two lengths, both gated by the saved
 * setting.
 */
#include "feedback/VibrationFeedback.h"

#include "core/SaveKeys.h"
#include "platform/device/Vibration.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "player/Collectible.h"
#include "player/PlayerLives.h"

void VibrationFeedback::OnCreate() {
    Subscribe(PlayerLives::OnLoseLife, &VibrationFeedback::Hit);
    Subscribe(Collectible::OnCollect, &VibrationFeedback::Pickup);
}

namespace {
// Read at every event, not cached, so a changed setting counts from the next pulse.
// VibrationDefault decides while nothing is saved.
bool On(const Store& store) {
    return store.GetInt(SaveKeys::Vibration, SaveKeys::VibrationDefault()) == 1;
}
}  // namespace

void VibrationFeedback::Hit() {
    if (On(scene().store())) Vibration::Pulse(hitMilliseconds);
}

void VibrationFeedback::Pickup(CollectType, int) {
    if (On(scene().store())) Vibration::Pulse(pickupMilliseconds);
}
