/*
 * Forks a child for each judgement; the child plays the replay and sends one line of text back
 * through a pipe, which the parent reads to the end before it reaps the child. The checks then go
 * in order: how the child ended, whether it answered, then level, score and time. The first that
 * fails gives the verdict's reason.
 */
#include "server/ReplayJudge.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <sstream>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "server/RunRules.h"

namespace {

// The child: plays and writes the last run it played as "first last score level".
[[noreturn]] void Play(const Replay& replay, const std::filesystem::path& assets, double cpuSeconds,
                       int out) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // a verifier killed mid-run takes its replay with it
    // ITIMER_PROF counts CPU time, so waiting costs nothing. A budget of 2.5 becomes tv_sec 2 and
    // tv_usec 500000.
    itimerval budget{};
    budget.it_value.tv_sec = static_cast<time_t>(cpuSeconds);
    budget.it_value.tv_usec =
        static_cast<suseconds_t>((cpuSeconds - static_cast<double>(budget.it_value.tv_sec)) * 1e6);
    setitimer(ITIMER_PROF, &budget, nullptr);  // SIGPROF ends the process
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    setenv("NEBULA_ASSETS", assets.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Declared outside the block so that Game is destroyed before the answer is sent: a crash
    // while it shuts down also fails the replay.
    std::string answer;
    {
        CommandLine options;
        options.headless = true;
        Game game(options, std::nullopt, replay);
        const std::vector<Replay::Run> runs = game.PlayReplay();
        if (!runs.empty())
            answer = std::to_string(runs.back().firstStep) + " " +
                     std::to_string(runs.back().lastStep) + " " +
                     std::to_string(runs.back().score) + " " + runs.back().level;
    }
    const bool written =
        write(out, answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
    // Skips the exit handlers and stdio buffers inherited from the parent at the fork.
    _exit(written ? 0 : 1);
}

}  // namespace

ReplayJudge::ReplayJudge(std::filesystem::path assetsRoot, double cpuSeconds,
                         double toleranceSeconds)
    : assetsRoot(std::move(assetsRoot)),
      cpuSeconds(cpuSeconds),
      toleranceSeconds(toleranceSeconds) {}

ReplayJudge::Verdict ReplayJudge::Judge(const Replay& replay, const Claim& claim) const {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw std::runtime_error("no pipe for a replay");
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("cannot start a replay");
    if (child == 0) {
        close(pipeEnds[0]);
        Play(replay, assetsRoot, cpuSeconds, pipeEnds[1]);
    }
    // The parent must drop its copy of the write end, or the read loop below would never see the
    // end of the pipe.
    close(pipeEnds[1]);
    std::string answer;
    char buffer[512];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        answer.append(buffer, static_cast<size_t>(n));
    }
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Asked before the general check, which would also catch this death but give a vaguer reason.
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGPROF)
        return {false, "the replay took more than its CPU budget to play"};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {false, "the replay stopped the simulation"};
    if (answer.empty()) return {false, "the replay plays no run"};
    std::istringstream in(answer);
    uint64_t first = 0, last = 0;
    long long score = 0;
    std::string level;
    in >> first >> last >> score;
    // The level is last in the line so that it can hold spaces.
    std::getline(in >> std::ws, level);
    if (level != claim.level)
        return {false, "the replay's last run is on " + level + ", not " + claim.level};
    if (score != claim.score)
        return {false, "the replay scores " + std::to_string(score) + ", not " +
                           std::to_string(claim.score)};
    // Steps 120 to 3720 at 60 a second are 60 seconds; with 30 of tolerance, a wall time of 30 or
    // more passes.
    const double played = RunRules::Seconds(replay, first, last);
    if (played > claim.wallSeconds + toleranceSeconds)
        return {false, "the run lasted longer in the game than the time since its run token"};
    return {true, ""};
}
