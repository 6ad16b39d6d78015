// The Windows window display, on GDI: the PC's 640 x 200 picture of the
// grid in a window of its own, keys as PC key texts, the time of day and
// the beep.
//
// Invariants: one WingdiDisplay per process, on the game's thread, which
// owns the window and pumps its messages in every wait, present and key
// read. The picture shown is the picture view's (pixels/picture_view.h),
// scaled by the shared scaler into a buffer the client area's size and
// copied with SetDIBitsToDevice, only the changed bands of it after a
// present; the bars around it are black. Closing the window (its button,
// Alt+F4, the session ending) ends the game as ESC would; one routine
// (close) takes the window down and is safe to call twice. Waits sleep in
// MsgWaitForMultipleObjects on the end requests' event
// (host/win32/end_events.h): a message, the
// event or the deadline wakes them, and timers (the pointer to hide, the
// beep's device to close) come as messages, so a game that waits costs
// nothing.
#pragma once

#include <string>

#include "console/grid.h"
#include "console/display.h"
#include "pc/pc_key_buffer.h"
#include "start/start.h"
#include "pixels/picture_view.h"
#include "wingdi/wingdi_beep.h"
#include "wingdi/wingdi_windows.h"

class WingdiDisplay : public Display {
public:
    WingdiDisplay() = default;
    WingdiDisplay(const WingdiDisplay&) = delete;
    WingdiDisplay& operator=(const WingdiDisplay&) = delete;
    ~WingdiDisplay() override;

    // Makes the window (hidden until open()), full screen if asked. On
    // failure returns false with a one-line reason, nothing left open.
    bool start(bool fullscreen, Complaint& refusal);

    void open() override;
    void close() override;
    void present(const Grid& grid, int scrolledRows) override;
    void wait(Waiting what, int milliseconds) override;
    bool readKey(std::string& key) override;
    long centisecondsSinceMidnight() override;
    void beep() override;
    int pendingSignal() override;
    bool endRequested() override;

    // The window procedure's work, for this window's messages.
    LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void pump();
    void fitToClient();
    void paint(HDC dc);
    void copyLines(HDC dc, int first, int end);
    void toggleFullscreen();
    void showPointer(bool shown);
    void keyDown(WPARAM key, bool alt, bool repeated);
    void queue(std::string key);

    HWND window_ = nullptr;
    bool open_ = false;
    bool closeRequested_ = false;
    bool fullscreen_ = false;
    WINDOWPLACEMENT windowed_{};  // where the window was before full screen
    bool pointerShown_ = true;
    LPARAM lastPointer_ = -1;  // where the pointer last was, as WM_MOUSEMOVE says
    PictureView view_;
    WingdiBeep beep_;
    PcKeyBuffer keys_;
};
