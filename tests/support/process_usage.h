// What a running process has used so far, read from /proc: processor time in
// clock ticks (user and system), and its voluntary context switches, each a
// sleep it went into of its own accord and so a wake-up later; and its cost
// over a span, worked out from a reading before and one after. Every test
// that measures what a waiting game costs uses these.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <chrono>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

namespace processusage {

inline std::string procFile(pid_t pid, const char* name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + name);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline long cpuTicks(pid_t pid) {
    const std::string stat = procFile(pid, "stat");
    const auto end = stat.rfind(')');
    if (end == std::string::npos) return 0;
    std::istringstream fields(stat.substr(end + 2));
    std::string field;
    long ticks = 0;
    for (int i = 0; fields >> field; ++i) {
        if (i == 11 || i == 12) ticks += std::stol(field);  // utime and stime
    }
    return ticks;
}

inline long voluntarySleeps(pid_t pid) {
    std::istringstream status(procFile(pid, "status"));
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(line.find(':') + 1));
    }
    return 0;
}

// A process's cost over a span: the share of one core it used, and its
// wake-ups per second.
struct Cost {
    double percentOfACore = 0;
    double wakeUpsPerSecond = 0;
};

// Sleeps for the span and says what the process used meanwhile.
inline Cost costOver(pid_t pid, std::chrono::milliseconds span) {
    const long ticks = cpuTicks(pid), sleeps = voluntarySleeps(pid);
    std::this_thread::sleep_for(span);
    const long usedTicks = cpuTicks(pid) - ticks, wakeUps = voluntarySleeps(pid) - sleeps;
    const double seconds = static_cast<double>(span.count()) / 1000.0;
    return {100.0 * static_cast<double>(usedTicks) / (static_cast<double>(sysconf(_SC_CLK_TCK)) * seconds),
            static_cast<double>(wakeUps) / seconds};
}

}  // namespace processusage
