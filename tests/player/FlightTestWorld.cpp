// Test helper: one player plane flying in fixed steps, with its messages and voices recorded.
#include "FlightTestWorld.h"

#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"
#include "foundation/VideoTimer.h"

namespace flighttest {

// Keeps a copy of the text with the type and the current game time; position and angle are
// dropped, and every message is reported as started.
bool RecordingOverlays::StartMessage(const char* text, uint32_t type, double, double, double)
{
    messages.push_back({text, type, VideoTimer::videoTimer->gameTime});
    return true;
}

// Records the voice at the current game time and, when a pointer is given, reports voiceDuration
// as its length; the delay is ignored.
void RecordingOverlays::StartVixEntry(uint32_t character, uint32_t soundCategoryIndex, double* durationOut, double)
{
    voices.push_back({character, soundCategoryIndex, VideoTimer::videoTimer->gameTime});
    if (durationOut != nullptr)
        *durationOut = voiceDuration;
}

PlayerAircraftPropertiesResource FlightRig::BaseRecord()
{
    // Zero-filled first, so whatever the layout's defaults leave alone is zero; then the defaults
    // and header, then the values the class comment lists.
    PlayerAircraftPropertiesResource r {};
    (void)recordLayout<PlayerAircraftPropertiesResource>.SetDefaults({reinterpret_cast<uint8_t*>(&r), sizeof(r)});
    r.header = ResourceVersionHeader::Make(PlayerAircraftPropertiesResource::kType, ResourceVersionHeader::kFirstVersion);
    r.normalImageID = kNormalImage;
    r.hasRollImage = 1;
    r.rollImageID = kRollImage;
    // These frame counts match the frames Begin gives the roll, second roll and loop sprites: 8, 8
    // and 12.
    r.rollImageFrameCount = 8;
    r.hasRollImage2 = 1;
    r.rollImage2ID = kRollImage2;
    r.rollImage2FrameCount = 8;
    r.hasLoopImage = 1;
    r.loopImageID = kLoopImage;
    r.loopImageFrameCount = 12;
    r.shieldCapacity = 100.0F;
    r.collisionCircleCount = 1;
    r.collisionCircleUsed[0] = 1;
    r.collisionCircleRadius[0] = 16.0F;
    r.minimumSpeed = 100.0F;
    r.maximumSpeed = 200.0F;
    r.accelerationTime = 2.0F;
    r.maximumTurnRate = 180.0F;
    r.turnAcceleration = 1440.0F;
    r.bankRate = 180.0F;
    r.fuelCapacity = 100.0F;
    r.fuelUsePerSecond = 1.0F;
    r.afterburnerFuelFactor = 2.0F;
    r.canFullRoll = r.canFullLoop = r.canImmelmann = r.canKnifeEdge = 1;
    r.maneuverInterval = 0.0F;
    r.rollHalfTime = r.loopHalfTime = r.rollOutTime = 1.0F;
    r.invertedPauseTime = r.loopTopPauseTime = r.rollOutPauseTime = r.knifeEdgeHoldTime = 0.5F;
    r.wreckSlideTime = 0.5F;
    r.canStrafe = 1;
    r.strafeForwardPercent = 50.0F;
    r.strafeSidewaysPercent = 100.0F;
    r.canAerobrake = 1;
    r.aerobrakeSpeedPercent = 50.0F;
    r.aerobrakeTurnPercent = 50.0F;
    r.aerobrakeNoseUpTime = 1.0F;
    r.aerobrakeHoldTime = 1.0F;
    // Two points, x -16 and +16 at y 0, copied as four floats in row order into the first two
    // entries of both the contrail and swoosh tables.
    const float tips[2][2] = {{-16.0F, 0.0F}, {16.0F, 0.0F}};
    std::copy(&tips[0][0], &tips[0][0] + 4, &r.contrailPoints[0][0]);
    std::copy(&tips[0][0], &tips[0][0] + 4, &r.swooshPoints[0][0]);
    r.swooshWidth = 12.0F;
    r.swooshMinimumWidth = 6.0F;
    r.swooshColor[0] = r.swooshColor[3] = 1.0F;
    r.swooshFadeTime = 0.35F;
    return r;
}

void FlightRig::Begin()
{
    // A Collisions object of the rig's own, bounded at 4096 either way from the origin on both
    // axes.
    field = std::make_unique<Collisions>();
    ASSERT_TRUE(field->Initialize());
    field->SetCollisionField(-4096.0, 4096.0, -4096.0, 4096.0);
    images.normalImage = world.AddSprite(kNormalImage, 32, 32);
    images.rollImage = world.AddSprite(kRollImage, 32, 32, 8);
    images.rollImage2 = world.AddSprite(kRollImage2, 32, 32, 8);
    images.loopImage = world.AddSprite(kLoopImage, 32, 32, 12);
    (void)world.AddSprite(kContrailImage, 8, 8);
    (void)world.AddSprite(kSwooshImage, 8, 8);
    images.mechaImage = world.AddSprite(kMechaImage, 64, 64);
    images.parachuteImage = world.AddSprite(kParachuteImage, 16, 16);
    // Installed before the plane is initialized and started, so messages and voices from then on
    // land in the recording.
    PlayerAircraftOverlays::installed = &overlays;
    record = BaseRecord();
    ASSERT_TRUE(plane.Initialize());
    plane.contrailImageID = kContrailImage;
    plane.swooshImageID = kSwooshImage;
    Start();
}

void FlightRig::End()
{
    // Clears the static pointer, which would otherwise outlive overlays, a member destroyed with
    // the rig.
    PlayerAircraftOverlays::installed = nullptr;
}

void FlightRig::Start()
{
    // Starts from the member record, so a test changes record and calls Start again to fly with
    // the change.
    ASSERT_TRUE(plane.StartPlayerAircraft(0, 1000, &record, &images, 0.0, 0.0, 0.0, 32.0));
    plane.SetMode(PlayerAircraft::kFlying);
    plane.controlled = true;
}

void FlightRig::Step(const std::function<void()>& input)
{
    // The commands run after the clock moves and before Update, so they take effect in the same
    // frame.
    world.SetNow(world.Now() + kStep);
    if (input)
        input();
    plane.Update();
}

void FlightRig::Steps(int count, const std::function<void()>& input)
{
    for (int i = 0; i < count; ++i)
        Step(input);
}

void FlightRig::RunUntil(double time, const std::function<void()>& input)
{
    // The half-step margin absorbs rounding in the summed clock: from 10.0 with 0.01 steps,
    // RunUntil(10.05) stops after five steps, where a plain Now < time could take a sixth if the
    // sum falls just short.
    while (world.Now() < time - kStep / 2)
        Step(input);
}

} // namespace flighttest
