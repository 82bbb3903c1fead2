// nebula-server-load: the service's figures, on this machine only (loopback), each part
// bounded in count and time. See server/bench.sh, which starts what it needs.
//   --verify REPLAY --assets DIR [--count N]   CPU per verification of one replay
//   --boards URL --level L --clients C [--seconds S] [--path P] [--auth ID:SECRET]
//            [--server-pids P1,P2,...]         reads per second, p50 and p99 latency, why
//                                              reads failed, and the CPU this program and
//                                              the servers named spent meanwhile
#include <httplib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <mutex>
#include <thread>

#include "server/ReplayJudge.h"

namespace {

using Clock = std::chrono::steady_clock;

double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
double ChildCpuSeconds() { return CpuSeconds(RUSAGE_CHILDREN); }

// User and system CPU of the processes named "1,2,3" so far, from /proc; 0 for one gone.
double ProcessCpuSeconds(const std::string& pids) {
    double total = 0;
    std::stringstream list(pids);
    for (std::string pid; std::getline(list, pid, ',');) {
        std::ifstream stat("/proc/" + pid + "/stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) continue;
        // After the name in parentheses: state is field 3, utime and stime are 14 and 15.
        std::stringstream fields(line.substr(line.rfind(')') + 2));
        std::string field;
        double ticks = 0;
        for (int i = 3; i <= 15 && fields >> field; i++)
            if (i >= 14) ticks += std::stod(field);
        total += ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    return total;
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
    const std::string serverPids = args.count("--server-pids") ? args.at("--server-pids") : "";
    const long maxRequests = 2'000'000;  // a bound whatever the speed
    std::atomic<long> sent{0}, failed{0};
    std::mutex mutex;
    std::vector<double> latencies;
    std::map<std::string, long> failures;  // why, and how often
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
            std::map<std::string, long> myFailures;
            for (int i = 0; i < 20 && !client.Get(path, headers); i++)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ready++;
            while (!go) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            while (Clock::now() < end && sent++ < maxRequests) {
                const auto t = Clock::now();
                auto res = client.Get(path, headers);
                mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
                if (!res)
                    myFailures[httplib::to_string(res.error())]++;
                else if (res->status != 200)
                    myFailures["status " + std::to_string(res->status)]++;
            }
            std::lock_guard lock(mutex);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
            for (const auto& [why, n] : myFailures) {
                failures[why] += n;
                failed += n;
            }
        });
    while (ready < clients) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const double ownCpuBefore = CpuSeconds(RUSAGE_SELF);
    const double serverCpuBefore = ProcessCpuSeconds(serverPids);
    const auto start = Clock::now();
    end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    go = true;
    for (auto& t : threads) t.join();
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double ownCpu = CpuSeconds(RUSAGE_SELF) - ownCpuBefore;
    const double serverCpu = ProcessCpuSeconds(serverPids) - serverCpuBefore;
    std::sort(latencies.begin(), latencies.end());
    auto at = [&](double q) {
        return latencies.empty() ? 0 : latencies[static_cast<size_t>(q * (latencies.size() - 1))];
    };
    std::printf(
        "%s with %d clients: %zu reads in %.1f s, %.0f per second, p50 %.2f ms, p99 %.2f ms, "
        "slowest %.1f ms, %ld failed\n",
        path.c_str(), clients, latencies.size(), wall, latencies.size() / wall, at(0.5), at(0.99),
        at(1), failed.load());
    for (const auto& [why, n] : failures) std::printf("  failed: %s, %ld times\n", why.c_str(), n);
    // A load generator busy on every core would measure itself as much as the server.
    const double reads = std::max<double>(1, static_cast<double>(latencies.size()));
    std::printf("  CPU meanwhile: this load generator %.1f cores (%.0f us a read)", ownCpu / wall,
                ownCpu / reads * 1e6);
    if (!serverPids.empty())
        std::printf(", the API processes %.1f cores (%.0f us a read)", serverCpu / wall,
                    serverCpu / reads * 1e6);
    std::printf(", of %u\n", std::thread::hardware_concurrency());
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
