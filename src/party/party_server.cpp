// The server on Boost.Beast over Boost.Asio: one io_context, run by one
// thread; every session lives on it, so sessions need no locks of their own.
// The shared table is locked only for the moment a message or a view takes.
#include "party/party_server.h"

#include <atomic>
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <thread>

#include "party/party_complaints.h"
#include "party/party_page.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

constexpr auto kHeaderTime = std::chrono::seconds(10);
constexpr auto kSilentTime = std::chrono::seconds(120);
constexpr std::size_t kHeaderBytes = 4096;
constexpr std::size_t kQueuedMessages = 16;
// A phone that keeps flooding past its rate after this many refused
// messages is closed: its refusals would only add to the flood.
constexpr int kFloodedMessages = 200;

// The steady clock does not jump when the system time is set, so the rate limits and the
// one-minute window keep their length.
double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// "ADDRESS:PORT", with an IPv6 address in brackets, as a Host header has it.
std::string hostText(const tcp::endpoint& e) {
    // There are three cases: true IPv6 gets brackets, an IPv4 address mapped into IPv6 is turned
    // back into plain IPv4, and plain IPv4 stays as it is. The mapped form appears when one IPv6
    // socket also serves IPv4, and a browser would never put it in its Host header.
    const auto a = e.address();
    std::string host = a.is_v6() && !a.to_v6().is_v4_mapped() ? "[" + a.to_string() + "]"
                       : a.is_v6()                             ? asio::ip::make_address_v4(asio::ip::v4_mapped, a.to_v6()).to_string()
                                                               : a.to_string();
    return host + ":" + std::to_string(e.port());
}

// Gives an IPv4 phone the same key in the address tables whether it arrives on an IPv4 socket or a
// dual-stack one.
std::string addressText(const tcp::endpoint& e) {
    const auto a = e.address();
    return a.is_v6() && a.to_v6().is_v4_mapped() ? asio::ip::make_address_v4(asio::ip::v4_mapped, a.to_v6()).to_string() : a.to_string();
}

}  // namespace

struct PartyServer::Inside {
    explicit Inside(PartyShared& s) : shared(s), acceptor(io) {}
    // Declared before the io_context, so that sessions it still holds when
    // it goes find these alive.
    PartyShared& shared;
    // True while a broadcast asked for by changed() waits in the queue, so that many changes share
    // one.
    std::atomic<bool> broadcastPending{false};
    std::atomic<int> connections{0};
    std::map<std::string, int> byAddress;  // open connections by address; on the server's thread only
    std::atomic<int> phones{0};
    std::atomic<bool> stopping{false};
    WrongCodes wrongCodes;  // on the server's thread only
    struct WsSession;
    std::set<WsSession*> sessions;  // on the server's thread only
    std::mutex doneMutex;
    std::condition_variable done;
    asio::io_context io;
    tcp::acceptor acceptor;
    std::thread thread;

    void accept();
    void broadcast();
};

namespace {

// Counts a connection from its start to its end, in all and by address.
struct Counted {
    Counted(std::atomic<int>& c, std::map<std::string, int>& by, std::string from)
        : count(c), byAddress(by), address(std::move(from)) {
        ++count;
        ++byAddress[address];
    }
    // The entry goes at zero, so the map holds only addresses with an open connection.
    ~Counted() {
        --count;
        if (--byAddress[address] <= 0) byAddress.erase(address);
    }
    std::atomic<int>& count;
    std::map<std::string, int>& byAddress;
    std::string address;
};

std::string remoteAddress(const tcp::socket& socket) {
    // The error code form is used because a peer may already have gone; that gives an empty string
    // instead of an exception.
    beast::error_code ec;
    const tcp::endpoint remote = socket.remote_endpoint(ec);
    return ec ? std::string() : addressText(remote);
}

}  // namespace

