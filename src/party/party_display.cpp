// The party's display wrapper.
#include "party/party_display.h"

#include "party/party_screen.h"

namespace {
// How long the wrapper lets the display sleep at a time while the game
// waits for a key: a phone's key is seen within this many milliseconds.
constexpr int kKeySlice = 5;
constexpr int kJoiningSlice = 50;
}  // namespace

PartyDisplay::PartyDisplay(std::unique_ptr<Display> display, std::unique_ptr<PartyShared> shared,
                             std::unique_ptr<PartyServer> server, std::string link)
    : display_(std::move(display)), shared_(std::move(shared)), server_(std::move(server)), link_(std::move(link)) {}

PartyDisplay::~PartyDisplay() { close(); }

void PartyDisplay::open() {
    display_->open();
    showJoiningScreen();
}

// The joining screen until a key on the computer or the first phone's
// "Iniziamo"; redrawn whenever a player joins. A signal or the display's own
// end request leaves it at once, for the game to see at its first wait.
void PartyDisplay::showJoiningScreen() {
    Console con;
    con.display = display_.get();
    long shown = -1;
    for (;;) {
        std::vector<Joined> joined;
        long version = 0;
        bool start = false;
        {
            std::lock_guard<std::mutex> lock(shared_->mutex);
            version = shared_->table.version();
            start = shared_->table.startAsked();
            for (const Seat& s : shared_->table.seats()) joined.push_back({s.side, s.name});
        }
        if (start) break;
        if (version != shown) {
            drawJoiningScreen(con, link_, joined);
            display_->present(con.grid, 0);
            shown = version;
        }
        display_->wait(Waiting::ForClock, kJoiningSlice);
        if (display_->pendingSignal() || display_->endRequested()) break;
        std::string key;
        if (display_->readKey(key)) break;
    }
    std::string key;
    while (display_->readKey(key)) {
    }
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->table.startPlaying();
        phones_ = !shared_->table.seats().empty();
    }
    server_->changed();
}

void PartyDisplay::close() {
    if (closed_) return;
    closed_ = true;
    display_->close();
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->table.told(Turn{.asked = Asked::End});
    }
    server_->stop();
}

void PartyDisplay::collect() {
    std::string key;
    while (display_->readKey(key)) keys_.push(key);
    std::lock_guard<std::mutex> lock(shared_->mutex);
    PartyTable& table = shared_->table;
    while (!table.taps.empty()) {
        keys_.push(table.taps.front());
        table.taps.pop_front();
    }
    if (table.endAsked()) endAsked_ = true;
}

void PartyDisplay::wait(Waiting what, int milliseconds) {
    // Without a seated phone no key but the keyboard's can come: the
    // display waits as it always does.
    if (what == Waiting::ForClock || !phones_) {
        display_->wait(what, milliseconds);
        return;
    }
    for (;;) {
        collect();
        if (keys_.empty()) {
            // A key that a phone's message types: one, now the game waits
            // with nothing in its buffer.
            std::lock_guard<std::mutex> lock(shared_->mutex);
            auto& typing = shared_->table.typing;
            if (!typing.empty()) {
                keys_.push(typing.front());
                typing.pop_front();
            }
        }
        if (!keys_.empty() || endAsked_ || display_->pendingSignal() || display_->endRequested()) return;
        display_->wait(Waiting::ForClock, kKeySlice);
    }
}

bool PartyDisplay::readKey(std::string& key) {
    collect();
    return keys_.pop(key);
}

bool PartyDisplay::endRequested() { return endAsked_ || display_->endRequested(); }

void PartyDisplay::tell(const Turn& turn) {
    display_->tell(turn);
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->table.told(turn);
    }
    server_->changed();
}
