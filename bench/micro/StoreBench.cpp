#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/device/Log.h"
#include "platform/store/Store.h"

namespace fs = std::filesystem;

namespace {

fs::path BenchFolder(const char* name) {
    const fs::path folder = fs::temp_directory_path() /
                            ("nebula-store-bench-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(folder);
    return folder;
}

// A frame that wrote one key: the cost the frame loop pays at its end.
void BM_StoreSetCommit(benchmark::State& state) {
    Log::SetEcho(false);
    const fs::path folder = BenchFolder("set-commit");
    {
        auto store = Store::Open(folder / "save.db");
        int shard = 0;
        for (auto _ : state) {
            store->SetInt("Shard", ++shard);
            store->Commit();
        }
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_StoreSetCommit);

// Most frames write nothing; their commit must cost next to nothing.
void BM_StoreCommitUnchanged(benchmark::State& state) {
    Log::SetEcho(false);
    const fs::path folder = BenchFolder("commit-unchanged");
    {
        auto store = Store::Open(folder / "save.db");
        store->SetInt("Shard", 1);
        store->Commit();
        for (auto _ : state) {
            store->SetInt("Shard", 1);
            store->Commit();
        }
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_StoreCommitUnchanged);

void BM_StoreGetInt(benchmark::State& state) {
    auto store = Store::InMemory();
    // About as many keys as a played-through save holds.
    for (int i = 0; i < 60; ++i) store->SetInt("_Statistic_Total_Key" + std::to_string(i), i);
    store->SetInt("Shard", 250);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("Shard"));
}
BENCHMARK(BM_StoreGetInt);

}  // namespace
