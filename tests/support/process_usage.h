// What a running process has used so far, read from /proc: processor time in
// clock ticks (user and system), and its voluntary context switches, each a
// sleep it went into of its own accord and so a wake-up later. The tests that
// measure a waiting game's cost read these before and after a span.
#pragma once

#include <sys/types.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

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

}  // namespace processusage
