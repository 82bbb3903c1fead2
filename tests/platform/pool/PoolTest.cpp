/*
 * Checks how copies of a template object are handed out, taken back and reused. The fixture keeps
 * the template under an inactive parent, so it stays asleep while its copies run elsewhere.
 * Recycle puts a copy on the shelf of its template, and Spawn takes the oldest one waiting there
 * or makes a new one. Small components count enables and hold references into and out of the tree,
 * which shows whether a copy is fresh, reused or tied to the wrong object.
 */
#include <gtest/gtest.h>

#include "platform/pool/Pool.h"
#include "platform/scene/ReferenceMap.h"
#include "platform/scene/Scene.h"

namespace {
// A component that refers to another object of its tree and counts its enables.
class Linked : public Behaviour<Linked> {
  public:
    GameObject* target = nullptr;
    // Stays 0 while an object waits inactive, so it tells a copy that has run from one that was
    // only made.
    int enables = 0;
    int setting = 0;
    // Points target at its counterpart in the copy when that object was copied along, and leaves
    // it as it is when it lies outside the tree.
    void RemapReferences(const ReferenceMap& map) override { map.Fix(target); }

  protected:
    void OnEnable() override { enables++; }
};

// Gives its own object back to the pool whenever it is switched off, as content that leaves
// the screen does.
class RecyclesItselfOnDisable : public Behaviour<RecyclesItselfOnDisable> {
  protected:
    // This also runs while the pool itself is switching the object off, so Recycle is then entered
    // a second time from within Recycle.
    void OnDisable() override { scene().pool().Recycle(gameObject()); }
};

class ObjectPool : public ::testing::Test {
  protected:
    void SetUp() override {
        templates = &scene.Create("Templates");
        // Done before the template is put underneath, so the template's OnEnable doesn't run, not
        // even when the scene starts.
        templates->SetActive(false);
        original = &scene.Create("rock", templates);
        GameObject& child = scene.Create("crater", original);
        Linked& link = original->AddComponent<Linked>();
        link.target = &child;
        link.setting = 5;
        outside = &scene.Create("outside");
        // The child refers out of the tree while its parent refers to the child, which covers both
        // outcomes of remapping.
        child.AddComponent<Linked>().target = outside;
        scene.Start();
        parent = &scene.Create("level");
    }
    Scene scene;
    // Must stay below scene: members are initialised in the order of their declaration, and this
    // reference is taken from it.
    Pool& pool = scene.pool();
    GameObject* templates = nullptr;
    GameObject* original = nullptr;
    GameObject* outside = nullptr;
    GameObject* parent = nullptr;
};
}  // namespace

TEST_F(ObjectPool, ACopyIsADeepCopyWhoseInnerReferencesPointIntoTheCopy) {
    GameObject& copy = pool.Spawn(*original, parent, {1, 2, 0});
    EXPECT_EQ(copy.Parent(), parent);
    EXPECT_EQ(copy.localPosition, (Vec3{1, 2, 0}));
    EXPECT_EQ(copy.localRotation, Quat::Identity());
    ASSERT_EQ(copy.Children().size(), 1u);
    Linked* link = copy.GetComponent<Linked>();
    EXPECT_EQ(link->target, copy.Children()[0]);
    EXPECT_EQ(link->setting, 5);
    EXPECT_EQ(link->enables, 1);
    EXPECT_EQ(copy.Children()[0]->GetComponent<Linked>()->target, outside);
    EXPECT_EQ(original->GetComponent<Linked>()->enables, 0);  // the template never runs
}

// A reused copy isn't reset: setting stays 9 and doesn't return to the template's 5, and enables
// reaches 2, one for each spawn. Position and rotation come from the new call.
TEST_F(ObjectPool, TheOldestRecycledCopyIsReusedAndKeepsItsFields) {
    GameObject& first = pool.Spawn(*original, parent, {});
    GameObject& second = pool.Spawn(*original, parent, {});
    first.GetComponent<Linked>()->setting = 9;
    pool.Recycle(first);
    pool.Recycle(second);
    EXPECT_FALSE(first.ActiveSelf());
    EXPECT_EQ(pool.RecycledCount(*original), 2u);

    GameObject& again = pool.Spawn(*original, parent, {3, 0, 0}, Quat::Euler(0, 0, 90));
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(again.GetComponent<Linked>()->setting, 9);
    EXPECT_EQ(again.GetComponent<Linked>()->enables, 2);
    EXPECT_EQ(again.localPosition, (Vec3{3, 0, 0}));
    EXPECT_NEAR(again.LocalEulerAngles().z, 90, 1e-3);
}

// Recycle has to take the copy out from under its parent, or it would go with the level when the
// frame carries out the destruction.
TEST_F(ObjectPool, RecycledCopiesSurviveTheDestructionOfTheirFormerParent) {
    GameObject& copy = pool.Spawn(*original, parent, {});
    pool.Recycle(copy);
    scene.Destroy(*parent);
    scene.Frame(0.016f);
    GameObject& again = pool.Spawn(*original, nullptr, {});
    EXPECT_EQ(&again, &copy);
}

TEST_F(ObjectPool, RecyclingAnObjectThePoolDidNotSpawnDestroysIt) {
    // The handle is taken beforehand because the reference can't be used once the object is gone;
    // looking the handle up then gives null.
    ObjectHandle h = outside->Handle();
    pool.Recycle(*outside);
    scene.Frame(0.016f);
    EXPECT_EQ(scene.Get(h), nullptr);
}

