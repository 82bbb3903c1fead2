/*
 * Checks the sounds, button feedback, screen intros, backgrounds and pickup effects of the
 * complete game. The fixture launches the scene past the privacy gate, notes which effects sound
 * right after the start, and then runs frames until touches are accepted. Tests find components by
 * walking the object tree, act through the UI or by calling game objects directly, and read the
 * result from sprites, labels, audio players and the store. Frames are stepped by hand, so the
 * timing of an effect is checked at chosen moments.
 */
#include "scene/SceneFeel.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "audio/SoundManager.h"
#include "core/GameStateManager.h"
#include "core/SaveKeys.h"
#include "level/BGChanger.h"
#include "level/LevelInfo.h"
#include "level/StarScroller.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioPlayer.h"
#include "level/LevelSpawner.h"
#include "platform/physics/CircleCollider.h"
#include "platform/pool/Pool.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonPress.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"
#include "player/Collectible.h"
#include "scene/GameScene.h"
#include "feedback/PickupBurst.h"
#include "ui/LevelSelectUI.h"
#include "ui/OptionsUI.h"

namespace {
// The whole game as it launches, past the privacy gate.
class Feel : public ::testing::Test {
  protected:
    // The launch effects are read before the first frame: the frames below cover 0.8 s, in which a
    // short clip could end and go unnoticed.
    Feel() {
        scene.store().SetInt(SaveKeys::AcceptedPolicy, 0);
        g = GameScene::Build(scene);
        scene.Start();
        // Launching unlocked the first level for free: that is no purchase.
        launchEffects = EffectsPlaying();
        for (int i = 0; i < 8; i++) scene.Frame(0.1f);  // past the touch block of the switch
    }
    // Adds matches with a parent before its children and takes one component of type T per object.
    // It does not look at whether an object is active.
    template <class T>
    void Collect(GameObject& object, std::vector<T*>& out) {
        if (T* t = object.GetComponent<T>()) out.push_back(t);
        for (GameObject* child : object.Children()) Collect(*child, out);
    }
    template <class T>
    std::vector<T*> All() {
        std::vector<T*> out;
        for (GameObject* root : scene.Roots()) Collect(*root, out);
        return out;
    }
    // Lists the clips sounding at this moment, in the order of the players. Tests compare the
    // whole list, so an extra sound fails them as surely as a missing one.
    std::vector<std::string> EffectsPlaying() const {
        std::vector<std::string> out;
        for (AudioPlayer* player : g.soundManager->SfxPlayers())
            if (player->IsPlaying()) out.push_back(player->PlayingClip()->Name());
        return out;
    }

    // The scene is declared first because the UI system is constructed from it, and members are
    // destroyed in reverse order, so the scene outlives both of its users.
    Scene scene;
    GameScene g;
    UiSystem ui{scene};
    std::vector<std::string> launchEffects;
};

// A sample at the rail means the clip clipped somewhere on its way to the file.
bool ReachesFullScale(const AudioClip& clip) {
    // The samples are 16 bit, and the lower test also catches -32768. A peak of 32766 still
    // passes.
    for (int16_t v : clip.Samples())
        if (v >= 32767 || v <= -32767) return true;
    return false;
}
}  // namespace

