// The too-small notice, wrapped to the terminal.
#include "terminal/terminal_notice.h"

#include "console/grid.h"

namespace {

const std::string kSize = std::to_string(kColumns) + " x " + std::to_string(kRows);

// Each wording as its words; the size is one word, never broken.
std::vector<std::vector<std::string>> wordings() {
    return {
        {"Finestra", "troppo", "piccola:", "ingrandiscila", "ad", "almeno", kSize + "."},
        {"Finestra", "troppo", "piccola:", "servono", kSize + "."},
        {"Servono", kSize + "."},
        {kSize},
        {std::to_string(kColumns), "x", std::to_string(kRows)},
    };
}

// Greedy wrap; false when a word is wider than the terminal or the lines are too many.
bool wrap(const std::vector<std::string>& words, int columns, int rows, std::vector<std::string>& lines) {
    lines.clear();
    for (const std::string& word : words) {
        const auto width = static_cast<std::size_t>(columns);
        if (word.size() > width) return false;
        if (!lines.empty() && lines.back().size() + 1 + word.size() <= width)
            lines.back() += " " + word;
        else
            lines.push_back(word);
    }
    return static_cast<int>(lines.size()) <= rows;
}

}  // namespace

std::vector<std::string> tooSmallNotice(int columns, int rows) {
    std::vector<std::string> lines;
    if (columns <= 0 || rows <= 0) return {};
    for (const auto& words : wordings())
        if (wrap(words, columns, rows, lines)) return lines;
    return {};
}
