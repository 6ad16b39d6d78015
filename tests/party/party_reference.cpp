// The game's own screen for the party's end-to-end tests, from the native
// game on the scripted display:
//   party_reference KEY...   the screen, as 25 lines of UTF-8 text, when the
//                            game waits for one more key after these keys
//                            (each a key text, "\r" written as "Enter")
#include <cstdio>
#include <string>
#include <vector>

#include "party/party_rules.h"
#include "support/screens.h"

int main(int argc, char** argv) {
    std::vector<std::string> keys;
    for (int i = 1; i < argc; ++i) keys.push_back(std::string(argv[i]) == "Enter" ? "\r" : argv[i]);
    const Grid grid = screenAfter(keys);
    for (int r = 1; r <= kRows; ++r) std::printf("%s\n", utf8FromCp437(grid.rowText(r)).c_str());
    return 0;
}
