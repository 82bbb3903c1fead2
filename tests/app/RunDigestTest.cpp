/*
 * Builds the same small world afresh for each digest, applies one change and compares the texts
 * line by line. A change has to show in the line of its own part and in the line named digest, and
 * leave the other lines as they were. That way two differing digests point to the part of the
 * state that differs.
 */
#include "app/RunDigest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/ui/Label.h"

namespace {
// A small world: a turned rock, a score label and two saved keys, set in either order.
std::string Digest(const std::function<void(Scene&)>& change, bool keysBackwards = false) {
    // A fixed seed and a store in memory keep earlier runs and saved files out of the result.
    Scene scene(7);
    scene.SetStore(Store::InMemory());
    GameObject& rock = scene.Create("Rock");
    rock.localPosition = Vec3{1, 2, 0};
    rock.localRotation = Quat::Euler({0, 0, 30});
    scene.Create("Score").AddComponent<Label>().text = "12";
    if (keysBackwards) {
        scene.store().SetInt("Shard", 5);
        scene.store().SetString("Level", "Tent");
    } else {
        scene.store().SetString("Level", "Tent");
        scene.store().SetInt("Shard", 5);
    }
    // Runs after the world is complete, so changes can rely on the rock being the first root and
    // the score the second.
    change(scene);
    return RunDigest::Text(scene);
}

std::string Line(const std::string& digest, const std::string& name) {
    // For an unknown name find gives npos and substr throws, so an absent line fails the test
    // instead of comparing as empty.
    const size_t at = digest.find(name + ' ');
    return digest.substr(at, digest.find('\n', at) - at);
}
}  // namespace

TEST(RunDigest, EachPartOfTheStateChangesItsOwnLineAndTheWholeDigest) {
    const std::string plain = Digest([](Scene&) {});
    EXPECT_EQ(plain, Digest([](Scene&) {}));
    EXPECT_EQ(plain, Digest([](Scene&) {}, true)) << "the store's own order must not count";
    const struct {
        const char* what;
        const char* line;
        std::function<void(Scene&)> change;
    } cases[] = {
        {"a draw taken", "random", [](Scene& s) { s.random.Range(0, 10); }},
        {"an object a hair's breadth away", "objects",
         [](Scene& s) {
             // This literal becomes the next float above 2, so a digest written with six decimals
             // would not notice the move.
             s.Roots()[0]->localPosition = Vec3{1, 2.0000002f, 0};
         }},
        {"an object turned", "objects",
         [](Scene& s) {
             s.Roots()[0]->localRotation = Quat::Euler({0, 0, 31});
         }},
        {"the score shown", "objects",
         [](Scene& s) { s.Roots()[1]->GetComponent<Label>()->text = "13"; }},
        {"a saved value", "store", [](Scene& s) { s.store().SetInt("Shard", 6); }},
        {"a saved key more", "store", [](Scene& s) { s.store().SetInt("Star", 0); }},
    };
    for (const auto& c : cases) {
        const std::string changed = Digest(c.change);
        EXPECT_NE(Line(changed, c.line), Line(plain, c.line)) << c.what;
        EXPECT_NE(Line(changed, "digest"), Line(plain, "digest")) << c.what;
        // Every line but the digest's own is listed here, and the row's own part is skipped.
        for (const char* other : {"frames", "time", "random", "objects", "store"}) {
            if (std::string(other) == c.line) continue;
            EXPECT_EQ(Line(changed, other), Line(plain, other)) << c.what << ": " << other;
        }
    }
}
