/*
 * Plans a line in two passes: a forward sweep over the frames, then a walk back through what the
 * sweep recorded. For each frame Find offers the inputs to every live state in `cur`, lets Earn
 * score or forbid the resulting position, and keeps the best arrival per state in `next`, with its
 * parent and input in tables that hold one row per frame. Around cuts the frame's circles down
 * first, once for all states. The best score in the last live frame picks the end of the line, and
 * the parent links lead back to its inputs.
 */
#include "bot/LinePlanner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "scene/PlayerTemplate.h"

namespace {
// Minus infinity loses to every real score, so the first arrival in a state is taken without a
// special case.
constexpr float dead = -std::numeric_limits<float>::infinity();
constexpr float starValue = 2000;    // per frame the pickup radius touches a star
constexpr float shardValue = 30;     // the same for a shard
// One frame on a shard, 30, pays for 20 inputs.
constexpr float inputCost = 1.5f;    // per input: a calm line is an easier one to read
constexpr float comfort = 0.6f;      // room below which a line pays for its closeness
constexpr float closenessCost = 4;   // per frame and unit of room short of `comfort`
constexpr float mineMargin = 0.05f;  // beyond the exact arming distance

enum Input : uint8_t { None, Press, Release, Tap };

// The next frame moves on from this exact lerp, not from the centre of its bucket, so bucket
// rounding does not add up over the frames.
struct State {
    float score = dead;
    float lerp = 0;
};

// The navigator's own arithmetic for one frame of motion.
float Advance(float lerp, bool reverse, float frameTime, float speed, bool loop) {
    lerp += frameTime * speed * (reverse ? -1.0f : 1.0f);
    // Going forward a loop stays in [0, 1), going back in (0, 1]: 0.995 plus 0.01 becomes 0.005,
    // and 0.005 minus 0.01 becomes 0.995.
    if (loop) {
        if (reverse)
            while (lerp <= 0) lerp = std::min(lerp + 1, 1.0f);
        else
            while (lerp >= 1) lerp = std::max(lerp - 1, 0.0f);
        return lerp;
    }
    return std::clamp(lerp, 0.0f, 1.0f);
}

// Linear between neighbouring entries. With 2049 entries lerp 0.3 gives 614.4, so four tenths of
// the way from entry 614 to 615. Stopping k at size - 2 keeps k + 1 inside the table for lerp 1;
// the table needs two entries, which Find checks.
Vec2 Where(const std::vector<Vec2>& table, float lerp) {
    const float at = std::clamp(lerp, 0.0f, 1.0f) * static_cast<float>(table.size() - 1);
    const size_t k = std::min(static_cast<size_t>(at), table.size() - 2);
    const float t = at - static_cast<float>(k);
    return table[k] + (table[k + 1] - table[k]) * t;
}

float Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The frame's content near the cat's band, so a state looks at a handful of circles.
struct Near {
    std::vector<BotCircle> hazards, mines, stars, shards;
};

Near Around(const BotFrame& frame, float low, float high) {
    Near near;
    auto keep = [&](const std::vector<BotCircle>& from, std::vector<BotCircle>& to) {
        for (const BotCircle& c : from)
            if (c.centre.y + c.radius > low && c.centre.y - c.radius < high) to.push_back(c);
    };
    keep(frame.hazards, near.hazards);
    keep(frame.mines, near.mines);
    keep(frame.stars, near.stars);
    keep(frame.shards, near.shards);
    return near;
}

// The score a state earns in a frame, or `dead` when it is not allowed.
float Earn(const Near& near, Vec2 p, float margin) {
    // With no hazard near, room stays infinite and passes any margin.
    float room = std::numeric_limits<float>::infinity();
    for (const BotCircle& h : near.hazards)
        room = std::min(room, Distance(p, h.centre) - h.radius - PlayerTemplate::bodyRadius);
    if (room < margin) return dead;
    // Mines are judged by the pickup radius, not by `margin`, but they still count towards
    // closeness through the body radius.
    for (const BotCircle& m : near.mines) {
        const float gap = Distance(p, m.centre) - m.radius;
        if (gap < PlayerTemplate::pickupRadius + mineMargin) return dead;
        room = std::min(room, gap - PlayerTemplate::bodyRadius);
    }
    // A room of 0.35 costs (0.6 - 0.35) * 4 = 1 for this frame.
    float score = room < comfort ? -(comfort - room) * closenessCost : 0;
    for (const BotCircle& s : near.stars)
        if (Distance(p, s.centre) < PlayerTemplate::pickupRadius + s.radius) score += starValue;
    for (const BotCircle& s : near.shards)
        if (Distance(p, s.centre) < PlayerTemplate::pickupRadius + s.radius) score += shardValue;
    return score;
}
}  // namespace

