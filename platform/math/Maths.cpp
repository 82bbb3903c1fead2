#include "platform/math/Maths.h"

#include <cmath>
#include <limits>

// Only std functions whose results IEEE 754 fixes exactly are used here: sqrt, floor, fmod,
// frexp, ldexp, copysign and the classifications.
namespace {
constexpr double pi = 3.14159265358979311600e+00;
constexpr double halfPi = 1.57079632679489655800e+00;
// π/2 in two pieces, the first with its low 20 bits zero, so k·piece is exact for k < 2^20.
constexpr double halfPiHi = 1.57079632673412561417e+00;
constexpr double halfPiLo = 6.07710050650619224932e-11;
constexpr double twoPi = 6.28318530717958623200e+00;
// ln 2 in two pieces, the first exact times any k the float range reaches.
constexpr double ln2Hi = 6.93147180369123816490e-01;
constexpr double ln2Lo = 1.90821492927058770002e-10;
constexpr double ln2 = 6.93147180559945286227e-01;
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Taylor series on |r| <= π/4; the first term left out is below 5e-17 of the result.
double SinKernel(double r) {
    const double s = r * r;
    return r * (1 + s * (-1.0 / 6 +
                         s * (1.0 / 120 +
                              s * (-1.0 / 5040 +
                                   s * (1.0 / 362880 + s * (-1.0 / 39916800 +
                                                            s * (1.0 / 6227020800 +
                                                                 s * (-1.0 / 1307674368000))))))));
}

double CosKernel(double r) {
    const double s = r * r;
    return 1 + s * (-1.0 / 2 +
                    s * (1.0 / 24 +
                         s * (-1.0 / 720 +
                              s * (1.0 / 40320 + s * (-1.0 / 3628800 +
                                                      s * (1.0 / 479001600 +
                                                           s * (-1.0 / 87178291200 +
                                                                s * (1.0 / 20922789888000))))))));
}

// x = k·π/2 + r with |r| <= π/4; returns k mod 4. Arguments past 2^20·π/2 (never a game
// angle) are first brought into one turn by fmod, exactly but without extra precision.
int Reduce(double x, double& r) {
    if (std::fabs(x) > 1.6e6) x = std::fmod(x, twoPi);
    const double k = std::floor(x / halfPi + 0.5);
    r = (x - k * halfPiHi) - k * halfPiLo;
    // k is a whole number well within a long long here: its remainder is fmod's, at a
    // fraction of the cost (a turning object asks for a sine every step).
    const int quadrant = static_cast<int>(static_cast<long long>(k) % 4);
    return quadrant < 0 ? quadrant + 4 : quadrant;
}

double SinD(double x) {
    if (!std::isfinite(x)) return notANumber;
    double r = 0;
    switch (Reduce(x, r)) {
        case 0: return SinKernel(r);
        case 1: return CosKernel(r);
        case 2: return -SinKernel(r);
        default: return -CosKernel(r);
    }
}

double CosD(double x) {
    if (!std::isfinite(x)) return notANumber;
    double r = 0;
    switch (Reduce(x, r)) {
        case 0: return CosKernel(r);
        case 1: return -SinKernel(r);
        case 2: return -CosKernel(r);
        default: return SinKernel(r);
    }
}

// atan of t >= 0. Above 1 it is π/2 - atan(1/t); then two halvings of the angle
// (atan t = 2 atan(t / (1 + sqrt(1 + t²)))) bring t under tan(π/16) < 0.2, where the series
// has converged to double precision by its 25th power.
double AtanD(double t) {
    bool inverted = false;
    if (t > 1) {
        t = 1 / t;
        inverted = true;
    }
    for (int i = 0; i < 2; i++) t = t / (1 + std::sqrt(1 + t * t));
    const double s = t * t;
    double series = 0;
    for (int n = 12; n >= 0; n--) series = 1.0 / (2 * n + 1) - s * series;
    const double a = 4 * t * series;
    return inverted ? halfPi - a : a;
}

double Atan2D(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return notANumber;
    if (y == 0) return std::signbit(x) ? std::copysign(pi, y) : y;
    if (x == 0) return std::copysign(halfPi, y);
    if (std::isinf(x)) {
        if (std::isinf(y)) return std::copysign(x > 0 ? pi / 4 : 3 * pi / 4, y);
        return x > 0 ? std::copysign(0.0, y) : std::copysign(pi, y);
    }
    if (std::isinf(y)) return std::copysign(halfPi, y);
    const double a = AtanD(std::fabs(y / x));
    return std::copysign(x > 0 ? a : pi - a, y);
}

// e^x = 2^k e^r with |r| <= ln2 / 2; the series has converged by r^13 / 13!.
double ExpD(double x) {
    if (std::isnan(x)) return x;
    if (x > 710) return std::numeric_limits<double>::infinity();
    if (x < -746) return 0;
    const double k = std::floor(x / ln2 + 0.5);
    const double r = (x - k * ln2Hi) - k * ln2Lo;
    double series = 1;
    for (int n = 13; n >= 1; n--) series = 1 + r * series / n;
    return std::ldexp(series, static_cast<int>(k));
}

// ln x for finite x > 0: x = m 2^e with sqrt(1/2) <= m < sqrt 2, and
// ln m = 2 atanh s with s = (m - 1) / (m + 1), |s| < 0.172: converged by s^21.
double LogD(double x) {
    int e = 0;
    double m = std::frexp(x, &e);
    if (m < 0.70710678118654752440) {
        m *= 2;
        e--;
    }
    const double s = (m - 1) / (m + 1), s2 = s * s;
    double series = 0;
    for (int n = 10; n >= 0; n--) series = 1.0 / (2 * n + 1) + s2 * series;
    return 2 * s * series + e * ln2Hi + e * ln2Lo;
}

bool IsOddInteger(double y) {
    return std::fabs(y) < 9007199254740992.0 && std::fmod(y, 2.0) != 0 && std::floor(y) == y;
}

double PowD(double x, double y) {
    if (y == 0 || x == 1) return 1;
    if (std::isnan(x) || std::isnan(y)) return notANumber;
    if (std::isinf(y)) {
        const double ax = std::fabs(x);
        if (ax == 1) return 1;
        return (ax > 1) == (y > 0) ? std::numeric_limits<double>::infinity() : 0;
    }
    const bool odd = IsOddInteger(y);
    if (x == 0 || std::isinf(x)) {
        // 0^y and ∞^y: zero or infinity by the sign of y (and of 1/x), signed for odd y.
        const bool big = (x == 0) == (y < 0);
        const double magnitude = big ? std::numeric_limits<double>::infinity() : 0;
        return odd ? std::copysign(magnitude, x) : magnitude;
    }
    if (x < 0) {
        if (std::floor(y) != y) return notANumber;
        const double magnitude = ExpD(y * LogD(-x));
        return odd ? -magnitude : magnitude;
    }
    return ExpD(y * LogD(x));
}
}  // namespace

namespace Maths {
float Sin(float radians) { return static_cast<float>(SinD(radians)); }
float Cos(float radians) { return static_cast<float>(CosD(radians)); }
float Atan2(float y, float x) { return static_cast<float>(Atan2D(y, x)); }

float Asin(float x) {
    if (!(std::fabs(x) <= 1)) return static_cast<float>(notANumber);
    const double d = x;
    return static_cast<float>(Atan2D(d, std::sqrt((1 - d) * (1 + d))));
}

float Exp(float x) { return static_cast<float>(ExpD(x)); }
float Pow(float base, float exponent) { return static_cast<float>(PowD(base, exponent)); }
}  // namespace Maths
