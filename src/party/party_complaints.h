// The party's refusals, each in English and Italian side by side
// (start/start.h): the program words them in the players' language.
//
// Invariants: kPartyComplaints lists every row once, so that the message
// tests check each for its holes and its width.
#pragma once

#include "start/start.h"

inline constexpr Message kPartyNotBuilt{
    "this build has no party for phones (it was built without Boost or libqrencode)",
    "questa versione non gioca coi telefoni (è compilata senza Boost o libqrencode)"};
// Its hole: the address as the command line gave it.
inline constexpr Message kNotAnAddressToListenOn{"not an address to listen on: {}",
                                                 "non è un indirizzo su cui ascoltare: {}"};
// Its holes: the port, then the system's own words.
inline constexpr Message kCannotListenOnPort{"cannot listen for the phones on port {} ({})",
                                             "non si può ascoltare i telefoni sulla porta {} ({})"};
// Its holes: the address, the port, then the system's own words.
inline constexpr Message kCannotListenOnAddressPort{"cannot listen for the phones on {} port {} ({})",
                                                    "non si può ascoltare i telefoni su {} porta {} ({})"};

inline constexpr const Message* kPartyComplaints[] = {
    &kPartyNotBuilt,
    &kNotAnAddressToListenOn,
    &kCannotListenOnPort,
    &kCannotListenOnAddressPort,
};
