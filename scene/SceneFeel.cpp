/*
 * Adds motion, sparks, sound and touch feedback to a scene whose level and screens already exist.
 * Build makes the star field and three spark systems, then hands those systems to the level's
 * pickups and the player, so many objects share one emitter instead of owning their own. Level
 * objects get their behaviour by name, while buttons and screens are found by walking the UI tree.
 * It has to run after both are filled, since objects added later are not visited.
 */
#include "scene/SceneFeel.h"

#include <string_view>
#include <vector>

#include "audio/SoundManager.h"
#include "feedback/ScreenIntroMotion.h"
#include "level/BGChanger.h"
#include "level/ContinuousRotate.h"
#include "level/LevelSpawner.h"
#include "level/RandomScale.h"
#include "level/StarScroller.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/text/NoCase.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonPress.h"
#include "platform/ui/Screen.h"
#include "level/BackdropDrift.h"
#include "scene/GameScene.h"
#include "feedback/HazardMarks.h"
#include "feedback/HitBurst.h"
#include "feedback/PickupBurst.h"
#include "feedback/PickupFlight.h"
#include "feedback/VibrationFeedback.h"
#include "scene/ScreenKit.h"

namespace {
// Between the run's backdrop (-100) and the level's content (10 and up).
constexpr int starFieldOrder = -90;
constexpr int pickupSparkOrder = 15;  // over the pickups, under the cat
constexpr int hitSparkOrder = 25;     // over the cat

void BuildStarField(Scene& scene) {
    GameObject& field = scene.Create("Star Field");
    // A little above the view's middle: stars that fall during a run come in from the top.
    field.localPosition = {0, 1, 0};
    ParticleSystem& stars = field.AddComponent<ParticleSystem>();
    stars.sprite = Sprite::Get("sprites/particle_glow.svg");
    stars.sortingOrder = starFieldOrder;
    stars.maxParticles = 220;
    // At 22 stars a second living 4 to 7 seconds, about 121 are alive on average and 154 at most,
    // so the cap of 220 leaves room. Raising the rate or the lifetimes means checking the cap
    // again.
    stars.rateOverTime = 22;
    stars.emitBox = {6.2f, 13};
    stars.lifetime = {4, 7};
    stars.startSize = {0.035f, 0.1f};
    stars.startSpeed = {0, 0.04f};
    stars.startColourA = Colour::White(0.95f);
    stars.startColourB = ScreenKit::Hex(0x9FB4FF, 0.4f);
    stars.fadeIn = 0.2f;
    stars.fadeOut = 0.3f;
    // Without this the sky would start empty and take several seconds to fill.
    stars.prewarm = true;
    stars.coversView = true;
    field.AddComponent<StarScroller>();
}

ParticleSystem& BuildSparks(Scene& scene, const char* name, int order, Colour a, Colour b,
                            Vec2 speed) {
    ParticleSystem& sparks = scene.Create(name).AddComponent<ParticleSystem>();
    sparks.sprite = Sprite::Get("sprites/particle_spark.svg");
    sparks.sortingOrder = order;
    sparks.maxParticles = 120;
    sparks.emitting = false;  // bursts only
    sparks.lifetime = {0.35f, 0.7f};
    sparks.startSize = {0.2f, 0.42f};
    sparks.startSpeed = speed;
    sparks.startColourA = a;
    sparks.startColourB = b;
    sparks.fadeIn = 0;
    sparks.fadeOut = 0.6f;
    // Sparks shrink as they die: one that starts at 0.42 ends near 0.13.
    sparks.endSizeFactor = 0.3f;
    sparks.randomRotation = true;
    return sparks;
}

void Spin(GameObject& object, Vec2 speed, Vec2 scale) {
    ContinuousRotate& rotate = object.AddComponent<ContinuousRotate>();
    rotate.randomStartRotate = true;
    rotate.randomDir = true;
    rotate.rotateSpdRange = speed;
    // A range of exactly {1, 1} means no size variation, so the component is left out, as for
    // mines.
    if (scale.x != 1 || scale.y != 1) object.AddComponent<RandomScale>().scaleRange = scale;
}

// Ties a pickup to the spark system it shares with others of its kind. The burst keeps plain
// pointers, so the sparks and the flight must live as long as the pickup. The pickup's present
// sprite is recorded as its resting look, so its art has to be set before this runs.
void AddBurst(GameObject& pickup, ParticleSystem& sparks, const char* ring, PickupFlight* flight) {
    PickupBurst& burst = pickup.AddComponent<PickupBurst>();
    burst.bursts = &sparks;
    burst.flight = flight;
    if (const SpriteRenderer* look = pickup.GetComponent<SpriteRenderer>())
        burst.restingSprite = look->sprite;
    burst.ringSprite = Sprite::Get(ring);
}

// The art of the hazards and pickups, each with its marked variant beside it (made by
// tools/make_marked_art.py).
void PairMarkedArt() {
    for (const char* art : {"asteroid_a", "asteroid_b", "asteroid_c", "moving_asteroid", "mine",
                            "mine_armed", "shooting_star", "star", "shard"})
        Sprite::SetMarked(std::string("sprites/") + art + ".svg",
                          std::string("sprites/") + art + "_marked.svg");
}

// The level's content: rocks tumble and differ in size; mines turn slowly; pickups twirl. All
// of it shows its marks to a player who asks for them.
void DecorateContent(const std::vector<GameObject*>& contents, ParticleSystem& starSparks,
                     ParticleSystem& shardSparks, PickupFlight* flight) {
    PairMarkedArt();
    // Every object gets hazard marks, even one whose name matches no branch below. Names are
    // compared without regard to case, some by prefix and some in full: "Asteroid 2" spins as a
    // rock, but "Mine 2" would get no spin.
    for (GameObject* content : contents) {
        content->AddComponent<HazardMarks>();
        const std::string_view name = content->name;
        if (NoCase::StartsWith(name, "asteroid")) {
            Spin(*content, {8, 28}, {0.85f, 1.15f});
        } else if (NoCase::StartsWith(name, "moving asteroid")) {
            // The spin goes on the child, so the root that carries it keeps its own rotation and
            // scale. Without a child of that name nothing turns.
            if (GameObject* body = content->FindChild("Asteroid"))
                Spin(*body, {25, 60}, {0.9f, 1.1f});
        } else if (NoCase::Equal(name, "mine")) {
            Spin(*content, {10, 20}, {1, 1});
        } else if (NoCase::Equal(name, "shard")) {
            AddBurst(*content, shardSparks, "sprites/pickup_burst_shard.svg", flight);
        } else if (NoCase::StartsWith(name, "star")) {
            AddBurst(*content, starSparks, "sprites/pickup_burst_star.svg", flight);
        }
    }
}

// Visits the object and then its children, down the whole tree. A second pass over the same tree
// would add another press component and another click sound to each button.
void FeelButtons(GameObject& object, SoundManager* sound) {
    if (Button* button = object.GetComponent<Button>()) {
        object.AddComponent<ButtonPress>();
        // First, so the click is heard before the button switches the screen away.
        if (sound)
            button->onClick.insert(button->onClick.begin(), [sound] { sound->ButtonSound(); });
    }
    // Only screens hidden at this moment get the intro values; one already on show keeps its own.
    if (Screen* screen = object.GetComponent<Screen>(); screen && !screen->Shown()) {
        screen->introSeconds = SceneFeel::screenIntroSeconds;
        screen->introSlide = SceneFeel::screenIntroSlide;
    }
    for (GameObject* child : object.Children()) FeelButtons(*child, sound);
}
}  // namespace

