/*
 * Pins the order in which a scene calls its components, from creation through frames to teardown,
 * then checks the object tree, world transforms and Euler angles. Probe components write their
 * callbacks into one shared list, and a test compares that list, or its tail, with the expected
 * one. Tests clear the list between steps to see only what the next step causes, so adding or
 * dropping a clear changes what the comparisons after it must expect.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Scene.h"

namespace {
// Global, so it outlives the scenes and can take the callbacks of one being torn down. Tests that
// use Probe without the Lifecycle fixture have to clear it themselves.
std::vector<std::string> calls;

// Records every callback it gets, as "<object>.<callback>".
class Probe : public Behaviour<Probe> {
  public:
    // A hook runs after its callback is recorded, so whatever it causes stands later in the list
    // than the callback itself.
    std::function<void(Probe&)> onEnable, onDisable, onDestroy;

    void Update() override { Record("Update"); }

  protected:
    void OnCreate() override { Record("Create"); }
    void OnEnable() override {
        Record("Enable");
        if (onEnable) onEnable(*this);
    }
    void OnStart() override { Record("Start"); }
    void OnDisable() override {
        Record("Disable");
        if (onDisable) onDisable(*this);
    }
    void OnDestroy() override {
        Record("Destroy");
        if (onDestroy) onDestroy(*this);
    }

  private:
    // Reads the object's name, so the object must still be alive during OnDestroy.
    void Record(const char* what) { calls.push_back(gameObject().name + "." + what); }
};

class Lifecycle : public ::testing::Test {
  protected:
    void SetUp() override { calls.clear(); }
    Scene scene;
};

using Calls = std::vector<std::string>;
}  // namespace

TEST_F(Lifecycle, SceneStartRunsEveryCreationBeforeAnyFirstStart) {
    scene.Create("a").AddComponent<Probe>();
    scene.Create("b").AddComponent<Probe>();
    scene.Start();
    // Creation and enabling go object by object, while starts and updates wait for the first
    // frame, where both starts come before either update.
    EXPECT_EQ(calls, (Calls{"a.Create", "a.Enable", "b.Create", "b.Enable"}));
    calls.clear();
    scene.Frame(0.016f);
    EXPECT_EQ(calls, (Calls{"a.Start", "b.Start", "a.Update", "b.Update"}));
}

TEST_F(Lifecycle, CreatingAnObjectInPlayRunsCreationAndEnableInsideTheCall) {
    scene.Start();
    scene.Create("late").AddComponent<Probe>();
    EXPECT_EQ(calls, (Calls{"late.Create", "late.Enable"}));
    calls.clear();
    scene.Frame(0.016f);
    EXPECT_EQ(calls, (Calls{"late.Start", "late.Update"}));
}

TEST_F(Lifecycle, AnInactiveObjectIsCreatedOnlyWhenFirstActivated) {
    GameObject& parent = scene.Create("parent");
    parent.SetActive(false);
    scene.Create("child", &parent).AddComponent<Probe>();
    scene.Start();
    scene.Frame(0.016f);
    EXPECT_TRUE(calls.empty());

    parent.SetActive(true);
    EXPECT_EQ(calls, (Calls{"child.Create", "child.Enable"}));
    parent.SetActive(false);
    parent.SetActive(true);
    // Create appears only once: switching off and on again adds just Disable and Enable.
    EXPECT_EQ(calls, (Calls{"child.Create", "child.Enable", "child.Disable", "child.Enable"}));
}

TEST_F(Lifecycle, FirstStartWaitsForAnObjectThatWasSwitchedOffBeforeItsFirstFrame) {
    scene.Start();
    GameObject& o = scene.Create("o");
    o.AddComponent<Probe>();
    o.SetActive(false);
    scene.Frame(0.016f);
    // The frame passed while the object was off, so neither Start nor Update ran. Start is still
    // owed and comes right before the first Update.
    EXPECT_EQ(calls, (Calls{"o.Create", "o.Enable", "o.Disable"}));
    o.SetActive(true);
    scene.Frame(0.016f);
    EXPECT_EQ(calls.back(), "o.Update");
    EXPECT_EQ(calls[calls.size() - 2], "o.Start");
}

TEST_F(Lifecycle, DisablingAComponentStopsItsUpdatesButNotItsObject) {
    GameObject& o = scene.Create("o");
    Probe& p = o.AddComponent<Probe>();
    scene.Start();
    scene.Frame(0.016f);
    calls.clear();
    p.SetEnabled(false);
    scene.Frame(0.016f);
    EXPECT_EQ(calls, (Calls{"o.Disable"}));
    EXPECT_TRUE(o.ActiveInHierarchy());
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndDisablesFirst) {
    GameObject& parent = scene.Create("parent");
    parent.AddComponent<Probe>();
    scene.Create("child", &parent).AddComponent<Probe>();
    scene.Start();
    scene.Frame(0.016f);
    calls.clear();
    ObjectHandle handle = parent.Handle();
    scene.Destroy(parent);
    EXPECT_TRUE(calls.empty());
    // Until the frame ends the handle resolves and both objects still get their Update. Then the
    // whole branch is disabled before anything in it is destroyed.
    EXPECT_NE(scene.Get(handle), nullptr);
    scene.Frame(0.016f);
    EXPECT_EQ(calls, (Calls{"parent.Update", "child.Update", "parent.Disable", "child.Disable",
                            "parent.Destroy", "child.Destroy"}));
    EXPECT_EQ(scene.Get(handle), nullptr);
    EXPECT_TRUE(scene.Roots().empty());
}

TEST_F(Lifecycle, AnObjectDestroyedBeforeItsFirstFrameStillLivesThroughThatFrame) {
    scene.Start();
    GameObject& o = scene.Create("o");
    o.AddComponent<Probe>();
    scene.Destroy(o);
    scene.Frame(0.016f);  // start queue holds it; the destruction comes at the end
    // A second frame shows that nothing more is called once the object is gone.
    scene.Frame(0.016f);
    EXPECT_EQ(calls,
              (Calls{"o.Create", "o.Enable", "o.Start", "o.Update", "o.Disable", "o.Destroy"}));
}

TEST_F(Lifecycle, InstanceIdsAreUniqueAndHandlesGoStaleAfterDestruction) {
    GameObject& a = scene.Create("a");
    int idA = a.InstanceId();
    ObjectHandle ha = a.Handle();
    scene.Destroy(a);
    scene.Frame(0.016f);
    GameObject& b = scene.Create("b");  // may reuse a's slot
    EXPECT_NE(b.InstanceId(), idA);
    // The old handle must not resolve to the new object, even if both have used the same slot.
    EXPECT_EQ(scene.Get(ha), nullptr);
    EXPECT_EQ(scene.Get(b.Handle()), &b);
}

TEST_F(Lifecycle, AnObjectMadeUnderADyingObjectGoesWithIt) {
    GameObject& parent = scene.Create("parent");
    ObjectHandle made;
    // Runs while the parent is already being destroyed, so the new child joins a branch on its way
    // out.
    parent.AddComponent<Probe>().onDestroy = [&](Probe& p) {
        made = p.scene().Create("made", &p.gameObject()).Handle();
    };
    scene.Start();
    scene.Destroy(parent);
    scene.Frame(0.016f);
    EXPECT_EQ(scene.Get(made), nullptr);  // not an orphan pointing at a freed parent
    EXPECT_TRUE(scene.Roots().empty());
}

// Tearing a scene down runs the same steps as destroying its objects: the roots go from the
// last made to the first; within one root every OnDisable runs before any OnDestroy, parents
// before children. Only what was created is destroyed, only what runs is disabled.
TEST(SceneTeardown, RunsEveryDisableAndDestroyStepInTheDocumentedOrder) {
    calls.clear();
    auto scene = std::make_unique<Scene>();
    GameObject& a = scene->Create("a");
    a.AddComponent<Probe>();
    GameObject& a1 = scene->Create("a1", &a);
    a1.AddComponent<Probe>();
    scene->Create("a1x", &a1).AddComponent<Probe>();
    scene->Create("a2", &a).AddComponent<Probe>();
    GameObject& never = scene->Create("never");  // never active: never created
    never.AddComponent<Probe>();
    never.SetActive(false);
    scene->Create("b").AddComponent<Probe>();
    GameObject& off = scene->Create("off");  // created, then switched off
    off.AddComponent<Probe>();
    scene->Start();
    scene->Frame(0.016f);
    // This Disable is dropped by the clear below, so the teardown shows only off.Destroy. The
    // object named never has no entry at all, since no callback of its creation ever ran.
    off.SetActive(false);
    calls.clear();

    scene.reset();
    EXPECT_EQ(calls, (Calls{"off.Destroy", "b.Disable", "b.Destroy", "a.Disable", "a1.Disable",
                            "a1x.Disable", "a2.Disable", "a.Destroy", "a1.Destroy", "a1x.Destroy",
                            "a2.Destroy"}));
}

TEST(SceneTeardown, ObjectsMadeWhileTheSceneGoesAreTornDownWithIt) {
    calls.clear();
    auto scene = std::make_unique<Scene>();
    // An OnDisable that makes a new root and an OnDestroy that makes a child: both are
    // created after their turn would have come, and both go in the same teardown.
    scene->Create("first").AddComponent<Probe>().onDisable = [](Probe& p) {
        p.scene().Create("fromDisable").AddComponent<Probe>();
    };
    scene->Create("second").AddComponent<Probe>().onDestroy = [](Probe& p) {
        p.scene().Create("fromDestroy", &p.gameObject()).AddComponent<Probe>();
    };
    scene->Start();
    calls.clear();
    scene.reset();
    // The root made last goes first. fromDestroy, made under an object already being destroyed,
    // gets no callback at all. fromDisable is a root of its own: it is created and enabled on the
    // spot, then torn down after first.
    EXPECT_EQ(calls, (Calls{"second.Disable", "second.Destroy", "first.Disable",
                            "fromDisable.Create", "fromDisable.Enable", "first.Destroy",
                            "fromDisable.Disable", "fromDisable.Destroy"}));
}

TEST(SceneTree, FindsActiveObjectsAndListsActiveDescendantsDepthFirst) {
    Scene scene;
    GameObject& root = scene.Create("root");
    GameObject& a = scene.Create("a", &root);
    scene.Create("a1", &a);
    GameObject& hidden = scene.Create("b", &root);
    scene.Create("b1", &hidden);
    hidden.SetActive(false);
    scene.Create("c", &root);

    std::vector<GameObject*> listed;
    root.ListActiveDescendants(listed);
    std::vector<std::string> names;
    for (auto* o : listed) names.push_back(o->name);
    // The list begins with the object itself and drops the whole branch under an inactive one: b1
    // is missing though it was not switched off itself.
    EXPECT_EQ(names, (std::vector<std::string>{"root", "a", "a1", "c"}));

    EXPECT_EQ(scene.FindActive("a1"), root.FindChild("a")->FindChild("a1"));
    EXPECT_EQ(scene.FindActive("b1"), nullptr);
    // FindChild, unlike FindActive, also returns an inactive object.
    EXPECT_EQ(root.FindChild("b"), &hidden);
    EXPECT_EQ(root.FindChild("a1"), nullptr);  // direct children only
}

TEST(SceneTree, WorldTransformFollowsParents) {
    Scene scene;
    GameObject& parent = scene.Create("parent");
    parent.localPosition = {1, 2, 0};
    parent.localScale = {2, 2, 2};
    parent.SetLocalEulerAngles({0, 0, 90});
    GameObject& child = scene.Create("child", &parent);
    child.localPosition = {1, 0, 0};
    // Scale comes first, then the turn, then the offset: (1, 0) doubles to (2, 0), the quarter
    // turn makes it (0, 2), and the parent's (1, 2) brings it to (1, 4).
    Vec3 w = child.WorldPosition();
    EXPECT_NEAR(w.x, 1, 1e-5);
    EXPECT_NEAR(w.y, 4, 1e-5);
    // Goes the other way: (5, 5) less (1, 2) is (4, 3), turned back it is (3, -4), and halved it
    // gives the local position (1.5, -2).
    child.SetWorldPosition({5, 5, 0});
    Vec3 back = child.WorldPosition();
    EXPECT_NEAR(back.x, 5, 1e-5);
    EXPECT_NEAR(back.y, 5, 1e-5);
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    // The angles are in degrees, and 270 has to come back as 270, not as the equal turn of -90.
    const Vec3 cases[] = {{0, 0, 0}, {0, 0, 90}, {0, 0, 270}, {30, 0, 0}, {0, 45, 0}, {10, 20, 30}};
    for (Vec3 e : cases) {
        Vec3 back = Quat::Euler(e).EulerAngles();
        EXPECT_NEAR(back.x, e.x, 1e-3) << e.x << "," << e.y << "," << e.z;
        EXPECT_NEAR(back.y, e.y, 1e-3) << e.x << "," << e.y << "," << e.z;
        EXPECT_NEAR(back.z, e.z, 1e-3) << e.x << "," << e.y << "," << e.z;
    }
}
