// A display for tests. Keys are handed over only while the game waits: a
// pressed key when it waits for a key, a pause key when it waits for the
// clock; typed-ahead keys arrive together with the key before them. The clock
// is virtual: it moves one hundredth of a second per reading, and a wait for
// the clock moves it by the time the game asked to sleep, whatever keys are
// waiting, so pauses cost no real time. Waits and clock readings are counted,
// so a test can tell sleeping from polling. When the game waits for a key and
// none is left, or the clock passes its limit, wait() throws ScriptEnded.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "console/display.h"

struct ScriptEnded {
    Waiting waiting;  // what the game was waiting for when the script ran out
};

class ScriptedDisplay : public Display {
public:
    // A key pressed while the game waits for a key.
    void press(const std::string& key);
    // Each character of chars as a key pressed while the game waits.
    void pressEach(const std::string& chars);
    // A key typed right after the previous one, before the game polls again.
    void typeAhead(const std::string& key);
    // A key pressed while the game waits for the clock, once at least
    // notBefore seconds of virtual time have passed since the start.
    void pressDuringPause(const std::string& key, double notBefore = 0);
    // Sets the time of day.
    void setClock(double secondsSinceMidnight);
    // Total virtual seconds since the start after which a clock wait ends the script.
    void setClockLimit(double seconds) { clockLimitCs_ = static_cast<long>(seconds * 100); }
    // Virtual seconds since the start.
    double elapsedSeconds() const { return static_cast<double>(elapsedCs_) / 100.0; }
    // Keep a copy of the shown grid each time a key is handed over.
    void recordScreens(bool on) { recording_ = on; }

    const Grid& screen() const { return shown_; }
    std::string row(int r) const;  // one row of the shown grid as raw codes
    const std::vector<Grid>& screensAtKeys() const { return screens_; }
    const std::vector<std::string>& keysHandedOver() const { return handed_; }
    int beeps() const { return beeps_; }
    bool isOpen() const { return open_; }
    int closes() const { return closes_; }
    int presents() const { return presents_; }
    int scrolledRowsShown() const { return scrolled_; }
    long waits(Waiting what) const { return what == Waiting::ForKey ? keyWaits_ : clockWaits_; }
    long clockReadings() const { return clockReadings_; }
    bool keysLeft() const { return !script_.empty(); }

    void open() override;
    void close() override;
    void present(const Grid& grid, int scrolledRows) override;
    void wait(Waiting what, int milliseconds) override;
    bool readKey(std::string& key) override;
    long centisecondsSinceMidnight() override;
    void beep() override { ++beeps_; }
    int pendingSignal() override { return signal_; }
    // Every turn the game told, with the number of keys handed over by then:
    // the screen that turn waits on is screensAtKeys()[keysBefore].
    struct Told {
        Turn turn;
        std::size_t keysBefore;
    };
    void tell(const Turn& turn) override { told_.push_back({turn, handed_.size()}); }
    const std::vector<Told>& told() const { return told_; }
    // Makes pendingSignal report sig from now on.
    void raiseSignal(int sig) { signal_ = sig; }

private:
    enum class When { Key, TypedAhead, Pause };
    struct Scripted {
        std::string key;
        When when;
        long notBeforeCs;
    };
    void handOver();

    std::deque<Scripted> script_;
    std::deque<std::string> typed_;  // handed over, not yet read
    std::vector<std::string> handed_;
    std::vector<Told> told_;
    std::vector<Grid> screens_;
    Grid shown_;
    long startCs_ = 12L * 3600 * 100;  // noon
    long elapsedCs_ = 0;
    long clockLimitCs_ = 3600L * 100;
    bool recording_ = true;
    bool open_ = false;
    int closes_ = 0, presents_ = 0, scrolled_ = 0, beeps_ = 0, signal_ = 0;
    long keyWaits_ = 0, clockWaits_ = 0, clockReadings_ = 0;
};
