/*
 * Caps the real delta before scaling it, so both clocks leave out a hitch's excess.
 */
#include "platform/time/Time.h"

void Time::Advance(float realDelta) {
    if (realDelta < 0) realDelta = 0;
    unscaled = realDelta > maxFrameTime ? maxFrameTime : realDelta;
    frameTime = unscaled * (timeScale > 0 ? timeScale : 0);
    gameTime += frameTime;
    realTime += unscaled;
}
