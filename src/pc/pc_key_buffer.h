// The PC's keyboard buffer, shared by the displays: the keys typed and not
// yet read, oldest first.
//
// Invariants: at most kPcKeyBufferKeys keys wait; a key typed while that
// many wait is dropped, as is a key that gives no text.
#pragma once

#include <deque>
#include <string>

#include "pc/pc_keys.h"

class PcKeyBuffer {
public:
    void push(std::string key) {
        if (!key.empty() && keys_.size() < kPcKeyBufferKeys) keys_.push_back(std::move(key));
    }
    // The oldest key; false when none waits.
    bool pop(std::string& key) {
        if (keys_.empty()) return false;
        key = std::move(keys_.front());
        keys_.pop_front();
        return true;
    }
    bool empty() const { return keys_.empty(); }
    void clear() { keys_.clear(); }

private:
    std::deque<std::string> keys_;
};
