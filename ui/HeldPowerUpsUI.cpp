#include "ui/HeldPowerUpsUI.h"

#include "core/SaveKeys.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "ui/UiPop.h"

void HeldPowerUpsUI::OnCreate() {
    for (GameObject* icon : icons)
        if (icon) icon->SetActive(false);
}

// Looked at every frame: a handful of lookups, and no event says every way a flag goes.
void HeldPowerUpsUI::Update() {
    const Store& store = scene().store();
    for (size_t i = 0; i < icons.size() && i < powerUps.size(); i++) {
        if (!icons[i]) continue;
        const bool held = store.HasKey(SaveKeys::PowerUp(powerUps[i]));
        if (held == icons[i]->ActiveSelf()) continue;
        icons[i]->SetActive(held);
        if (!held) continue;
        popTag.Add(UiPop::Run(*icons[i], {1, 1, 1}, popScale));
    }
}
