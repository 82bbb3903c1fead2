#pragma once

#include <cstdint>

// An easing curve maps the elapsed fraction of a tween (0 at its start, 1 at its end) to the
// fraction of the change to apply. A plain function pointer keeps curves free to copy and lets
// a tween compare the curve it was given with a known one.
using Easer = float (*)(float t);

// Stored as a number in scene and data files, so the values must never be renumbered.
enum class EaseType : int32_t {
    Linear = 0,
    QuadIn = 1,
    QuadOut = 2,
    QuadInOut = 3,
    CubeIn = 4,
    CubeOut = 5,
    CubeInOut = 6,
    BackIn = 7,
    BackOut = 8,
    BackInOut = 9,
    ExpoIn = 10,
    ExpoOut = 11,
    ExpoInOut = 12,
    SineIn = 13,
    SineOut = 14,
    SineInOut = 15,
    ElasticIn = 16,
    ElasticOut = 17,
    ElasticInOut = 18,
};

// One ready-made curve per EaseType. Curves accept any t and do not clamp it: some overshoot
// on purpose (Back, Elastic), and ExpoIn/ExpoOut/Elastic do not land exactly on 0 and 1.
struct Ease {
    static const Easer Linear;
    static const Easer QuadIn;
    static const Easer QuadOut;
    static const Easer QuadInOut;
    static const Easer CubeIn;
    static const Easer CubeOut;
    static const Easer CubeInOut;
    static const Easer BackIn;
    static const Easer BackOut;
    static const Easer BackInOut;
    static const Easer ExpoIn;
    static const Easer ExpoOut;
    static const Easer ExpoInOut;
    static const Easer SineIn;
    static const Easer SineOut;
    static const Easer SineInOut;
    static const Easer ElasticIn;
    static const Easer ElasticOut;
    static const Easer ElasticInOut;

    // A value that names no curve (from a damaged or newer data file) falls back to Linear,
    // so a tween still reaches its target.
    static Easer FromType(EaseType type);
};
