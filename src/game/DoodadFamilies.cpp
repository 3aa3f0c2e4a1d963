// The doodads join play: set up at start-up, emptied and sized at each level start, updated and drawn with the
// ground objects.
#include "game/DoodadFamilies.h"

#include "game/PlayFamilies.h"

#include "interface/DoodadList.h"
#include "shell/GameGlobals.h"

void RegisterDoodadFamilies()
{
    PlayFamily doodads;
    doodads.id = PlayFamilyId::doodads;
    doodads.emptyPool = [] { doodadList.RemoveAllDoodads(); };
    doodads.removeAll = doodads.emptyPool;
    doodads.startLevel = [] { doodadList.InitializeScreenSize(); };
    doodads.update = [] { doodadList.Update(); };
    doodads.draw = [](PlayDrawPlace, PlayDrawPass pass, const PlayView&) {
        if (pass == PlayDrawPass::Body)
            doodadList.DrawDoodads();
    };
    doodads.count = [] { return static_cast<uint32_t>(doodadList.ActiveCount()); };
    (void)PlayFamilies::Register(doodads);
    (void)ConnectStartUpStep(StartUpPhase::Globals, [] { (void)doodadList.Initialize(); });
}
