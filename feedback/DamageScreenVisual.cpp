#include "feedback/DamageScreenVisual.h"

#include "core/GameStateManager.h"
#include "core/SaveKeys.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/tasks/Tasks.h"
#include "platform/ui/Image.h"
#include "player/PlayerLives.h"

namespace {
constexpr float pulseHigh = 0.8f;
constexpr float pulseLow = 0.35f;
// With reduced motion the overlay rises once to this and stays: a steady warning, no flashing.
constexpr float steadyAlpha = 0.5f;
}  // namespace

void DamageScreenVisual::OnCreate() {
    visual = gameObject().GetComponent<Image>();
    Subscribe(PlayerLives::OnLastLife, &DamageScreenVisual::Visualize);
    Subscribe(PlayerLives::OnZeroLives, &DamageScreenVisual::Unvisualize);
    Subscribe(GameStateManager::OnGameExit, &DamageScreenVisual::Hide);
    Subscribe(GameStateManager::OnGameEnd, &DamageScreenVisual::Unvisualize);
    Subscribe(GameStateManager::OnGameRevive, &DamageScreenVisual::Unvisualize);
}

void DamageScreenVisual::Visualize() {
    showTag.Stop();
    if (visual) showTag.Add(VisualizeTask());
}

void DamageScreenVisual::Unvisualize() {
    showTag.Stop();
    if (visual) showTag.Add(UnvisualizeTask());
}

void DamageScreenVisual::Hide() {
    showTag.Stop();
    if (visual) SetAlpha(0);
}

// Fades are not clamped: the last step may end a little past 0.8, 0.35 or 0, which nobody
// can see, and the next fade simply starts from there.
Task DamageScreenVisual::VisualizeTask() {
    Tasks& tasks = scene().tasks();
    if (scene().store().GetInt(SaveKeys::ReducedMotion, 0) == 1) {
        while (Alpha() < steadyAlpha) {
            SetAlpha(Alpha() + tasks.FrameTime() * visualizeSpd);
            co_await NextFrame{};
        }
        co_return;
    }
    for (;;) {
        while (Alpha() < pulseHigh) {
            SetAlpha(Alpha() + tasks.FrameTime() * visualizeSpd);
            co_await NextFrame{};
        }
        co_await WaitSeconds{blinkRate};
        while (Alpha() > pulseLow) {
            SetAlpha(Alpha() - tasks.FrameTime() * unvisualizeSpd);
            co_await NextFrame{};
        }
        co_await WaitSeconds{blinkRate};
    }
}

Task DamageScreenVisual::UnvisualizeTask() {
    Tasks& tasks = scene().tasks();
    while (Alpha() > 0) {
        SetAlpha(Alpha() - tasks.FrameTime() * unvisualizeSpd);
        co_await NextFrame{};
    }
}

// The overlay's look is its sprite; the colour only ever carries the alpha.
void DamageScreenVisual::SetAlpha(float alpha) { visual->colour = Colour::White(alpha); }

float DamageScreenVisual::Alpha() const { return visual->colour.a; }