TEST_F(Feel, TheMenuMusicPlaysAndEveryClipOfTheGameIsThere) {
    ASSERT_TRUE(g.soundManager);
    EXPECT_EQ(g.soundManager->BgmPlayer()->PlayingClip(), g.soundManager->GetBGMClip("Menu"));
    // These names are the lookup keys for the clips. Each clip must last longer than 0.05 s, and
    // the upper limits leave 0.01 s of slack above one second, or two for the move loop.
    for (const char* name :
         {"Button", "Move", "Direction Switch", "Direction Switch Hold", "Shooting Star", "Hit",
          "Last Life Warning", "Death", "Shard", "Star", "Purchase", "Start Level"}) {
        const AudioClip* clip = g.soundManager->GetSFXClip(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->Length(), 0.05f) << name;
        // The move loop is two seconds, to breathe slowly under a whole run.
        EXPECT_LT(clip->Length(), std::string_view(name) == "Move" ? 2.01f : 1.01f) << name;
        EXPECT_FALSE(ReachesFullScale(*clip)) << name;
    }
    // The loops are stored compressed (ADPCM): every block must decode, or a loop comes out
    // short and jumps where it comes round.
    const struct {
        const char* name;
        size_t seconds;
    } loops[] = {{"Menu", 40}, {"Game", 90}};
    for (const auto& loop : loops) {
        const AudioClip* clip = g.soundManager->GetBGMClip(loop.name);
        ASSERT_TRUE(clip) << loop.name;
        EXPECT_EQ(clip->Channels(), 1) << loop.name;
        // The length is checked to the exact frame: at a rate of 22050 Hz, for instance, the 40
        // second loop would need 882000 frames.
        EXPECT_EQ(clip->Frames(), loop.seconds * static_cast<size_t>(clip->SampleRate()))
            << loop.name;
        EXPECT_FALSE(ReachesFullScale(*clip)) << loop.name;
    }
}

TEST_F(Feel, EveryButtonGivesUnderAFingerAndClicksWithTheButtonSound) {
    const std::vector<Button*> buttons = All<Button>();
    ASSERT_FALSE(buttons.empty());
    for (Button* button : buttons)
        EXPECT_TRUE(button->gameObject().GetComponent<ButtonPress>()) << button->gameObject().name;

    GameObject* play = scene.FindActive("Play Button");
    ASSERT_TRUE(play);
    const auto centre = ui.CentreOf(*play);
    ASSERT_TRUE(centre);
    // The press and the release are checked apart: the finger going down darkens the button
    // without a sound, and the click and the change of screen come with the release.
    ui.PointerDown(*centre);
    EXPECT_TRUE(play->GetComponent<ButtonPress>()->Pressed());
    EXPECT_LT(play->GetComponent<Image>()->colour.r, 1);
    EXPECT_TRUE(EffectsPlaying().empty());
    ui.PointerUp(*centre);
    EXPECT_EQ(EffectsPlaying(), (std::vector<std::string>{"Button"}));
    EXPECT_TRUE(g.screens.levelSelect->Shown());
}

TEST_F(Feel, ScreensThatOpenComeInAndTheAlwaysShownOnesDoNot) {
    EXPECT_EQ(g.screens.levelSelect->introSeconds, SceneFeel::screenIntroSeconds);
    // A screen that is on show the whole time has nothing to come in from, so the background and
    // the input block below keep an intro of 0.
    EXPECT_EQ(g.screens.pause->introSeconds, SceneFeel::screenIntroSeconds);
    EXPECT_EQ(g.screens.background->introSeconds, 0);
    EXPECT_EQ(g.screens.inputBlock->introSeconds, 0);
}

TEST_F(Feel, TheStarFieldIsFullFromTheStartAndTheMenuBackgroundFollowsTheLevels) {
    const std::vector<StarScroller*> scrollers = All<StarScroller>();
    ASSERT_EQ(scrollers.size(), 1u);
    const auto* stars = scrollers[0]->gameObject().GetComponent<ParticleSystem>();
    ASSERT_TRUE(stars);
    EXPECT_GT(stars->Particles().size(), 50u);
    EXPECT_EQ(stars->forceOverLifetime.yMultiplier, 0);
    g.gameStateManager->InGame();
    // No frame runs between InGame() and this check, so the force has to change with the switch of
    // state itself and not at a later update.
    EXPECT_LT(stars->forceOverLifetime.yMultiplier, 0);

    const std::vector<BGChanger*> changers = All<BGChanger>();
    ASSERT_EQ(changers.size(), 1u);
    EXPECT_TRUE(changers[0]->gameObject().IsDescendantOf(g.screens.background->gameObject()));
}

