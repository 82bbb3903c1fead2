#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Vec.h"

// One player action of a replay, at one frame of the game loop.
struct BotAction {
    enum class Kind : uint8_t {
        Press,    // finger down on the play field: the cat stops
        Release,  // finger up: the cat turns round and moves on
        Tap,      // both in one frame: the cat turns round
    };
    long frame = 0;
    Kind kind = Kind::Tap;
};

struct BotCircle {
    Vec2 centre;
    float radius = 0;
};

// What the bot sees of one frame, after the frame's step.
struct BotFrame {
    bool inRun = false;  // the cat and its path are in the field
    float lerp = 0;      // the cat's path parameter, direction and hold
    bool reverse = false;
    bool hold = false;
    Vec2 player;
    std::vector<BotCircle> hazards;  // what costs a life when it touches the cat's body
    std::vector<BotCircle> mines;    // armed by the pickup radius, then explode
    std::vector<BotCircle> stars;
    std::vector<BotCircle> shards;
};

// Plays the real game (the same Game class the program runs, headless, at a fixed frame time
// and seed, on a fresh saved state) with a replay script and records what happened: the game
// events, as the program's --trace writes them, and what every frame looked like.
class Playthrough {
  public:
    struct Result {
        std::vector<BotFrame> frames;  // index: frame of the game loop
        std::vector<std::string> trace;
        long runStart = -1;         // frame of OnGameStart
        long endHit = -1;           // first OnLevelEndTriggerHit
        long firstLifeLost = -1;    // first OnLoseLife
        long gameEnd = -1;          // OnGameEnd: out of lives
        int livesLost = 0;          // before the level end
        int stars = 0, shards = 0;  // picked up before the level end
        float closest = 1e9f;  // least room between the cat's body and a hazard, run start to end
        std::vector<Vec2> pathTable;  // the cat's world position for the path parameter k / (n - 1)
        bool pathLoop = false;
        float moveSpd = 0;

        bool Beaten() const { return endHit >= 0 && livesLost == 0; }
    };

    static constexpr double dt = 0.0166667;  // the frame time of replays: the program's --dt
    static constexpr int pathTableSize = 2049;

    // The menu clicks that start the only level of the list; the cat takes over after them.
    static std::string MenuScript();
    // The whole input script: the menu clicks, then `actions`.
    static std::string Script(const std::vector<BotAction>& actions);

    // Plays until `extraFrames` after the level end, the run's end or `maxFrames`.
    static Result Play(const std::string& script, uint32_t seed, long maxFrames,
                       long extraFrames = 60, bool recordFrames = true);
};
