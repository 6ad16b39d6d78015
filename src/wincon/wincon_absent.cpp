// A build for another system: the Windows console display is named but not there.
#include "wincon/wincon.h"
#include "wincon/wincon_complaints.h"

bool winconBuilt() { return false; }

bool winconAtHand() { return false; }

std::unique_ptr<Display> startWincon(const DisplayRequest&, Complaint& refusal) {
    refusal = {&kWinconNotBuilt, {}};
    return nullptr;
}
