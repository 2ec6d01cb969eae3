// Times the installed-player probe of the four rows the options sheet and the
// version-check wizard show. Each round runs in a fresh child process, so the
// libraries are opened cold for that process as they are at the first probe
// of a player session (the files themselves stay in the page cache).
//
//   probe_bench [ROUNDS]
//
// Prints the median and the slowest round in milliseconds.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/settings_store.h"
#include "upgrade/installed_player_probe.h"
#include "upgrade/installed_player_sources.h"

using namespace myravia;

namespace {

double ProbeOnceMs(const SettingsStore& settings) {
    const auto start = std::chrono::steady_clock::now();
    const InstalledPlayerProbe probe(
        InstalledPlayerSources::ForThisMachine(settings, [] { return std::string(); }));
    using Player = InstalledPlayerProbe::Player;
    std::string shown;
    for (Player p : {Player::WindowsMedia, Player::Real, Player::QuickTime, Player::InternetExplorer})
        shown += probe.Probe(p).shown + ";";
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (shown.size() < 4) std::abort();
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    // A settings file of its own, without "Location" values.
    char folder[] = "/tmp/probe_benchXXXXXX";
    if (!::mkdtemp(folder)) return 1;
    const SettingsStore settings(std::string(folder) + "/player.ini");
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) return 1;
        const pid_t child = fork();
        if (child == 0) {
            close(pipeFds[0]);
            const double ms = ProbeOnceMs(settings);
            if (write(pipeFds[1], &ms, sizeof ms) != static_cast<ssize_t>(sizeof ms)) _exit(1);
            _exit(0);
        }
        close(pipeFds[1]);
        double ms = 0;
        const bool got = read(pipeFds[0], &ms, sizeof ms) == static_cast<ssize_t>(sizeof ms);
        close(pipeFds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (!got) return 1;
        times.push_back(ms);
    }
    ::rmdir(folder);
    std::sort(times.begin(), times.end());
    std::printf("probe of 4 rows, fresh process: median %.1f ms, slowest %.1f ms (%d rounds)\n",
                times[times.size() / 2], times.back(), rounds);
    return 0;
}
