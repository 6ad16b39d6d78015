// The party's message parser and table under the fuzzer, and the HTTP
// request parser with the server's limits. The first byte chooses:
//   even   the bytes are phone messages, one per line; the byte at the start
//          of each line says which seat sends it (or none) and, every so
//          often, which turn the game tells next (from a table of turns)
//   odd    the rest is one HTTP request, read with the server's limits; its
//          target is looked up in the page table
// Whatever comes, the table keeps its rules: at most nine seats a side,
// names that the game's rules allow and that differ within a side, at most
// one tap per turn told, nothing typed but digits, names' codes and Enter,
// and views with no raw markup or control codes.
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "party/party_page.h"
#include "party/party_table.h"

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

const Turn kTurns[] = {
    {.asked = Asked::Count, .side = 0},
    {.asked = Asked::Count, .side = 1},
    {.asked = Asked::Number, .question = "Quante?", .least = 3, .most = 21, .preset = 10},
    {.asked = Asked::Name, .side = 0, .seat = 0},
    {.asked = Asked::Name, .side = 1, .seat = 1},
    {.asked = Asked::AnyKey, .side = 0, .seat = 0, .name = "A"},
    {.asked = Asked::Option, .side = 1, .seat = 0, .name = "B", .question = "Q",
     .options = {"uno", "due", "", "quattro", ""}, .number = 1, .of = 3},
    {.asked = Asked::Results, .side = 0, .seat = 0, .name = "A", .lines = {"  A \x03 B", "A 10 %"}},
    {.asked = Asked::Nothing},
    {.asked = Asked::End},
};

void checkTable(const PartyTable& table) {
    int sides[2] = {0, 0};
    for (std::size_t i = 0; i < table.seats().size(); ++i) {
        const Seat& s = table.seats()[i];
        require(s.side == 0 || s.side == 1);
        require(++sides[s.side] <= kMostSeatsPerSide);
        require(!s.name.empty() && s.name.size() <= 10 && s.name.front() != ' ' && s.name.back() != ' ');
        // Only a default name ("UOMO n. 1") holds a lower-case letter.
        const bool preset = s.name == defaultPlayerName(s.side, 0).substr(0, s.name.size() - 1) + s.name.back();
        for (unsigned char c : s.name) require(c >= 32 && c != 127 && c != 255 && (preset || !(c >= 'a' && c <= 'z')));
        for (std::size_t j = 0; j < i; ++j) require(table.seats()[j].side != s.side || table.seats()[j].name != s.name);
        require(s.token.size() == 32);
    }
    for (int seat = -1; seat < static_cast<int>(table.seats().size()); ++seat) {
        const std::string view = table.view(seat);
        for (unsigned char c : view) require(c >= 32 && c != '<' && c != '>' && c != '&');
    }
}

void messages(std::string_view data) {
    PartyTable table("ABCDEF");
    int tapsThisTurn = 0;
    while (!data.empty()) {
        const std::size_t end = data.find('\n');
        std::string_view line = data.substr(0, end);
        data = end == std::string_view::npos ? std::string_view{} : data.substr(end + 1);
        if (line.empty()) continue;
        const auto control = static_cast<unsigned char>(line[0]);
        line.remove_prefix(1);
        if (control >= 0xF0) {
            if (control == 0xFF) table.startPlaying();
            else table.told(kTurns[(control - 0xF0) % (sizeof kTurns / sizeof kTurns[0])]);
            tapsThisTurn = 0;
            table.taps.clear();
            continue;
        }
        const int seat = static_cast<int>(control % 12) - 1;
        const std::size_t taps = table.taps.size();
        table.handle(seat < static_cast<int>(table.seats().size()) ? seat : -1, parsePhoneMessage(line));
        tapsThisTurn += static_cast<int>(table.taps.size() - taps);
        require(tapsThisTurn <= 1);
        for (const std::string& key : table.typing)
            require(key.size() == 1 && (key == "\r" || static_cast<unsigned char>(key[0]) >= 32));
        table.typing.clear();
        checkTable(table);
    }
}

void request(std::string_view data) {
    namespace http = boost::beast::http;
    http::request_parser<http::string_body> parser;
    parser.header_limit(4096);
    parser.body_limit(kMostMessageBytes);
    boost::beast::error_code ec;
    std::size_t used = 0;
    while (used < data.size() && !parser.is_done()) {
        const std::size_t n = parser.put(boost::asio::buffer(data.data() + used, data.size() - used), ec);
        if (ec == http::error::need_more) {
            ec = {};
            break;
        }
        if (ec || n == 0) return;
        used += n;
    }
    if (!parser.is_header_done()) return;
    const std::string target(parser.get().target());
    const PageFile* file = findPageFile(target.substr(0, target.find('?')));
    if (file) require(file->path.size() <= 9 && file->path.front() == '/');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view data(reinterpret_cast<const char*>(bytes) + 1, size - 1);
    if (bytes[0] % 2 == 0) messages(data);
    else request(data);
    return 0;
}
