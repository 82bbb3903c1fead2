#include "platform/replay/RunArchive.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/store/Store.h"
#include "tests/support/ScratchFolder.h"

namespace {
std::vector<std::string> Kept(const RunArchive& archive) {
    std::vector<std::string> kept;
    for (const RunArchive::Run& run : archive.Runs())
        kept.push_back(run.level + ":" + std::to_string(run.score));
    return kept;
}
}  // namespace

TEST(RunArchive, KeepsTheLastRunsAndTheBestOfEachLevel) {
    RunArchive archive;
    archive.Add("Tent", 50, "a");
    archive.Add("Star", 70, "b");
    archive.Add("Star", 70, "c");  // as good as the best: the earlier one stays the best
    for (int i = 0; i < 20; i++) archive.Add("Hive", i, "d");
    EXPECT_EQ(archive.Runs().size(), 22u);
    EXPECT_EQ(Kept(archive)[0], "Tent:50");
    EXPECT_EQ(Kept(archive)[1], "Star:70");
    EXPECT_EQ(archive.Runs()[1].replay, "b");
    EXPECT_EQ(Kept(archive)[2], "Hive:0");  // the last twenty: Hive 0 to 19
    EXPECT_EQ(Kept(archive).back(), "Hive:19");
    archive.Add("Hive", 5, "e");  // Hive 0 leaves the last twenty; Hive 19 is the best
    EXPECT_EQ(Kept(archive)[2], "Hive:1");
    EXPECT_EQ(archive.Runs().size(), 22u);
    for (size_t i = 1; i < archive.Runs().size(); i++)
        EXPECT_LT(archive.Runs()[i - 1].id, archive.Runs()[i].id);
    // The best a level card offers to watch: the kept one, the earlier of two equal ones.
    ASSERT_NE(archive.BestOf("Star"), nullptr);
    EXPECT_EQ(archive.BestOf("Star")->replay, "b");
    EXPECT_EQ(archive.BestOf("Hive")->score, 19);
    EXPECT_EQ(archive.BestOf("Goblet"), nullptr);
}

TEST(RunArchive, LivesInTheSavedStateFileWithTheEntriesUntouched) {
    const auto dir = ScratchFolder("nebula_run_archive");
    std::filesystem::remove_all(dir);
    {
        RunArchive archive;  // outlives the store, which commits it as it closes
        auto store = Store::Open(dir / "save.db");
        store->Attach(archive);
        store->SetInt("Shard", 12);
        for (int i = 0; i < 25; i++)
            archive.Add("Tent", 100 - i, std::string("\0run", 4) + char(i));
        store->Commit();
        store->Detach(archive);
    }
    RunArchive archive;
    auto store = Store::Open(dir / "save.db");
    store->Attach(archive);
    // The best run (the first) and the last twenty; the replay's bytes as they were, zeros too.
    ASSERT_EQ(archive.Runs().size(), 21u);
    EXPECT_EQ(archive.Runs()[0].score, 100);
    EXPECT_EQ(archive.Runs()[1].replay, std::string("\0run", 4) + char(5));
    EXPECT_EQ(store->GetInt("Shard"), 12);
    archive.Add("Star", 1, "x");  // ids go on from the file's
    EXPECT_GT(archive.Runs().back().id, archive.Runs()[archive.Runs().size() - 2].id);
    store->Commit();
    store->Detach(archive);
    std::filesystem::remove_all(dir);
}

TEST(RunArchive, DeleteAllEmptiesTheFileAndKeepsWhatIsRecordedAfterwards) {
    const auto dir = ScratchFolder("nebula_run_archive_delete");
    std::filesystem::remove_all(dir);
    {
        RunArchive archive;
        auto store = Store::Open(dir / "save.db");
        store->Attach(archive);
        archive.Add("Tent", 40, "old");
        store->Commit();
        store->DeleteAll();
        EXPECT_TRUE(archive.Runs().empty());
        archive.Add("Star", 7, "new");
        store->Commit();
        store->Detach(archive);
    }
    RunArchive archive;
    auto store = Store::Open(dir / "save.db");
    store->Attach(archive);
    ASSERT_EQ(Kept(archive), std::vector<std::string>{"Star:7"});
    store->Detach(archive);
    std::filesystem::remove_all(dir);
}
