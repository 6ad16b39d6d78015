// Memory looked at by asking the system for address space directly, beside
// the allocator: what is asked for is given back before anyone else asks.
#include "host/host.h"

#include <sys/mman.h>

#include <cstddef>

namespace {

constexpr std::size_t kLook = 1 << 20;
// Large enough that the allocator maps it apart and gives it back to the
// system when released; small beside what the game needs to start.
constexpr std::size_t kReserve = 256 << 10;

void* gReserve = nullptr;

void* take(std::size_t bytes) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

}  // namespace

bool memoryShort() {
    void* p = take(kLook);
    if (p == nullptr) return true;
    munmap(p, kLook);
    return false;
}

bool holdMemoryReserve() {
    if (gReserve == nullptr) gReserve = take(kReserve);
    return gReserve != nullptr;
}

void releaseMemoryReserve() {
    if (gReserve == nullptr) return;
    munmap(gReserve, kReserve);
    gReserve = nullptr;
}
