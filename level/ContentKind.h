#pragma once

#include <optional>
#include <string_view>

// What a spawn point of a level places. Level files name it in any case ("asteroid",
// "Star 2"); the loader resolves the name once, so play compares kinds, not names.
enum class ContentKind {
    Asteroid,  // one of the three rocks, picked at the spawn
    AsteroidA,
    AsteroidB,
    AsteroidC,
    MovingAsteroidH,
    MovingAsteroidV,
    MovingAsteroidDR,
    MovingAsteroidDL,
    MovingAsteroidC,
    Mine,
    ShootingStar,
    Star1,
    Star2,
    Star3,
    Star4,
    Star5,
    Shard,
};

namespace ContentKinds {
inline constexpr int count = static_cast<int>(ContentKind::Shard) + 1;

// The name level files give it, in lowercase ("moving asteroid h"); its template has this
// name in any case.
std::string_view Name(ContentKind kind);
// The kind a name stands for, in any case; nothing for a name that is none.
std::optional<ContentKind> Find(std::string_view name);
// 1 to 5 for the stars, else 0.
int StarNumber(ContentKind kind);
// One of the three rocks an asteroid point picks from.
bool IsRock(ContentKind kind);
bool IsMovingAsteroid(ContentKind kind);
}  // namespace ContentKinds
