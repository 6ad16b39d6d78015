// The web page display: the grid as the PC's 640 x 200 picture on the page's
// canvas, keys from the page's keyboard events, the browser's time of day
// and a Web Audio beep. The page's script (web_library.js) does the
// browser's side; this class is the game's side of the seam.
//
// Invariants: one WebPlatform per page. Waits give the browser its thread
// back (the build suspends the game with Asyncify): a clock wait sleeps until
// its deadline, a key wait until the page hands over a key. The canvas always
// shows the picture of the grid last presented; only the rows that changed
// are copied to it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/platform.h"
#include "pc/pc_key_buffer.h"
#include "pixels/picture.h"
#include "web/web_keys.h"

class WebPlatform : public Platform {
public:
    WebPlatform();
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    void open() override;
    void close() override;
    void present(const Grid& grid, int scrolledRows) override;
    void wait(Waiting what, int milliseconds) override;
    bool readKey(std::string& key) override;
    long centisecondsSinceMidnight() override;
    void beep() override;
    int pendingSignal() override { return 0; }  // a page gets no signals

    // A keydown event from the page: queued as its PC key text while the
    // display is open. True when the game takes the key, so the page keeps
    // it from the browser.
    bool takeKey(const WebKeyEvent& event);

private:
    void copyRows(std::uint32_t rowMask);

    bool open_ = false;
    bool shownOnce_ = false;
    Grid shown_;                       // the grid the picture shows
    Picture picture_;                  // its pixels as palette numbers
    std::vector<std::uint32_t> rgba_;  // the same pixels as the canvas takes them
    PcKeyBuffer keys_;
};
