/*
 * Writes timed actions as input script text, runs the game on such a text and records each frame
 * and the game's events. Play steps the game in a loop, while the recorder it installs stamps
 * events with the loop's own `frame` counter and sets the fields that later decide when to stop.
 * Once the run has started, Look sorts the circles under each level object into the frame's view,
 * and `mines` carries what it saw of mines over to later frames. The path table is sampled once,
 * and the closest approach is updated until the level end.
 */
#include "bot/Playthrough.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "level/LevelSpawner.h"
#include "platform/events/EventTrace.h"
#include "platform/input/InputScript.h"
#include "platform/physics/CircleCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "player/Bomb.h"
#include "player/BombExplosion.h"
#include "player/Collectible.h"
#include "player/CollideDamager.h"
#include "scene/GameScene.h"
#include "scene/PlayerTemplate.h"
#include "steering/PathInfo.h"
#include "steering/PathNav.h"

namespace {
namespace fs = std::filesystem;

// A saved state of its own for every play, so that no run sees what an earlier one collected.
class FreshDataDir {
  public:
    // Prefers /dev/shm, which Linux keeps in memory, since every play makes and removes a folder.
    // mkdtemp writes the final name into `pattern` itself; if it fails, `path` stays empty and
    // Play gives up.
    FreshDataDir() {
        std::error_code ec;
        fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "nebula-bot-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~FreshDataDir() {
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
    // A copy would remove the folder while the other object still uses it.
    FreshDataDir(const FreshDataDir&) = delete;
    FreshDataDir& operator=(const FreshDataDir&) = delete;
    std::string path;
};

std::string Seconds(long frame) {
    // Half a frame early: the action is due in exactly that frame of the loop, whatever the
    // rounding of the clock's sum.
    char text[32];
    // Frame 100 gives 99.5 * 0.0166667, written as 1.65834, which lies between the times of frames
    // 99 and 100.
    std::snprintf(text, sizeof text, "%.5f", (static_cast<double>(frame) - 0.5) * Playthrough::dt);
    return text;
}

// Gives nothing for an object whose collider is absent or disabled, so such an object does not
// show up in the view.
std::optional<BotCircle> CircleOf(const GameObject& object) {
    const CircleCollider* collider = object.GetComponent<CircleCollider>();
    if (!collider || !collider->Enabled()) return std::nullopt;
    const Vec3 scale = object.LossyScale();
    const ColliderShape shape = collider->ScaledShape({scale.x, scale.y});
    // The collider's centre is an offset in the object's own axes, so it is taken at the object's
    // scale, then turned, then moved to the object's place.
    const Vec3 world =
        object.WorldPosition() + object.WorldRotation().Rotate({shape.centre.x, shape.centre.y, 0});
    return BotCircle{{world.x, world.y}, shape.radius};
}

// A mine the bot has seen, remembered by its spawn point: once armed it blows up and is gone
// from the field, but a line that leaves it alone meets it where it would have scrolled on.
struct MineSeen {
    int level = 0;  // instance id of its level object
    Vec2 local;     // its place relative to the level object
    float radius = 0;
    bool seen = false;  // in this frame
};

void Look(const GameObject& object, const GameObject& level, BotFrame& frame,
          std::map<int, MineSeen>& mines) {
    // An inactive object hides its whole subtree.
    if (!object.ActiveInHierarchy()) return;
    // Hazard parts are tested first, so an object that also carries a Bomb counts as a hazard and
    // is not remembered as a mine.
    if (object.GetComponent<CollideDamager>() || object.GetComponent<BombExplosion>()) {
        if (auto circle = CircleOf(object)) frame.hazards.push_back(*circle);
    } else if (object.GetComponent<Bomb>()) {
        if (auto circle = CircleOf(object)) {
            frame.mines.push_back(*circle);
            const Vec3 at = level.WorldPosition();
            // Keyed by the parent, because the mine object itself can go away. Each sighting
            // overwrites the entry, so it holds the latest place and size.
            MineSeen& mine = mines[object.Parent() ? object.Parent()->InstanceId() : 0];
            mine = {level.InstanceId(), circle->centre - Vec2{at.x, at.y}, circle->radius, true};
        }
    } else if (const Collectible* pickup = object.GetComponent<Collectible>()) {
        if (auto circle = CircleOf(object))
            (pickup->type == CollectType::Star ? frame.stars : frame.shards).push_back(*circle);
    }
    // `level` goes down unchanged, so a mine's place is relative to the level object at any depth.
    for (const GameObject* child : object.Children()) Look(*child, level, frame, mines);
}

// Negative when the body overlaps the circle.
float Room(Vec2 player, const BotCircle& circle) {
    const float dx = player.x - circle.centre.x, dy = player.y - circle.centre.y;
    return std::sqrt(dx * dx + dy * dy) - circle.radius - PlayerTemplate::bodyRadius;
}
}  // namespace

std::string Playthrough::MenuScript() {
    return "1.0 click Accept Button\n2.0 click Play Button\n3.0 click Level Play Button\n";
}

std::string Playthrough::Script(const std::vector<BotAction>& actions) {
    std::string script = MenuScript();
    for (const BotAction& a : actions) {
        const std::string at = Seconds(a.frame);
        // A tap passes both tests and gives two lines with the same time, down before up.
        if (a.kind != BotAction::Kind::Release) script += at + " down\n";
        if (a.kind != BotAction::Kind::Press) script += at + " up\n";
    }
    return script;
}

// When the script or the data folder fails, the result comes back with runStart at -1 and no
// frames, and callers have to expect that.
Playthrough::Result Playthrough::Play(const std::string& scriptText, uint32_t seed, long maxFrames,
                                      long extraFrames, bool recordFrames) {
    Result result;
    std::istringstream in(scriptText);
    std::string error;
    std::optional<InputScript> script = InputScript::Parse(in, error);
    if (!script) {
        std::fprintf(stderr, "nebula-bot: bad replay script: %s\n", error.c_str());
        return result;
    }
    // Declared before `game`, so it is destroyed after it: the folder exists for as long as the
    // game does.
    FreshDataDir data;
    if (data.path.empty()) {  // never the player's own saved state
        std::fprintf(stderr, "nebula-bot: cannot make a folder for a fresh saved state\n");
        return result;
    }
    CommandLine options;
    options.headless = true;
    options.dt = dt;
    options.seed = seed;
    options.dataDir = data.path;
    Game game(options, std::move(script));
    Scene& scene = game.GetScene();
    long frame = 0;
    EventTrace::SetRecorder([&](std::string_view name, std::string_view payload) {
        std::string line = std::to_string(scene.FrameCount());
        line.append(" ").append(name);
        if (!payload.empty()) line.append(" ").append(payload);
        result.trace.push_back(std::move(line));
        // Read before any field changes, so what happens after the level end adds neither hits nor
        // pickups.
        const bool beforeEnd = result.endHit < 0;
        if (name == "GameStateManager.OnGameStart" && result.runStart < 0) result.runStart = frame;
        if (name == "LevelEndTrigger.OnLevelEndTriggerHit" && beforeEnd) result.endHit = frame;
        if (name == "PlayerLives.OnLoseLife" && beforeEnd) {
            if (result.firstLifeLost < 0) result.firstLifeLost = frame;
            result.livesLost++;
        }
        if (name == "GameStateManager.OnGameEnd" && result.gameEnd < 0) result.gameEnd = frame;
        if (name == "Collectible.OnCollect" && beforeEnd) {
            if (payload.starts_with("Star")) result.stars++;
            if (payload.starts_with("Shard")) result.shards++;
        }
    });

    // Without a level spawner the loop still steps and collects events, but its views stay empty.
    GameObject* field =
        game.Refs().level.levelSpawner ? game.Refs().level.levelSpawner->playArea : nullptr;
    std::map<int, MineSeen> mines;  // by the instance id of their spawn points
    for (; frame < maxFrames; frame++) {
        // A frame on which Step fails is not recorded.
        if (!game.Step(static_cast<float>(dt))) break;
        BotFrame view;
        const GameObject* player = nullptr;
        const PathInfo* path = nullptr;
        if (field && result.runStart >= 0) {
            // Look sets the flag again for each mine it still finds; those left unset are filled
            // in below.
            for (auto& [spawnPoint, mine] : mines) mine.seen = false;
            std::map<int, Vec2> levels;
            for (const GameObject* child : field->Children()) {
                if (!child->ActiveInHierarchy()) continue;
                if (child->name == "Player") {
                    player = child;
                } else if (child->name == "Player Path") {
                    path = child->GetComponent<PathInfo>();
                } else {
                    // Every other active child of the play area is taken for a level object, whose
                    // place moves the remembered mines along.
                    const Vec3 at = child->WorldPosition();
                    levels[child->InstanceId()] = {at.x, at.y};
                    Look(*child, *child, view, mines);
                }
            }
            for (auto& [spawnPoint, mine] : mines) {
                auto level = levels.find(mine.level);
                if (mine.seen || level == levels.end()) continue;
                // A mine stored at (1, 2) relative to its level object is put at (1, 6) once that
                // object has come to (0, 4). When the level object is gone or inactive, the mine
                // is left out.
                view.mines.push_back({level->second + mine.local, mine.radius});
            }
        }
        if (player && path && path->Prepared()) {
            const PathNav* nav = player->GetComponent<PathNav>();
            view.inRun = true;
            view.lerp = nav->CurLerp();
            view.reverse = nav->CurReverse();
            view.hold = nav->CurHold();
            const Vec3 p = player->WorldPosition();
            view.player = {p.x, p.y};
            // Taken in the first frame in which the path is ready and used for the whole play, so
            // it holds only while the path and the play area stay in place.
            if (result.pathTable.empty()) {
                result.pathLoop = path->loop;
                result.moveSpd = nav->moveSpd;
                for (int k = 0; k < pathTableSize; k++) {
                    // Entry 1024 stands for lerp 1024 / 2048 = 0.5; the first and last entries are
                    // exactly 0 and 1.
                    const float lerp = static_cast<float>(k) / (pathTableSize - 1);
                    const Vec3 w = field->TransformPoint(path->GetPosition(lerp));
                    result.pathTable.push_back({w.x, w.y});
                }
            }
            // The frame of the level end itself still counts.
            if (result.endHit < 0 || result.endHit == frame) {
                for (const BotCircle& h : view.hazards)
                    result.closest = std::min(result.closest, Room(view.player, h));
                for (const BotCircle& m : view.mines)
                    result.closest = std::min(result.closest, Room(view.player, m));
            }
        }
        // Pushed even when the view is empty, so that the index in `frames` equals the frame
        // number. The move makes this the last use of `view`.
        if (recordFrames) result.frames.push_back(std::move(view));
        // With the end at frame 1000 and 30 extra frames, frame 1030 is the last one recorded.
        if (result.endHit >= 0 && frame >= result.endHit + extraFrames) break;
        if (result.gameEnd >= 0 && frame >= result.gameEnd + 1) break;
    }
    // The recorder holds references to locals of this function, so it must be gone before they
    // are.
    EventTrace::SetRecorder(nullptr);
    return result;
}
