/*
 * Recognises screens by cutting fixed column ranges out of grid rows and comparing them with known
 * text. The label test in isQuestionPage guards the number, name, prompt and option readers, while
 * the announcement, analysis and results screens are told apart by what stands on row 12. No state
 * is kept between calls.
 */
#include "support/screen_reading.h"

namespace screenreading {

namespace {

constexpr int kHeaderRow = 3;
constexpr int kNumberLabelColumn = 62;  // "Domanda n. ", then the two-digit number
constexpr int kNameColumn = 42;         // the player's name, ten columns
constexpr int kPromptRow = 8;
constexpr int kFirstOptionRow = 12;     // option rows 12, 14, ... 20
constexpr int kOptionKeyColumn = 20;    // " p  ", then the option's text
constexpr int kOptionTextColumn = 24;
constexpr int kMiddleRow = 12;          // the announcement, the analysis, the first heading
constexpr int kResultsColumn = 20;

const std::string kAnnouncement = "DOMANDE PER ";

bool startsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

}  // namespace

// Columns count from 1 and both ends are included: 62 to 72 takes 11 characters from offset 61.
std::string cells(const Grid& grid, int row, int first, int last) {
    return grid.rowText(row).substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    // All-blank text must leave here, since substr would throw with npos as its start.
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool isQuestionPage(const Grid& grid) {
    return cells(grid, kHeaderRow, kNumberLabelColumn, kNumberLabelColumn + 10) == "Domanda n. ";
}

int questionNumber(const Grid& grid) {
    if (!isQuestionPage(grid)) return 0;
    // The label fills columns 62 to 72, the number 73 and 74; trimming drops the blank beside a
    // single digit.
    const std::string number = trimmed(cells(grid, kHeaderRow, kNumberLabelColumn + 11, kNumberLabelColumn + 12));
    return number.empty() ? 0 : std::stoi(number);
}

std::string questionedName(const Grid& grid) {
    return isQuestionPage(grid) ? trimmed(cells(grid, kHeaderRow, kNameColumn, kNameColumn + 9)) : "";
}

std::string prompt(const Grid& grid) { return isQuestionPage(grid) ? trimmed(grid.rowText(kPromptRow)) : ""; }

int positionShowing(const Grid& grid, const std::string& option) {
    // With 80 columns, 57 are left for the text; a longer option would make the padding length
    // below wrap around.
    if (!isQuestionPage(grid) || option.size() > static_cast<std::size_t>(kColumns - kOptionTextColumn + 1)) return 0;
    for (int p = 1; p <= 5; ++p) {
        const int row = kFirstOptionRow + 2 * (p - 1);
        // The whole row must match, trailing blanks included, so an option that is only the
        // beginning of another is not taken for it. Position 3 is sought on row 16.
        if (cells(grid, row, 1, kOptionTextColumn - 1) ==
                std::string(kOptionKeyColumn - 1, ' ') + " " + std::to_string(p) + "  " &&
            cells(grid, row, kOptionTextColumn, kColumns) ==
                option + std::string(kColumns - kOptionTextColumn + 1 - option.size(), ' '))
            return p;
    }
    return 0;
}

std::string announcedName(const Grid& grid) {
    const std::string middle = trimmed(grid.rowText(kMiddleRow));
    return startsWith(middle, kAnnouncement) ? middle.substr(kAnnouncement.size()) : "";
}

bool isAnalysisScreen(const Grid& grid) { return trimmed(grid.rowText(kMiddleRow)) == "ANALIZZO LE VOSTRE RISPOSTE"; }

bool isResultsStart(const Grid& grid) {
    const std::string heading = "CLASSIFICA DELLE COPPIE:";
    return cells(grid, kMiddleRow, 1, kResultsColumn - 1) == std::string(kResultsColumn - 1, ' ') &&
           trimmed(grid.rowText(kMiddleRow)) == heading;
}

}  // namespace screenreading
