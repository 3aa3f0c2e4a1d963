// The in-game message texts and their localisation.
#include "game/PlayMessages.h"

#include "foundation/MStringLocalizer.h"

#include <cstdio>
#include <iterator>

namespace {

// Pairs a pointer to one fixed buffer of PlayMessages with its English text; the text is both the
// buffer's first content and the key looked up when localising.
struct Key {
    char (PlayMessages::*buffer)[PlayMessages::kSize];
    const char* text;
};

// Table order is the order Localize fills the buffers. Several entries share one key (the three
// "Weapon power is already maximum !" and the three "Your plane cannot use this upgrade !"), so
// those buffers always receive the same localised text.
constexpr Key kKeys[] = {
    {&PlayMessages::goKestrovGo, "Go Kestrov, Go !"},
    {&PlayMessages::enemyUnitsAppearing, "Enemy aircraft appearing !"},
    {&PlayMessages::getGroundBoss, "Destroy the ground boss !"},
    {&PlayMessages::getSnakeBoss, "Destroy the snake boss !"},
    {&PlayMessages::getEnemyRogue, "Destroy the enemy rogue"},
    {&PlayMessages::getBoss, "Destroy the enemy boss !"},
    {&PlayMessages::bossAppearing, "Appearing"},
    {&PlayMessages::joinCarrierForEscort, "Join carrier for escort !"},
    {&PlayMessages::proceedToJumpPoint, "Escort carrier to warp point !"},
    {&PlayMessages::landOnCarrier, "Land on carrier !"},
    {&PlayMessages::prepareToWarpToNextLevel, "Prepare to warp to next level !"},
    {&PlayMessages::prepareForFinalWarp, "Prepare for final warp !"},
    {&PlayMessages::timeBonus, "Time bonus: %d"},
    {&PlayMessages::enemyReinforcementsAppearing, "Enemy reinforcements appearing !"},
    {&PlayMessages::enemyWaveAppearing, "Enemy attack squadron appearing !"},
    {&PlayMessages::freeRefueling, "Free fuel being collected !"},
    {&PlayMessages::notRequired, "Not required"},
    {&PlayMessages::bossShields, "Boss shield level"},
    {&PlayMessages::primaryWeaponMaxed, "Weapon power is already maximum !"},
    {&PlayMessages::secondaryWeaponMaxed, "Weapon power is already maximum !"},
    {&PlayMessages::tertiaryWeaponMaxed, "Weapon power is already maximum !"},
    {&PlayMessages::primaryWeaponNotAuthorized, "Your plane cannot use this upgrade !"},
    {&PlayMessages::secondaryWeaponNotAuthorized, "Your plane cannot use this upgrade !"},
    {&PlayMessages::tertiaryWeaponNotAuthorized, "Your plane cannot use this upgrade !"},
    {&PlayMessages::machineGunModeActive, "Machine gun mode already active !"},
    {&PlayMessages::powerChargeModeActive, "Power charge mode already active !"},
    {&PlayMessages::shieldsMaxed, "Shields already at maximum !"},
};

// The constructor and Localize index this from 0 to kRogueOuchies - 1, each entry filling
// rogueOuchies at the same index.
constexpr const char* kOuchies[PlayMessages::kRogueOuchies] = {
    "Ouch !", "Ow !", "Yow !", "Oooh !", "Ack !", "Woah !", "Argh !", "Hey !"};

// The localised copy is used only when `localize` is set, a localizer exists and
// CopyLocalizedString reports success. Otherwise the key itself is copied, cut to kSize - 1
// characters. The "%s" format copies a key such as "Time bonus: %d" literally rather than reading
// it as a format.
void Fill(char* buffer, const char* key, bool localize)
{
    MStringLocalizer* localizer = MStringLocalizer::stringLocalizer;
    if (localize && localizer != nullptr && localizer->CopyLocalizedString(key, buffer, PlayMessages::kSize)) {
        // Forces termination even when the localised text filled all kSize bytes.
        buffer[PlayMessages::kSize - 1] = 0;
        return;
    }
    std::snprintf(buffer, PlayMessages::kSize, "%s", key);
}

} // namespace

// Built during static initialisation, so every buffer holds its English key until Localize runs.
PlayMessages playMessages;

// Passes false so no localizer is consulted during static initialisation.
PlayMessages::PlayMessages()
{
    for (const Key& key : kKeys)
        Fill(this->*key.buffer, key.text, false);
    for (uint32_t index = 0; index < kRogueOuchies; ++index)
        Fill(rogueOuchies[index], kOuchies[index], false);
}

// Each call starts again from the English key rather than from the buffer's current text, so
// calling it twice never translates a translation.
void PlayMessages::Localize()
{
    for (const Key& key : kKeys)
        Fill(this->*key.buffer, key.text, true);
    for (uint32_t index = 0; index < kRogueOuchies; ++index)
        Fill(rogueOuchies[index], kOuchies[index], true);
}
