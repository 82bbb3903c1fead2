#pragma once

#include "platform/scene/Component.h"

// Hazard marks, for players who tell colours apart poorly: while the player has them on
// ("ColourBlind"), every sprite of this hazard or pickup, its children's too, draws its marked
// art (Sprite::Marked) in place of the plain one. Drawing only. Read at every spawn: the
// options are out of reach during a run.
class HazardMarks : public Behaviour<HazardMarks> {
  protected:
    void OnEnable() override;
};
