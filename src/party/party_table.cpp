// The seats, the turn and the keys of the party.
#include "party/party_table.h"

#include <algorithm>

namespace {

// Turns what the game waits for, and what the phones send, into keystrokes. told() records each
// new turn and works out which seat may answer; handle() checks a phone's message against that
// turn and queues keys in taps or typing, while told() itself types the names and the number of
// players on a side. view() writes the same state as JSON for one seat. taken_ links them: told()
// clears it, an accepted key sets it, and until the next told() further keys from the phones are
// refused.
const char* askedName(Asked asked) {
    switch (asked) {
        case Asked::Nothing: return "nothing";
        case Asked::Count: return "count";
        case Asked::Number: return "number";
        case Asked::Name: return "name";
        case Asked::AnyKey: return "anykey";
        case Asked::Option: return "option";
        case Asked::Results: return "results";
        case Asked::End: return "end";
    }
    return "nothing";
}

std::string text(const Text& t) { return jsonString(utf8FromCp437(t)); }

Reply refuse(const char* why) { return Reply{true, why, -1}; }

}  // namespace

std::string drawJoinCode() {
    static const char kAlphabet[] = "ACDEFHJKMNPRTUVWXY3479";
    std::random_device random;
    // sizeof counts the closing zero byte, so the last usable index is sizeof - 2: 22 characters,
    // sizeof 23, indexes 0 to 21.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kAlphabet) - 2);
    std::string code;
    for (int i = 0; i < 6; ++i) code += kAlphabet[pick(random)];
    return code;
}

PartyTable::PartyTable(std::string code) : code_(std::move(code)) {}

std::string PartyTable::newToken() {
    static const char kHex[] = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 4; ++i) {
        // Each word gives eight digits, lowest four bits first, so four words make 32; 0x1A comes
        // out as a1000000.
        const unsigned word = random_();
        for (int b = 0; b < 8; ++b) token += kHex[(word >> (4 * b)) & 15];
    }
    return token;
}

int PartyTable::seatOf(int side, const Text& name) const {
    for (std::size_t i = 0; i < seats_.size(); ++i)
        if (seats_[i].side == side && seats_[i].name == name) return static_cast<int>(i);
    return -1;
}

// n counts from 0 and goes down only at seats of the asked side, since && skips the decrement for
// the others. With sides 0, 1, 0 and n = 1, seat 0 brings n to 0, seat 1 is passed over and seat 2
// is returned.
int PartyTable::nthOfSide(int side, int n) const {
    for (std::size_t i = 0; i < seats_.size(); ++i)
        if (seats_[i].side == side && n-- == 0) return static_cast<int>(i);
    return -1;
}

// Each refusal returns before anything is stored, so a refused message leaves the seats, the keys
// and version_ as they were.
Reply PartyTable::handle(int seat, const PhoneMessage& m) {
    switch (m.verb) {
        case PhoneVerb::Bad: return refuse("Messaggio non valido.");
        case PhoneVerb::Ping: return {};
        case PhoneVerb::Join: {
            if (seat >= 0) return refuse("Sei già seduto.");
            if (phase_ != PartyPhase::Joining) return refuse("La partita è già cominciata: puoi guardare.");
            const auto onSide = std::count_if(seats_.begin(), seats_.end(), [&](const Seat& s) { return s.side == m.side; });
            if (onSide >= kMostSeatsPerSide)
                return refuse(m.side == 0 ? "Gli uomini sono già nove." : "Le donne sono già nove.");
            Text name;
            if (!phoneName(m.text, name)) return refuse("Nel nome c'è un carattere che il gioco non ha.");
            // The default name is made from the number already on the side, and meets the same
            // duplicate test as a typed one.
            if (name.empty()) name = defaultPlayerName(m.side, static_cast<int>(onSide));
            if (seatOf(m.side, name) >= 0) return refuse("Rifai!");
            seats_.push_back(Seat{m.side, name, newToken(), {}});
            ++version_;
            return Reply{false, "", static_cast<int>(seats_.size()) - 1};
        }
        case PhoneVerb::Back: {
            // The token alone decides, in any phase, so a phone can take up its old seat after
            // joining has closed.
            for (std::size_t i = 0; i < seats_.size(); ++i)
                if (seats_[i].token == m.text) return Reply{false, "", static_cast<int>(i)};
            return refuse("Questo posto non è tuo.");
        }
        case PhoneVerb::Start:
            if (seat != 0) return refuse("Solo il primo telefono può cominciare.");
            if (phase_ != PartyPhase::Joining) return {};
            // Only a flag is raised here; the phase changes when startPlaying() is called.
            startAsked_ = true;
            return {};
        case PhoneVerb::End:
            if (seat != 0) return refuse("Solo il primo telefono può finire.");
            if (turn_.asked != Asked::Results) return refuse("Si finisce quando scorrono i risultati.");
            endAsked_ = true;
            return {};
        case PhoneVerb::Count:
            // This verb answers Asked::Number; Asked::Count is answered by told() from the seats.
            if (seat != 0 || turn_.asked != Asked::Number || taken_) return refuse("Non tocca a te.");
            if (m.number < turn_.least || m.number > turn_.most) return refuse("Numero fuori dai limiti.");
            taken_ = true;
            // Two digits, then Enter: 12 gives 1, 2, Enter and 5 gives 0, 5, Enter. This form
            // holds for 0 to 99.
            typing.push_back(std::string(1, static_cast<char>('0' + m.number / 10)));
            typing.push_back(std::string(1, static_cast<char>('0' + m.number % 10)));
            typing.push_back("\r");
            ++version_;
            return {};
        case PhoneVerb::Go:
            // A phone without a seat is -1, which would equal whose_ when the turn belongs to no
            // seat, hence the separate test for seat < 0.
            if (seat < 0 || seat != whose_ || turn_.asked != Asked::AnyKey || taken_) return refuse("Non tocca a te.");
            taken_ = true;
            taps.push_back(" ");
            ++version_;
            return {};
        case PhoneVerb::Key: {
            if (seat < 0 || seat != whose_ || turn_.asked != Asked::Option || taken_) return refuse("Non tocca a te.");
            const int n = m.number;
            // Options count from 1: n = 3 looks at options[2] and, unless that text is empty,
            // sends the character 3.
            if (n > static_cast<int>(turn_.options.size()) || turn_.options[n - 1].empty()) return refuse("Tasto non valido.");
            taken_ = true;
            taps.push_back(std::string(1, static_cast<char>('0' + n)));
            ++version_;
            return {};
        }
    }
    return refuse("Messaggio non valido.");
}

