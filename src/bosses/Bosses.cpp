// The bosses library's connections.
#include "bosses/Bosses.h"

#include "bosses/BossPilot.h"
#include "interface/HudItems.h"

namespace {

// The pilots talk through the HUD's enemy placard.
void InstallPilotHud()
{
    BossPilotHud::accepts = [] { return HudItems::hudItems != nullptr && HudItems::hudItems->IsIdle(); };
    BossPilotHud::start = [](uint32_t placard, uint32_t soundIndex, double delay, bool normalImage) {
        if (HudItems::hudItems == nullptr)
            return;
        double duration = 0.0;
        HudItems::hudItems->StartEnemyEntry(placard, soundIndex, &duration, delay, nullptr, normalImage);
    };
}

} // namespace

void InstallBosses()
{
    InstallPilotHud();
}
