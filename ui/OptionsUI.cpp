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

// The sound is on until switched off; the comfort settings are off until switched on.
int Default(std::string_view key) { return key == SaveKeys::ReducedMotion ? 0 : 1; }

// Only a stored 1 is on; whatever else a setting holds reads as off.
const char* OnOff(const Store& store, std::string_view key) {
    return store.GetInt(key, Default(key)) == 1 ? "ON" : "OFF";
}
}  // namespace

void OptionsUI::OnCreate() {
    canvas = gameObject().GetComponent<Screen>();
    UpdateUI();
}

void OptionsUI::UpdateUI() {
    const Store& store = scene().store();
    if (musicToggleBtn) musicToggleBtn->text = OnOff(store, SaveKeys::Music);
    if (sfxToggleBtn) sfxToggleBtn->text = OnOff(store, SaveKeys::SFX);
    if (reducedMotionToggleBtn)
        reducedMotionToggleBtn->text = OnOff(store, SaveKeys::ReducedMotion);
    SetShown(deleteDataBtn, true);
    SetShown(deleteDataConfirmBtn, false);
    SetShown(deleteDataCancelBtn, false);
    OnOptionsUpdate.Raise();
}

void OptionsUI::Toggle(const std::string& key) {
    if (key == SaveKeys::Music || key == SaveKeys::SFX || key == SaveKeys::ReducedMotion) {
        Store& store = scene().store();
        store.SetInt(key, store.GetInt(key, Default(key)) == 1 ? 0 : 1);
    }
    UpdateUI();
}

void OptionsUI::DeleteData() {
    SetShown(deleteDataBtn, false);
    SetShown(deleteDataConfirmBtn, true);
    SetShown(deleteDataCancelBtn, true);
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
    CloseMore();
    if (canvas) canvas->Hide();
}

void OptionsUI::OpenMore() {
    UpdateUI();
    if (morePage) morePage->Show();
}

void OptionsUI::CloseMore() {
    if (morePage) morePage->Hide();
}
