// The PC's keyboard buffer, shared by the displays: the keys typed and not
// yet read, oldest first.
//
// Invariants: at most kPcKeyBufferKeys keys wait; a key typed while that
// many wait is dropped, as is a key that gives no text, except ESC: ESC is
// the players' only way out of the results show, so when the buffer is
// full it takes the place of the newest waiting key instead.
#pragma once

#include <deque>
#include <string>

#include "pc/pc_keys.h"

class PcKeyBuffer {
public:
    void push(std::string key) {
        if (key.empty()) return;
        if (keys_.size() < kPcKeyBufferKeys) {
            keys_.push_back(std::move(key));
        } else if (key == "\x1b") {
            keys_.back() = std::move(key);
        }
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
