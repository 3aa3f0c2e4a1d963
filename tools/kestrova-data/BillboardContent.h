// The generated scenarios' billboards: one lettered banner and one radio line per level event.
#pragma once

#include <cstdint>

struct GameLevelPropertiesResource;

namespace billboards {

inline constexpr uint32_t kEvents = 20;
// The level records resolve their billboards before the scenario's textures and its effects outside 20000-21000
// are read, so the banners are scenario sprites and the voices lie in the range read first.
inline constexpr uint32_t kFirstSpriteID = 20100;     // 'SPRT', one per event
inline constexpr uint32_t kVoiceCategoryID = 1120;    // 'SCAT'
inline constexpr uint32_t kFirstVoiceID = 20980;      // 'SEFF', one per event, played by the billboard directly

// What the event means to the player, which colours its banner.
enum class Tone : uint8_t { Go, Threat, Victory, Order };

struct EventBanner {
    const char* title;
    const char* line; // spoken over the radio
    Tone tone;
    uint32_t moveType; // the way its chevrons point
};

const EventBanner& Banner(uint32_t event);

} // namespace billboards

// Fills the level's twenty billboard slots with the banners and voices that BillboardArt.cpp adds; the motion and
// the size follow the event.
void PlanLevelBillboards(GameLevelPropertiesResource& level);
