/*
 * Game events feed a few run counters (revives left, level cleared, pick-ups), and UpdateUI draws
 * the end screen from them and from the store. Run start and exit both go through Initialize,
 * which sets the counters back before it redraws. A revive, a pick-up or a cleared level changes
 * only its counter, so it shows at the next run end. That run end redraws at once but fills in the
 * score a moment later.
 */
#include "ui/EndUI.h"

#include "core/GameStateManager.h"
#include "core/SaveKeys.h"
#include "core/StarSlots.h"
#include "level/LevelEndTrigger.h"
#include "level/LevelSpawner.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/text/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "player/Collectible.h"
#include "progress/InGameScore.h"
#include "ui/UiPop.h"

namespace {
void SetShown(Button* button, bool usable, bool shown) {
    if (!button) return;
    button->interactable = usable;
    button->gameObject().SetActive(shown);
}
}  // namespace

void EndUI::OnCreate() {
    Subscribe(GameStateManager::OnGameStart, &EndUI::Reset);
    Subscribe(GameStateManager::OnGameExit, &EndUI::Reset);
    Subscribe(GameStateManager::OnGameEnd, &EndUI::DelayUpdateScore);
    Subscribe(GameStateManager::OnGameRevive, &EndUI::DepleteRevives);
    Subscribe(InGameScore::OnNewHighscore, &EndUI::NewHighScore);
    Subscribe(Collectible::OnCollect, &EndUI::CountPickup);
    Subscribe(LevelEndTrigger::OnLevelEndTriggerHit, &EndUI::ClearLevel);
    Initialize();
}

void EndUI::Reset() { Initialize(); }

void EndUI::Initialize() {
    curRevivesPerRun = revivesPerRun;
    // Must be cleared before UpdateUI below: ShowTitle then sets the title's scale back to 1,
    // which a pop stopped midway can leave at another size.
    levelCleared = false;
    runStars = runShards = 0;
    celebrateTag.Stop();
    if (newHighScoreLabel) newHighScoreLabel->SetActive(false);
    if (endScore) endScore->text.clear();
    UpdateUI();
}

void EndUI::ShowStoredScore() {
    if (endScore) endScore->text = std::to_string(scene().store().GetInt(SaveKeys::Score, 0));
}

void EndUI::UpdateUI() {
    SetShown(restartBtn, true, true);
    SetShown(toMenuBtn, true, true);
    ShowStoredScore();
    ShowTitle();
    ShowRunEarnings();
    PlaceBelowRevives(curRevivesPerRun > 0);
    // DepleteRevives has no floor, so a count below zero also means none left. With revivesPerRun
    // at 1, the first run end offers a revive; after it is used the count is 0 and the next end
    // offers only a new run.
    if (curRevivesPerRun <= 0) {
        if (continueText) continueText->text = Strings::Get(continueRestart);
        SetShown(reviveAdBtn, false, false);
        SetShown(reviveShardBtn, false, false);
    } else {
        if (continueText) continueText->text = Strings::Get(continueRevive);
        SetShown(reviveAdBtn, true, true);
        if (reviveShardBtn) {
            reviveShardBtn->gameObject().SetActive(true);
            // The button stays in view when the shards fall short, only dimmed. A balance equal to
            // the cost is enough: at a cost of 20, 20 shards will do and 19 will not.
            reviveShardBtn->SetUsable(scene().store().GetInt(SaveKeys::Shard, 0) >= reviveShardCost,
                                      reviveShardDimAlpha);
        }
    }
    const LevelSpawner* spawner = LevelSpawner::i;
    // Leaves only the star slots as they were; everything else is already drawn. Both sprites are
    // needed because starState[0] and starState[1] are read below.
    if (!spawner || !spawner->curLevelInfo || starState.size() < 2) return;
    StarSlots::Show(stars, *spawner->curLevelInfo, scene().store(), starState[0], starState[1]);
}

void EndUI::DelayUpdateScore() {
    UpdateUI();
    // UpdateUI has just written the stored score, which may still be the one from before this run
    // end, so it is blanked until the task writes it again.
    if (endScore) endScore->text.clear();
    delayUpdateScoreTag.Restart(DelayUpdateScoreTask());
    // A cleared level gets a pop of its title each time the screen comes up for it.
    if (levelCleared && title) celebrateTag.Restart(UiPop::Run(title->gameObject(), {1, 1, 1}, clearedPopScale));
}

void EndUI::ShowTitle() {
    if (!title) return;
    // A cleared level wins over the revive offer, even with revives left.
    title->text = Strings::Get(levelCleared           ? titleCleared
                               : curRevivesPerRun > 0 ? titleRevive
                                                      : titleOver);
    title->colour = levelCleared ? titleClearedColour : titleColour;
    // For a cleared level the scale is left to the pop.
    if (!levelCleared) title->gameObject().localScale = {1, 1, 1};
}

void EndUI::ShowRunEarnings() {
    // Appended rather than "+" + to_string(...): GCC 12 takes that for an overlapping copy.
    auto plus = [](int count) {
        std::string text = "+";
        text += std::to_string(count);
        return text;
    };
    if (runStarsText) runStarsText->text = plus(runStars);
    if (runShardsText) runShardsText->text = plus(runShards);
}

void EndUI::PlaceBelowRevives(bool revivesShown) {
    // The places are recorded before the first shift, and each call starts from them, so shifts
    // never add up. With a recorded y of 300 and a row height of 120, the object sits at 180
    // however often this runs. A null entry still gets a place, which keeps both lists in step.
    if (belowRevivesAt.size() != belowRevives.size()) {
        belowRevivesAt.clear();
        for (GameObject* object : belowRevives) {
            const RectTransform* rect = object ? object->GetComponent<RectTransform>() : nullptr;
            belowRevivesAt.push_back(rect ? rect->anchoredPosition : Vec2{});
        }
    }
    for (size_t i = 0; i < belowRevives.size(); i++) {
        RectTransform* rect =
            belowRevives[i] ? belowRevives[i]->GetComponent<RectTransform>() : nullptr;
        if (!rect) continue;
        rect->anchoredPosition = belowRevivesAt[i];
        if (!revivesShown) rect->anchoredPosition.y -= reviveRowHeight;
    }
}

// Counted over the whole run, revives included: a new run or leaving starts again from none.
void EndUI::CountPickup(CollectType type, int) {
    // Counts pick-ups, not the points they carry.
    if (type == CollectType::Star) runStars++;
    if (type == CollectType::Shard) runShards++;
}

void EndUI::ClearLevel() { levelCleared = true; }

// The score is stored by another listener of the same run end, in no set order; a moment
// later it is surely there.
Task EndUI::DelayUpdateScoreTask() {
    co_await WaitSeconds{0.2f};
    ShowStoredScore();
}

void EndUI::DepleteRevives() { curRevivesPerRun--; }

// The badge stays on through a revive; only Initialize hides it again.
void EndUI::NewHighScore() {
    if (newHighScoreLabel) newHighScoreLabel->SetActive(true);
}
