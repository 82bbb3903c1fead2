#include "platform/time/FramePacer.h"

void FramePacer::SetTargetFrameRate(int framesPerSecond) {
    period = 1.0 / (framesPerSecond > 0 ? framesPerSecond : 60);
}

bool FramePacer::Waited(double frameSeconds, double presentSeconds) const {
    // A blit into the window takes a millisecond or two; a wait for the display takes what
    // is left of the period. The frame's length alone cannot tell a heavy frame from a wait.
    return presentSeconds >= 0.25 * period && frameSeconds >= 0.85 * period;
}

double FramePacer::FrameDone(double frameSeconds, double presentSeconds) {
    const bool waited = Waited(frameSeconds, presentSeconds);
    if (displayPaces) {
        misses = waited ? 0 : misses + 1;
        if (misses < missesToSleep) return 0;
        displayPaces = false;
        misses = 0;
        untilProbe = framesBetweenProbes;
    } else if (probeLeft > 0) {
        probeWaited += waited ? 1 : 0;
        if (--probeLeft > 0) return 0;
        displayPaces = probeWaited * 4 >= probeFrames * 3;
        probeWaited = 0;
        untilProbe = framesBetweenProbes;
        if (displayPaces) return 0;
    } else if (--untilProbe <= 0) {
        probeLeft = probeFrames;
    }
    const double rest = period - frameSeconds;
    return rest > 0 ? rest : 0;
}
