// A boss's enemy pilot: the placard state machine.
#include "bosses/BossPilot.h"

#include "foundation/RandomNumber.h"

namespace {

// A placard takes part only when its use flag is exactly 1 and its sound category was resolved. A
// flag of 1 with an unresolved index stays off for the whole fight.
bool Configured(uint32_t on, uint32_t index)
{
    return on == 1 && index != enemyrecords::kNone;
}

bool HudAccepts()
{
    return BossPilotHud::accepts != nullptr && BossPilotHud::accepts();
}

} // namespace

void BossPilot::Initialize(const BossPilotBlock& source)
{
    block = source;
    arrivalOn = Configured(block.arrivalOn, block.arrivalIndex);
    // Arrival starts armed and awaited, so away and taunt lines hold back until the arrival line
    // has been shown once.
    arrivalArmed = awaitingArrival = arrivalOn;
    awayOn = Configured(block.awayOn, block.awayIndex);
    awayArmed = awayOn;
    tauntOn = Configured(block.tauntOn, block.tauntIndex);
    defeatOn = Configured(block.defeatOn, block.defeatIndex);
    defeatArmed = defeatOn;
    anyPlacard = arrivalOn || awayOn || tauntOn || defeatOn;
    nextPlacardTime = 0.0;
    tauntCount = 0;
    // Taunts share the rotation only with an arrival or away line. Then MayRearm needs at least
    // two taunts before either line comes back.
    alternate = (arrivalOn || awayOn) && tauntOn;
}

// Edges count as on screen. For example, x 500, viewX 300 and halfWidth 200 give 200 > 200, which
// is false, so the boss is inside.
bool BossPilot::OnScreen(const BossPilotScene& scene)
{
    return !(scene.x - scene.viewX > scene.halfWidth || scene.viewX - scene.x > scene.halfWidth
        || scene.y - scene.viewY > scene.halfHeight || scene.viewY - scene.y > scene.halfHeight);
}

void BossPilot::Start(uint32_t soundIndex, bool normalImage) const
{
    if (BossPilotHud::start != nullptr)
        (void)BossPilotHud::start(block.pilotPlacard, soundIndex, kVoiceDelay, normalImage);
}

// The next line waits a random share of the span between the bounds. For example, bounds 10 and 30
// with a fraction of 0.5 give gameTime + 20.
void BossPilot::NewPause(double gameTime)
{
    const double low = block.pilotIntervalMin;
    const double high = block.pilotIntervalMax;
    nextPlacardTime = gameTime + low + (high - low) * RandomNumber::Fraction();
}

bool BossPilot::MayRearm()
{
    if (!alternate)
        return true;
    if (tauntCount <= 1)
        return false;
    // Arrival and away share the count, so whichever re-arms first uses it up.
    tauntCount = 0;
    return true;
}

void BossPilot::Update(const BossPilotScene& scene)
{
    if (!anyPlacard)
        return;
    // The defeat line ignores the pause. While the HUD refuses it, the step returns early and no
    // other line starts.
    if (scene.health <= 0.0 && defeatArmed) {
        if (!HudAccepts())
            return;
        Start(block.defeatIndex, false);
        defeatArmed = false;
        NewPause(scene.gameTime);
        return;
    }
    // The pause is checked once here, so later lines in this step are held back only by the HUD's
    // refusal.
    if (nextPlacardTime > scene.gameTime)
        return;
    const bool onScreen = OnScreen(scene);
    if (arrivalOn) {
        if (arrivalArmed) {
            if (onScreen && HudAccepts()) {
                Start(block.arrivalIndex, true);
                awaitingArrival = arrivalArmed = false;
                NewPause(scene.gameTime);
            }
        } else if (!onScreen && MayRearm()) {
            arrivalArmed = true;
        }
    }
    if (awayOn && !awaitingArrival) {
        if (awayArmed) {
            if (!onScreen) {
                if (HudAccepts()) {
                    Start(block.awayIndex, false);
                    NewPause(scene.gameTime);
                }
                // A refused away line is lost until the next re-arm.
                awayArmed = false;
            }
        } else if (MayRearm()) {
            awayArmed = true;
        }
    }
    if (tauntOn) {
        if (awaitingArrival)
            return;
        if (HudAccepts()) {
            Start(block.tauntIndex, true);
            ++tauntCount;
            NewPause(scene.gameTime);
        }
    }
}
