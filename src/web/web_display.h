// The web page display: the grid as the PC's 640 x 200 picture, scaled with
// the project's own nearest-neighbour scaler to the canvas's size in device
// pixels, keys from the page's keyboard, touch keys and input methods, the
// browser's time of day and a Web Audio beep. The page's script
// (web_library.js) does the browser's side; this class is the game's side of
// the seam.
//
// Invariants: one WebDisplay per page. Waits give the browser its thread
// back (the build suspends the game with Asyncify): a clock wait sleeps until
// its deadline, a key wait until the page hands over a key. The canvas, once
// the page has told the picture's area, covers that area in as many device
// pixels and shows the picture of the grid last presented letterboxed in it,
// as the window does in a window of that size, so the browser never
// resamples it; only the lines of rows that changed are copied. The page's
// text copy of the screen follows every change; the rows a player is asked
// about are announced when the game starts to wait for a key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/display.h"
#include "pc/pc_key_buffer.h"
#include "pixels/picture_view.h"
#include "web/web_keys.h"

class WebDisplay : public Display {
public:
    WebDisplay();
    ~WebDisplay() override;
    WebDisplay(const WebDisplay&) = delete;
    WebDisplay& operator=(const WebDisplay&) = delete;

    void open() override;
    void close() override;
    void present(const Grid& grid, int scrolledRows) override;
    void wait(Waiting what, int milliseconds) override;
    bool readKey(std::string& key) override;
    long centisecondsSinceMidnight() override;
    void beep() override;
    int pendingSignal() override { return 0; }  // a page gets no signals

    // A key from the page (keyboard, touch key or typed text): queued as its
    // PC key text while the display is open. True when the game takes the
    // key, so the page keeps it from the browser.
    bool queueKey(const WebKeyEvent& event);
    // The area the page gives the picture, in device pixels: the picture
    // takes its largest 4:3 part and is drawn anew.
    void resize(int deviceWidth, int deviceHeight);
    // The grid shown, as grid text, for the page's tests.
    std::string shownGridText() const;

private:
    void showRows(std::uint32_t rowMask);
    void sendText();

    bool open_ = false;
    bool shownOnce_ = false;
    // The grid shown, its picture, where it sits in the canvas (device
    // pixels) and the picture at that size; the bands copied out are in the
    // canvas's byte order.
    PictureView view_;
    Grid announced_;  // the grid as last announced
    PcKeyBuffer keys_;
};
