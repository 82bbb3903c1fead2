/*
 * Spawns a pooled copy of every entry in the built game scene's content list and checks the
 * enabled sprite renderers on it for marked art. A round writes the colour-blind setting first and
 * spawns afterwards, so the copies come up under the setting being tested. It then recycles them
 * before the next round begins.
 */
#include "feedback/HazardMarks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SaveKeys.h"
#include "level/LevelSpawner.h"
#include "platform/pool/Pool.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "scene/GameScene.h"

namespace {
// The whole game's content as a run spawns it.
class HazardMarksTest : public ::testing::Test {
  protected:
    HazardMarksTest() {
        scene.store().SetInt(SaveKeys::AcceptedPolicy, 0);
        g = GameScene::Build(scene);
        scene.Start();
    }
    // The sprites of one spawned copy of each kind of content, its children's too.
    std::vector<SpriteRenderer*> Spawned() {
        std::vector<SpriteRenderer*> out;
        for (GameObject* content : g.level.levelSpawner->levelContents) {
            GameObject& copy = scene.pool().Spawn(*content, nullptr, {0, 30, 0});
            Collect(copy, out);
            copies.push_back(&copy);
        }
        return out;
    }
    void Collect(GameObject& o, std::vector<SpriteRenderer*>& out) {
        // A disabled renderer is left out, but the walk still goes on to its children.
        if (SpriteRenderer* s = o.GetComponent<SpriteRenderer>(); s && s->Enabled())
            out.push_back(s);
        for (GameObject* child : o.Children()) Collect(*child, out);
    }
    void RecycleAll() {
        for (GameObject* copy : copies) scene.pool().Recycle(*copy);
        // Emptied so that the next round does not recycle these copies a second time.
        copies.clear();
    }

    Scene scene;
    GameScene g;
    std::vector<GameObject*> copies;
};

TEST_F(HazardMarksTest, EveryHazardAndPickupShowsMarkedArtOnlyWhileThePlayerAsksForIt) {
    // The round with nothing stored has to come first, because no later round removes the key
    // again.
    for (int stored : {-1, 1, 0}) {  // -1: nothing stored
        SCOPED_TRACE(stored);
        if (stored >= 0) scene.store().SetInt(SaveKeys::ColourBlind, stored);
        int marked = 0;
        for (SpriteRenderer* s : Spawned()) {
            ASSERT_NE(s->sprite, nullptr) << s->gameObject().name;
            EXPECT_NE(s->sprite->Marked(), nullptr) << s->sprite->Path() << " has marked art";
            EXPECT_EQ(s->marked, stored == 1) << s->gameObject().name;
            marked += s->marked;
        }
        // With 1 stored, this also fails when no renderer was collected, a case in which the loop
        // above would check nothing.
        EXPECT_EQ(marked > 0, stored == 1);
        RecycleAll();
    }
}
}  // namespace
