// Starting the party: the server listens before the display starts, so that
// a port already taken is said before the display takes the screen, and the
// join link names the address a phone on the same network can reach.
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <arpa/inet.h>

#include "party/party.h"
#include "party/party_display.h"

namespace {

// The computer's own address on its local network: the first IPv4 address
// of an interface that is up and not the loopback, a private one first;
// the loopback when there is none.
std::string lanAddress() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return "127.0.0.1";
    std::string found, privateOne;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
        if (!(a->ifa_flags & IFF_UP) || (a->ifa_flags & IFF_LOOPBACK)) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
        if (!inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) continue;
        const std::uint32_t ip = ntohl(in->sin_addr.s_addr);
        const bool isPrivate = (ip >> 24) == 10 || (ip >> 20) == 0xAC1 || (ip >> 16) == 0xC0A8;
        if (isPrivate && privateOne.empty()) privateOne = text;
        if (found.empty()) found = text;
    }
    freeifaddrs(list);
    return !privateOne.empty() ? privateOne : !found.empty() ? found : "127.0.0.1";
}

}  // namespace

std::unique_ptr<Display> startParty(const PartyRequest& request,
                                     std::unique_ptr<Display> (*startDisplay)(const DisplayRequest&, Complaint&),
                                     const DisplayRequest& displayRequest, Complaint& refusal) {
    const std::string code = drawJoinCode();
    auto shared = std::make_unique<PartyShared>(code);
    auto server = std::make_unique<PartyServer>(*shared);
    if (!server->listen(request.address, request.port, refusal)) return nullptr;
    std::unique_ptr<Display> display = startDisplay(displayRequest, refusal);
    if (!display) return nullptr;
    std::string host = request.address.empty() ? lanAddress() : request.address;
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
    const std::string link = "http://" + host + ":" + std::to_string(server->port()) + "/#" + code;
    server->start();
    return std::make_unique<PartyDisplay>(std::move(display), std::move(shared), std::move(server), link);
}
