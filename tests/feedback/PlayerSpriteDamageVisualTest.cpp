#include "feedback/PlayerSpriteDamageVisual.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pool/Pool.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/feedback/FeedbackRun.h"

namespace {
const Sprite* Head(int state) {
    return Sprite::Get("sprites/cat_head_" + std::to_string(state) + ".svg");
}
const Sprite* Body(int state) {
    return Sprite::Get("sprites/cat_body_" + std::to_string(state) + ".svg");
}

// The player is a template copied by the pool, as in the game, so every check goes through
// the copy's own renderers: a copy still pointing at the template's would fail them all.
// Headgear and body have different numbers of states to show that each clamps on its own.
class PlayerSpriteDamageVisualTest : public FeedbackRun {
  protected:
    void SetUp() override {
        templates.SetActive(false);
        auto& visual = playerTemplate.AddComponent<PlayerSpriteDamageVisual>();
        visual.headgear = &scene.Create("Head", &playerTemplate).AddComponent<SpriteRenderer>();
        visual.body = &scene.Create("Body", &playerTemplate).AddComponent<SpriteRenderer>();
        visual.blinkSprites = {
            &scene.Create("Visor", &playerTemplate).AddComponent<SpriteRenderer>()};
        visual.headgearState = {Head(0), Head(1), Head(2)};
        visual.bodyState = {Body(0), Body(1), Body(2), Body(3)};
        lives.lives = 9;  // enough lives that the run goes on through every case
        Launch();
    }
    void SpawnPlayer() { player = &scene.pool().Spawn(playerTemplate, nullptr, {}); }
    SpriteRenderer& Renderer(const char* name) const {
        return *player->FindChild(name)->GetComponent<SpriteRenderer>();
    }
    // 'D' while the headgear is dimmed, 'W' while it is plain white.
    char Look() const { return Renderer("Head").colour == Colour::White() ? 'W' : 'D'; }

    GameObject& templates = scene.Create("Templates");
    GameObject& playerTemplate = scene.Create("Player", &templates);
    GameObject* player = nullptr;
};

struct StateCase {
    const char* name;
    bool lifeSupport;
    std::vector<int> headgear;  // the state shown after each lost life
    std::vector<int> body;
};
}  // namespace

TEST_F(PlayerSpriteDamageVisualTest,
       EachLostLifeShowsTheNextStateAndStatesPastTheLastSpriteShowTheLast) {
    const StateCase table[] = {
        {"without life support", false, {1, 2, 2, 2}, {1, 2, 3, 3}},
        // The extra life goes first and keeps the undamaged look, but still blinks.
        {"with life support", true, {0, 1, 2, 2}, {0, 1, 2, 3}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        if (row.lifeSupport) scene.store().SetInt(SaveKeys::PowerUp(SaveKeys::LifeSupport), 0);
        SpawnPlayer();
        StartRun();
        EXPECT_EQ(Renderer("Head").sprite, Head(0));
        EXPECT_EQ(Renderer("Body").sprite, Body(0));
        for (size_t i = 0; i < row.headgear.size(); i++) {
            SCOPED_TRACE(testing::Message() << "lost life " << i + 1);
            LoseLives(1);
            EXPECT_EQ(Renderer("Head").sprite, Head(row.headgear[i]));
            EXPECT_EQ(Renderer("Body").sprite, Body(row.body[i]));
            EXPECT_EQ(Look(), 'D');
        }
        scene.pool().Recycle(*player);
    }
}

// With frames of 0.05 s a blink is dim for two frames, white for three, four times over, and
// white from then on.
TEST_F(PlayerSpriteDamageVisualTest,
       LosingALifeDuringABlinkRestartsItFromItsFirstStepWithTheNextState) {
    constexpr float blinkFrame = 0.05f;
    SpawnPlayer();
    StartRun();
    Frames(1, blinkFrame);
    LoseLives(1);
    // Just turned white. A first blink left running would dim the headgear again 0.15 s
    // later, in the middle of the new blink's white part.
    Frames(2, blinkFrame);
    LoseLives(1);
    EXPECT_EQ(Renderer("Head").sprite, Head(2));

    std::string looks(1, Look());
    std::string visor(1, Renderer("Visor").colour.a < 1 ? 'D' : 'W');
    for (int i = 0; i < 21; i++) {
        Frames(1, blinkFrame);
        looks += Look();
        visor += Renderer("Visor").colour.a < 1 ? 'D' : 'W';
    }
    EXPECT_EQ(looks, "DDWWWDDWWWDDWWWDDWWWWW");
    EXPECT_EQ(visor, looks);
    EXPECT_EQ(Renderer("Body").colour, Colour::White());  // the body never blinks
}

TEST_F(PlayerSpriteDamageVisualTest, ARevivePutsBackTheUndamagedSpritesAndStopsTheBlink) {
    SpawnPlayer();
    StartRun();
    LoseLives(2);
    game.Revive();
    EXPECT_EQ(Renderer("Head").sprite, Head(0));
    EXPECT_EQ(Renderer("Body").sprite, Body(0));
    for (int i = 0; i < 12; i++) {
        EXPECT_EQ(Look(), 'W');
        EXPECT_EQ(Renderer("Visor").colour, Colour::White());
        Frames(1);
    }
    LoseLives(1);  // the count starts over from the undamaged state
    EXPECT_EQ(Renderer("Head").sprite, Head(1));
}

TEST_F(PlayerSpriteDamageVisualTest, ARecycledPlayerStopsListeningAndANewRunStartsUndamaged) {
    const size_t listenersBefore = PlayerLives::OnLoseLife.ListenerCount();
    SpawnPlayer();
    StartRun();
    LoseLives(2);
    scene.pool().Recycle(*player);
    EXPECT_EQ(PlayerLives::OnLoseLife.ListenerCount(), listenersBefore);
    EXPECT_EQ(GameStateManager::OnGameStart.ListenerCount(), 1u);  // the lives' own

    // The copy comes back with the sprites it had, and its enable resets them.
    SpawnPlayer();
    EXPECT_EQ(Renderer("Head").sprite, Head(0));
    EXPECT_EQ(Look(), 'W');
}
