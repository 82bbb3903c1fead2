#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/device/Log.h"
#include "platform/store/Store.h"

namespace fs = std::filesystem;

namespace {

// Fills the file system of `folder` to the last byte, as another app would; removed at the end.
class Filler {
  public:
    explicit Filler(const fs::path& folder) : file(folder / "filler") {
        std::FILE* out = std::fopen(file.c_str(), "wb");
        const std::vector<char> block(4096, 'f');
        // Whole blocks first, then single bytes, until nothing more fits.
        while (out && std::fwrite(block.data(), 1, block.size(), out) == block.size() &&
               std::fflush(out) == 0) {
        }
        while (out && std::fputc('f', out) != EOF && std::fflush(out) == 0) {
        }
        if (out) std::fclose(out);
    }
    ~Filler() { Free(); }
    void Free() {
        std::error_code error;
        fs::remove(file, error);
    }

  private:
    fs::path file;
};

// On a real small file system, made by tests/app/store_faults_run.sh (tmpfs of a few hundred
// KiB, or less); the folder comes in NEBULA_SMALL_DISK. A pickup is one increment of the
// balance and one commit, as a frame with a pickup does.
TEST(StoreSmallDisk, EveryPickupCommittedWhileThereWasRoomSurvivesAFullDisk) {
    const char* place = std::getenv("NEBULA_SMALL_DISK");
    if (!place) GTEST_SKIP() << "needs a small file system: tests/app/store_faults_run.sh";
    const fs::path folder = place;
    const fs::path dbFile = folder / "save.db";
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    Log::SetEcho(false);
    Log::Clear();
    Store::SetTiming({.busyTimeoutMs = 50, .retrySeconds = 0});

    long committed = 0;  // pickups that the store said reached the file
    long made = 0;
    auto store = Store::Open(dbFile);
    ASSERT_FALSE(store->ReadOnly());
    // A save of a few dozen keys, as a player's has after a while.
    for (int key = 0; key < 40; ++key)
        store->SetString("Level_" + std::to_string(key), std::string(200, 'x'));
    store->Commit();
    ASSERT_TRUE(store->Unsaved().empty());
    const auto pickup = [&] {
        store->AddInt("Shard", 1, 0, 9999);
        made++;
        store->Commit();
        if (store->Unsaved().empty()) committed = store->GetInt("Shard");
    };
    for (int i = 0; i < 200; ++i) pickup();
    EXPECT_EQ(committed, 200) << "a disk with room for the save keeps taking its commits";

    {
        Filler filler(folder);
        for (int i = 0; i < 10; ++i) pickup();
        const long beforeClose = committed;
        store.reset();  // quits with the disk still full
        auto reopened = Store::Open(dbFile);
        EXPECT_GE(reopened->GetInt("Shard"), beforeClose) << "read back with the disk full";
        std::printf(
            "small disk: %ld of %ld pickups committed (the last 10 with the disk full), %lld "
            "read back with the disk full\n",
            committed, made, reopened->GetInt("Shard"));
        store = std::move(reopened);
        for (int i = 0; i < 5; ++i) pickup();
        EXPECT_FALSE(Log::Contains("can be written again")) << "nothing could be written";
        filler.Free();
        for (int i = 0; i < 5; ++i) pickup();
    }
    EXPECT_TRUE(store->Unsaved().empty()) << "freed, the disk takes what waited in memory";
    const long long inMemory = store->GetInt("Shard");
    store.reset();
    EXPECT_EQ(Store::Open(dbFile)->GetInt("Shard"), inMemory);
    for (const auto& line : Log::Lines()) std::printf("  log: %s\n", line.c_str());
    Store::SetTiming({});
}

}  // namespace