struct PartyServer::Inside::WsSession : std::enable_shared_from_this<WsSession> {
    // The address is read before the socket is moved away. This holds because counted is declared
    // before ws, and members are initialised in order of declaration.
    WsSession(Inside& in, tcp::socket socket)
        : inside(in), counted(in.connections, in.byAddress, remoteAddress(socket)), ws(std::move(socket)) {}
    // The count drops before the mutex is taken. stop() tests the count under that mutex, so it
    // either sees the new value or is already waiting when the notification comes.
    ~WsSession() {
        inside.sessions.erase(this);
        if (registered) --inside.phones;
        std::lock_guard<std::mutex> lock(inside.doneMutex);
        inside.done.notify_all();
    }

    Inside& inside;
    Counted counted;
    websocket::stream<beast::tcp_stream> ws;
    beast::flat_buffer buffer;
    // The front element is the one being written, and the write refers to its bytes. A deque does
    // not move its elements when others are added or removed at the back, so the buffer stays
    // valid.
    std::deque<std::string> queue;
    bool writing = false;
    // Set once phones has been raised, so the destructor lowers it only for a session that was
    // counted.
    bool registered = false;
    bool closing = false;
    int seat = -1;
    // The table version last queued for this phone; -1 makes the next showView() send whatever the
    // version is.
    long shownVersion = -1;
    MessageRate rate;
    int flooded = 0;
    double lastRefusal = -1;

    void run(http::request<http::string_body> request) {
        // The websocket stream has its own timeouts, and the timer of the stream beneath would
        // otherwise cut a live connection.
        beast::get_lowest_layer(ws).expires_never();
        websocket::stream_base::timeout timeout{};
        timeout.handshake_timeout = kHeaderTime;
        timeout.idle_timeout = kSilentTime;
        // The server sends no pings of its own, so a phone that sends nothing for 120 seconds is
        // dropped.
        timeout.keep_alive_pings = false;
        ws.set_option(timeout);
        ws.read_message_max(kMostMessageBytes);
        ws.set_option(websocket::stream_base::decorator(
            [](websocket::response_type& r) { r.set(http::field::server, "amoricompatibilimetro"); }));
        inside.sessions.insert(this);
        registered = true;
        ++inside.phones;
        ws.async_accept(request, [self = shared_from_this()](beast::error_code ec) {
            if (ec) return;
            self->showView();
            self->read();
        });
    }

