// The in-game message texts: fixed buffers localised once when a game begins, keyed by their English text.
#pragma once

#include <cstdint>

// One global `playMessages`; every buffer holds its English key until Localize runs. Main thread only.
struct PlayMessages {
    static constexpr uint32_t kSize = 256;
    static constexpr uint32_t kRogueOuchies = 8;

    char goKestrovGo[kSize];
    char enemyUnitsAppearing[kSize];
    char getGroundBoss[kSize];
    char getSnakeBoss[kSize];
    char getEnemyRogue[kSize];
    char getBoss[kSize];
    char bossAppearing[kSize];
    char joinCarrierForEscort[kSize];
    char proceedToJumpPoint[kSize];
    char landOnCarrier[kSize];
    char prepareToWarpToNextLevel[kSize];
    char prepareForFinalWarp[kSize];
    char timeBonus[kSize];
    char enemyReinforcementsAppearing[kSize];
    char enemyWaveAppearing[kSize];
    char freeRefueling[kSize];
    char notRequired[kSize];
    char bossShields[kSize];
    char primaryWeaponMaxed[kSize];
    char secondaryWeaponMaxed[kSize];
    char tertiaryWeaponMaxed[kSize];
    char primaryWeaponNotAuthorized[kSize];
    char secondaryWeaponNotAuthorized[kSize];
    char tertiaryWeaponNotAuthorized[kSize];
    char machineGunModeActive[kSize];
    char powerChargeModeActive[kSize];
    char shieldsMaxed[kSize];
    char rogueOuchies[kRogueOuchies][kSize];

    PlayMessages();
    // Each buffer from the localised text of its key, in table order (the key itself when there is none).
    void Localize();
};

extern PlayMessages playMessages;
