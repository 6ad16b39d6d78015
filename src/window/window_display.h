// The window display, on SDL2: the PC's 640 x 200 picture of the grid in a
// desktop window, keys as PC key texts, the time of day and the beep.
//
// Invariants: one WindowDisplay per process, started before any other
// thread. Between start() and close() the window belongs to the game; one
// routine (close) takes everything down and is safe to call twice. The
// picture shown is always renderPicture of the grid last presented, scaled
// by the shared scaler's rule (pixels/scale.h), at the output's device
// pixels, and nothing is drawn before the first grid. Waits sleep in SDL's
// event wait: for a key until an event comes, for the clock until its
// deadline; a signal wakes them through the signal watcher, a close request
// ends the game as ESC would, and so does the window destroyed by another
// program; the desktop gone ends the program ("the display closed"). A wait
// that has a chore due (the beep's device to close, the pointer to hide,
// the picture to show again) sleeps only until then.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/grid.h"
#include "console/display.h"
#include "pc/pc_key_buffer.h"
#include "pixels/picture_view.h"
#include "start/start.h"
#include "window/window_beep.h"
#include "pixels/window_layout.h"

class WindowDisplay : public Display {
public:
    WindowDisplay() = default;
    WindowDisplay(const WindowDisplay&) = delete;
    WindowDisplay& operator=(const WindowDisplay&) = delete;
    ~WindowDisplay() override;

    // Opens the window (hidden until open()) and its renderer; the audio
    // waits for the first beep.
    // On failure returns false with a one-line reason, nothing left open.
    bool start(bool fullscreen, Complaint& refusal);

    // True when SDL can open a window on this desktop. Takes the signals
    // first, as start() does, since SDL may start threads.
    static bool displayAvailable();

    void open() override;
    void close() override;
    void present(const Grid& grid, int scrolledRows) override;
    void wait(Waiting what, int milliseconds) override;
    bool readKey(std::string& key) override;
    long centisecondsSinceMidnight() override;
    void beep() override;
    int pendingSignal() override;
    bool endRequested() override;


private:
    bool openWindow(bool fullscreen, Complaint& refusal);
    void drainEvents();
    void fitToDesktop();
    void toggleFullscreen();
    void followCompositorsFullScreen();
    void scheduleReshow();
    Uint64 reshowDue() const;
    void showPointer(bool shown);
    Uint64 nextChore() const;
    void doChores();
    void handle(const SDL_Event& event);
    void queue(std::string key);
    bool mustReturn(Waiting what) const;
    void fitToWindow();
    void upload(std::uint32_t rows);
    void show();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    WindowBeep beep_;
    bool x11_ = false;  // on X11 (else Wayland, or what SDL_VIDEODRIVER chose)
    bool open_ = false;
    bool closeRequested_ = false;
    bool windowGone_ = false;  // another program destroyed the window
    bool fullscreen_ = false;
    bool mustFitDesktop_ = false;  // the frame's size is still to come
    bool mustCentre_ = false;      // back from full screen: centred once the frame is known
    int windowedWidth_ = 0, windowedHeight_ = 0;  // the size to go back to from full screen
    int roomWidth_ = 0, roomHeight_ = 0;          // the desktop's usable area
    double dpi_ = 0;
    bool pointerShown_ = true;
    Uint64 hidePointerAt_ = 0;   // SDL ticks; 0 for never
    bool mustShow_ = false;      // the window needs the picture shown again
    bool pictured_ = false;      // a grid was presented since open()
    Uint64 reshowFrom_ = 0;      // SDL ticks: when the window was last mapped or resized
    std::size_t reshows_ = 0;    // how many of the later showings are done
    int outputWidth_ = 0, outputHeight_ = 0;  // the output's pixels the view was placed in
    PictureView view_;           // the grid shown, its picture, its place and the picture scaled there
    PcKeyBuffer keys_;
};
