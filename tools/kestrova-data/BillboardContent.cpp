// The generated scenarios' billboard slots: the twenty events' banners, lines and motions.
#include "BillboardContent.h"

#include "shell/GameLevelPropertiesResource.h"

namespace billboards {

namespace {

// Indexed by event number, and entry 0 is also what Banner falls back to. Each moveType is copied
// into the level by PlanLevelBillboards, and in BillboardArt.cpp values up to 2 point the chevrons
// as if the banner flies in from the right.
constexpr EventBanner kBanners[kEvents] = {
    {"MISSION START", "Kestrova flight, you are cleared. Good hunting.", Tone::Go, 1},
    {"BACK IN ACTION", "Back in the air. Stay sharp.", Tone::Go, 4},
    {"WE'RE HIT", "We're hit!", Tone::Threat, 0},
    {"MORE BANDITS", "More bandits inbound.", Tone::Threat, 2},
    {"REINFORCEMENTS", "Enemy reinforcements on radar.", Tone::Threat, 1},
    {"HEAVY ARMOUR", "Heavy armour ahead.", Tone::Threat, 3},
    {"ARMOUR DOWN", "Ground boss destroyed.", Tone::Victory, 4},
    {"ROGUE ACE", "A rogue ace has joined the fight.", Tone::Threat, 5},
    {"ROGUES DOWN", "Rogues are down.", Tone::Victory, 1},
    {"SERPENT RISING", "Something big is moving below.", Tone::Threat, 2},
    {"SERPENT SLAIN", "The serpent is finished.", Tone::Victory, 4},
    {"SKY FORTRESS", "Sky fortress approaching.", Tone::Threat, 0},
    {"FORTRESS DOWN", "The fortress is going down!", Tone::Victory, 1},
    {"FIND THE PARTS", "Components still missing. Search the area.", Tone::Order, 3},
    {"PARTS SECURED", "All components secured.", Tone::Victory, 4},
    {"ESCORT THE CARRIER", "Escort the carrier to the warp point.", Tone::Order, 1},
    {"LAND ON CARRIER", "Bring her home. Land on the carrier.", Tone::Order, 5},
    {"TOUCHDOWN", "Touchdown. Well flown.", Tone::Victory, 4},
    {"AIR CLEAR", "Air units destroyed.", Tone::Victory, 1},
    {"GROUND CLEAR", "Ground units destroyed.", Tone::Victory, 4},
};

} // namespace

const EventBanner& Banner(uint32_t event)
{
    // An event at or past kEvents reads entry 0 instead of running off the table, so Banner(25)
    // yields the MISSION START banner.
    return kBanners[event < kEvents ? event : 0];
}

} // namespace billboards

void PlanLevelBillboards(GameLevelPropertiesResource& level)
{
    using namespace billboards;
    // Slot n gets sprite kFirstSpriteID + n, the same ID AddBillboardContent gives banner n's
    // sheet, and voice kFirstVoiceID + n. For example, event 3 MORE BANDITS is a Threat and gets
    // size 150, while event 6 ARMOUR DOWN gets 120.
    for (uint32_t event = 0; event < kEvents; ++event) {
        level.billboardDefined[event] = 1;
        level.billboardImageIDs[event] = kFirstSpriteID + event;
        level.billboardSoundIDs[event] = kFirstVoiceID + event;
        level.billboardMoveTypes[event] = kBanners[event].moveType;
        level.billboardDisplayTimes[event] = 2.5f;
        // The level's opening and the warnings are shown larger.
        level.billboardSizes[event] = event == 0 || kBanners[event].tone == Tone::Threat ? 150.0f : 120.0f;
    }
}