    // The handler's shared pointer keeps the session alive. When a read fails no other is started,
    // and the session is destroyed once its remaining handlers have finished.
    void read() {
        ws.async_read(buffer, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return;  // closed, timed out, too large: the session ends
            self->onMessage();
        });
    }

    // Each message leads to exactly one further read(), except when the flood limit closes the
    // session. Replies are queued before the view, so the phone learns its seat or the refusal
    // first.
    void onMessage() {
        const std::string text = beast::buffers_to_string(buffer.data());
        buffer.consume(buffer.size());
        const double now = nowSeconds();
        if (!rate.allow(now)) {
            // The count is never reset: it covers the whole session, and the 201st refused message
            // closes it.
            if (++flooded > kFloodedMessages) return close(websocket::close_code::policy_error);
            // One notice a second at most, so a flood of messages does not cause an equal flood of
            // answers or fill the queue.
            if (now - lastRefusal >= 1) {
                lastRefusal = now;
                send("{\"t\":\"no\",\"why\":" + jsonString("Troppi messaggi: rallenta.") + "}");
            }
            return read();
        }
        Reply reply;
        if (!ws.got_text()) {
            reply = Reply{true, "Messaggio non valido.", -1};
        } else {
            // The token is read under the same lock that gave the seat, so no other thread can
            // change the table in between. send() does not take this mutex, and only queues the
            // message or starts an asynchronous write.
            std::lock_guard<std::mutex> lock(inside.shared.mutex);
            reply = inside.shared.table.handle(seat, parsePhoneMessage(text));
            if (!reply.refused && reply.seat >= 0) {
                seat = reply.seat;
                shownVersion = -1;  // the view is now this seat's
                send("{\"t\":\"seat\",\"token\":" + jsonString(inside.shared.table.seats()[seat].token) + "}");
            }
        }
        if (reply.refused) send("{\"t\":\"no\",\"why\":" + jsonString(reply.why) + "}");
        // Already on the server's thread, so the other phones are served directly without posting.
        // Where the version has not changed, showView() returns at once.
        inside.broadcast();
        showView();
        read();
    }

    // The lock covers only the version check and the making of the view; queueing happens after
    // it. A waiting view is replaced only if it is last in the queue and not being written: with
    // writing true and one element, that element is in use and must stay. The test relies on a
    // view's text beginning with exactly this prefix.
    void showView() {
        std::string view;
        {
            std::lock_guard<std::mutex> lock(inside.shared.mutex);
            const long version = inside.shared.table.version();
            if (version == shownVersion) return;
            shownVersion = version;
            view = inside.shared.table.view(seat);
        }
        // A newer view makes an older one still waiting worthless.
        if (!queue.empty() && queue.back().rfind("{\"t\":\"view\"", 0) == 0 && (!writing || queue.size() > 1))
            queue.pop_back();
        send(std::move(view));
    }

    void send(std::string message) {
        if (closing) return;
        // The message being written counts among the sixteen. A phone too slow to empty its queue
        // is closed, and the message that found it full is dropped.
        if (queue.size() >= kQueuedMessages) return close(websocket::close_code::policy_error);
        queue.push_back(std::move(message));
        if (!writing) write();
    }

    // The stream allows one write at a time, so the completion handler starts the next. The
    // element is removed only after its write has ended, because the buffer points into it.
    void write() {
        writing = true;
        ws.text(true);
        ws.async_write(asio::buffer(queue.front()), [self = shared_from_this()](beast::error_code ec, std::size_t) {
            self->writing = false;
            if (ec) return;
            self->queue.pop_front();
            if (!self->queue.empty()) self->write();
            else if (self->closing) self->finishClose();
        });
    }

    // Closes once what is queued has gone.
    void close(websocket::close_code code) {
        if (closing) return;
        closing = true;
        closeCode = code;
        // With a write under way, the last completion in write() calls finishClose() instead.
        if (!writing && queue.empty()) finishClose();
    }
    websocket::close_code closeCode = websocket::close_code::normal;
    void finishClose() {
        ws.async_close(closeCode, [self = shared_from_this()](beast::error_code) {});
    }
};

namespace {

struct HttpSession : std::enable_shared_from_this<HttpSession> {
    HttpSession(PartyServer::Inside& in, tcp::socket socket)
        : inside(in), counted(in.connections, in.byAddress, remoteAddress(socket)), stream(std::move(socket)) {}

    PartyServer::Inside& inside;
    Counted counted;
    beast::tcp_stream stream;
    beast::flat_buffer buffer;
    std::optional<http::request_parser<http::string_body>> parser;
    // A member because the asynchronous write refers to it until it completes.
    http::response<http::string_body> response;

    void run() {
        parser.emplace();
        parser->header_limit(kHeaderBytes);
        parser->body_limit(kMostMessageBytes);
        // One deadline covers the whole request, headers and body together, so sending it a byte
        // at a time does not extend it.
        stream.expires_after(kHeaderTime);
        http::async_read(stream, buffer, *parser, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            // These errors mean the peer sent something unacceptable and can still be told so. For
            // the others the session simply ends.
            if (ec == http::error::header_limit || ec == http::error::body_limit || ec == http::error::bad_target ||
                ec == http::error::bad_method || ec == http::error::bad_version || ec == http::error::bad_field ||
                ec == http::error::bad_value) {
                return self->answer(http::status::bad_request, "Richiesta non valida.\n");
            }
            if (ec) return;  // gone, or too slow: closed
            self->handle(self->parser->release());
        });
    }

