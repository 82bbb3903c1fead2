#include "tween/Ease.h"

#include "platform/math/Maths.h"

#include <cmath>
#include <iterator>

namespace {
constexpr float halfPi = 1.5707964f;
constexpr float pi = 3.1415927f;
constexpr float twoPi = 6.2831855f;

float LinearCurve(float t) { return t; }
float QuadInCurve(float t) { return t * t; }
float CubeInCurve(float t) { return t * t * t; }
// Pulls back by about 10% before it heads for the target.
float BackInCurve(float t) { return t * t * (2.70158f * t - 1.70158f); }
float ExpoInCurve(float t) { return Maths::Pow(2.0f, 10.0f * (t - 1.0f)); }
float SineInCurve(float t) { return 1.0f - Maths::Cos(t * halfPi); }
float SineOutCurve(float t) { return Maths::Sin(t * halfPi); }
float SineInOutCurve(float t) { return 0.5f - Maths::Cos(t * pi) * 0.5f; }
// A decaying wobble with a period of 0.3; the phase shift puts its start at 0.
float ElasticOutCurve(float t) {
    return Maths::Pow(2.0f, -10.0f * t) * Maths::Sin((t - 0.075f) * twoPi / 0.3f) + 1.0f;
}

// The Out curves are the In curves played backwards and upside down.
float Mirror(Easer in, float t) { return 1.0f - in(1.0f - t); }

float QuadOutCurve(float t) { return Mirror(QuadInCurve, t); }
float CubeOutCurve(float t) { return Mirror(CubeInCurve, t); }
float BackOutCurve(float t) { return Mirror(BackInCurve, t); }
float ExpoOutCurve(float t) { return Mirror(ExpoInCurve, t); }
float ElasticInCurve(float t) { return Mirror(ElasticOutCurve, t); }

// The first half runs the In curve at double speed over half the range, the second half the
// Out curve.
float Combine(Easer in, Easer out, float t) {
    if (t <= 0.5f) return in(2.0f * t) * 0.5f;
    return out(2.0f * t - 1.0f) * 0.5f + 0.5f;
}

float QuadInOutCurve(float t) { return Combine(QuadInCurve, QuadOutCurve, t); }
float CubeInOutCurve(float t) { return Combine(CubeInCurve, CubeOutCurve, t); }
float BackInOutCurve(float t) { return Combine(BackInCurve, BackOutCurve, t); }
float ExpoInOutCurve(float t) { return Combine(ExpoInCurve, ExpoOutCurve, t); }
float ElasticInOutCurve(float t) { return Combine(ElasticInCurve, ElasticOutCurve, t); }

// Indexed by EaseType.
constexpr Easer curvesByType[] = {
    LinearCurve,    QuadInCurve,    QuadOutCurve,    QuadInOutCurve,    CubeInCurve,
    CubeOutCurve,   CubeInOutCurve, BackInCurve,     BackOutCurve,      BackInOutCurve,
    ExpoInCurve,    ExpoOutCurve,   ExpoInOutCurve,  SineInCurve,       SineOutCurve,
    SineInOutCurve, ElasticInCurve, ElasticOutCurve, ElasticInOutCurve,
};
constexpr int32_t curveCount = static_cast<int32_t>(std::size(curvesByType));
static_assert(curveCount == static_cast<int32_t>(EaseType::ElasticInOut) + 1);
}  // namespace

// constinit: the curves are set before any code runs, so another file's static setup can
// never read one uninitialised.
constinit const Easer Ease::Linear = LinearCurve;
constinit const Easer Ease::QuadIn = QuadInCurve;
constinit const Easer Ease::QuadOut = QuadOutCurve;
constinit const Easer Ease::QuadInOut = QuadInOutCurve;
constinit const Easer Ease::CubeIn = CubeInCurve;
constinit const Easer Ease::CubeOut = CubeOutCurve;
constinit const Easer Ease::CubeInOut = CubeInOutCurve;
constinit const Easer Ease::BackIn = BackInCurve;
constinit const Easer Ease::BackOut = BackOutCurve;
constinit const Easer Ease::BackInOut = BackInOutCurve;
constinit const Easer Ease::ExpoIn = ExpoInCurve;
constinit const Easer Ease::ExpoOut = ExpoOutCurve;
constinit const Easer Ease::ExpoInOut = ExpoInOutCurve;
constinit const Easer Ease::SineIn = SineInCurve;
constinit const Easer Ease::SineOut = SineOutCurve;
constinit const Easer Ease::SineInOut = SineInOutCurve;
constinit const Easer Ease::ElasticIn = ElasticInCurve;
constinit const Easer Ease::ElasticOut = ElasticOutCurve;
constinit const Easer Ease::ElasticInOut = ElasticInOutCurve;

Easer Ease::FromType(EaseType type) {
    const auto index = static_cast<int32_t>(type);
    if (index < 0 || index >= curveCount) return LinearCurve;
    return curvesByType[index];
}
