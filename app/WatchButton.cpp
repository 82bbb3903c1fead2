#include "app/WatchButton.h"

#include "level/LevelInfo.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "scene/GameScene.h"
#include "scene/ScreenKit.h"
#include "ui/LevelSelectUI.h"

namespace {
const std::string caption = "watch.button";
}  // namespace

// Polled rather than told: a run is kept at its end and the card changes level in several
// ways, and a look at a short list per frame costs less than listening to all of them.
void WatchButton::Update() {
    const bool offered = ShownBest() != nullptr;
    if (button && button->ActiveSelf() != offered) button->SetActive(offered);
}

void WatchButton::Press() {
    if (const RunArchive::Run* best = ShownBest(); best && watch) watch(best->replay);
}

const RunArchive::Run* WatchButton::ShownBest() const {
    if (!archive || !levels) return nullptr;
    const int shown = levels->CurLevel();
    if (shown < 0 || shown >= static_cast<int>(levels->levels.size())) return nullptr;
    return archive->BestOf(levels->levels[static_cast<size_t>(shown)]->name);
}

WatchButton& WatchButton::Build(Scene& scene, const GameScene& refs, const RunArchive& archive,
                                Watch watch) {
    ScreenKit kit(scene);
    GameObject& root = refs.screens.levelSelect->gameObject();
    // In the margin left of the card, above the left arrow, clear of every other button.
    GameObject& holder = kit.MakeObject(root, "Watch", Spot::TopLeft({40, 500}, {160, 220}));
    WatchButton& offer = holder.AddComponent<WatchButton>();
    offer.archive = &archive;
    offer.levels = refs.screens.levelSelectUI;
    offer.watch = std::move(watch);
    Button& button = kit.MakeButton(holder, "Watch Button", ScreenKit::ButtonStyle::Round,
                                    Spot::TopCentre(0, {150, 150}), "", "ui/icon_watch.svg",
                                    [&offer] { offer.Press(); });
    kit.MakeLabel(button.gameObject(), "Watch Caption", Spot::TopCentre(150, {200, 60}), caption,
                  36, true);
    offer.button = &button.gameObject();
    offer.button->SetActive(false);
    return offer;
}
