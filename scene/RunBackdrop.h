#pragma once

#include "platform/scene/Component.h"

class LevelInfo;

// The space picture behind a run: shows the background of the level picked for the next run.
// It sits in the world, a little larger than the view, so a screen shake never shows its edge.
class RunBackdrop : public Behaviour<RunBackdrop> {
protected:
    void OnCreate() override;

private:
    void ShowLevel(LevelInfo* level);
};