TEST_F(Feel, TheMenuBackgroundShowsTheBrowsedLevelsPicture) {
    // Neighbouring levels may share a picture: browse to the first one with another.
    size_t other = 1;
    while (other < g.level.levels.size() && g.level.levels[other]->bg == g.level.levels[0]->bg)
        other++;
    // If the levels all had the same picture, other would equal the size here, and the test must
    // stop before it is used as an index.
    ASSERT_LT(other, g.level.levels.size());
    const Image* picture =
        g.screens.background->gameObject().FindChild("Background")->GetComponent<Image>();
    scene.store().SetInt(SaveKeys::LevelUnlocked(g.level.levels[other]->name), 0);
    g.gameStateManager->LevelSelect();
    // Checked before browsing, so that the change seen afterwards comes from Navigate and not from
    // opening the screen.
    EXPECT_EQ(picture->sprite, g.level.levels[0]->bg);
    g.screens.levelSelectUI->Navigate(static_cast<int>(other));
    EXPECT_EQ(picture->sprite, g.level.levels[other]->bg);
}

TEST_F(Feel, TheFreeFirstLevelPlaysNothingAndABoughtLevelPlaysPurchase) {
    EXPECT_TRUE(launchEffects.empty());
    ASSERT_GE(g.level.levels.size(), 2u);
    // The balances are set high so that the price does not stand in the way of the unlock.
    scene.store().SetInt(SaveKeys::Star, 99);
    scene.store().SetInt(SaveKeys::Shard, 9999);
    g.gameStateManager->LevelSelect();
    g.screens.levelSelectUI->Navigate(1);
    g.screens.levelSelectUI->Unlock();
    // Unlock() was called directly and not by a tap, so no button click joins the purchase sound
    // in the list.
    EXPECT_EQ(EffectsPlaying(), (std::vector<std::string>{"Purchase"}));
}

TEST_F(Feel, TheOptionsSwitchTheSoundAtOnce) {
    const std::vector<OptionsUI*> options = All<OptionsUI>();
    ASSERT_EQ(options.size(), 1u);
    SoundManager& sound = *g.soundManager;
    sound.ButtonSound();  // an effect player of its own exists now
    options[0]->Toggle("SFX");
    // The SFX switch must reach both the one-shot player and the separate effect players, and
    // leave the music alone.
    EXPECT_TRUE(sound.IsSfxMuted());
    EXPECT_TRUE(sound.OneShotSfxPlayer()->mute);
    EXPECT_TRUE(sound.SfxPlayers()[0]->mute);
    EXPECT_FALSE(sound.BgmPlayer()->mute);
    options[0]->Toggle("Music");
    EXPECT_TRUE(sound.BgmPlayer()->mute);
    EXPECT_TRUE(sound.BgmPlayer()->IsPlaying());  // muted, not stopped
    // Toggle flips the setting, so a second call for each name must bring the sound back on the
    // same players.
    options[0]->Toggle("SFX");
    options[0]->Toggle("Music");
    EXPECT_FALSE(sound.OneShotSfxPlayer()->mute);
    EXPECT_FALSE(sound.SfxPlayers()[0]->mute);
    EXPECT_FALSE(sound.BgmPlayer()->mute);
}

