// What the page's tests compare the browser with, from the native build:
//   web_reference after KEYS FILE
//                              the screen of the native game, as grid text,
//                              once it has taken KEYS (key texts as hex
//                              codes, a comma between keys: "31,0d,0048"
//                              is 1, Enter, up) and waits for one more;
//                              with no keys (""), the setup screen
//   web_reference scaled GRID.txt WIDTH HEIGHT FILE
//                              the picture of a grid (grid text) as the
//                              window shows it in an area of WIDTH x HEIGHT
//                              pixels: scaled by the window's scaler and
//                              letterboxed between black bars, as a binary PPM
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "console/grid_text.h"
#include "pixels/picture.h"
#include "pixels/scale.h"
#include "play/driver.h"
#include "support/scripted_display.h"

namespace {

bool writePpm(const char* path, int width, int height, const std::vector<std::uint32_t>& rgb) {
    std::FILE* out = std::fopen(path, "wb");
    if (out == nullptr) return false;
    std::fprintf(out, "P6\n%d %d\n255\n", width, height);
    for (std::uint32_t pixel : rgb) {
        const unsigned char bytes[3] = {static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
                                        static_cast<unsigned char>(pixel)};
        std::fwrite(bytes, 1, 3, out);
    }
    return std::fclose(out) == 0;
}

bool writeAfter(const std::string& keys, const char* path) {
    ScriptedDisplay display;
    std::stringstream list(keys);
    for (std::string hex; std::getline(list, hex, ',');) {
        std::string key;
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
            key += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        display.press(key);
    }
    try {
        runGame(display);
        return false;  // the game ended, so the keys were not the ones meant
    } catch (const ScriptEnded& ended) {
        if (ended.waiting != Waiting::ForKey) return false;
    }
    std::ofstream out(path, std::ios::binary);
    out << gridToText(display.screen());
    return static_cast<bool>(out.flush());
}

bool writeScaled(const char* gridPath, int areaWidth, int areaHeight, const char* path) {
    std::ifstream in(gridPath, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Grid grid;
    if (!gridFromText(text, grid)) return false;
    static Picture picture;
    renderPicture(grid, picture);
    const PictureArea area = letterbox(areaWidth, areaHeight);
    std::vector<std::uint32_t> scaled(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height));
    scaleLines(picture, area.width, area.height, 0, area.height, scaled.data());
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(areaWidth) * static_cast<std::size_t>(areaHeight), 0);
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x)
            pixels[static_cast<std::size_t>((area.y + y) * areaWidth + area.x + x)] =
                scaled[static_cast<std::size_t>(y * area.width + x)];
    return writePpm(path, areaWidth, areaHeight, pixels);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    bool done = false;
    if (what == "after" && argc == 4) {
        done = writeAfter(argv[2], argv[3]);
    } else if (what == "scaled" && argc == 6) {
        done = writeScaled(argv[2], std::stoi(argv[3]), std::stoi(argv[4]), argv[5]);
    } else {
        std::fprintf(stderr, "usage: web_reference after KEYS FILE | scaled GRID.txt WIDTH HEIGHT FILE\n");
        return 2;
    }
    if (!done) std::fprintf(stderr, "web_reference: could not write %s\n", argv[argc - 1]);
    return done ? 0 : 1;
}