void SceneFeel::Build(Scene& scene, const GameScene& game, GameObject& ui,
                      GameObject& runBackdrop) {
    BuildStarField(scene);
    ParticleSystem& starSparks =
        BuildSparks(scene, "Star Sparks", pickupSparkOrder, ScreenKit::Hex(0xFFD54A),
                    ScreenKit::Hex(0xFFF3B0), {0.8f, 2.2f});
    ParticleSystem& shardSparks =
        BuildSparks(scene, "Shard Sparks", pickupSparkOrder, ScreenKit::Hex(0x4FE3FF),
                    Colour::White(), {0.8f, 2.2f});
    ParticleSystem& hitSparks =
        BuildSparks(scene, "Hit Sparks", hitSparkOrder, ScreenKit::Hex(0xFF8A3D),
                    ScreenKit::Hex(0xFF2D45), {1.2f, 3.0f});
    if (LevelSpawner* spawner = game.level.levelSpawner) {
        // The flight component sits on the in-game screen's object; without that screen the
        // pickups are given null.
        PickupFlight* flight =
            game.screens.inGame ? game.screens.inGame->gameObject().GetComponent<PickupFlight>() : nullptr;
        DecorateContent(spawner->levelContents, starSparks, shardSparks, flight);
        // Only the player present now gets the hit sparks; one assigned to the spawner later would
        // need its own HitBurst.
        if (spawner->curPlayer) spawner->curPlayer->AddComponent<HitBurst>().bursts = &hitSparks;
    }
    scene.Create("Vibration").AddComponent<VibrationFeedback>();
    runBackdrop.AddComponent<BackdropDrift>();
    if (game.screens.background)
        if (GameObject* picture = game.screens.background->gameObject().FindChild("Background"))
            picture->AddComponent<BGChanger>();
    FeelButtons(ui, game.soundManager);
    ui.AddComponent<ScreenIntroMotion>();
}
