#include "platform/math/Vec.h"

#include "platform/math/Maths.h"

namespace {
constexpr float degToRad = 3.14159265f / 180.0f;
constexpr float radToDeg = 180.0f / 3.14159265f;

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
}  // namespace

Quat Quat::operator*(Quat b) const {
    if (b.x == 0 && b.y == 0 && b.z == 0 && b.w == 1) return *this;  // the common unturned child
    return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
            w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
}

Quat Quat::Euler(Vec3 degrees) {
    auto axis = [](float angle, float ax, float ay, float az) {
        float h = angle * degToRad * 0.5f;
        // Most turns are about one axis: an angle of zero is its own sine (sign and all) and
        // has a cosine of one, without the two series.
        if (h == 0) return Quat{ax * h, ay * h, az * h, 1};
        float s = Maths::Sin(h);
        return Quat{ax * s, ay * s, az * s, Maths::Cos(h)};
    };
    // z first, then x, then y: q = qy * qx * qz.
    return axis(degrees.y, 0, 1, 0) * axis(degrees.x, 1, 0, 0) * axis(degrees.z, 0, 0, 1);
}

Vec3 Quat::EulerAngles() const {
    // Inverse of Euler() above (y * x * z order).
    float sinX = 2 * (w * x - y * z);
    float ex;
    if (std::fabs(sinX) >= 0.9999f) {
        ex = std::copysign(90.0f, sinX);
        float ey = Maths::Atan2(2 * (x * z - w * y), 1 - 2 * (y * y + z * z)) * radToDeg;
        return {Wrap360(ex), Wrap360(-ey), 0};
    }
    ex = Maths::Asin(sinX) * radToDeg;
    float ey = Maths::Atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y)) * radToDeg;
    float ez = Maths::Atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z)) * radToDeg;
    return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

Vec3 Quat::Rotate(Vec3 v) const {
    // Most objects are not turned, and a world position is asked for often, through every
    // parent: the unturned case costs a compare. Otherwise v + 2w(q×v) + 2q×(q×v), the
    // product q v q⁻¹ without its zero terms.
    if (x == 0 && y == 0 && z == 0) return v;
    const float tx = 2 * (y * v.z - z * v.y), ty = 2 * (z * v.x - x * v.z),
                tz = 2 * (x * v.y - y * v.x);
    return {v.x + w * tx + (y * tz - z * ty), v.y + w * ty + (z * tx - x * tz),
            v.z + w * tz + (x * ty - y * tx)};
}

Quat Quat::Nlerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    float sign = dot < 0 ? -1.0f : 1.0f;
    Quat q{a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t, a.z + (sign * b.z - a.z) * t,
           a.w + (sign * b.w - a.w) * t};
    float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (len <= 0) return Identity();
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}
