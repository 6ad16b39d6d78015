// What the page's tests compare the browser with, from the native build:
//   web_reference title FILE   the PC picture of the setup screen as it
//                              first waits for a key, as a binary PPM in
//                              the PC palette's colours
//   web_reference font FILE    the 8 x 8 glyphs, one code a line: the code
//                              and its 8 rows as two hex digits each, so a
//                              test can read the canvas back as text
#include <cstdio>
#include <string>

#include "pixels/picture.h"
#include "game/driver.h"
#include "support/scripted_platform.h"

namespace {

bool writeTitle(const char* path) {
    ScriptedPlatform platform;
    Game game;
    game.console.platform = &platform;
    try {
        playGame(game);
        return false;  // the game cannot end without keys
    } catch (const ScriptEnded&) {
    } catch (const GameOver&) {
        return false;
    }
    Picture picture;
    renderPicture(platform.screen(), picture);
    std::FILE* out = std::fopen(path, "wb");
    if (out == nullptr) return false;
    std::fprintf(out, "P6\n%d %d\n255\n", kPictureWidth, kPictureHeight);
    for (std::uint8_t index : picture.pixels) {
        const std::uint32_t rgb = kPcPalette[index & 15u];
        const unsigned char bytes[3] = {static_cast<unsigned char>(rgb >> 16), static_cast<unsigned char>(rgb >> 8),
                                        static_cast<unsigned char>(rgb)};
        std::fwrite(bytes, 1, 3, out);
    }
    return std::fclose(out) == 0;
}

bool writeFont(const char* path) {
    std::FILE* out = std::fopen(path, "w");
    if (out == nullptr) return false;
    for (int code = 0; code < 256; ++code) {
        std::fprintf(out, "%d", code);
        for (std::uint8_t row : kFont8x8[static_cast<std::size_t>(code)]) std::fprintf(out, " %02x", row);
        std::fprintf(out, "\n");
    }
    return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: web_reference title|font FILE\n");
        return 2;
    }
    const std::string what = argv[1];
    const bool done = what == "title" ? writeTitle(argv[2]) : what == "font" ? writeFont(argv[2]) : false;
    if (!done) std::fprintf(stderr, "web_reference: could not write %s to %s\n", argv[1], argv[2]);
    return done ? 0 : 1;
}
