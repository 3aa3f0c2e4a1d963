// The pilot buttons.
#include "screens/PilotButtons.h"

#include "foundation/MStringLocalizer.h"
#include "interface/Interface.h"
#include "shell/UserInfo.h"

#include <cstdio>

uint32_t FillPilotButtons(int16_t first)
{
    constexpr size_t kTextSize = 256;
    // Needs the user info to exist.
    UserInfo& pilots = *UserInfo::userInfo;
    char undefined[kTextSize];
    // Without a localizer, or without a translation, the English word is used.
    if (MStringLocalizer::stringLocalizer == nullptr
        || !MStringLocalizer::stringLocalizer->CopyLocalizedString("Undefined", undefined, kTextSize))
        std::snprintf(undefined, kTextSize, "%s", "Undefined");
    for (uint32_t slot = 0; slot < UserInfo::kMaxUsers; ++slot) {
        const auto control = static_cast<int16_t>(first + static_cast<int16_t>(slot));
        // Every button is switched off first, so after the loop only the current pilot's button is
        // on.
        DialogControlOff(control);
        const UserInformation* record = pilots.UserInformationExists(slot) ? pilots.GetSpecificUserInformation(slot)
                                                                           : nullptr;
        // A slot with no record, or with a record not in use, shows "Undefined" and cannot be
        // chosen.
        const bool inUse = record != nullptr && record->inUse != 0;
        SetDialogControlActive(control, inUse);
        SetEditItemText(control, inUse ? record->name : undefined);
    }
    // Returned so callers can place drawing beside the current pilot's button, as
    // PilotsScreenSetInfo does.
    const uint32_t current = pilots.GetCurrentUserIndex();
    DialogControlOn(static_cast<int16_t>(first + static_cast<int16_t>(current)));
    return current;
}
