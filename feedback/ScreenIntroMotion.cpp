/*
 * Remembers the introSlide of each screen found at or below its object, then switches the screens
 * between that value and 0 as the options change.
 */
#include "feedback/ScreenIntroMotion.h"

#include "core/SaveKeys.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/ui/Screen.h"
#include "ui/OptionsUI.h"

namespace {
void Collect(GameObject& object, std::vector<std::pair<Screen*, float>>& out) {
    if (Screen* screen = object.GetComponent<Screen>())
        out.emplace_back(screen, screen->introSlide);
    for (GameObject* child : object.Children()) Collect(*child, out);
}
}  // namespace

void ScreenIntroMotion::OnCreate() {
    // Must run before Apply, which overwrites introSlide: the values kept here bring the slide
    // back when reduced motion is turned off.
    Collect(gameObject(), slides);
    Apply();
    Subscribe(OptionsUI::OnOptionsUpdate, &ScreenIntroMotion::Apply);
}

void ScreenIntroMotion::Apply() {
    const bool reduced = scene().store().GetInt(SaveKeys::ReducedMotion, 0) == 1;
    for (auto [screen, slide] : slides) screen->introSlide = reduced ? 0 : slide;
}
