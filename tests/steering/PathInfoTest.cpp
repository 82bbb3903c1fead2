/*
 * Checks how a PathInfo turns its child points into a table of parameters and answers positions
 * from it. The table holds each point's share of the path's length, and a lookup finds the leg
 * around the parameter and interpolates along it. The component prepares itself when enabled and
 * counts as unprepared while its object is inactive. The last test covers which paths return to
 * the pool when the game state changes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/GameStateManager.h"
#include "platform/pool/Pool.h"
#include "platform/scene/Scene.h"
#include "steering/PathInfo.h"

namespace {
// A path object at the origin whose children are the given points.
class Paths : public ::testing::Test {
  protected:
    // The scene already runs, so adding the component prepares the path at once; the children must
    // exist by then.
    PathInfo& MakePath(const std::vector<Vec3>& points) {
        GameObject& object = scene.Create("Path");
        for (Vec3 p : points) scene.Create("Point", &object).localPosition = p;
        return object.AddComponent<PathInfo>();
    }
    void SetUp() override { scene.Start(); }

    Scene scene;
};

void ExpectNear(Vec3 actual, Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}
}  // namespace

TEST_F(Paths, TheParameterIsSpreadByDistanceAndEndsAtTheEnds) {
    PathInfo& path = MakePath({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}});
    // Both legs are 4 long, 8 in total, so the middle point sits at 4 / 8 = 0.5.
    EXPECT_EQ(path.pointLerpValue, (std::vector<float>{0, 0.5f, 1}));
    struct Case {
        float lerp;
        Vec3 expected;
        const char* what;
    };
    // The two sides differ: below 0 holds the first point, while above 1 falls to the zero vector.
    // For 0.75 the leg from 0.5 to 1 is half done, which gives (4, 2).
    const Case cases[] = {
        {-0.5f, {0, 0, 0}, "below 0 gives the first point"},
        {0, {0, 0, 0}, "0 gives the first point"},
        {0.25f, {2, 0, 0}, "halfway along the first leg"},
        {0.75f, {4, 2, 0}, "halfway along the second leg"},
        {1, {4, 4, 0}, "exactly 1 gives the last point"},
        {1.01f, {0, 0, 0}, "above 1 gives the zero vector"},
    };
    for (const Case& c : cases) ExpectNear(path.GetLocalPosition(c.lerp), c.expected, c.what);
}

TEST_F(Paths, DegeneratePathsKeepTheirTableValidAndAnswerSafely) {
    PathInfo& same = MakePath({{1, 2, 0}, {1, 2, 0}, {1, 2, 0}});
    // The total length is 0, so no share can be computed from it; the last entry is still 1, which
    // keeps every parameter up to 1 inside the table.
    EXPECT_EQ(same.pointLerpValue, (std::vector<float>{0, 0, 1}));
    for (float lerp : {0.0f, 0.3f, 0.99f, 1.0f})
        ExpectNear(same.GetLocalPosition(lerp), {1, 2, 0}, "one spot");

    PathInfo& single = MakePath({{3, 1, 0}});
    // The only entry is 0, so 0.5 already lies past the end and gets the zero vector.
    EXPECT_EQ(single.pointLerpValue, (std::vector<float>{0}));
    ExpectNear(single.GetLocalPosition(0), {3, 1, 0}, "the one point");
    ExpectNear(single.GetLocalPosition(0.5f), {0, 0, 0}, "past the one point");

    PathInfo& empty = MakePath({});
    ExpectNear(empty.GetLocalPosition(0), {0, 0, 0}, "no points");
}

TEST_F(Paths, ReEnablingRecomputesTheTableButKeepsTheFirstPointList) {
    PathInfo& path = MakePath({{0, 0, 0}, {1, 0, 0}, {4, 0, 0}});
    // The legs are 1 and 3 long, so the middle point sits at 1 / 4.
    EXPECT_FLOAT_EQ(path.pointLerpValue[1], 0.25f);
    path.points[1]->localPosition = {2, 0, 0};
    // Added after the point list was taken, so it must not show up in the list when the path is
    // enabled again.
    scene.Create("Late point", &path.gameObject()).localPosition = {9, 9, 0};
    path.gameObject().SetActive(false);
    EXPECT_FALSE(path.Prepared());
    ExpectNear(path.GetLocalPosition(0.5f), {0, 0, 0}, "an unprepared path answers zero");
    path.gameObject().SetActive(true);
    EXPECT_EQ(path.points.size(), 3u);
    // With the point moved to x = 2 both legs are 2 long, so its share is now 2 / 4.
    EXPECT_FLOAT_EQ(path.pointLerpValue[1], 0.5f);
}

TEST_F(Paths, WorldPositionsAreTheLocalOnesThroughThePathsTransform) {
    GameObject& parent = scene.Create("Parent");
    parent.localPosition = {1, -2, 0};
    parent.localScale = {2, 2, 1};
    PathInfo& path = MakePath({{0, 0, 0}, {1, 1, 0}, {-1, 2, 0}});
    path.gameObject().SetParent(&parent);
    // Set after SetParent, so this offset is measured in the parent's space, where the scale
    // doubles it.
    path.gameObject().localPosition = {0.5f, 0, 0};
    path.gameObject().SetLocalEulerAngles({0, 0, 30});
    for (float lerp : {0.0f, 0.2f, 0.5f, 0.8f, 1.0f})
        ExpectNear(path.GetPosition(lerp),
                   path.gameObject().TransformPoint(path.GetLocalPosition(lerp)), "world");
}

TEST_F(Paths, APathInPlayGoesBackToThePoolWhenARunStartsOrIsLeftUnlessItBelongsToContent) {
    GameStateManager& game = scene.Create("Managers").AddComponent<GameStateManager>();
    GameObject& templates = scene.Create("Templates");
    templates.SetActive(false);
    for (bool disableRecycle : {false, true}) {
        GameObject& original = scene.Create("Route", &templates);
        scene.Create("A", &original);
        scene.Create("B", &original).localPosition = {1, 0, 0};
        // The flag is set on the template, and the spawned copy is expected to carry it.
        original.AddComponent<PathInfo>().disableRecycle = disableRecycle;
        for (bool start : {true, false}) {
            GameObject& copy = scene.pool().Spawn(original, nullptr, {});
            if (start)
                game.InGame();
            else
                game.MainMenu();
            EXPECT_EQ(copy.ActiveSelf(), disableRecycle);
            EXPECT_EQ(copy.GetComponent<PathInfo>()->Prepared(), disableRecycle)
                << "a hidden path is unprepared";
            // With disableRecycle set the copy is still active here, and this call is what takes
            // it out of play before the next spawn.
            scene.pool().Recycle(copy);
        }
    }
}
