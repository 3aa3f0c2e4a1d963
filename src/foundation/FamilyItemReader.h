// The scenario load item of one family manager: its global manager initialised when needed, then its records read.
#pragma once

#include "foundation/ResourceManager.h"

class MResourceFile;

// A load item's reader over a family's global manager (the static pointer each manager's constructor sets).
template <typename Manager, Manager** global>
bool ReadFamilyItem(MResourceFile* file, ResourceLoadCallback progress)
{
    Manager* manager = *global;
    if (manager == nullptr)
        return false;
    if (!manager->IsInitialized())
        (void)manager->Initialize();
    return manager->ReadResources(file, progress);
}
