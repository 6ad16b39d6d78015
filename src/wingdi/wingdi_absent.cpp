// A build for another system: the Windows window display is named but not there.
#include "wingdi/wingdi.h"
#include "wingdi/wingdi_complaints.h"

bool wingdiBuilt() { return false; }

bool wingdiAtHand() { return false; }

std::unique_ptr<Display> startWingdi(const DisplayRequest&, Complaint& refusal) {
    refusal = {&kWingdiNotBuilt, {}};
    return nullptr;
}
