// nebula-server-load: the service's figures, on this machine only (loopback), each part
// bounded in count and time. See server/bench.sh, which starts what it needs.
//   --verify REPLAY --assets DIR [--count N]   CPU per verification of one replay
//   --boards URL --level L --clients C [--seconds S] [--path P] [--auth ID:SECRET]
//                                              reads per second, p50 and p99 latency
#include <httplib.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

#include "server/ReplayJudge.h"

namespace {

using Clock = std::chrono::steady_clock;

double ChildCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

int Verify(const std::map<std::string, std::string>& args) {
    std::string error;
    const auto replay = Replay::Load(args.at("--verify"), error);
    if (!replay || replay->runs.empty()) {
        std::fprintf(stderr, "%s\n", error.empty() ? "no run in the replay" : error.c_str());
        return 1;
    }
    const int count = args.count("--count") ? std::stoi(args.at("--count")) : 20;
    ReplayJudge judge(args.at("--assets"), 10, 1e9);
    const ReplayJudge::Claim claim{replay->runs.back().level, replay->runs.back().score, 1e9};
    const double cpuBefore = ChildCpuSeconds();
    const auto start = Clock::now();
    int verified = 0;
    for (int i = 0; i < count; i++) verified += judge.Judge(*replay, claim).verified;
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = (ChildCpuSeconds() - cpuBefore) / count;
    const double simulated = static_cast<double>(replay->steps) * replay->stepSeconds;
    std::printf(
        "replay of %.0f s (%llu steps): %d of %d verified, %.1f ms CPU each, %.1f ms wall each, "
        "%.1f verified per second per core\n",
        simulated, static_cast<unsigned long long>(replay->steps), verified, count, cpu * 1e3,
        wall / count * 1e3, 1 / cpu);
    return verified == count ? 0 : 1;
}

int Boards(const std::map<std::string, std::string>& args) {
    const std::string url = args.at("--boards");
    const int clients = std::stoi(args.at("--clients"));
    const double seconds = args.count("--seconds") ? std::stod(args.at("--seconds")) : 5;
    const std::string path =
        args.count("--path") ? args.at("--path") : "/v1/boards/" + args.at("--level") + "?top=100";
    const std::string auth = args.count("--auth") ? args.at("--auth") : "";
    const long maxRequests = 2'000'000;  // a bound whatever the speed
    std::atomic<long> sent{0}, failed{0};
    std::mutex mutex;
    std::vector<double> latencies;
    // Every client connects and reads once before the clock starts: the figures are of a
    // thousand clients served at once, not of a thousand connecting at once.
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    Clock::time_point end;
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; c++)
        threads.emplace_back([&] {
            httplib::Client client(url);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_connection_timeout(10);
            client.set_read_timeout(30);
            httplib::Headers headers;
            if (!auth.empty()) headers.emplace("Authorization", "Bearer " + auth);
            std::vector<double> mine;
            for (int i = 0; i < 20 && !client.Get(path, headers); i++)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ready++;
            while (!go) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            while (Clock::now() < end && sent++ < maxRequests) {
                const auto t = Clock::now();
                auto res = client.Get(path, headers);
                mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
                if (!res || res->status != 200) failed++;
            }
            std::lock_guard lock(mutex);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
        });
    while (ready < clients) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const auto start = Clock::now();
    end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    go = true;
    for (auto& t : threads) t.join();
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    std::sort(latencies.begin(), latencies.end());
    auto at = [&](double q) {
        return latencies.empty() ? 0 : latencies[static_cast<size_t>(q * (latencies.size() - 1))];
    };
    std::printf(
        "%s with %d clients: %zu reads in %.1f s, %.0f per second, p50 %.2f ms, p99 %.2f ms, %ld "
        "failed\n",
        path.c_str(), clients, latencies.size(), wall, latencies.size() / wall, at(0.5), at(0.99),
        failed.load());
    return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> args;
    for (int i = 1; i + 1 < argc; i += 2) args[argv[i]] = argv[i + 1];
    if (args.count("--verify") && args.count("--assets")) return Verify(args);
    if (args.count("--boards") && args.count("--clients") &&
        (args.count("--level") || args.count("--path")))
        return Boards(args);
    std::fprintf(stderr, "usage: see the top of server/LoadGenerator.cpp\n");
    return 2;
}
