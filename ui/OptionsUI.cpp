/*
 * Keeps the settings in the store rather than in members: Toggle writes 0 or 1, and UpdateUI reads
 * each setting back to redraw its caption and plate, then raises OnOptionsUpdate. Opening either
 * page, toggling, changing the language and answering the delete question all end in or pass
 * through UpdateUI. The second page is a separate screen, which Close hides along with the first.
 */
#include "ui/OptionsUI.h"

#include <algorithm>

#include "core/SaveKeys.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/text/Strings.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {
void SetShown(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// The sound is on until switched off, and so is vibration where the device can vibrate; the
// other comfort settings are off until switched on.
int Default(std::string_view key) {
    if (key == SaveKeys::Vibration) return SaveKeys::VibrationDefault();
    return key == SaveKeys::ReducedMotion || key == SaveKeys::ColourBlind ? 0 : 1;
}

// Only a stored 1 is on; whatever else a setting holds reads as off.
bool IsOn(const Store& store, std::string_view key) {
    return store.GetInt(key, Default(key)) == 1;
}

// Toggle takes its key as a plain string, so this list keeps it from writing 0 or 1 over other
// saved data. A new setting must be added here before Toggle will flip it.
bool IsSetting(std::string_view key) {
    return key == SaveKeys::Music || key == SaveKeys::SFX || key == SaveKeys::ReducedMotion ||
           key == SaveKeys::Vibration || key == SaveKeys::ColourBlind;
}

// An off toggle sits on the quiet plate with a greyed word; an on one on the bright plate.
// Labels hold the key of a table's text (Label::textKey); a component's texts follow when it
// next shows them.
void Retranslate(GameObject& object) {
    // A label without a key keeps its text, but its children are still visited.
    if (auto* label = object.GetComponent<Label>(); label && !label->textKey.empty())
        label->text = Strings::Get(label->textKey);
    for (GameObject* child : object.Children()) Retranslate(*child);
}

void ShowToggle(Label* caption, Image* plate, const std::vector<const Sprite*>& states, bool on) {
    if (caption) {
        caption->text = Strings::Get(on ? "options.on" : "options.off");
        caption->colour = on ? Colour::White() : Colour{0.79f, 0.81f, 0.87f, 0.75f};
    }
    // With fewer than two state sprites the plate keeps the sprite it has.
    if (plate && states.size() >= 2) plate->sprite = states[on ? 1 : 0];
}
}  // namespace

void OptionsUI::OnCreate() {
    canvas = gameObject().GetComponent<Screen>();
    UpdateUI();
}

void OptionsUI::UpdateUI() {
    const Store& store = scene().store();
    ShowToggle(musicToggleCaption, musicToggleImg, toggleState, IsOn(store, SaveKeys::Music));
    ShowToggle(sfxToggleCaption, sfxToggleImg, toggleState, IsOn(store, SaveKeys::SFX));
    ShowToggle(reducedMotionToggleCaption, reducedMotionToggleImg, toggleState,
               IsOn(store, SaveKeys::ReducedMotion));
    ShowToggle(vibrationToggleCaption, vibrationToggleImg, toggleState,
               IsOn(store, SaveKeys::Vibration));
    ShowToggle(colourBlindToggleCaption, colourBlindToggleImg, toggleState,
               IsOn(store, SaveKeys::ColourBlind));
    if (languageCaption)
        languageCaption->text = "<size=-12><color=#C9CFDD>" + Strings::Get("options.language") +
                                "</color></size>\n<b>" + Strings::Get("language.name") + "</b>";
    // Each refresh also withdraws a pending delete question, so pressing a toggle meanwhile
    // cancels it.
    SetShown(deleteDataButtonObject, true);
    SetShown(deleteDataConfirmButtonObject, false);
    SetShown(deleteDataCancelButtonObject, false);
    OnOptionsUpdate.Raise();
}

void OptionsUI::Toggle(const std::string& key) {
    if (IsSetting(key)) {
        Store& store = scene().store();
        // Uses the same default as the display: with nothing stored, Music reads 1 and the first
        // press stores 0, while ReducedMotion reads 0 and stores 1.
        store.SetInt(key, store.GetInt(key, Default(key)) == 1 ? 0 : 1);
    }
    UpdateUI();
}

void OptionsUI::StepLanguage(int step) {
    const auto& codes = Strings::Languages();
    const auto at = std::find(codes.begin(), codes.end(), Strings::Language()) - codes.begin();
    const auto count = static_cast<std::ptrdiff_t>(codes.size());
    // Adding count before the second remainder keeps the index from going negative: with 3
    // languages, stepping -1 from index 0 gives -1 % 3 = -1, then (-1 + 3) % 3 = 2, the last one.
    const std::string& code = codes[static_cast<size_t>(((at + step) % count + count) % count)];
    scene().store().SetString(SaveKeys::Language, code);
    Strings::Use(code);
    // Comes after Strings::Use, as the labels fetch their texts from the table then in force.
    // UpdateUI follows for the captions put together in code.
    for (GameObject* root : scene().Roots()) Retranslate(*root);
    UpdateUI();
}

// Only asks; the store is untouched until DeleteDataConfirm(true).
void OptionsUI::DeleteData() {
    SetShown(deleteDataButtonObject, false);
    SetShown(deleteDataConfirmButtonObject, true);
    SetShown(deleteDataCancelButtonObject, true);
}

void OptionsUI::DeleteDataConfirm(bool confirm) {
    if (confirm) {
        // Emptied before OnDeleteData is raised, so its listeners already find the saved values
        // gone.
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
