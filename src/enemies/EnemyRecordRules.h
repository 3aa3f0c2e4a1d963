// Reference and validation rules the enemy flyers' record stores share.
#pragma once

#include "enemies/EnemyRecordTypes.h"

#include <cstdint>

class ResourceManager;

namespace enemyrecords {

// An index slot of a packed record, resolved through a store by the store's resolver (which logs `missing` with
// the ID when it is not found); the slot receives kNone then.
template <typename Field>
bool ResolveInto(const ResourceManager* store, uint32_t id, Field& slot, const char* missing,
    bool (*resolve)(const ResourceManager*, uint32_t, uint32_t*, const char*))
{
    uint32_t index = kNone;
    const bool found = resolve(store, id, &index, missing);
    slot = index;
    return found;
}

// A manoeuvre permission tied to its sheet: above 1 becomes 1, else 0 when the sheet is not used. True when it
// changed.
inline bool TieToSheet(uint32_t& flag, uint32_t sheetUsed)
{
    const uint32_t before = flag;
    if (flag > 1)
        flag = 1;
    else if (sheetUsed == 0)
        flag = 0;
    return flag != before;
}

// The four manoeuvre permissions of a record with the aircraft's sheets: roll and bank need the second roll
// sheet, loop and half loop the loop sheet.
template <typename Record>
void TieManeuversToSheets(Record& record)
{
    uint32_t flag = record.canRoll;
    (void)TieToSheet(flag, record.useRollImage2);
    record.canRoll = flag;
    flag = record.canLoop;
    (void)TieToSheet(flag, record.useLoopImage);
    record.canLoop = flag;
    flag = record.canFlyInverted;
    (void)TieToSheet(flag, record.useLoopImage);
    record.canFlyInverted = flag;
    flag = record.canBank;
    (void)TieToSheet(flag, record.useRollImage2);
    record.canBank = flag;
}

} // namespace enemyrecords
