// Reading and saving the preferences file with the pilot records and photographs it carries.
#include "shell/Preferences.h"

#include "shell/ThumbnailManager.h"
#include "shell/UserInfo.h"

#include "foundation/Logger.h"
#include "foundation/MPreferences.h"

// A missing preference store counts the same as an unreadable file. Photographs are taken from the
// store only after a successful read, for every pilot ID from kFirstPilotID to kLastPilotID.
// Without a thumbnail manager they are skipped, and the result is still true.
bool ReadPreferences()
{
    LOG_FUNCTION();
    MPreferences* preferences = MPreferences::preferences;
    if (preferences == nullptr || !preferences->ReadPreferencesFile()) {
        LOG_MESSAGE("Could not read from preferences file and it may not exist.");
        return LOG_FAILURE(false);
    }
    if (ThumbnailManager::thumbnailManager != nullptr)
        (void)ThumbnailManager::thumbnailManager->GetThumbnailsFromPreferences(ThumbnailManager::kFirstPilotID,
            ThumbnailManager::kLastPilotID);
    LOG_RETURN(true);
}

bool SavePreferences()
{
    LOG_FUNCTION();
    // Pilots and photographs go into the store before the write, so the written file carries them.
    // The results of both steps are ignored; only the write decides the return.
    if (UserInfo::userInfo != nullptr)
        (void)UserInfo::userInfo->SetPreferencesFromUserInformation();
    if (ThumbnailManager::thumbnailManager != nullptr)
        (void)ThumbnailManager::thumbnailManager->AddThumbnailsToPreferences(ThumbnailManager::kFirstPilotID,
            ThumbnailManager::kLastPilotID);
    MPreferences* preferences = MPreferences::preferences;
    if (preferences == nullptr || !preferences->SavePreferencesFile()) {
        LOG_MESSAGE("Could not save to preferences file.");
        return LOG_FAILURE(false);
    }
    LOG_RETURN(true);
}

bool InitializePreferences()
{
    return false;
}
