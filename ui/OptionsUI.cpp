#include "ui/OptionsUI.h"

#include "core/SaveKeys.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {
void SetShown(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// Only a stored 1 is on; whatever else a setting holds reads as off.
const char* OnOff(const Store& store, std::string_view key) {
    return store.GetInt(key, 1) == 1 ? "ON" : "OFF";
}
}  // namespace

void OptionsUI::OnCreate() {
    canvas = gameObject().GetComponent<Screen>();
    UpdateUI();
}

void OptionsUI::UpdateUI() {
    const Store& store = scene().store();
    if (musicToggleCaption) musicToggleCaption->text = OnOff(store, SaveKeys::Music);
    if (sfxToggleCaption) sfxToggleCaption->text = OnOff(store, SaveKeys::SFX);
    SetShown(deleteDataButtonObject, true);
    SetShown(deleteDataConfirmButtonObject, false);
    SetShown(deleteDataCancelButtonObject, false);
    OnOptionsUpdate.Raise();
}

void OptionsUI::Toggle(const std::string& key) {
    if (key == SaveKeys::Music || key == SaveKeys::SFX) {
        Store& store = scene().store();
        store.SetInt(key, store.GetInt(key, 1) == 1 ? 0 : 1);
    }
    UpdateUI();
}

void OptionsUI::DeleteData() {
    SetShown(deleteDataButtonObject, false);
    SetShown(deleteDataConfirmButtonObject, true);
    SetShown(deleteDataCancelButtonObject, true);
}

void OptionsUI::DeleteDataConfirm(bool confirm) {
    if (confirm) {
        scene().store().DeleteAll();
        Close();
        OnDeleteData.Raise();
    }
    UpdateUI();
}

void OptionsUI::Open() {
    UpdateUI();
    if (canvas) canvas->Show();
}

void OptionsUI::Close() {
    if (canvas) canvas->Hide();
}
