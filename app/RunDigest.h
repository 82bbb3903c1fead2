#pragma once

#include <string>

class Scene;

// A run's final state as a few hashes, so that two builds' runs of the same replay can be
// compared by a line of text:
//   frames 3600
//   time 40ac200000000000
//   random 9a3f...    the generator's state (what the next draws would be)
//   objects 51c0...   every object in tree order: the scene dump's line (name, active flag,
//                     components, shown screens, label texts such as the score and lives,
//                     sprites) and the bits of its world position, rotation and scale
//   store 7d2e...     every saved key with its value, in key order
//   digest 0b8e...    all of the above
// Only the simulation's state is in it: particles and sounds are not.
class RunDigest {
  public:
    static std::string Text(const Scene& scene);
    static bool WriteFile(const Scene& scene, const std::string& file);
};
