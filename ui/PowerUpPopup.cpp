#include "ui/PowerUpPopup.h"

#include "core/GameStateManager.h"
#include "core/SaveKeys.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/tasks/Tasks.h"
#include "platform/text/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "services/APICaller.h"
#include "ui/UiPop.h"

void PowerUpPopup::OnCreate() {
    canvas = gameObject().GetComponent<Screen>();
    ResetPowerUps();
    Subscribe(GameStateManager::OnGameStart, &PowerUpPopup::RunStarted);
    Subscribe(GameStateManager::OnGameExit, &PowerUpPopup::RunLeft);
    Subscribe(GameStateManager::OnGameEnd, &PowerUpPopup::RunEnded);
    // Shards can also be earned while the shop is up (a video watched for shards).
    Subscribe(APICaller::OnAdForShardAd, &PowerUpPopup::Refresh);
    // The box belongs to the level select screen: leaving that screen in any way closes it.
    Subscribe(GameStateManager::OnSwitchMenu, &PowerUpPopup::CloseOnSwitch);
}

void PowerUpPopup::CloseOnSwitch(Menu) { Close(); }

void PowerUpPopup::RunStarted() { runHoldsPowerUps = true; }

// A revived run goes on without them, as the end took them.
void PowerUpPopup::RunEnded() {
    runHoldsPowerUps = false;
    ResetPowerUps();
}

// The menu is also reached from level select, with no run: what was bought there waits for
// the next run.
void PowerUpPopup::RunLeft() {
    if (runHoldsPowerUps) ResetPowerUps();
    runHoldsPowerUps = false;
}

void PowerUpPopup::ResetPowerUps() {
    Store& store = scene().store();
    for (const PowerUp& powerUp : powerUps) store.DeleteKey(SaveKeys::PowerUp(powerUp.name));
}

bool PowerUpPopup::Held(const PowerUp& powerUp) const {
    return scene().store().HasKey(SaveKeys::PowerUp(powerUp.name));
}

const PowerUp* PowerUpPopup::Selected() const {
    if (curPowerUp < 0 || curPowerUp >= static_cast<int>(powerUps.size())) return nullptr;
    return &powerUps[curPowerUp];
}

void PowerUpPopup::UpdateUI() {
    purchasePopTag.Stop();  // a pop must not carry a button past its new scale
    for (size_t i = 0; i < powerUpButtonObjects.size(); i++) {
        if (!powerUpButtonObjects[i]) continue;
        const float scale = static_cast<int>(i) == curPowerUp ? selectedScale : 1.0f;
        powerUpButtonObjects[i]->localScale = {scale, scale, scale};
    }
    for (size_t i = 0; i < heldMarks.size() && i < powerUps.size(); i++)
        if (heldMarks[i]) heldMarks[i]->SetActive(Held(powerUps[i]));
    if (const PowerUp* powerUp = Selected()) {
        if (powerUpName)
            powerUpName->text = Strings::Or("powerup." + powerUp->name + ".name", powerUp->name);
        if (powerUpDesc)
            powerUpDesc->text =
                Strings::Or("powerup." + powerUp->name + ".description", powerUp->description);
        if (powerUpPrice) powerUpPrice->text = std::to_string(powerUp->price);
        const bool held = Held(*powerUp);
        if (donePurchaseButtonObject) donePurchaseButtonObject->SetActive(held);
        // A held power-up cannot be bought again, so the purchase button makes way for the
        // done mark instead of staying usable underneath it.
        if (purchaseBtn) {
            purchaseBtn->gameObject().SetActive(!held);
            purchaseBtn->SetUsable(!held &&
                                   scene().store().GetInt(SaveKeys::Shard, 0) >= powerUp->price);
        }
    }
    if (canvas) canvas->Show();
}

void PowerUpPopup::Refresh() {
    if (canvas && canvas->Shown()) UpdateUI();
}

void PowerUpPopup::Open() {
    curPowerUp = 1;
    UpdateUI();
}

void PowerUpPopup::Select(int index) {
    curPowerUp = index;
    UpdateUI();
}

void PowerUpPopup::Close() {
    if (canvas) canvas->Hide();
}

void PowerUpPopup::Purchase() {
    const PowerUp* powerUp = Selected();
    if (!powerUp) return;
    Store& store = scene().store();
    const long long balance = store.GetInt(SaveKeys::Shard, 0);
    // Held power-ups and short balances are refused here too, not only by the dimmed button:
    // a second purchase would take shards for nothing, a short one would clamp the balance.
    if (Held(*powerUp) || balance < powerUp->price) return;
    store.SetInt(SaveKeys::PowerUp(powerUp->name), 0);
    SaveKeys::AddShards(store, -powerUp->price);
    OnPurchase.Raise();
    UpdateUI();
    // The bought power-up's button jumps, its held mark now on it.
    if (curPowerUp < static_cast<int>(powerUpButtonObjects.size()) && powerUpButtonObjects[curPowerUp])
        purchasePopTag.Restart(UiPop::Run(*powerUpButtonObjects[curPowerUp],
                                          Vec3{1, 1, 1} * selectedScale, purchasePopScale));
}
