// The dialog definition cache: adding definitions from the dialogs file and choosing the current one.
#include "interface/DialogList.h"

#include "foundation/Logger.h"

// The one cache instance. DialogList::dialogList points at it so callers reach it through the
// class.
DialogList dialogList;
DialogList* DialogList::dialogList = &::dialogList;

DialogList::DialogList() = default;

// Empties the cache by zeroing the count and resets the offsets that later builds are given.
bool DialogList::Initialize()
{
    LOG_FUNCTION();
    count = 0;
    flag = 0;
    xOffset = 0.0;
    yOffset = 0.0;
    LOG_RETURN(true);
}

// Linear search over the filled slots, comparing only the low 16 bits of each stored id, so id
// 0x10005 matches 5.
DialogDefinition* DialogList::Find(int16_t dialogID)
{
    const uint16_t wanted = static_cast<uint16_t>(dialogID);
    for (uint32_t slot = 0; slot < count; ++slot) {
        if (static_cast<uint16_t>(definitions[slot].GetDialogID() & 0xFFFF) == wanted)
            return &definitions[slot];
    }
    return nullptr;
}

const DialogDefinition* DialogList::FindDialog(int16_t dialogID) const
{
    return const_cast<DialogList*>(this)->Find(dialogID);
}

bool DialogList::AddNewDialog(MResourceFile* file, uint32_t dialogID)
{
    LOG_FUNCTION();
    if (count >= kMaxDialogs)
        return LOG_FAILURE(false);
    if (Find(static_cast<int16_t>(dialogID & 0xFFFF)) != nullptr)
        LOG_RETURN(true);
    // The slot is counted before the build, so a failed build keeps its slot and its id. A later
    // add of the same id finds it and returns true.
    ++count;
    if (!definitions[count - 1].InitializeFromResourceFile(file, dialogID, xOffset, yOffset))
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

bool DialogList::AddNewDialog(int16_t dialogID)
{
    LOG_FUNCTION();
    if (count >= kMaxDialogs)
        return LOG_FAILURE(false);
    if (Find(dialogID) != nullptr)
        LOG_RETURN(true);
    ++count;
    if (!definitions[count - 1].Initialize(dialogID, xOffset, yOffset))
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

bool DialogList::AddStartupDialogs(MResourceFile* file)
{
    LOG_FUNCTION();
    for (const uint32_t id : kStartupDialogIDs) {
        if (!AddNewDialog(file, id)) {
            LOG_VALUE("Dialog %d could not be added successfully.", id);
            return LOG_FAILURE(false);
        }
        LOG_VALUE("Dialog %d was added successfully.", id);
    }
    LOG_RETURN(true);
}

// A cached definition becomes current at once. Otherwise a new slot is built through Initialize,
// and current changes only if that build succeeds.
bool DialogList::SetUpDialog(int16_t dialogID)
{
    LOG_FUNCTION();
    DialogDefinition* found = Find(dialogID);
    if (found != nullptr) {
        current = found;
        LOG_RETURN(true);
    }
    if (count >= kMaxDialogs)
        return LOG_FAILURE(false);
    ++count;
    DialogDefinition& fresh = definitions[count - 1];
    if (!fresh.Initialize(dialogID, xOffset, yOffset))
        return LOG_FAILURE(false);
    current = &fresh;
    LOG_RETURN(true);
}
