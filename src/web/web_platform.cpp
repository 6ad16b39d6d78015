// The game's side of the web page. The functions declared extern "C" below
// are the page script's (web_library.js); amori_web_key is the one the page
// calls, from its keydown handler, while the game sleeps.
#include "web/web_platform.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <utility>

extern "C" {
void amori_web_open();
void amori_web_close();
// Copies the pixel rows of the grid rows in rowMask (bit r-1 for row r)
// from the 640 x 200 RGBA picture at pixels to the canvas.
void amori_web_show(const std::uint32_t* pixels, std::uint32_t rowMask);
// Sleeps until the page hands over a key, or milliseconds pass (never when
// negative).
void amori_web_wait_for_key(int milliseconds);
double amori_web_centiseconds_since_midnight();
void amori_web_beep();
}

namespace {

constexpr std::uint32_t kAllRows = (1u << kRows) - 1;

// The page's one display, reached by the keydown handler. Set while a
// WebPlatform exists.
WebPlatform* gPage = nullptr;

// A palette colour 0xRRGGBB as the canvas's bytes R, G, B, A in memory.
std::uint32_t canvasColour(std::uint32_t rgb) {
    return 0xFF000000u | ((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu);
}

}  // namespace

WebPlatform::WebPlatform() : rgba_(static_cast<std::size_t>(kPictureWidth * kPictureHeight)) { gPage = this; }

WebPlatform::~WebPlatform() {
    if (gPage == this) gPage = nullptr;
}

void WebPlatform::open() {
    open_ = true;
    shownOnce_ = false;
    shown_ = Grid{};
    renderPicture(shown_, picture_);
    amori_web_open();
}

void WebPlatform::close() {
    if (!open_) return;
    open_ = false;
    keys_.clear();
    amori_web_close();
}

void WebPlatform::present(const Grid& grid, int scrolledRows) {
    if (!open_) return;
    std::uint32_t rows = updatePicture(picture_, shown_, grid, scrolledRows);
    if (!shownOnce_) rows = kAllRows;  // the canvas starts out blank, not black
    shownOnce_ = true;
    if (rows == 0) return;
    copyRows(rows);
    amori_web_show(rgba_.data(), rows);
}

void WebPlatform::copyRows(std::uint32_t rowMask) {
    std::array<std::uint32_t, 16> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = canvasColour(kPcPalette[i]);
    for (int row = 1; row <= kRows; ++row) {
        if ((rowMask & (1u << (row - 1))) == 0) continue;
        const auto first = static_cast<std::size_t>((row - 1) * kCellPixels * kPictureWidth);
        const auto count = static_cast<std::size_t>(kCellPixels * kPictureWidth);
        for (std::size_t i = first; i < first + count; ++i) rgba_[i] = colours[picture_.pixels[i] & 15u];
    }
}

void WebPlatform::wait(Waiting what, int milliseconds) {
    if (what == Waiting::ForClock) {
        // Keys that come meanwhile are queued by the page and do not cut it short.
        emscripten_sleep(static_cast<unsigned>(std::max(milliseconds, 0)));
        return;
    }
    if (!keys_.empty()) return;
    amori_web_wait_for_key(milliseconds);
}

bool WebPlatform::readKey(std::string& key) {
    return keys_.pop(key);
}

long WebPlatform::centisecondsSinceMidnight() {
    return static_cast<long>(amori_web_centiseconds_since_midnight());
}

void WebPlatform::beep() {
    if (open_) amori_web_beep();
}

bool WebPlatform::takeKey(const WebKeyEvent& event) {
    if (!open_) return false;
    std::string text = webKeyText(event);
    if (text.empty()) return false;
    keys_.push(std::move(text));
    return true;
}

// Modifier bits as the page packs them.
enum : int { kShift = 1, kCtrl = 2, kAlt = 4, kAltGraph = 8, kMeta = 16 };

extern "C" EMSCRIPTEN_KEEPALIVE int amori_web_key(const char* key, const char* code, int modifiers) {
    if (gPage == nullptr) return 0;
    WebKeyEvent event;
    event.key = key;
    event.code = code;
    event.shift = (modifiers & kShift) != 0;
    event.ctrl = (modifiers & kCtrl) != 0;
    event.alt = (modifiers & kAlt) != 0;
    event.altGraph = (modifiers & kAltGraph) != 0;
    event.meta = (modifiers & kMeta) != 0;
    return gPage->takeKey(event) ? 1 : 0;
}
