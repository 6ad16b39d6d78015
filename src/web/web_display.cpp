// The game's side of the web page. The functions declared extern "C" below
// are the page script's (web_library.js); the EMSCRIPTEN_KEEPALIVE ones at
// the end are the ones the page calls, from its event handlers, while the
// game sleeps.
#include "web/web_display.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <utility>

#include "console/grid_text.h"
#include "pc/cp437.h"

extern "C" {
void amori_web_open();
void amori_web_close();
// Makes the canvas as large as the picture's area, all black, and puts
// the width x height picture at (x, y) in it.
void amori_web_place(int x, int y, int width, int height);
// Copies lines [firstLine, endLine) of the scaled RGBA picture at pixels to
// the canvas, at its place.
void amori_web_show(const std::uint32_t* pixels, int firstLine, int endLine);
// The screen as text: kRows x kColumns Unicode characters, row by row.
void amori_web_text(const std::uint32_t* characters);
// Says the rows (kColumns characters each) to a screen reader, politely.
void amori_web_announce(const std::uint32_t* characters, int rows);
// Sleeps until the page hands over a key, or milliseconds pass (never when
// negative).
void amori_web_wait_for_key(int milliseconds);
double amori_web_centiseconds_since_midnight();
void amori_web_beep();
}

namespace {

// The page's one display, reached by the page's handlers. Set while a
// WebDisplay exists.
WebDisplay* gPage = nullptr;

// A pixel 0xAARRGGBB as the canvas's bytes R, G, B, A in memory.
std::uint32_t canvasPixel(std::uint32_t argb) {
    return (argb & 0xFF00FF00u) | ((argb & 0xFFu) << 16) | ((argb >> 16) & 0xFFu);
}

// Row `row` of the grid as the characters a player sees.
void rowCharacters(const Grid& grid, int row, std::uint32_t* out) {
    for (int column = 1; column <= kColumns; ++column) out[column - 1] = cp437Glyph(grid.at(row, column).code);
}

}  // namespace

WebDisplay::WebDisplay() { gPage = this; }

WebDisplay::~WebDisplay() {
    if (gPage == this) gPage = nullptr;
}

void WebDisplay::open() {
    open_ = true;
    shownOnce_ = false;
    view_.clear();
    announced_ = Grid{};
    amori_web_open();  // the page tells the picture's area from here
}

void WebDisplay::close() {
    if (!open_) return;
    open_ = false;
    keys_.clear();
    amori_web_close();
}

void WebDisplay::present(const Grid& grid, int scrolledRows) {
    if (!open_) return;
    std::uint32_t rows = view_.update(grid, scrolledRows);
    if (!shownOnce_) rows = kEveryRow;  // the canvas starts out blank, not black
    shownOnce_ = true;
    if (rows == 0) return;
    showRows(rows);
    sendText();
}

void WebDisplay::resize(int deviceWidth, int deviceHeight) {
    view_.place(letterbox(deviceWidth, deviceHeight));
    const PictureArea& area = view_.area();
    amori_web_place(area.x, area.y, area.width, area.height);
    // A canvas given a size is cleared, so every line is copied again.
    if (shownOnce_) showRows(kEveryRow);
}

// Scales and copies the output lines of the grid rows in `rowMask` (bit r-1
// for row r), one band per run of neighbouring rows.
void WebDisplay::showRows(std::uint32_t rowMask) {
    const ChangedBands changed = view_.scale(rowMask);  // none while the picture has no place
    for (int i = 0; i < changed.count; ++i) {
        const LineBand& band = changed.bands[static_cast<std::size_t>(i)];
        std::transform(view_.line(band.first), view_.line(band.end), view_.line(band.first), canvasPixel);
        amori_web_show(view_.line(0), band.first, band.end);
    }
}

void WebDisplay::sendText() {
    static std::array<std::uint32_t, kRows * kColumns> characters;
    for (int row = 1; row <= kRows; ++row) rowCharacters(view_.shown(), row, &characters[(row - 1) * kColumns]);
    amori_web_text(characters.data());
}

void WebDisplay::wait(Waiting what, int milliseconds) {
    if (what == Waiting::ForClock) {
        // Keys that come meanwhile are queued by the page and do not cut it short.
        emscripten_sleep(static_cast<unsigned>(std::max(milliseconds, 0)));
        return;
    }
    // The game asks something: the rows that changed since it last asked
    // are the question, announced once (the pauses and the results show
    // wait for the clock, and so are not read out line by line).
    if (view_.shown() != announced_) {
        static std::array<std::uint32_t, kRows * kColumns> characters;
        int count = 0;
        for (int row = 1; row <= kRows; ++row) {
            bool changed = false, blank = true;
            for (int column = 1; column <= kColumns; ++column) {
                changed = changed || view_.shown().at(row, column) != announced_.at(row, column);
                blank = blank && cp437Glyph(view_.shown().at(row, column).code) == U' ';
            }
            if (changed && !blank) rowCharacters(view_.shown(), row, &characters[static_cast<std::size_t>(count++) * kColumns]);
        }
        announced_ = view_.shown();
        if (count > 0) amori_web_announce(characters.data(), count);
    }
    if (!keys_.empty()) return;
    amori_web_wait_for_key(milliseconds);
}

bool WebDisplay::readKey(std::string& key) {
    return keys_.pop(key);
}

long WebDisplay::centisecondsSinceMidnight() {
    return static_cast<long>(amori_web_centiseconds_since_midnight());
}

void WebDisplay::beep() {
    if (open_) amori_web_beep();
}

bool WebDisplay::queueKey(const WebKeyEvent& event) {
    if (!open_) return false;
    std::string text = webKeyText(event);
    if (text.empty()) return false;
    keys_.push(std::move(text));
    return true;
}

std::string WebDisplay::shownGridText() const {
    return gridToText(view_.shown());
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
    return gPage->queueKey(event) ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE void amori_web_resize(int deviceWidth, int deviceHeight) {
    if (gPage != nullptr) gPage->resize(deviceWidth, deviceHeight);
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* amori_web_grid_text() {
    static std::string text;
    text = gPage != nullptr ? gPage->shownGridText() : std::string();
    return text.c_str();
}
