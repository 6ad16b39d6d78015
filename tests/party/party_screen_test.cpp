// The joining screen: the QR code as half blocks, two modules a cell, light
// modules drawn; the code's finder patterns where a scanner looks for them;
// the link alone on its row; the players listed by side as they join.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "party/party_screen.h"
#include "support/console_fixture.h"

namespace {

TEST(HalfBlocks, TwoModulesACellLightOnesDrawn) {
    // upper, lower -> cell: light is false (not dark).
    const std::vector<bool> upper = {false, false, true, true};
    const std::vector<bool> lower = {false, true, false, true};
    EXPECT_EQ(halfBlockRow(upper, &lower), "\xDB\xDF\xDC ");
    // The last row of an odd count: its lower halves are dark (black).
    EXPECT_EQ(halfBlockRow(upper, nullptr), "\xDF\xDF  ");
}

// A finder pattern: a 7 x 7 dark ring, a light ring, a 3 x 3 dark centre.
bool finderAt(const std::vector<std::vector<bool>>& m, int top, int left) {
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            const bool ring = y == 0 || y == 6 || x == 0 || x == 6;
            const bool centre = y >= 2 && y <= 4 && x >= 2 && x <= 4;
            if (m[top + y][left + x] != (ring || centre)) return false;
        }
    return true;
}

TEST(QrCode, HasItsQuietZoneAndThreeFinderPatterns) {
    const auto m = qrModules("http://192.168.1.20:8437/#ACDE37");
    ASSERT_FALSE(m.empty());
    const int size = static_cast<int>(m.size());
    const int n = size - 8;  // four light modules a side
    EXPECT_EQ((n - 17) % 4, 0) << "a QR code is 17 + 4 v modules wide";
    for (int i = 0; i < size; ++i)
        for (int q = 0; q < 4; ++q) {
            EXPECT_FALSE(m[q][i]);
            EXPECT_FALSE(m[size - 1 - q][i]);
            EXPECT_FALSE(m[i][q]);
            EXPECT_FALSE(m[i][size - 1 - q]);
        }
    EXPECT_TRUE(finderAt(m, 4, 4));
    EXPECT_TRUE(finderAt(m, 4, 4 + n - 7));
    EXPECT_TRUE(finderAt(m, 4 + n - 7, 4));
    EXPECT_FALSE(finderAt(m, 4 + n - 7, 4 + n - 7));
}

TEST(QrCode, ALongIpv6LinkStillFitsAboveTheLink) {
    const auto m = qrModules("http://[fd12:3456:789a:1:2:3:4:5]:65535/#ACDE37");
    ASSERT_FALSE(m.empty());
    EXPECT_LE((m.size() + 1) / 2, 22u);
}

struct JoiningScreen : ConsoleFixture {};

TEST_F(JoiningScreen, ShowsTheCodeTheLinkAndThePlayers) {
    const std::string link = "http://192.168.1.20:8437/#ACDE37";
    drawJoiningScreen(con, link, {{0, "MARIO"}, {1, "ANNA"}, {0, "<B>"}});
    // The code: only the four half-block glyphs, white, from column 2.
    const auto m = qrModules(link);
    const int rows = static_cast<int>((m.size() + 1) / 2);
    for (int r = 1; r <= rows; ++r)
        for (int c = 2; c < 2 + static_cast<int>(m.size()); ++c) {
            const Cell cell = con.grid.at(r, c);
            EXPECT_NE(std::string("\xDB\xDF\xDC ").find(static_cast<char>(cell.code)), std::string::npos);
            if (cell.code != ' ') {
                EXPECT_EQ(cell.colour, 15);
            }
        }
    // The link alone on row 23, centred.
    const std::string row23 = cells(23);
    const std::size_t at = row23.find(link);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(at + 1, static_cast<std::size_t>((80 - link.size()) / 2));
    EXPECT_EQ(row23.substr(0, at) + row23.substr(at + link.size()), std::string(80 - link.size(), ' '));
    // The players under their side's heading, in join order, in its colour.
    const int right = 2 + static_cast<int>(m.size()) + 2;
    EXPECT_EQ(cells(9, right, right + 5), "UOMINI");
    EXPECT_EQ(cells(10, right, right + 4), "MARIO");
    EXPECT_EQ(cells(11, right, right + 2), "<B>");
    EXPECT_EQ(con.grid.at(10, right).colour, 3);
    EXPECT_EQ(cells(9, right + 14, right + 18), "DONNE");
    EXPECT_EQ(cells(10, right + 14, right + 17), "ANNA");
    EXPECT_EQ(con.grid.at(10, right + 14).colour, 5);
    EXPECT_NE(cells(25).find("Premi un tasto per cominciare"), std::string::npos);
}

}  // namespace
