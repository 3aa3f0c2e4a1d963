// The hooks' fallbacks when their family is not connected.
#include "game/PlayConnections.h"

CarrierStart carrierStart;

bool PlayConnections::PlaneState(PlayPlaneState* state)
{
    *state = PlayPlaneState {};
    return plane.state != nullptr && plane.state(state);
}

LevelStageWorld::CarrierView PlayConnections::CarrierState()
{
    LevelStageWorld::CarrierView view;
    // A missing hook and a failing hook both yield the default view.
    if (carrier.view != nullptr && !carrier.view(&view))
        view = LevelStageWorld::CarrierView {};
    return view;
}

bool PlayConnections::HudIdle()
{
    // A missing hook counts as idle.
    return overlays.hudIdle == nullptr || overlays.hudIdle();
}

void PlayConnections::DisconnectAll()
{
    plane = Plane {};
    carrier = Carrier {};
    enemies = Enemies {};
    overlays = Overlays {};
}
