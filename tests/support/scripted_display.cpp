#include "support/scripted_display.h"

#include <algorithm>

namespace {
constexpr long kDayCs = 24L * 3600 * 100;
}

void ScriptedDisplay::press(const std::string& key) { script_.push_back({key, When::Key, 0}); }

void ScriptedDisplay::pressEach(const std::string& chars) {
    for (char c : chars) press(std::string(1, c));
}

void ScriptedDisplay::typeAhead(const std::string& key) { script_.push_back({key, When::TypedAhead, 0}); }

void ScriptedDisplay::pressDuringPause(const std::string& key, double notBefore) {
    script_.push_back({key, When::Pause, static_cast<long>(notBefore * 100)});
}

void ScriptedDisplay::setClock(double secondsSinceMidnight) {
    startCs_ = static_cast<long>(secondsSinceMidnight * 100) - elapsedCs_;
}

std::string ScriptedDisplay::row(int r) const { return shown_.rowText(r); }

void ScriptedDisplay::open() {
    open_ = true;
    shown_ = Grid{};
}

void ScriptedDisplay::close() {
    if (open_) ++closes_;
    open_ = false;
}

void ScriptedDisplay::present(const Grid& grid, int scrolledRows) {
    shown_ = grid;
    ++presents_;
    scrolled_ += scrolledRows;
}

// Moves the next scripted key, and every key typed right behind it, into the
// keyboard queue.
void ScriptedDisplay::handOver() {
    do {
        if (recording_) screens_.push_back(shown_);
        handed_.push_back(script_.front().key);
        typed_.push_back(script_.front().key);
        script_.pop_front();
    } while (!script_.empty() && script_.front().when == When::TypedAhead);
}

void ScriptedDisplay::wait(Waiting what, int milliseconds) {
    ++(what == Waiting::ForKey ? keyWaits_ : clockWaits_);
    if (what == Waiting::ForKey) {
        if (!typed_.empty()) return;  // the game has keys to read already
        if (script_.empty()) throw ScriptEnded{what};
        // A key meant for a pause cannot come while nobody pauses: take it as pressed now.
        handOver();
        return;
    }
    // Sleeps the time asked for, to the nearest hundredth and at least one;
    // keys already waiting do not cut it short, and a pause key that falls
    // due meanwhile is queued.
    elapsedCs_ += std::max(1L, (static_cast<long>(milliseconds) + 5) / 10);
    if (!script_.empty() && script_.front().when == When::Pause && elapsedCs_ >= script_.front().notBeforeCs)
        handOver();
    if (elapsedCs_ >= clockLimitCs_) throw ScriptEnded{what};
}

bool ScriptedDisplay::readKey(std::string& key) {
    if (typed_.empty()) return false;
    key = typed_.front();
    typed_.pop_front();
    return true;
}

long ScriptedDisplay::centisecondsSinceMidnight() {
    ++clockReadings_;
    ++elapsedCs_;
    return ((startCs_ + elapsedCs_) % kDayCs + kDayCs) % kDayCs;
}
