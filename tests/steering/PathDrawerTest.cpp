/*
 * Checks when a PathDrawer places dots along a path, where they land and how they return to the
 * pool. MakePath assembles a path that is still inactive, the test activates it, and DotXs reads
 * the dots back from its children in spawn order. Drawing waits until the PathInfo is prepared,
 * which a test can delay by leaving that component disabled.
 */
#include <gtest/gtest.h>

#include "platform/pool/Pool.h"
#include "platform/scene/Scene.h"
#include "steering/PathDrawPoint.h"
#include "steering/PathDrawer.h"
#include "steering/PathInfo.h"

namespace {
class DrawnPath : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject& templates = scene.Create("Templates");
        templates.SetActive(false);
        dot = &scene.Create("dot", &templates);
        dot->AddComponent<PathDrawPoint>();
        scene.Start();
    }
    // A straight path from (0,0) to (9,0), so a dot's x is its parameter times 9.
    GameObject& MakePath(int pointCount, bool ready = true) {
        GameObject& object = scene.Create("path");
        // Inactive while it is put together, so the drawer has its template and count before it is
        // first enabled.
        object.SetActive(false);
        scene.Create("a", &object);
        scene.Create("b", &object).localPosition = {9, 0, 0};
        object.AddComponent<PathInfo>().SetEnabled(ready);  // a disabled path is not prepared
        PathDrawer& drawer = object.AddComponent<PathDrawer>();
        drawer.pointTemplate = dot;
        drawer.localSpacePath = true;
        drawer.pointCount = pointCount;
        return object;
    }
    std::vector<float> DotXs(GameObject& path) {
        std::vector<float> xs;
        for (GameObject* child : path.Children())
            if (child->name == "dot") xs.push_back(child->localPosition->x);
        return xs;
    }
    Scene scene;
    GameObject* dot = nullptr;
};
}  // namespace

TEST_F(DrawnPath, DotsLieAtBothEndsThenEvenlyBetweenInSpawnOrder) {
    struct Case {
        int pointCount;
        std::vector<float> xs;
    };
    // With 8 points the dots between the ends are 9 / (8 + 1) = 1 apart, and with 0 only the two
    // end dots remain.
    const Case cases[] = {{8, {0, 9, 1, 2, 3, 4, 5, 6, 7, 8}}, {0, {0, 9}}};
    for (const Case& c : cases) {
        GameObject& path = MakePath(c.pointCount);
        path.SetActive(true);
        std::vector<float> xs = DotXs(path);
        ASSERT_EQ(xs.size(), c.xs.size());
        for (size_t i = 0; i < xs.size(); i++) EXPECT_NEAR(xs[i], c.xs[i], 1e-4) << i;
    }
}

TEST_F(DrawnPath, APathPreparedLaterGetsItsDotsOnTheFirstFrameItIsReady) {
    GameObject& path = MakePath(2, false);
    path.SetActive(true);
    scene.Frame(0.1f);
    EXPECT_TRUE(DotXs(path).empty());
    path.GetComponent<PathInfo>()->SetEnabled(true);
    scene.Frame(0.1f);
    // Two end dots plus the two asked for.
    EXPECT_EQ(DotXs(path).size(), 4u);
}

TEST_F(DrawnPath, DotsGoBackToThePoolWithThePathAndARedrawReusesThem) {
    GameObject& path = MakePath(2);
    path.SetActive(true);
    path.SetActive(false);
    EXPECT_EQ(scene.pool().RecycledCount(*dot), 4u);
    path.SetActive(true);
    EXPECT_EQ(DotXs(path).size(), 4u);
    // An empty recycle list shows that all four dots were taken from the pool again, not spawned
    // beside it.
    EXPECT_EQ(scene.pool().RecycledCount(*dot), 0u);
}

TEST_F(DrawnPath, DisablingTheDrawerBeforeThePathIsReadyDrawsNothing) {
    GameObject& path = MakePath(2, false);
    path.SetActive(true);
    // Switching the drawer off drops the pending draw, so the path becoming ready afterwards has
    // no effect.
    path.GetComponent<PathDrawer>()->SetEnabled(false);
    path.GetComponent<PathInfo>()->SetEnabled(true);
    scene.Frame(0.1f);
    scene.Frame(0.1f);
    EXPECT_TRUE(DotXs(path).empty());
}
