#include "bot/LinePlanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "scene/PlayerTemplate.h"

namespace {
// A recorded play on a straight path from x = -2 to x = 2 (y = 0): the cat starts in the
// middle, heading right, at half a path length per second.
constexpr long frames = 240;
constexpr float speed = 0.5f;

struct Field {
    std::vector<BotCircle> hazards, mines, stars;
    long from = 1, to = frames - 1;  // the frames these are there
};

Vec2 At(float lerp) { return {-2 + 4 * lerp, 0}; }

Playthrough::Result Recording(const std::vector<Field>& fields) {
    Playthrough::Result r;
    r.moveSpd = speed;
    for (int k = 0; k < 101; k++) r.pathTable.push_back(At(static_cast<float>(k) / 100));
    r.frames.resize(frames);
    for (long f = 0; f < frames; f++) {
        BotFrame& frame = r.frames[f];
        frame.inRun = true;
        frame.lerp = 0.5f;
        frame.player = At(0.5f);
        for (const Field& field : fields) {
            if (f < field.from || f > field.to) continue;
            frame.hazards.insert(frame.hazards.end(), field.hazards.begin(), field.hazards.end());
            frame.mines.insert(frame.mines.end(), field.mines.begin(), field.mines.end());
            frame.stars.insert(frame.stars.end(), field.stars.begin(), field.stars.end());
        }
    }
    return r;
}

// Where the cat is after each frame when the plan is played by the rules of the game:
// a press stops it, a release turns it round and lets it go, a tap turns it round.
std::vector<Vec2> Ride(const std::vector<BotAction>& actions) {
    std::vector<Vec2> where(frames);
    float lerp = 0.5f;
    bool reverse = false, hold = false;
    size_t next = 0;
    for (long f = 1; f < frames; f++) {
        for (; next < actions.size() && actions[next].frame == f; next++) {
            const BotAction::Kind kind = actions[next].kind;
            if (kind == BotAction::Kind::Press) hold = true;
            if (kind != BotAction::Kind::Press) reverse = !reverse, hold = false;
        }
        if (!hold) lerp += static_cast<float>(Playthrough::dt) * speed * (reverse ? -1.0f : 1.0f);
        lerp = std::clamp(lerp, 0.0f, 1.0f);
        where[f] = At(lerp);
    }
    return where;
}

float Gap(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

TEST(LinePlanner, KeepsItsRoomFromHazardsAndMinesAndTakesWhatItCan) {
    struct Case {
        const char* name;
        std::vector<Field> fields;
        bool takesStar;
    };
    const BotCircle rockOnTheWay{{1.0f, 0}, 0.3f};
    const Case cases[] = {
        {"a rock ahead on the cat's way", {{{rockOnTheWay}, {}, {}}}, false},
        {"a rock behind and one ahead, for a while",
         {{{{{-0.9f, 0}, 0.3f}, {{0.9f, 0}, 0.3f}}, {}, {}, 1, 150}},
         false},
        {"a mine ahead, which the pickup radius must not touch",
         {{{}, {{{1.4f, 0}, 0.35f}}, {}}},
         false},
        {"a star behind the cat, beyond a rock it can pass later",
         {{{}, {}, {{{-1.6f, 0}, 0.3f}}, 60, frames - 1}, {{{{-1.0f, 0}, 0.3f}}, {}, {}, 1, 40}},
         true},
    };
    constexpr float margin = 0.2f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Playthrough::Result recording = Recording(c.fields);
        const LinePlanner::Plan plan = LinePlanner::Find(recording, 1, frames - 1, margin);
        EXPECT_EQ(plan.deadFrame, -1);
        EXPECT_EQ(plan.lastFrame, frames - 1);
        const std::vector<Vec2> where = Ride(plan.actions);
        bool star = false;
        for (long f = 1; f < frames; f++) {
            for (const BotCircle& h : recording.frames[f].hazards)
                ASSERT_GE(Gap(where[f], h.centre) - h.radius - PlayerTemplate::bodyRadius,
                          margin - 0.01f)
                    << "frame " << f;
            for (const BotCircle& m : recording.frames[f].mines)
                ASSERT_GE(Gap(where[f], m.centre) - m.radius, PlayerTemplate::pickupRadius)
                    << "frame " << f;
            for (const BotCircle& s : recording.frames[f].stars)
                star |= Gap(where[f], s.centre) < PlayerTemplate::pickupRadius + s.radius;
        }
        EXPECT_EQ(star, c.takesStar);
    }
}

TEST(LinePlanner, NamesTheFrameWhereNoLineIsLeft) {
    // A wall over the whole path from frame 100 on: nothing the player does gets past it.
    Field wall;
    for (float x = -2; x <= 2; x += 0.5f) wall.hazards.push_back({{x, 0}, 0.3f});
    wall.from = 100;
    const LinePlanner::Plan plan = LinePlanner::Find(Recording({wall}), 1, frames - 1, 0.1f);
    EXPECT_EQ(plan.deadFrame, 100);
    EXPECT_EQ(plan.lastFrame, 99);
}