    void handle(http::request<http::string_body> request) {
        std::string target(request.target());
        if (websocket::is_upgrade(request)) return upgrade(std::move(request));
        if (request.method() != http::verb::get && request.method() != http::verb::head)
            return answer(http::status::method_not_allowed, "Metodo non ammesso.\n");
        // The query is dropped for the lookup: "/page.js?v=2" finds "/page.js". Without a question
        // mark, find gives npos and the whole target is kept.
        const std::string path = target.substr(0, target.find('?'));
        const PageFile* file = findPageFile(path);
        if (!file) return answer(http::status::not_found, "Non c'è.\n");
        response = {};
        response.result(http::status::ok);
        response.set(http::field::content_type, std::string(file->type));
        // HEAD sends no body but announces the length that GET would have, which is why finish()
        // takes the length separately.
        response.body() = request.method() == http::verb::head ? std::string() : std::string(file->body);
        finish(request.method() == http::verb::head ? file->body.size() : response.body().size());
    }

    void upgrade(http::request<http::string_body> request) {
        beast::error_code ec;
        const tcp::endpoint local = stream.socket().local_endpoint(ec);
        const tcp::endpoint remote = stream.socket().remote_endpoint(ec);
        if (ec) return;
        const std::string address = addressText(remote);
        const double now = nowSeconds();
        // Asked before the code is compared, so a blocked address is refused even with the right
        // code and cannot tell that it was right.
        if (!inside.wrongCodes.mayTry(address, now))
            return answer(http::status::too_many_requests, "Troppi codici sbagliati: aspetta un minuto.\n");
        std::string code;
        {
            std::lock_guard<std::mutex> lock(inside.shared.mutex);
            code = inside.shared.table.code();
        }
        // The whole target must match, so an added parameter counts as a wrong code too. The later
        // refusals, for origin or number of phones, are not recorded as wrong codes.
        if (std::string(request.target()) != "/ws?c=" + code) {
            inside.wrongCodes.record(address, now);
            return answer(http::status::forbidden, "Codice sbagliato.\n");
        }
        // The page must come from this very server, by the address the phone
        // reached it at: no other page, and no other name for this address.
        const std::string host(request[http::field::host]);
        const std::string origin(request[http::field::origin]);
        const std::string own = hostText(local);
        const std::string ownByName = "localhost:" + std::to_string(local.port());
        if ((host != own && host != ownByName) || origin != "http://" + host)
            return answer(http::status::forbidden, "Origine non ammessa.\n");
        if (inside.phones >= kMostPhones || inside.stopping)
            return answer(http::status::service_unavailable, "Troppi telefoni.\n");
        // The socket passes to the new session, and this one ends when its handler returns. Until
        // then the connection is counted twice.
        std::make_shared<PartyServer::Inside::WsSession>(inside, stream.release_socket())->run(std::move(request));
    }

    void answer(http::status status, const char* text) {
        response = {};
        response.result(status);
        response.set(http::field::content_type, "text/plain; charset=utf-8");
        response.body() = text;
        finish(response.body().size());
    }

    void finish(std::size_t length) {
        response.version(11);
        response.set(http::field::server, "amoricompatibilimetro");
        response.set(http::field::cache_control, "no-store");
        response.set("X-Content-Type-Options", "nosniff");
        response.set("X-Frame-Options", "DENY");
        response.set("Referrer-Policy", "no-referrer");
        response.set("Content-Security-Policy",
                     "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; "
                     "img-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'");
        // One request per connection: after the answer the sending side is shut down and the
        // session released.
        response.keep_alive(false);
        response.content_length(length);
        stream.expires_after(kHeaderTime);
        http::async_write(stream, response, [self = shared_from_this()](beast::error_code, std::size_t) {
            beast::error_code ignored;
            self->stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        });
    }
};

}  // namespace

void PartyServer::Inside::accept() {
    acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
        // Closing the acceptor in stop() completes this wait with an error; stopping is set by
        // then, so no new wait begins.
        if (stopping) return;
        if (!ec) {
            const auto from = byAddress.find(remoteAddress(socket));
            if (connections >= kMostConnections ||
                (from != byAddress.end() && from->second >= kMostConnectionsPerAddress)) {
                beast::error_code ignored;
                socket.close(ignored);  // full: closed as it comes
            } else {
                std::make_shared<HttpSession>(*this, std::move(socket))->run();
            }
        }
        accept();
    });
}

