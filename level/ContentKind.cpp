/*
 * Ties each content kind to its level file name and sorts kinds into groups. The name table is
 * indexed by the enum's value, and the star and moving asteroid tests compare ranges, so a kind
 * added or moved in the enum must keep both right.
 */
#include "level/ContentKind.h"

#include "platform/text/NoCase.h"

namespace ContentKinds {

namespace {
// In the enum's order.
constexpr std::string_view names[count] = {
    "asteroid",
    "asteroid a",
    "asteroid b",
    "asteroid c",
    "moving asteroid h",
    "moving asteroid v",
    "moving asteroid dr",
    "moving asteroid dl",
    "moving asteroid c",
    "mine",
    "shooting star",
    "star 1",
    "star 2",
    "star 3",
    "star 4",
    "star 5",
    "shard",
};
}  // namespace

std::string_view Name(ContentKind kind) { return names[static_cast<int>(kind)]; }

std::optional<ContentKind> Find(std::string_view name) {
    for (int k = 0; k < count; k++)
        if (NoCase::Equal(names[k], name)) return static_cast<ContentKind>(k);
    return std::nullopt;
}

int StarNumber(ContentKind kind) {
    if (kind < ContentKind::Star1 || kind > ContentKind::Star5) return 0;
    // Star1 has the value 11 and Star3 has 13, so Star3 gives 13 - 11 + 1 = 3.
    return static_cast<int>(kind) - static_cast<int>(ContentKind::Star1) + 1;
}

bool IsRock(ContentKind kind) {
    return kind == ContentKind::AsteroidA || kind == ContentKind::AsteroidB ||
           kind == ContentKind::AsteroidC;
}

bool IsMovingAsteroid(ContentKind kind) {
    return kind >= ContentKind::MovingAsteroidH && kind <= ContentKind::MovingAsteroidC;
}

}  // namespace ContentKinds
