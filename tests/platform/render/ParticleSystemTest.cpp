/*
 * Steps particle systems through short frames, 0.1 s each in the shared helper, and checks the
 * particles' count, place, age, size and alpha against numbers worked out by hand. The fixture
 * builds one object and its system with emission off, so a test turns on what it needs, starts the
 * scene and then runs frames.
 */
#include "platform/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "platform/scene/Scene.h"

namespace {
class Particles : public ::testing::Test {
  protected:
    // The member initialisers have already made the object and its system when this body runs.
    // Particles stand still and live 10 s, so short tests lose none unless they shorten the
    // lifetime.
    Particles() {
        object.localPosition = {1, 2, 0};
        system.lifetime = {10, 10};
        system.startSpeed = {0, 0};
        system.rateOverTime = 0;
    }
    void Frames(int n) {
        for (int i = 0; i < n; i++) scene.Frame(0.1f);
    }
    size_t Count() const { return system.Particles().size(); }

    Scene scene;
    GameObject& object = scene.Create("Sparks");
    ParticleSystem& system = object.AddComponent<ParticleSystem>();
};
}  // namespace

TEST_F(Particles, TheRateEmitsParticlesPerSecondOverTheBox) {
    system.rateOverTime = 10;
    system.emitBox = {2, 4};
    scene.Start();
    Frames(10);  // one particle a frame
    EXPECT_EQ(Count(), 10u);
    for (const auto& p : system.Particles()) {
        // The box is centred on the object at (1, 2), so a width of 2 spans x from 0 to 2 and a
        // height of 4 spans y from 0 to 4.
        EXPECT_TRUE(p.position.x >= 0 && p.position.x <= 2) << p.position.x;
        EXPECT_TRUE(p.position.y >= 0 && p.position.y <= 4) << p.position.y;
    }
    system.emitting = false;
    Frames(10);
    EXPECT_EQ(Count(), 10u);
}

TEST_F(Particles, AFullBlockTakesNoMoreAndParticlesGoAtTheEndOfTheirLife) {
    system.maxParticles = 5;
    system.lifetime = {0.5f, 0.5f};
    scene.Start();
    system.Emit(20, {3, 3, 0});
    EXPECT_EQ(Count(), 5u);
    EXPECT_EQ(system.Particles()[0].position, (Vec2{3, 3}));
    // 0.4 s and then 0.6 s of a 0.5 s life, clear of the exact end, where float sums could fall
    // either way.
    Frames(4);
    EXPECT_EQ(Count(), 5u);
    Frames(2);
    EXPECT_EQ(Count(), 0u);
    system.Emit(2);  // at the object
    EXPECT_EQ(system.Particles()[0].position, (Vec2{1, 2}));
}

TEST_F(Particles, TheForceAcceleratesThemAndAPausedGameFreezesThem) {
    scene.Start();
    system.forceOverLifetime.yMultiplier = -2;
    system.Emit(1);
    Frames(10);
    // A copy, so it still holds the state before the pause when compared below.
    const auto p = system.Particles()[0];
    EXPECT_NEAR(p.velocity.y, -2, 1e-4);
    EXPECT_NEAR(p.position.y, 2 - 1.1f, 1e-4);  // the sum of 0.1 s steps of 0.2, 0.4 ... 2.0
    EXPECT_NEAR(p.position.x, 1, 1e-6);
    scene.time.timeScale = 0;
    Frames(10);
    EXPECT_EQ(system.Particles()[0].position, p.position);
    EXPECT_EQ(system.Particles()[0].age, p.age);
}

TEST_F(Particles, SizeAndAlphaFollowTheLifetime) {
    system.startSize = {1, 1};
    system.endSizeFactor = 0;
    system.fadeIn = 0.2f;
    system.fadeOut = 0.5f;
    scene.Start();
    system.Emit(1);
    struct Case {
        int frames;  // of 0.1 s, from the emit on
        float size, alpha;
    };
    // Only the difference is stepped, so the cases must rise in frames. At 75 frames the age is
    // 0.75 of the life: size 1 - 0.75 = 0.25, alpha 0.25 / 0.5 = 0.5.
    int done = 0;
    for (const Case& c :
         {Case{0, 1, 0}, Case{1, 0.99f, 0.05f}, Case{20, 0.8f, 1}, Case{75, 0.25f, 0.5f}}) {
        Frames(c.frames - done);
        done = c.frames;
        const auto& p = system.Particles()[0];
        EXPECT_NEAR(system.SizeOf(p), c.size, 1e-3) << c.frames;
        EXPECT_NEAR(system.AlphaOf(p), c.alpha, 1e-3) << c.frames;
    }
}

TEST_F(Particles, APrewarmedSystemStartsFull) {
    system.rateOverTime = 5;
    system.lifetime = {2, 2};
    system.prewarm = true;
    scene.Start();
    scene.Frame(0.01f);
    // 5 a second living 2 s makes 10 at once; the oldest may just have ended.
    EXPECT_GE(Count(), 9u);
    EXPECT_LE(Count(), 10u);
}

// A scene no one sees (a replay checked by the online service) runs no particles, and the
// game's own draws go as they do in a scene that is seen.
TEST_F(Particles, AnUnseenSceneRunsNoneAndDrawsTheSame) {
    system.rateOverTime = 10;
    Scene seen;
    seen.Create("Sparks").AddComponent<ParticleSystem>().rateOverTime = 10;
    scene.SetUnseen();
    scene.Start();
    seen.Start();
    for (int i = 0; i < 10; i++) seen.Frame(0.1f);
    Frames(10);
    EXPECT_EQ(Count(), 0u);
    // The seen scene has emitted by now, so equal draws show that emission takes nothing from
    // scene.random.
    EXPECT_EQ(scene.random.Range(0, 1000000), seen.random.Range(0, 1000000));
}
