// The joining screen. The code sits at the left, top; the game's name, what
// to do and the two lists stand to its right; the link is alone on row 23,
// and the key that starts on row 25.
#include "party/party_screen.h"

#include <qrencode.h>

#include <memory>

namespace {

// Light modules around the code: four, as scanners want, where the code
// still fits the 22 rows above the link; two for the longest links.
constexpr int kQuiet = 4;
constexpr int kNarrowQuiet = 2;
constexpr int kMostModuleRows = 44;
constexpr Text::value_type kUpperHalf = static_cast<char>(223);
constexpr Text::value_type kLowerHalf = static_cast<char>(220);
constexpr Text::value_type kFullBlock = static_cast<char>(219);
constexpr int kCodeColour = 15;
constexpr int kTitleColour = 4;
constexpr int kTextColour = 7;
constexpr int kMenColour = 3;
constexpr int kWomenColour = 5;
constexpr int kLinkRow = 23;
constexpr int kKeyRow = 25;
constexpr int kListRow = 10;

void at(Console& con, int row, int column, int colour, const Text& text) {
    setColour(con, colour);
    moveCursor(con, row, column);
    printText(con, text);
}

}  // namespace

std::vector<std::vector<bool>> qrModules(const std::string& text) {
    std::unique_ptr<QRcode, void (*)(QRcode*)> code(QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_M),
                                                    QRcode_free);
    if (!code) return {};
    const int n = code->width;
    const int quiet = n + 2 * kQuiet <= kMostModuleRows ? kQuiet : kNarrowQuiet;
    std::vector<std::vector<bool>> rows(n + 2 * quiet, std::vector<bool>(n + 2 * quiet, false));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) rows[y + quiet][x + quiet] = (code->data[y * n + x] & 1) != 0;
    return rows;
}

Text halfBlockRow(const std::vector<bool>& upper, const std::vector<bool>* lower) {
    Text row;
    for (std::size_t x = 0; x < upper.size(); ++x) {
        const bool topLight = !upper[x];
        const bool bottomLight = lower ? !(*lower)[x] : false;
        row += topLight && bottomLight ? kFullBlock : topLight ? kUpperHalf : bottomLight ? kLowerHalf : ' ';
    }
    return row;
}

void drawJoiningScreen(Console& con, const std::string& link, const std::vector<Joined>& joined) {
    clearScreen(con);
    const auto modules = qrModules(link);
    int right = 2;
    for (std::size_t y = 0; y < modules.size(); y += 2) {
        const auto* lower = y + 1 < modules.size() ? &modules[y + 1] : nullptr;
        at(con, 1 + static_cast<int>(y / 2), 2, kCodeColour, halfBlockRow(modules[y], lower));
        right = 2 + static_cast<int>(modules[y].size()) + 2;
    }
    at(con, 2, right, kTitleColour, "AMORICOMPATIBILIMETRO");
    at(con, 4, right, kTextColour, "Inquadra il codice con il");
    at(con, 5, right, kTextColour, "telefono, scegli Uomo o Donna");
    at(con, 6, right, kTextColour, "e scrivi il tuo nome.");
    const int womenColumn = right + 14;
    at(con, kListRow - 1, right, kMenColour, "UOMINI");
    at(con, kListRow - 1, womenColumn, kWomenColour, "DONNE");
    int rows[2] = {kListRow, kListRow};
    for (const Joined& j : joined) {
        if (rows[j.side] > kListRow + 8) continue;
        at(con, rows[j.side]++, j.side == 0 ? right : womenColumn, j.side == 0 ? kMenColour : kWomenColour, j.name);
    }
    at(con, kLinkRow, centredColumn(link), kCodeColour, link);
    const Text key = "Premi un tasto per cominciare";
    at(con, kKeyRow, centredColumn(key), kTextColour, key);
}
