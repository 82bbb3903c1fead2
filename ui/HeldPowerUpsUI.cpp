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

// Looked at every frame: no event says every way a flag goes. The flags are looked up again
// only when the saved state has changed; the icons are matched to them every frame.
void HeldPowerUpsUI::Update() {
    const Store& store = scene().store();
    if (keyedPowerUps != powerUps) {
        keyedPowerUps = powerUps;
        keys.clear();
        for (const std::string& name : powerUps) keys.push_back(&SaveKeys::PowerUp(name));
        readAtChange = 0;
    }
    if (readAtChange != store.Changes()) {
        held.clear();
        for (const std::string* key : keys) held.push_back(store.HasKey(*key));
        readAtChange = store.Changes();
    }
    for (size_t i = 0; i < icons.size() && i < powerUps.size(); i++) {
        if (!icons[i] || held[i] == icons[i]->ActiveSelf()) continue;
        icons[i]->SetActive(held[i]);
        if (!held[i]) continue;
        popTag.Add(UiPop::Run(*icons[i], {1, 1, 1}, popScale));
    }
}
