#pragma once

// The transcendental functions of the simulation, the same bits on every build.
//
// A C library's sinf or powf may differ from another's in the last bit (glibc, musl in the
// browser, glibc's FMA variants picked by the CPU), and one different bit in a turned
// collider or an eased position makes a different run. These are computed in double from
// plain additions, multiplications, divisions and square roots, which IEEE 754 fixes to the
// bit (with float contraction off, see CMakeLists.txt), and rounded once to float: within an
// ulp of the true value, and correctly rounded nearly always.
//
// Everything that can change a run uses these: the game folders, the scene, transforms,
// physics, tweens and UI motion. Drawing and sound (platform/render, platform/audio) may use
// <cmath>, since nothing they compute feeds back.
namespace Maths {
float Sin(float radians);
float Cos(float radians);
float Atan2(float y, float x);
float Asin(float x);
float Exp(float x);
float Pow(float base, float exponent);
}  // namespace Maths
