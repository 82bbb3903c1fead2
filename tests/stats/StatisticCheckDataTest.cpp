/*
 * Checks how a statistic check spells its store keys and decides that it is reached. The tests
 * seed an in-memory store with a run counter, a done marker or both, then ask the check. The
 * marker outlives a reset of the counter, so either one can satisfy a target.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/store/Store.h"
#include "stats/StatisticCheckData.h"

namespace {
constexpr const char* counterKey = "_Statistic_Run_AvoidObject";
constexpr const char* doneKey = "_Statistic_Run_AvoidObject_Done";
constexpr int absent = -12345;  // the key is not in the store

// The id takes no part in either key, so checks that differ only in id or target share one counter
// and one marker.
StatisticCheckData Check(int target) {
    StatisticCheckData check;
    check.id = "dodger";
    check.statisticType = StatisticType::Run;
    check.category = StatisticCategory::AvoidObject;
    check.target = target;
    return check;
}
}  // namespace

TEST(StatisticCheck, KeysSpellTheTypeAndCategoryAfterAnOptionalPrefix) {
    EXPECT_EQ(Check(1).GetKey(), counterKey);
    EXPECT_EQ(Check(1).GetDoneKey(), doneKey);
    EXPECT_EQ(Check(1).GetKey("Test"), std::string("Test") + counterKey);
}

TEST(StatisticCheck, IsReachedByItsCounterOrByAMarkerOfAtLeastItsTarget) {
    struct Case {
        const char* what;
        int counter;
        int marker;
        int target;
        bool done;
    };
    const Case cases[] = {
        {"never counted, target 1", absent, absent, 1, false},
        {"never counted, target 0", absent, absent, 0, true},
        {"never counted, target below 0", absent, absent, -3, true},
        {"counter at the target", 5, absent, 5, true},
        {"counter one short", 4, absent, 5, false},
        {"run counter reset after the check was reached", 0, 5, 5, true},
        {"a higher target reached on the way", 0, 100, 10, true},
        {"only a lower target reached", 5, 5, 10, false},
    };
    for (const Case& c : cases) {
        auto store = Store::InMemory();
        // A counter left out of the store behaves like 0: it meets target 0 and misses target 1.
        if (c.counter != absent) store->SetInt(counterKey, c.counter);
        if (c.marker != absent) store->SetInt(doneKey, c.marker);
        EXPECT_EQ(Check(c.target).IsDone(*store), c.done) << c.what;
    }
}

TEST(StatisticCheck, MarkingKeepsTheHighestTargetReachedOnTheCounter) {
    auto store = Store::InMemory();
    Check(100).MarkDone(*store);
    // Marking 10 after 100 must leave 100 in place, because the marker is shared and lowering it
    // would lose the higher target.
    Check(10).MarkDone(*store);
    EXPECT_EQ(store->GetInt(doneKey, 0), 100);
    EXPECT_TRUE(Check(10).IsDone(*store));
    EXPECT_FALSE(Check(101).IsDone(*store));
}
