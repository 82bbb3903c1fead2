#include "platform/render/PlayField.h"

#include <cmath>

SDL_Rect PlayField::Fit(int width, int height) {
    if (width <= 0 || height <= 0) return {0, 0, 0, 0};
    int w = width, h = height;
    // Compare in integers so that an exact 9:16 output is never shaved by rounding.
    if (static_cast<long>(width) * referenceHeight > static_cast<long>(height) * referenceWidth)
        w = static_cast<int>(std::lround(height * double(referenceWidth) / referenceHeight));
    else
        h = static_cast<int>(std::lround(width * double(referenceHeight) / referenceWidth));
    return {(width - w) / 2, (height - h) / 2, w, h};
}
