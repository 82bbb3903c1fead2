#pragma once

#include <vector>

#include "platform/math/Vec.h"
#include "platform/scene/Component.h"
#include "platform/tasks/TaskSlot.h"

class Sprite;
class SpriteRenderer;

// On the player: every lost life moves the headgear and body one damage state further and
// blinks the player for a second; a new run or a revive shows the undamaged sprites again.
// The player is a pooled run object, so it listens only while enabled.
class PlayerSpriteDamageVisual : public Behaviour<PlayerSpriteDamageVisual> {
  public:
    SpriteRenderer* headgear = nullptr;
    SpriteRenderer* body = nullptr;
    std::vector<const Sprite*> headgearState;   // per damage state, undamaged first; never empty
    std::vector<const Sprite*> bodyState;       // per damage state, undamaged first; never empty
    std::vector<SpriteRenderer*> blinkSprites;  // blink together with the headgear

    void ResetState();
    void UpdateSprites();
    void Close();

    void RemapReferences(const ReferenceMap& map) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    Task Blink();
    void SetBlinkColour(Colour colour);
    void ShowState(int state);

    int curState = 0;
    TaskSlot blinkTag{this, TaskSlot::WhileEnabled};
};