// The flag is cleared before any view is made, so a change that arrives during the loop posts
// another broadcast instead of being lost. The loop walks a copy of the set, which stays valid if
// a session leaves it.
void PartyServer::Inside::broadcast() {
    broadcastPending = false;
    for (WsSession* s : std::vector<WsSession*>(sessions.begin(), sessions.end())) s->showView();
}

PartyServer::PartyServer(PartyShared& shared) : inside_(std::make_unique<Inside>(shared)) {}

PartyServer::~PartyServer() { stop(); }

bool PartyServer::listen(const std::string& address, unsigned short port, Complaint& refusal) {
    beast::error_code ec;
    // An empty address means every address, tried first as IPv6; only a given address is parsed
    // and can fail here.
    const auto ip = address.empty() ? asio::ip::address(asio::ip::address_v6::any())
                                    : asio::ip::make_address(address, ec);
    if (ec) {
        refusal = {&kNotAnAddressToListenOn, {address}};
        return false;
    }
    const tcp::endpoint endpoint(ip, port);
    auto& a = inside_->acceptor;
    a.open(endpoint.protocol(), ec);
    // Lets the IPv6 socket take IPv4 connections too, whatever the system's default is.
    if (!ec && ip.is_v6() && address.empty()) a.set_option(asio::ip::v6_only(false), ec);
    if (ec && address.empty()) {
        // No IPv6 here: every IPv4 address instead.
        ec = {};
        const tcp::endpoint v4(asio::ip::address_v4::any(), port);
        a.open(v4.protocol(), ec);
        if (!ec) a.set_option(asio::socket_base::reuse_address(true), ec);
        if (!ec) a.bind(v4, ec);
    } else {
        if (!ec) a.set_option(asio::socket_base::reuse_address(true), ec);
        if (!ec) a.bind(endpoint, ec);
    }
    if (!ec) a.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        refusal = address.empty() ? Complaint{&kCannotListenOnPort, {std::to_string(port), ec.message()}}
                                  : Complaint{&kCannotListenOnAddressPort, {address, std::to_string(port), ec.message()}};
        return false;
    }
    return true;
}

// Read from the socket, so after listening on port 0 it gives the port the system chose.
unsigned short PartyServer::port() const {
    beast::error_code ec;
    return inside_->acceptor.local_endpoint(ec).port();
}

bool PartyServer::everyAddress() const {
    beast::error_code ec;
    return inside_->acceptor.local_endpoint(ec).address().is_unspecified();
}

// The first accept is queued before the thread starts; without pending work io.run() would return
// at once.
void PartyServer::start() {
    inside_->accept();
    inside_->thread = std::thread([in = inside_.get()] { in->io.run(); });
}

// May be called from any thread, since it touches only an atomic flag and the io_context's queue.
// Sessions are reached later, on the server's thread.
void PartyServer::changed() {
    if (inside_->broadcastPending.exchange(true)) return;
    asio::post(inside_->io, [in = inside_.get()] { in->broadcast(); });
}

int PartyServer::phones() const { return inside_->phones; }

// Does nothing if the server was never started or has already stopped, so the destructor may call
// it again.
void PartyServer::stop() {
    Inside& in = *inside_;
    if (!in.thread.joinable()) return;
    in.stopping = true;
    // Sessions may be touched only on the server's thread, hence the post. The last view is queued
    // before the close, and close() lets the queue empty first.
    asio::post(in.io, [&in] {
        beast::error_code ignored;
        in.acceptor.close(ignored);
        for (Inside::WsSession* s : std::vector<Inside::WsSession*>(in.sessions.begin(), in.sessions.end())) {
            s->showView();
            s->close(websocket::close_code::going_away);
        }
    });
    {
        std::unique_lock<std::mutex> lock(in.doneMutex);
        // The wait ends as soon as no phone is left, and after 1.5 seconds at the latest, so a
        // phone that never answers the close cannot hold up the exit.
        in.done.wait_for(lock, std::chrono::milliseconds(1500), [&in] { return in.phones == 0; });
    }
    in.io.stop();
    // Joining ends all use of Inside by the server's thread before its owner can destroy it.
    in.thread.join();
}
