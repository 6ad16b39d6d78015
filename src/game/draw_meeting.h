// The meeting point of the draw's workers: each arrives and waits until all
// of them have arrived; a worker that never started is dropped from the
// count instead.
//
// Invariants: built for a count of workers, it releases every waiting one
// the moment the arrivals and the drops together reach that count, and
// starts counting afresh for the next meeting. A mutex and a condition
// variable, not std::barrier: the standard one's wait, built on atomic waits,
// was seen to hang under winpthreads (wine), every worker asleep with all of
// them arrived; this one holds wherever a condition variable does.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

class DrawMeeting {
public:
    explicit DrawMeeting(std::int64_t workers) : expected_(workers) {}
    DrawMeeting(const DrawMeeting&) = delete;
    DrawMeeting& operator=(const DrawMeeting&) = delete;

    void arriveAndWait() {
        std::unique_lock<std::mutex> lock(mutex_);
        const std::uint64_t meeting = meeting_;
        ++arrived_;
        if (completes(lock)) return;
        met_.wait(lock, [&] { return meeting_ != meeting; });
    }

    // One worker fewer, for this meeting and the ones after it.
    void arriveAndDrop() {
        std::unique_lock<std::mutex> lock(mutex_);
        --expected_;
        completes(lock);
    }

private:
    // True when the arrivals reach the count: the meeting is then over for
    // everyone waiting, and the next one starts empty.
    bool completes(std::unique_lock<std::mutex>& lock) {
        if (arrived_ < expected_) return false;
        arrived_ = 0;
        ++meeting_;
        lock.unlock();
        met_.notify_all();
        return true;
    }

    std::mutex mutex_;
    std::condition_variable met_;
    std::int64_t expected_;
    std::int64_t arrived_ = 0;
    std::uint64_t meeting_ = 0;
};