LinePlanner::Plan LinePlanner::Find(const Playthrough::Result& played, long from, long to,
                                    float margin) {
    Plan plan;
    to = std::min<long>(to, static_cast<long>(played.frames.size()) - 1);
    // The start state is read from frame from - 1, so `from` must be at least 1. An empty plan has
    // both of its frames at -1.
    if (from < 1 || to < from || played.pathTable.size() < 2) return plan;
    const BotFrame& before = played.frames[from - 1];
    if (!before.inRun) return plan;

    const float frameTime = static_cast<float>(Playthrough::dt);
    const float step = frameTime * played.moveSpd;
    // Buckets narrower than one frame's motion, so states a step apart stay apart.
    const int buckets = static_cast<int>(std::ceil(1.5f / step)) + 1;
    const int states = buckets * 4;
    // Rounds to the nearest bucket and packs the two flags into the low bits: bucket 3, reverse,
    // not held is (3 * 2 + 1) * 2 + 0 = 14. The loop below unpacks them the same way.
    auto index = [&](float lerp, bool reverse, bool hold) {
        const int b = std::clamp(static_cast<int>(lerp * static_cast<float>(buckets - 1) + 0.5f), 0,
                                 buckets - 1);
        return (b * 2 + (reverse ? 1 : 0)) * 2 + (hold ? 1 : 0);
    };
    float low = 1e9f, high = -1e9f;
    for (Vec2 p : played.pathTable) {
        low = std::min(low, p.y);
        high = std::max(high, p.y);
    }
    // A circle outside this band can neither forbid nor score a state, so the 2 has to exceed the
    // farthest reach that Earn looks at.
    low -= 2;
    high += 2;

    const long frames = to - from + 1;
    std::vector<int32_t> parent(static_cast<size_t>(frames) * states, -1);
    std::vector<uint8_t> input(static_cast<size_t>(frames) * states, None);
    std::vector<State> cur(states), next(states);
    cur[index(before.lerp, before.reverse, before.hold)] = {0, before.lerp};

    long last = from - 1;
    for (long f = from; f <= to; f++) {
        const Near near = Around(played.frames[f], low, high);
        // After the swap `next` holds the scores of an older frame, which must not compete with
        // this one.
        std::fill(next.begin(), next.end(), State{});
        const size_t row = static_cast<size_t>(f - from) * states;
        bool any = false;
        for (int s = 0; s < states; s++) {
            if (cur[s].score == dead) continue;
            const bool reverse = (s / 2) % 2 == 1, hold = s % 2 == 1;
            auto offer = [&](Input in, bool newReverse, bool newHold) {
                // An input acts in its own frame: a press already stops the cat, a release or tap
                // already moves it in the new direction.
                const float lerp = newHold ? cur[s].lerp
                                           : Advance(cur[s].lerp, newReverse, frameTime,
                                                     played.moveSpd, played.pathLoop);
                const float earned = Earn(near, Where(played.pathTable, lerp), margin);
                if (earned == dead) return;
                const float score = cur[s].score + earned - (in == None ? 0 : inputCost);
                const int n = index(lerp, newReverse, newHold);
                // On equal scores the line that came first stays.
                if (score <= next[n].score) return;
                next[n] = {score, lerp};
                parent[row + n] = s;
                input[row + n] = in;
                any = true;
            };
            if (hold) {
                offer(None, reverse, true);
                offer(Release, !reverse, false);
            } else {
                offer(None, reverse, false);
                offer(Press, reverse, true);
                offer(Tap, !reverse, false);
            }
        }
        // `cur` still holds the last frame that had a live state, so the line up to there can be
        // read back below.
        if (!any) {
            plan.deadFrame = f;
            break;
        }
        std::swap(cur, next);
        last = f;
    }
    plan.lastFrame = last;
    if (last < from) return plan;

    // State 0 may be dead, but at least one state is alive here and beats it.
    int best = 0;
    for (int s = 1; s < states; s++)
        if (cur[s].score > cur[best].score) best = s;
    // The input at row f led into `best`, and its parent is the state one frame earlier, so the
    // actions come out last first.
    for (long f = last; f >= from; f--) {
        const size_t at = static_cast<size_t>(f - from) * states + best;
        switch (input[at]) {
            case Press: plan.actions.push_back({f, BotAction::Kind::Press}); break;
            case Release: plan.actions.push_back({f, BotAction::Kind::Release}); break;
            case Tap: plan.actions.push_back({f, BotAction::Kind::Tap}); break;
            default: break;
        }
        best = parent[at];
    }
    std::reverse(plan.actions.begin(), plan.actions.end());
    return plan;
}
