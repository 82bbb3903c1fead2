/*
 * Checks that a component's event subscriptions go when the component goes, and that subscribing
 * again and again leaves no duplicates. Ear subscribes on creation or on each enable, the scene
 * runs and destroys the objects, and ListenerCount shows what is left on Source's static events.
 * The last test also drives Subscriptions directly, without a component.
 */
#include <gtest/gtest.h>

#include "platform/events/Event.h"
#include "platform/events/Subscriptions.h"
#include "platform/pool/Pool.h"
#include "platform/scene/Scene.h"

namespace {
class Source {
  public:
    static inline Event<Source> OnPing{"Source.OnPing"};
    static inline Event<Source> OnPong{"Source.OnPong"};
    static void Ping() { OnPing.Raise(); }
};

// Listens for as long as it lives, or only while enabled.
class Ear : public Behaviour<Ear> {
  public:
    // To be set before the scene starts and then left alone: if it changed while enabled,
    // OnDisable would no longer match what OnEnable did.
    bool whileEnabled = false;
    int heard = 0;
    void Heard() { heard++; }

  protected:
    void OnCreate() override {
        if (!whileEnabled) Subscribe(Source::OnPing, &Ear::Heard);
    }
    void OnEnable() override {
        if (whileEnabled) Subscribe(Source::OnPing, &Ear::Heard);
    }
    void OnDisable() override {
        if (whileEnabled) Unsubscribe(Source::OnPing, &Ear::Heard);
    }
};

// Not a component, so nothing takes its entries away when it dies.
struct Plain {
    void Heard() {}
};
}  // namespace

TEST(OwnedSubscriptions, AComponentsListenersGoWithItAndNoOneElses) {
    Scene scene;
    GameObject& kept = scene.Create("kept");
    Ear& keptEar = kept.AddComponent<Ear>();
    GameObject& gone = scene.Create("gone");
    gone.AddComponent<Ear>();
    gone.AddComponent<Ear>().whileEnabled = true;
    scene.Start();
    // One for keptEar and two for the ears on gone, which subscribe in the two different ways.
    EXPECT_EQ(Source::OnPing.ListenerCount(), 3u);

    scene.Destroy(gone);
    scene.Frame(0.016f);
    EXPECT_EQ(Source::OnPing.ListenerCount(), 1u);
    Source::Ping();
    EXPECT_EQ(keptEar.heard, 1);
}

TEST(OwnedSubscriptions, APoolCopyMakesItsOwnAndDoesNotTakeItsTemplates) {
    Scene scene;
    GameObject& original = scene.Create("original");  // an active template that listens
    Ear& originalEar = original.AddComponent<Ear>();
    scene.Start();
    GameObject& copy = scene.pool().Spawn(original, nullptr, {});
    EXPECT_EQ(Source::OnPing.ListenerCount(), 2u);

    scene.Destroy(copy);
    scene.Frame(0.016f);
    // The entry left must be the template's own, which the Ping confirms through originalEar.
    ASSERT_EQ(Source::OnPing.ListenerCount(), 1u);
    Source::Ping();
    EXPECT_EQ(originalEar.heard, 1);
}

TEST(OwnedSubscriptions, SubscribingOnEveryEnableKeepsOneEntry) {
    Scene scene;
    GameObject& o = scene.Create("o");
    o.AddComponent<Ear>().whileEnabled = true;
    scene.Start();
    // If OnDisable left its entry behind, the count would end at 51.
    for (int k = 0; k < 50; k++) {
        o.SetActive(false);
        o.SetActive(true);
    }
    EXPECT_EQ(Source::OnPing.ListenerCount(), 1u);

    Subscriptions kept;
    Plain listener, other;
    Source::OnPong.Subscribe(&other, &Plain::Heard);
    for (int k = 0; k < 50; k++) {
        Source::OnPing.Subscribe(&listener, &Plain::Heard);
        // Unsubscribing at the event does not tell kept, so its note stays; fifty notes of the
        // same event and listener must count as one.
        kept.Add(Source::OnPing, &listener);
        Source::OnPing.Unsubscribe(&listener, &Plain::Heard);
    }
    Source::OnPong.Subscribe(&listener, &Plain::Heard);
    kept.Add(Source::OnPong, &listener);
    EXPECT_EQ(kept.Size(), 2u);
    kept.DropAll();
    EXPECT_EQ(kept.Size(), 0u);
    EXPECT_EQ(Source::OnPong.ListenerCount(), 1u);  // the other object still listens
    // The event outlives the local other and would be left pointing at a dead object.
    Source::OnPong.Unsubscribe(&other, &Plain::Heard);
}