// With keeping switched off, Recycle destroys the copy, so the next one is made from the template
// and has its 5 and not the 9 written to the old copy.
TEST_F(ObjectPool, TemplatesThatKeepNoCopiesComeOutFreshEveryTime) {
    pool.SetKeepsCopies(*original, false);
    GameObject& copy = pool.Spawn(*original, parent, {});
    copy.GetComponent<Linked>()->setting = 9;
    ObjectHandle h = copy.Handle();
    pool.Recycle(copy);
    scene.Frame(0.016f);
    EXPECT_EQ(scene.Get(h), nullptr);
    GameObject& fresh = pool.Spawn(*original, parent, {});
    EXPECT_EQ(fresh.GetComponent<Linked>()->setting, 5);
}

// A second entry would let two later spawns hand out the same object.
TEST_F(ObjectPool, RecyclingTwiceKeepsOneEntry) {
    GameObject& copy = pool.Spawn(*original, parent, {});
    pool.Recycle(copy);
    pool.Recycle(copy);
    EXPECT_EQ(pool.RecycledCount(*original), 1u);
}

TEST_F(ObjectPool, AShelfThatNeverRunsDryStillReusesInOrder) {
    // Two copies take turns for a long time: the shelf must keep handing out the oldest.
    GameObject* a = &pool.Spawn(*original, parent, {});
    GameObject* b = &pool.Spawn(*original, parent, {});
    pool.Recycle(*a);
    // Each round starts with a on the shelf and b in use. b is put behind a, Spawn takes a, and
    // swapping the two pointers restores the names for the next round. The shelf holds one or two
    // copies throughout and is never empty.
    for (int i = 0; i < 500; i++) {
        pool.Recycle(*b);
        GameObject& next = pool.Spawn(*original, parent, {});
        ASSERT_EQ(&next, a) << i;
        std::swap(a, b);
    }
    EXPECT_EQ(pool.RecycledCount(*original), 1u);
}

TEST_F(ObjectPool, ReservedCopiesWaitUnstartedAndCountTowardsTheTotal) {
    pool.Spawn(*original, parent, {});
    // The number is a total and not an amount to add: with one copy in use, 3 - 1 = 2 are made.
    // The later call for 2 finds three already and makes none.
    pool.Reserve(*original, 3);
    EXPECT_EQ(pool.RecycledCount(*original), 2u) << "the copy in use counts as one of the three";
    pool.Reserve(*original, 2);
    EXPECT_EQ(pool.RecycledCount(*original), 2u) << "never fewer, never more than asked";
    // Relies on ids growing with each new object: anything below the marker's id was there before
    // this point.
    const int newest = scene.Create("marker").InstanceId();
    for (int k = 0; k < 2; k++) {
        GameObject& reused = pool.Spawn(*original, parent, {});
        EXPECT_LT(reused.InstanceId(), newest) << "made ahead, not now";
        EXPECT_EQ(reused.GetComponent<Linked>()->enables, 1) << "first enabled when spawned";
        EXPECT_EQ(reused.GetComponent<Linked>()->target, reused.Children()[0]);
    }
    EXPECT_EQ(pool.RecycledCount(*original), 0u);

    pool.SetKeepsCopies(*outside, false);
    pool.Reserve(*outside, 2);
    EXPECT_EQ(pool.RecycledCount(*outside), 0u) << "copies it would not keep are not made";
}

TEST_F(ObjectPool, ACopyThatRecyclesItselfWhenSwitchedOffIsShelvedOnce) {
    original->AddComponent<RecyclesItselfOnDisable>();
    // Both ways in: the pool switching it off, and the game switching it off first.
    for (bool byThePool : {true, false}) {
        SCOPED_TRACE(byThePool ? "recycled by the pool" : "switched off by the game");
        GameObject& copy = pool.Spawn(*original, parent, {});
        if (byThePool)
            pool.Recycle(copy);
        else
            copy.SetActive(false);
        EXPECT_EQ(pool.RecycledCount(*original), 1u);
        // Had the nested calls shelved the copy twice, both spawns would return it. With one entry
        // the first gets the copy and the second has to be made.
        GameObject& first = pool.Spawn(*original, parent, {});
        GameObject& second = pool.Spawn(*original, parent, {});
        EXPECT_EQ(&first, &copy);
        EXPECT_NE(&second, &first) << "one copy handed out twice";
        pool.Recycle(second);
        pool.Recycle(first);
        ASSERT_EQ(pool.RecycledCount(*original), 2u);
        pool.Spawn(*original, parent, {});  // the shelf is empty again for the next round
        pool.Spawn(*original, parent, {});
    }
}

TEST_F(ObjectPool, AShelvedCopyDestroyedThisFrameIsNotHandedOutAgain) {
    GameObject& doomed = pool.Spawn(*original, parent, {});
    pool.Recycle(doomed);
    // The copy is now both on the shelf and due for destruction, which the next frame carries out.
    // Spawn has to pass it over, or the object it returns would vanish with that frame.
    scene.Destroy(doomed);
    ObjectHandle spawned = pool.Spawn(*original, parent, {}).Handle();
    scene.Frame(0.016f);
    GameObject* alive = scene.Get(spawned);
    ASSERT_NE(alive, nullptr) << "the spawned copy went with the destroyed one";
    EXPECT_TRUE(alive->ActiveInHierarchy());
}