// A picked-up star or shard still grows and fades by the rules, but what grows is a thin ring
// that is gone long before the fade ends; a copy back from the pool shows its own picture.
TEST_F(Feel, APickupGrowsAsAShortLivedRingAndComesBackFromThePoolAsItself) {
    // The contacts are reported by hand with this collider, so the test does not depend on the
    // physics bringing the two together.
    GameObject& player = scene.Create("Test Player");
    player.tag = "Player";
    CircleCollider& body = player.AddComponent<CircleCollider>();
    // Templates without a burst are skipped, so the loop alone could pass without testing
    // anything; the count at the end rules that out.
    int checked = 0;
    for (GameObject* content : g.level.levelSpawner->levelContents) {
        PickupBurst* burst = content->GetComponent<PickupBurst>();
        if (!burst) continue;
        SCOPED_TRACE(content->name);
        GameObject& copy = scene.pool().Spawn(*content, nullptr, {0, 30, 0});
        SpriteRenderer& look = *copy.GetComponent<SpriteRenderer>();
        // Remembered before the contact, which swaps the sprite for the ring, so that the
        // respawned copy can be compared with it.
        const Sprite* own = look.sprite;
        ASSERT_NE(own, nullptr);
        ASSERT_NE(burst->ringSprite, nullptr);
        // A pickup has two parts that hear the contact: Collectible starts the growing and fading,
        // and PickupBurst changes the picture. Both must be told for the effect to be complete.
        copy.GetComponent<Collectible>()->OnContactBegin(body);
        copy.GetComponent<PickupBurst>()->OnContactBegin(body);
        EXPECT_EQ(look.sprite, burst->ringSprite);
        // Five steps make 0.5 s, when the ring must be gone but the fade still running. Eight more
        // make 1.3 s, by which time the copy must be back in the pool.
        for (int i = 0; i < 5; i++) scene.Frame(0.1f);
        EXPECT_EQ(look.sprite, nullptr) << "the ring is gone after half a second";
        EXPECT_GT(look.colour.a, 0) << "while the pickup itself still fades";
        EXPECT_GT(Vec3(copy.localScale).x, Vec3(content->localScale).x);
        for (int i = 0; i < 8; i++) scene.Frame(0.1f);
        ASSERT_TRUE(copy.inPool) << "recycled at the end of its fade";
        // The first use left the sprite null, so a copy reused from the pool shows its picture
        // only if that was restored.
        GameObject& again = scene.pool().Spawn(*content, nullptr, {0, 30, 0});
        EXPECT_EQ(again.GetComponent<SpriteRenderer>()->sprite, own);
        scene.pool().Recycle(again);
        checked++;
    }
    EXPECT_EQ(checked, 6) << "the shard and the five stars";
}

// A shard is booked at once, but the HUD's count goes up when its flying copy reaches it.
TEST_F(Feel, APickedUpShardFliesToTheCounterWhichCountsUpAsItLands) {
    g.gameStateManager->LevelSelect();
    g.screens.levelSelectUI->SelectLevel();
    g.gameStateManager->InGame();
    // Set after the run has begun and before the pickups, so the store and the counter are
    // compared from a known 41.
    scene.store().SetInt(SaveKeys::Shard, 41);
    GameObject& player = scene.Create("Test Player");
    player.tag = "Player";
    CircleCollider& body = player.AddComponent<CircleCollider>();
    GameObject* shard = nullptr;
    for (GameObject* content : g.level.levelSpawner->levelContents)
        if (content->name == "shard") shard = content;
    ASSERT_NE(shard, nullptr);
    // Held by reference, so the later checks read the label's current text.
    const Label& count = *scene.FindActive("Shard Count")->GetComponent<Label>();
    GameObject* flying = g.screens.inGame->gameObject().FindChild("Flying Shard 1");
    ASSERT_NE(flying, nullptr);
    // Both pickups happen without a frame in between, so two shards are in flight together: the
    // store must already say 43 while the label still says 41.
    for (int pickup = 0; pickup < 2; pickup++) {
        GameObject& copy = scene.pool().Spawn(*shard, nullptr, {0, 0, 0});
        copy.GetComponent<Collectible>()->OnContactBegin(body);
        copy.GetComponent<PickupBurst>()->OnContactBegin(body);
    }
    EXPECT_EQ(scene.store().GetInt(SaveKeys::Shard, 0), 43) << "booked at the pickup";
    EXPECT_EQ(count.text, "41") << "both still on their way";
    EXPECT_TRUE(flying->ActiveSelf());
    // Seven steps make 0.7 s, enough for both flights to land and for the label to catch up with
    // the store.
    for (int i = 0; i < 7; i++) scene.Frame(0.1f);
    EXPECT_EQ(count.text, "43");
    EXPECT_FALSE(flying->ActiveSelf()) << "landed, and back in its place for the next";
}
