// Memory looked at by asking Windows for address space directly, beside the
// allocator: what is asked for is given back before anyone else asks.
#include "host/host.h"

#include <windows.h>

#include <cstddef>

namespace {

constexpr std::size_t kLook = 1 << 20;
// Small beside what the game needs to start; committed, so that it is real
// memory given back when released.
constexpr std::size_t kReserve = 256 << 10;

void* gReserve = nullptr;

void* take(std::size_t bytes) { return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE); }

}  // namespace

bool memoryShort() {
    void* p = take(kLook);
    if (p == nullptr) return true;
    VirtualFree(p, 0, MEM_RELEASE);
    return false;
}

bool holdMemoryReserve() {
    if (gReserve == nullptr) gReserve = take(kReserve);
    return gReserve != nullptr;
}

void releaseMemoryReserve() {
    if (gReserve == nullptr) return;
    VirtualFree(gReserve, 0, MEM_RELEASE);
    gReserve = nullptr;
}
