// The cache of dialog definitions: up to 50, filled at start-up from the dialogs file, looked up by dialog id.
#pragma once

#include "interface/DialogDefinition.h"

#include <cstdint>

class MResourceFile;

// One global object, `dialogList`. Owns its 50 definitions; slots are used from the first in the order they were
// added, and a slot whose build failed stays taken with its id and no controls. The current definition is the one
// last set up for the control table. Main thread only.
class DialogList {
public:
    static constexpr uint32_t kMaxDialogs = 50;
    // Every screen's dialog, in the order start-up adds them.
    static constexpr uint32_t kStartupDialogCount = 25;
    static constexpr uint32_t kStartupDialogIDs[kStartupDialogCount] = {8000, 10000, 11000, 12000, 13000, 14000,
        15001, 16001, 17000, 18000, 19000, 20000, 21000, 22000, 23000, 24000, 25000, 25001, 26000, 27000, 28000,
        29000, 30000, 31000, 32000};

    DialogList();
    DialogList(const DialogList&) = delete;
    DialogList& operator=(const DialogList&) = delete;

    // Empties the cache and clears the offsets; always true. The current definition is left as it was.
    bool Initialize();
    // Builds the file's ('DLOG', dialogID) into the next slot; true at once when the id is cached already, false
    // when the cache is full or the build fails.
    [[nodiscard]] bool AddNewDialog(MResourceFile* file, uint32_t dialogID);
    // The same with the platform's own dialog resources, of which there are none.
    [[nodiscard]] bool AddNewDialog(int16_t dialogID);
    // The start-up step: adds every dialog of kStartupDialogIDs from the dialogs file, in that order, logging each;
    // false at the first one that cannot be built (the start-up then ends).
    [[nodiscard]] bool AddStartupDialogs(MResourceFile* file);
    // Makes the definition with that id current, trying the platform build for an id not yet cached.
    [[nodiscard]] bool SetUpDialog(int16_t dialogID);

    [[nodiscard]] const DialogDefinition* GetCurrentDialog() const { return current; }
    // The cached definition whose id matches in its low 16 bits, or null.
    [[nodiscard]] const DialogDefinition* FindDialog(int16_t dialogID) const;
    [[nodiscard]] uint32_t GetDialogCount() const { return count; }

    // Added to every definition built: the dialog space centred in the display area.
    double xOffset = 0.0;
    double yOffset = 0.0;

    static DialogList* dialogList;

private:
    [[nodiscard]] DialogDefinition* Find(int16_t dialogID);

    DialogDefinition* current = nullptr;
    uint8_t flag = 0;
    uint32_t count = 0;
    DialogDefinition definitions[kMaxDialogs];
};

extern DialogList dialogList;
