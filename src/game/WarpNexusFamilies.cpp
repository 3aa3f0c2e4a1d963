// The warp nexus joins play: standby at each level start with its two images, updated once per frame, the field
// drawn among the ground objects and the black hole above the information panel; the stage machine opens, readies
// and fires it through the overlay hooks.
#include "game/WarpNexusFamilies.h"

#include "game/PlayConnections.h"
#include "game/PlayFamilies.h"

#include "display/SpriteManager.h"
#include "interface/WarpNexus.h"

namespace {

SpriteImage* Sprite(uint32_t id)
{
    return SpriteManager::spriteManager != nullptr ? SpriteManager::spriteManager->GetSpriteFromResourceID(id)
                                                   : nullptr;
}

void DrawNexus(PlayDrawPlace place, PlayDrawPass pass, const PlayView&)
{
    if (pass != PlayDrawPass::Body)
        return;
    if (place == PlayDrawPlace::warpBlackHole)
        warpNexus.DrawBlackHole();
    else
        warpNexus.Draw();
}

} // namespace

void RegisterWarpNexusFamilies()
{
    PlayFamily nexus;
    nexus.id = PlayFamilyId::warpNexus;
    nexus.startLevel = [] {
        warpNexus.StartStandyMode(Sprite(WarpNexus::kWarpFieldSpriteID), Sprite(WarpNexus::kBlackHoleSpriteID));
    };
    nexus.update = [] { warpNexus.Update(); };
    nexus.draw = DrawNexus;
    nexus.count = [] { return warpNexus.active != 0 ? 1U : 0U; };
    (void)PlayFamilies::Register(nexus);

    PlayConnections::overlays.startWarpField = [](double x, double y) { warpNexus.StartWarpField(x, y); };
    PlayConnections::overlays.startWarpReadyPhase = [] { warpNexus.StartReadyPhase(); };
    PlayConnections::overlays.startWarpActivation = [] { warpNexus.StartActivationPhase(); };
    PlayConnections::overlays.warpPhase = [] { return warpNexus.phase; };
}
