// The pilots: up to eight pilot records with their control sets, statistics and photographs, and the defaults.
#pragma once

#include "shell/GeneralUserPreferences.h"
#include "shell/UserDeviceControlSet.h"
#include "shell/UserInformation.h"
#include "shell/UserKeyboardControlSet.h"

#include <cstdint>

class MPreferences;
class SpriteManager;

// The single owner of the pilot record and control set formats. Pilots 0 .. count - 1 are in use; the current
// pilot is below the count whenever there is a pilot (indexes from a file or a caller that are not are never
// used). Each pilot's keyboard and device sets in use come first, with the current set index below their count;
// free slots hold copies of the built-in default sets.
//
// The pilots live in the preference store as resource 2000 "User Information" (count x 87,764 bytes, host order
// when written) and resource 2001 "General User Preferences" (348 bytes). Device definitions are linked at run
// time to the present game-device list (GameDeviceList) by device identity and element position; those links
// never reach the store.
//
// Everything is fixed-size inside the one global object `userInfo` (UserInfo::userInfo); nothing is allocated.
// Stored pilots are written over the stored record when it takes the same room, else into a block of this object
// that the store borrows: a fresh block of hundreds of kilobytes on every store would be fresh pages from the
// system each time. Main thread only.
class UserInfo {
public:
    static constexpr uint32_t kMaxUsers = 8;
    static constexpr uint32_t kUserInformationID = 2000;
    static constexpr uint32_t kNoPhotograph = UserInformation::kNoPhotograph;
    static constexpr int32_t kRandomCharacter = -1;
    static constexpr uint32_t kCharacterCount = 8;
    // Thresholds of the scaled range 0 to 255: three quarters for buttons and directions, a third for analog thrust.
    static constexpr int32_t kButtonThreshold = 191;
    static constexpr int32_t kThrustThreshold = 84;
    static constexpr int32_t kTurnThreshold = 41;

    UserInfo();
    ~UserInfo();
    UserInfo(const UserInfo&) = delete;
    UserInfo& operator=(const UserInfo&) = delete;

    // Builds the default sets and the template pilot, empties the pilot list and takes the preference store and
    // the sprite store.
    [[nodiscard]] bool Initialize();
    // Four default pilots (characters 0 to 3), pilot 0 current, stored at once. Always true.
    bool InitializeUserInformation();
    // Loads the pilots from resources 2000 and 2001 of the store (the defaults when there are none).
    void SetUserInformationFromPreferences();
    // Stores the device calibrations and writes resources 2000 and 2001 into the store.
    bool SetPreferencesFromUserInformation();

    // Pilots.
    [[nodiscard]] bool AddUserInformation(const char* name, int32_t character, uint32_t* index);
    [[nodiscard]] bool DeleteUserInformation(uint32_t index);
    void SetSpecificUserName(uint32_t index, const char* name);
    // Refused (false, nothing changes) for an index at or above the pilot count.
    bool SetCurrentUserIndex(uint32_t index);
    [[nodiscard]] uint32_t GetCurrentUserIndex() const { return currentUser; }
    [[nodiscard]] uint32_t GetNumberUsers() const { return numberUsers; }
    [[nodiscard]] bool UserInformationExists(uint32_t index) const { return index < numberUsers; }
    [[nodiscard]] UserInformation* GetSpecificUserInformation(uint32_t index);
    // The current pilot's record, name and games begun; null, "" and 0 while there is no pilot.
    [[nodiscard]] UserInformation* GetUserInformation();
    [[nodiscard]] const char* GetUserName();
    [[nodiscard]] uint32_t GetTotalNumberGames();
    bool SetUserCharacter(uint32_t index, int32_t character);
    // Keeps every pilot's character within 0 to 7. Character pictures are not looked up: nothing shows them.
    bool SetSpriteImagePointers();
    // Raises statistics counter k (1 to 28) of the current pilot and its all-pilots twin.
    void IncrementStatistic(uint32_t counter);
    [[nodiscard]] const GeneralUserPreferences& GetGeneralPreferences() const { return general; }

