/*
 * Pins the rules of Event: Subscribe appends an entry, a raise calls the entries that stood in the
 * list when it began, Unsubscribe takes out the newest equal one, and RemoveTarget takes out an
 * object's entries even from raises under way. The events are static and shared by the tests.
 * Listeners record their calls in one global list, which the fixture clears, and remove themselves
 * from the events when destroyed, so no entry reaches the next test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/events/Event.h"
#include "platform/events/EventTrace.h"

namespace {
std::vector<std::string> calls;

class Owner {
  public:
    static inline Event<Owner> OnPing{"Owner.OnPing"};
    static inline Event<Owner, int> OnNumber{"Owner.OnNumber"};
    static inline Event<Owner> OnOther{"Owner.OnOther"};
    static void Ping() { OnPing.Raise(); }
    static void Number(int n) { OnNumber.Raise(n); }
    static void Other() { OnOther.Raise(); }
};

// The function in during runs inside the callback, after the name is recorded, which lets a test
// change subscriptions in the middle of a raise.
struct Listener {
    explicit Listener(std::string name, std::function<void()> during = nullptr)
        : name(std::move(name)), during(std::move(during)) {}
    // A listener takes its entries with it, as a component's subscriptions do.
    ~Listener() {
        // EventBase is the common type of events with different payloads. RemoveTarget needs only
        // the object, where Unsubscribe needs its function too.
        for (EventBase* e :
             std::initializer_list<EventBase*>{&Owner::OnPing, &Owner::OnNumber, &Owner::OnOther})
            e->RemoveTarget(this);
    }
    std::string name;
    std::function<void()> during;
    void Heard() {
        calls.push_back(name);
        if (during) during();
    }
    // A second function on the same object, to show that an entry is the pair of object and
    // function.
    void Also() { calls.push_back(name + ".also"); }
    void Number(int n) { calls.push_back(name + ":" + std::to_string(n)); }
};

class Events : public ::testing::Test {
  protected:
    void SetUp() override { calls.clear(); }
};

using Calls = std::vector<std::string>;
}  // namespace

TEST_F(Events, ListenersAreCalledInSubscriptionOrderWithThePayload) {
    Listener a{"a"}, b{"b"};
    Owner::OnNumber.Subscribe(&a, &Listener::Number);
    Owner::OnNumber.Subscribe(&b, &Listener::Number);
    Owner::Number(7);
    EXPECT_EQ(calls, (Calls{"a:7", "b:7"}));
}

TEST_F(Events, ACallbackSubscribedTwiceIsCalledTwiceAndOneUnsubscribeLeavesOne) {
    Listener a{"a"};
    Owner::OnPing.Subscribe(&a, &Listener::Heard);
    Owner::OnPing.Subscribe(&a, &Listener::Heard);
    Owner::Ping();
    EXPECT_EQ(calls, (Calls{"a", "a"}));
    calls.clear();
    Owner::OnPing.Unsubscribe(&a, &Listener::Heard);
    Owner::Ping();
    EXPECT_EQ(calls, (Calls{"a"}));
}

TEST_F(Events, UnsubscribeRemovesTheMostRecentEqualEntryOnly) {
    Listener a{"a"}, b{"b"};
    Owner::OnPing.Subscribe(&a, &Listener::Heard);
    Owner::OnPing.Subscribe(&b, &Listener::Heard);
    Owner::OnPing.Subscribe(&a, &Listener::Heard);
    Owner::OnPing.Subscribe(&a, &Listener::Also);  // same object, other function: not equal
    // Takes out the third entry, not the first. Had the first gone, the calls would be b, a,
    // a.also.
    Owner::OnPing.Unsubscribe(&a, &Listener::Heard);
    Owner::Ping();
    EXPECT_EQ(calls, (Calls{"a", "b", "a.also"}));
}

TEST_F(Events, UnsubscribingSomethingNeverSubscribedAndRaisingWithNoListenersDoNothing) {
    Listener a{"a"};
    Owner::OnPing.Unsubscribe(&a, &Listener::Heard);
    Owner::Ping();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Owner::OnPing.ListenerCount(), 0u);
}

TEST_F(Events, AListenerAddedDuringARaiseWaitsForTheNextRaise) {
    Listener late{"late"};
    Listener first{"first", [&] { Owner::OnPing.Subscribe(&late, &Listener::Heard); }};
    Owner::OnPing.Subscribe(&first, &Listener::Heard);
    Owner::Ping();
    EXPECT_EQ(calls, (Calls{"first"}));
    // Otherwise the next raise would subscribe late a second time.
    first.during = nullptr;
    Owner::Ping();
    EXPECT_EQ(calls, (Calls{"first", "first", "late"}));
}

TEST_F(Events, AListenerRemovedDuringARaiseIsStillCalledIfItsTurnHadNotCome) {
    Listener second{"second"};
    // Unsubscribe changes the list but not a raise under way, so a listener may get one more call
    // after it was unsubscribed. Only RemoveTarget prevents that.
    Listener first{"first", [&] { Owner::OnPing.Unsubscribe(&second, &Listener::Heard); }};
    Owner::OnPing.Subscribe(&first, &Listener::Heard);
    Owner::OnPing.Subscribe(&second, &Listener::Heard);
    Owner::Ping();
    EXPECT_EQ(calls, (Calls{"first", "second"}));
    calls.clear();
    first.during = nullptr;
    Owner::Ping();
    EXPECT_EQ(calls, (Calls{"first"}));
}

TEST_F(Events, ARaiseThatChangesTheListBeforeAndAfterItsTurnCallsTheListAsItBegan) {
    Listener a{"a"}, c{"c"}, d{"d"}, e{"e"};
    // The list goes from a b c d to b c after the two removals and to b c e a after the additions:
    // a comes back at the end, not in its old place. The first raise still calls a b c d.
    Listener b{"b", [&] {
                   Owner::OnPing.Unsubscribe(&a, &Listener::Heard);  // already called
                   Owner::OnPing.Unsubscribe(&d, &Listener::Heard);  // not yet called
                   Owner::OnPing.Subscribe(&e, &Listener::Heard);
                   Owner::OnPing.Subscribe(&a, &Listener::Heard);
               }};
    for (Listener* l : {&a, &b, &c, &d}) Owner::OnPing.Subscribe(l, &Listener::Heard);
    Owner::Ping();
    EXPECT_EQ(calls, (Calls{"a", "b", "c", "d"}));
    calls.clear();
    b.during = nullptr;
    Owner::Ping();
    EXPECT_EQ(calls, (Calls{"b", "c", "e", "a"}));
}

TEST_F(Events, AListenerFreedDuringARaiseIsNotCalledAfterwards) {
    // Held by pointer so that it can be destroyed during a raise. Its destructor calls
    // RemoveTarget, without which the raise would go on to call a dead object.
    auto second = std::make_unique<Listener>("second");
    Listener third{"third"};
    Listener first{"first", [&] { second.reset(); }};
    Owner::OnPing.Subscribe(&first, &Listener::Heard);
    Owner::OnPing.Subscribe(second.get(), &Listener::Heard);
    Owner::OnPing.Subscribe(&third, &Listener::Heard);
    // Nested as well: the outer raise's snapshot must lose it too.
    Listener outer{"outer", [] { Owner::Ping(); }};
    Owner::OnOther.Subscribe(&outer, &Listener::Heard);
    Owner::OnOther.Subscribe(second.get(), &Listener::Heard);
    // OnOther calls outer, which raises OnPing, where first frees second. At that moment second is
    // still due in both raises and must be called by neither.
    Owner::Other();
    EXPECT_EQ(calls, (Calls{"outer", "first", "third"}));
    EXPECT_EQ(Owner::OnPing.ListenerCount(), 2u);
}

TEST_F(Events, ANestedRaiseRunsToItsEndBeforeTheOuterRaiseGoesOn) {
    Listener inner1{"inner1"}, inner2{"inner2"}, after{"after"};
    // Raises are direct calls, not queued ones: first returns only when both inner listeners have
    // run, so "after" comes last.
    Listener first{"first", [] { Owner::Other(); }};
    Owner::OnPing.Subscribe(&first, &Listener::Heard);
    Owner::OnPing.Subscribe(&after, &Listener::Heard);
    Owner::OnOther.Subscribe(&inner1, &Listener::Heard);
    Owner::OnOther.Subscribe(&inner2, &Listener::Heard);
    Owner::Ping();
    EXPECT_EQ(calls, (Calls{"first", "inner1", "inner2", "after"}));
}

TEST_F(Events, ARaiseOfTheSameEventInsideItselfUsesItsOwnSnapshot) {
    Listener b{"b"};
    int depth = 0;
    Listener a{"a", [&] {
                   // Only the first call of a raises again; without the counter the recursion
                   // would not end.
                   if (depth++ == 0) {
                       Owner::OnPing.Unsubscribe(&b, &Listener::Heard);
                       Owner::Ping();  // the inner raise no longer sees b
                   }
               }};
    Owner::OnPing.Subscribe(&a, &Listener::Heard);
    Owner::OnPing.Subscribe(&b, &Listener::Heard);
    Owner::Ping();
    // The first a is from the outer raise, the second from the inner one, whose list is a alone.
    // Then the outer raise goes on to b, which it still holds although b is unsubscribed.
    EXPECT_EQ(calls, (Calls{"a", "a", "b"}));
}

TEST_F(Events, TheTraceGetsTheFullNameAndThePayloadOfEveryRaise) {
    std::vector<std::string> lines;
    EventTrace::SetRecorder([&](std::string_view name, std::string_view payload) {
        lines.push_back(std::string(name) + "|" + std::string(payload));
    });
    Owner::Ping();  // traced even with no listeners
    Owner::Number(42);
    // The recorder refers to the local lines, so it has to be taken off before the test ends. The
    // Ping after it shows that nothing is recorded any more.
    EventTrace::SetRecorder(nullptr);
    Owner::Ping();
    EXPECT_EQ(lines, (std::vector<std::string>{"Owner.OnPing|", "Owner.OnNumber|42"}));
}