void PartyTable::startPlaying() {
    if (phase_ == PartyPhase::Joining) phase_ = PartyPhase::Playing;
    ++version_;
}

void PartyTable::told(const Turn& turn) {
    const bool party = !seats_.empty();
    turn_ = turn;
    // Goes up even when the same question is told again, so the id in view() tells the two apart.
    ++turns_;
    taken_ = false;
    whose_ = -1;
    ++version_;
    switch (turn.asked) {
        case Asked::Count: {
            const auto n = std::count_if(seats_.begin(), seats_.end(), [&](const Seat& s) { return s.side == turn.side; });
            // One character is enough because Join stops at nine seats a side. With no seats
            // there, nothing is typed and the count is left to the keyboard. assign() also drops
            // keys still waiting from before.
            if (n > 0) typing.assign(1, std::string(1, static_cast<char>('0' + n)));
            break;
        }
        case Asked::Number:
            if (party) whose_ = 0;
            break;
        case Asked::Name: {
            // Each phone's name is typed once, in join order; a name the
            // game refused (the keyboard took it first) is left to the keyboard.
            const int seat = nthOfSide(turn.side, turn.seat);
            if (seat >= 0 && !(namedSide_ == turn.side && namedSeat_ == turn.seat)) {
                namedSide_ = turn.side;
                namedSeat_ = turn.seat;
                // Keys left over from before would be typed ahead of the name and end up in it.
                typing.clear();
                for (char c : seats_[seat].name) typing.push_back(std::string(1, c));
                typing.push_back("\r");
            }
            break;
        }
        case Asked::AnyKey:
        case Asked::Option:
            // A player without a phone gives -1, and handle() then refuses Go and Key from every
            // phone until the next turn.
            whose_ = seatOf(turn.side, turn.name);
            break;
        case Asked::Results: {
            const int seat = seatOf(turn.side, turn.name);
            if (seat >= 0) seats_[seat].lines = turn.lines;
            break;
        }
        case Asked::End:
            phase_ = PartyPhase::Over;
            break;
        case Asked::Nothing:
            break;
    }
}

std::string PartyTable::view(int seat) const {
    static const char* const kPhases[] = {"joining", "playing", "over"};
    std::string v = "{\"t\":\"view\",\"phase\":\"";
    v += kPhases[static_cast<int>(phase_)];
    v += "\",\"you\":";
    if (seat >= 0 && seat < static_cast<int>(seats_.size())) {
        const Seat& s = seats_[seat];
        v += "{\"side\":" + std::to_string(s.side) + ",\"name\":" + text(s.name) +
             ",\"first\":" + (seat == 0 ? "true" : "false") + "}";
    } else {
        v += "null";
    }
    v += ",\"players\":[";
    for (std::size_t i = 0; i < seats_.size(); ++i) {
        if (i) v += ",";
        v += "{\"side\":" + std::to_string(seats_[i].side) + ",\"name\":" + text(seats_[i].name) + "}";
    }
    v += "],\"turn\":{\"asked\":\"";
    v += askedName(turn_.asked);
    v += "\",\"id\":" + std::to_string(turns_) + ",\"side\":" + std::to_string(turn_.side);
    // Turns false once the turn's key is accepted, so the question or the limits drop out of the
    // next view.
    const bool mine = seat >= 0 && seat == whose_ && !taken_;
    v += ",\"who\":" + (whose_ >= 0 ? text(seats_[whose_].name) : std::string("null"));
    v += std::string(",\"mine\":") + (mine ? "true" : "false");
    if (mine && turn_.asked == Asked::Option) {
        v += ",\"question\":" + text(turn_.question) + ",\"options\":[";
        for (std::size_t i = 0; i < turn_.options.size(); ++i) {
            if (i) v += ",";
            v += text(turn_.options[i]);
        }
        v += "],\"number\":" + std::to_string(turn_.number) + ",\"of\":" + std::to_string(turn_.of);
    }
    if (mine && turn_.asked == Asked::Number)
        v += ",\"least\":" + std::to_string(turn_.least) + ",\"most\":" + std::to_string(turn_.most) +
             ",\"preset\":" + std::to_string(turn_.preset);
    v += "},\"lines\":[";
    if (seat >= 0 && seat < static_cast<int>(seats_.size()))
        for (std::size_t i = 0; i < seats_[seat].lines.size(); ++i) {
            if (i) v += ",";
            v += text(seats_[seat].lines[i]);
        }
    v += "]}";
    return v;
}
