#include <gtest/gtest.h>

#include "server/BoardCache.h"

namespace {

using std::chrono::milliseconds;

// Readers at one moment of an answer's life: what each of them gets (the body, or null: reads
// the board itself).
TEST(BoardCache, AnAgeingAnswerSendsOneReaderAtATimeToTheBoard) {
    const struct {
        int ageMs;
        const char* readers;  // per reader in turn: 'k' the kept answer, 'r' reads the board
    } cases[] = {
        {0, "kkk"},
        {499, "kkk"},
        {501, "rkk"},  // the second half: one refreshes, the rest keep being served
        {1000, "rkk"},
        {1001, "rrr"},  // too old for anyone
    };
    for (const auto& c : cases) {
        BoardCache cache(1);
        const auto made = BoardCache::Clock::now();
        cache.Put("Tent", "body", made);
        std::string got;
        for (size_t i = 0; c.readers[i]; i++)
            got += cache.Get("Tent", made + milliseconds(c.ageMs)) ? 'k' : 'r';
        EXPECT_EQ(got, c.readers) << "at " << c.ageMs << " ms";
    }
}

TEST(BoardCache, AReaderThatNeverRefreshesHoldsNoOneBackPastTheAnswersLife) {
    BoardCache cache(1);
    const auto made = BoardCache::Clock::now();
    cache.Put("Tent", "old", made);
    EXPECT_FALSE(cache.Get("Tent", made + milliseconds(600)));  // sent to the board, and fails
    EXPECT_TRUE(cache.Get("Tent", made + milliseconds(900)));
    EXPECT_FALSE(cache.Get("Tent", made + milliseconds(1100)));
    EXPECT_FALSE(cache.Get("Tent", made + milliseconds(1100)));
    // A fresh answer starts a new life with nobody refreshing.
    cache.Put("Tent", "new", made + milliseconds(1200));
    EXPECT_EQ(*cache.Get("Tent", made + milliseconds(1500)), "new");
    EXPECT_FALSE(cache.Get("Tent", made + milliseconds(1800)));
    EXPECT_EQ(*cache.Get("Tent", made + milliseconds(1800)), "new");
}

TEST(BoardCache, KeepsNothingWhenTurnedOffOrForAnotherBoard) {
    BoardCache off(0);
    off.Put("Tent", "body");
    EXPECT_FALSE(off.Get("Tent"));
    BoardCache on(1);
    on.Put("Tent", "body");
    EXPECT_FALSE(on.Get("Star"));
}

}  // namespace
