/*
 * Adds each frame's clamped time to a running debt and pays it off in whole steps.
 */
#include "platform/time/StepClock.h"

#include <algorithm>

int StepClock::Advance(double realSeconds, double maxCatchUp) {
    owed += std::clamp(realSeconds, 0.0, std::max(maxCatchUp, stepSeconds));
    int steps = 0;
    while (owed >= stepSeconds - earlyBy) {
        owed -= stepSeconds;
        steps++;
    }
    return steps;
}