    // Control sets of the current pilot. The getters answer the built-in set while there is no pilot.
    [[nodiscard]] UserKeyboardControlSet* GetCurrentKeyboardControlSet();
    [[nodiscard]] uint32_t GetCurrentKeyboardControlSetIndex();
    [[nodiscard]] uint32_t GetNumberKeyboardControlSets();
    // Takes effect only for an index below the set count.
    void SetCurrentKeyboardControlSetIndex(uint32_t index);
    // Null for an index above 7 or while there is no pilot.
    [[nodiscard]] UserKeyboardControlSet* GetSpecificKeyboardControlSet(uint32_t index);
    [[nodiscard]] const char* GetKeyboardControlSetName(uint32_t index);
    [[nodiscard]] bool IsKeyboardControlSetActive(uint32_t index);
    [[nodiscard]] bool CreateKeyboardControlSet(const char* name);
    [[nodiscard]] bool DeleteKeyboardControlSet(uint32_t index);
    void ConsolidateKeyboardControlSets();

    [[nodiscard]] UserDeviceControlSet* GetCurrentDeviceControlSet();
    [[nodiscard]] uint32_t GetCurrentDeviceControlSetIndex();
    [[nodiscard]] uint32_t GetNumberDeviceControlSets();
    void SetCurrentDeviceControlSetIndex(uint32_t index);
    [[nodiscard]] UserDeviceControlSet* GetSpecificDeviceControlSet(uint32_t index);
    [[nodiscard]] const char* GetDeviceControlSetName(uint32_t index);
    [[nodiscard]] bool IsDeviceControlSetActive(uint32_t index);
    [[nodiscard]] bool CreateDeviceControlSet(const char* name);
    [[nodiscard]] bool DeleteDeviceControlSet(uint32_t index);
    void ConsolidateDeviceControlSets();

    [[nodiscard]] UserKeyboardControlSet* GetDefaultKeyboardControlSet() { return &defaultKeyboardSet; }
    [[nodiscard]] UserDeviceControlSet* GetDefaultDeviceControlSet() { return &defaultDeviceSet; }

    // Attaches element `element` of the listed device `deviceID` (as DetectDeviceInputAction reports them) to a
    // command of `set`, with the scale and threshold the command and the element's kind call for; a turn axis
    // also fills the other turn command. False (nothing changes) for an unknown device or element or a command
    // above 11.
    bool AssignDeviceToControl(UserDeviceControlSet* set, uint32_t command, uint32_t deviceID, uint32_t element,
                               bool movedUp);
    // Links one stored definition to the present device list: by location, by product, then by usage.
    bool ReconfigureDeviceControl(UserDeviceControlDefinition* definition);
    void ReconfigureAllDeviceControls();
    // Keeps each linked element's present calibration, 5 % narrower at each end, in its definition.
    void SaveDeviceCalibration();

    static UserInfo* userInfo;

private:
    void BuildDefaultSets();
    // The current pilot, first brought below the count; null while there is no pilot.
    [[nodiscard]] UserInformation* CurrentUser();
    // Checks, and converts when needed, one record just copied from the store.
    void RepairLoadedRecord(UserInformation& record) const;
    static void ClearDeviceDefinition(UserDeviceControlDefinition& definition);

    bool initialized = false;
    MPreferences* preferences = nullptr;
    // Kept for the character pictures, which nothing asks for (their first sprite ID is never set).
    SpriteManager* spriteManager = nullptr;
    uint32_t numberUsers = 0;
    uint32_t currentUser = 0;
    UserInformation users[kMaxUsers] = {};
    UserInformation templateUser = {};
    GeneralUserPreferences general = {};
    UserKeyboardControlSet defaultKeyboardSet = {};
    UserDeviceControlSet defaultDeviceSet = {};
    // The pilots as last stored, when the store's record lies here rather than in a block of its own.
    uint8_t storedUsers[kMaxUsers * UserInformation::kSize] = {};
};

extern UserInfo userInfo;
