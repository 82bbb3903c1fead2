/*
 * Shows one level at a time as a card and lets the player page through, unlock and select levels.
 * The store holds the chosen index, the unlock flags and the balances; curLevel is a copy that
 * UpdateUI reads back and clamps. Each change therefore writes the store first and then calls
 * UpdateUI, which blanks the card and lets ShowUnlocked or ShowLocked fill in its part. The
 * preview path is a pooled object kept by handle, recycled at each redraw before another is
 * spawned.
 */
#include "ui/LevelSelectUI.h"

#include <algorithm>

#include "core/GameStateManager.h"
#include "core/SaveKeys.h"
#include "core/StarSlots.h"
#include "level/LevelInfo.h"
#include "platform/pool/Pool.h"
#include "platform/render/WorldRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/text/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "services/APICaller.h"
#include "ui/DailyRewardsPopup.h"
#include "ui/OptionsUI.h"
#include "ui/RatePopup.h"
#include "ui/UiPop.h"

std::string TraceText(LevelUnlock unlock) { return unlock == LevelUnlock::Free ? "true" : "false"; }

namespace {
void SetText(Label* label, const std::string& text) {
    if (label) label->text = text;
}

void SetShown(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetShown(Button* button, bool usable, bool shown) {
    if (!button) return;
    button->interactable = usable;
    button->gameObject().SetActive(shown);
}

// The arrows carry their look on the icon of their first child, not on the button's plate.
void SetArrow(Button* arrow, bool usable) {
    // An arrow without a child, or whose first child has no Image, still switches between usable
    // and not, but its look stays the same.
    if (!arrow) return;
    arrow->interactable = usable;
    const auto& children = arrow->gameObject().Children();
    if (children.empty()) return;
    if (auto* icon = children.front()->GetComponent<Image>())
        icon->colour = Colour::White(usable ? 1.0f : Button::disabledAlpha);
}

}  // namespace

void LevelSelectUI::OnCreate() {
    Subscribe(GameStateManager::OnSwitchMenu, &LevelSelectUI::Open);
    Subscribe(OptionsUI::OnDeleteData, &LevelSelectUI::UnlockFirstLevel);
    // Shards granted while the screen is up can make the shown level's price affordable.
    Subscribe(APICaller::OnAdForShardAd, &LevelSelectUI::Refresh);
    Subscribe(DailyRewardsPopup::OnClaim, &LevelSelectUI::Refresh);
    Subscribe(RatePopup::OnRateRewardGiven, &LevelSelectUI::Refresh);
}

// Does nothing while the screen is hidden, because UpdateUI(true) would spawn the preview path on
// the overlay layer with no card around it. Open redraws when the level select menu comes up, so
// nothing is missed.
void LevelSelectUI::Refresh() {
    const Screen* screen = gameObject().GetComponent<Screen>();
    if (screen && screen->Shown()) UpdateUI(true);
}

void LevelSelectUI::OnStart() {
    // Has to run before the redraw, or the first level would be drawn as locked on a new save. The
    // path is left out here and spawned once the menu is opened.
    UnlockFirstLevel();
    UpdateUI(false);
}

void LevelSelectUI::Open(Menu menu) {
    if (menu == Menu::LevelSelect) UpdateUI(true);
}

// Runs at each start and after all data is deleted, so both put the selection back on the first
// level.
void LevelSelectUI::UnlockFirstLevel() {
    Store& store = scene().store();
    curLevel = 0;
    store.SetInt(SaveKeys::CurLevel, 0);
    if (levels.empty() || !levels[0]) return;
    const std::string key = SaveKeys::LevelUnlocked(levels[0]->name);
    // Checked before the flag is written below, so the event is raised only when the level was
    // really locked, not at each launch.
    if (!store.HasKey(key)) OnUnlockLevel.Raise(LevelUnlock::Free);
    store.SetInt(key, 0);
    OnLevelSelectBGChange.Raise(levels[0]->bg);
}

// The handle can outlast the path's use here: an object already back in the pool or about to be
// destroyed counts as none, so UpdateUI does not recycle it a second time.
GameObject* LevelSelectUI::CurLevelPath() const {
    GameObject* path = scene().Get(curLevelPath);
    return path && !path->inPool && !path->PendingDestroy() ? path : nullptr;
}

void LevelSelectUI::UpdateUI(bool showPath) {
    Store& store = scene().store();
    // A stored index from an older, longer level list must not point past the end.
    curLevel = static_cast<int>(
        std::clamp<long long>(store.GetInt(SaveKeys::CurLevel, 0), 0, std::max(LastLevel(), 0)));
    if (GameObject* path = CurLevelPath()) scene().pool().Recycle(*path);
    curLevelPath = {};

    // The index counts from 0 and the label from 1: curLevel 0 reads as 1.
    SetText(levelNumber, Strings::Count("levels.number", curLevel + 1));
    SetArrow(back, curLevel >= 1);
    SetArrow(next, curLevel < LastLevel());

    // Everything is blanked or hidden first, so the two branches below only switch on what they
    // need. A missing level entry, or an empty list, stops after this with the unknown name and no
    // buttons.
    SetText(levelName, Strings::Get("levels.unknown"));
    SetText(highscoreCount, "");
    SetShown(highscoreLabel, false);
    SetShown(playBtn, false, false);
    SetShown(powerUpBtn, false, false);
    SetShown(unlockBtn, false, false);
    SetText(unlockPrice, "");
    SetText(lockedText, "");
    SetShown(lockIcon, false);
    for (Image* star : starsObtained)
        if (star) star->SetEnabled(false);

    SetText(difficultyText, "");
    // Set on each redraw because ShowLocked may have replaced it with the count of missing shards
    // for another level.
    SetText(unlockHint, Strings::Get(unlockHintText));

    if (levels.empty() || !levels[curLevel]) return;
    const LevelInfo& level = *levels[curLevel];
    ShowDifficulty(level);
    if (store.HasKey(SaveKeys::LevelUnlocked(level.name)))
        ShowUnlocked(level, showPath);
    else
        ShowLocked(level);
}

void LevelSelectUI::ShowUnlocked(const LevelInfo& level, bool showPath) {
    Store& store = scene().store();
    SetText(levelName, Strings::Or("level." + level.name + ".title", "- The " + level.name + " -"));
    SetText(highscoreCount, std::to_string(store.GetInt(SaveKeys::LevelHighScore(level.name), 0)));
    SetShown(highscoreLabel, true);
    SetShown(playBtn, true, true);
    SetShown(powerUpBtn, true, true);
    if (showPath && level.playerPath) {
        // Without an anchor the path is placed at the world's origin.
        const Vec3 at = curLevelPathAnchor ? curLevelPathAnchor->WorldPosition() : Vec3{};
        GameObject& path = scene().pool().Spawn(*level.playerPath, nullptr, at);
        path.localScale = {curLevelPathScale, curLevelPathScale, curLevelPathScale};
        // Drawn with the screen it sits on, not under every screen with the run's world.
        path.layer = WorldRenderer::overlayLayer;
        curLevelPath = path.Handle();
    }
    OnLevelSelectBGChange.Raise(level.bg);
    if (starState.size() >= 2)
        StarSlots::Show(starsObtained, level, store, starState[0], starState[1]);
}

// Two gates, stars before shards. With 7 stars of 10 required, the text counts the 3 missing and
// the method returns, leaving the unlock button and price hidden as UpdateUI set them. Only with
// enough stars do they appear.
void LevelSelectUI::ShowLocked(const LevelInfo& level) {
    Store& store = scene().store();
    SetShown(lockIcon, true);
    const long long stars = store.GetInt(SaveKeys::Star, 0);
    if (stars < level.starUnlockReq) {
        const long long missing = level.starUnlockReq - stars;
        SetText(lockedText, Strings::Count(lockText, missing));
        return;
    }
    // At a price of 100 and a balance of 60 this is 40: the button is dimmed and the hint counts
    // 40. At a balance of 100 or more it is zero or less, and the button can be used.
    const long long shortBy = level.shardUnlockReq - store.GetInt(SaveKeys::Shard, 0);
    if (unlockBtn) {
        unlockBtn->gameObject().SetActive(true);
        unlockBtn->SetUsable(shortBy <= 0);
    }
    // The reason stays readable on the dimmed button.
    if (unlockHint) unlockHint->colour.a = 1;
    SetText(unlockPrice, std::to_string(level.shardUnlockReq));
    if (shortBy > 0) SetText(unlockHint, Strings::Count(shortOfShardsText, shortBy));
}

void LevelSelectUI::ShowDifficulty(const LevelInfo& level) {
    // A negative value turns into a huge index here, so the single upper bound below rejects it
    // too.
    const auto index = static_cast<size_t>(level.difficulty);
    if (!difficultyText || index >= difficultyNames.size()) return;
    difficultyText->text = Strings::Get(difficultyNames[index]);
    // The colour list may be shorter than the names; the label then keeps the colour it had.
    if (index < difficultyColours.size()) difficultyText->colour = difficultyColours[index];
}

void LevelSelectUI::Navigate(int step) {
    // Stepping past either end stays on that end. The inner max keeps the upper bound from falling
    // below 0, which std::clamp does not allow.
    scene().store().SetInt(SaveKeys::CurLevel,
                           std::clamp(curLevel + step, 0, std::max(LastLevel(), 0)));
    // Reads the index just stored back into curLevel, so the write above has to come first.
    UpdateUI(true);
}

void LevelSelectUI::Unlock() {
    if (levels.empty() || !levels[curLevel]) return;
    const LevelInfo& level = *levels[curLevel];
    Store& store = scene().store();
    // Only reachable through the button, which is usable only while the balance covers the
    // price; checked again so that a stray call can never buy on credit.
    const long long balance = store.GetInt(SaveKeys::Shard, 0);
    if (store.HasKey(SaveKeys::LevelUnlocked(level.name)) || balance < level.shardUnlockReq ||
        store.GetInt(SaveKeys::Star, 0) < level.starUnlockReq)
        return;
    // Payment and flag are both stored before the event is raised, so its listeners find the level
    // unlocked and the balance already lowered.
    SaveKeys::AddShards(store, -level.shardUnlockReq);
    store.SetInt(SaveKeys::LevelUnlocked(level.name), 0);
    OnUnlockLevel.Raise(LevelUnlock::Bought);
    UpdateUI(true);
    // Started after the redraw, so the card pops with its unlocked content.
    if (levelCard) unlockPopTag.Restart(UiPop::Run(*levelCard, {1, 1, 1}, unlockPopScale));
}

void LevelSelectUI::SelectLevel() {
    if (levels.empty()) return;
    // Uses the curLevel of the last redraw, which is the level the card shows.
    OnSelectLevel.Raise(levels[std::clamp(curLevel, 0, LastLevel())]);
}
