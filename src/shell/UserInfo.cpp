// The pilots: default sets, the template pilot, loading and storing resources 2000 and 2001, the pilot list.
#include "shell/UserInfo.h"

#include "shell/ThumbnailManager.h"

#include "display/SpriteManager.h"
#include "foundation/Logger.h"
#include "foundation/MEventQueue.h"
#include "foundation/MFile.h"
#include "foundation/MPreferences.h"
#include "foundation/RandomNumber.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <span>

// Set by the constructor of the global object below and cleared by the destructor only while it
// still points at that object, so code that runs before that object is built or after it is
// destroyed sees null.
UserInfo* UserInfo::userInfo = nullptr;
UserInfo userInfo;

namespace {

// One built-in binding: BuildDefaultSets copies both numbers into the definition of the same
// command and derives the shown key name from keyCharacter alone.
struct DefaultKey {
    uint32_t keyCode;
    uint32_t keyCharacter;
};

// Old virtual key codes and converted key characters, by command. The tertiary weapon sits on Left Shift: the
// desktops keep the Super key for themselves.
constexpr DefaultKey kDefaultKeys[kControlCommandCount] = {
    {53, 20},   // pause: Escape
    {50, 96},   // second pause: grave accent
    {123, 22},  // turn left: Left Arrow
    {124, 23},  // turn right: Right Arrow
    {126, 24},  // thrust: Up Arrow
    {49, 32},   // primary weapon: Space
    {58, 251},  // secondary weapon: Alt
    {56, 249},  // tertiary weapon: Left Shift
    {59, 252},  // loop: Ctrl
    {6, 122},   // roll: z
    {7, 120},   // aerobrake: x
    {125, 25},  // strafe: Down Arrow
};

// InitializeUserInformation gives the pilot at position i the character i, so these four pilots
// take characters 0 to 3.
constexpr const char* kDefaultPilotNames[4] = {"Mara", "Tobin", "Ilse", "Ravi"};
// Every free set slot is a copy of a default set, so a slot not in use reads as this name.
constexpr const char* kUndefinedSetName = "undefined";
constexpr const char* kDefaultSetName = "Default control set";
// Passed with resource 2000 both when the store's own block is rewritten and when this object's
// block is lent.
constexpr const char* kUserInformationName = "User Information";

// snprintf with "%s" cuts the text to size - 1 bytes and always ends it with a zero when size is
// above 0: a 300-character name in a 256-byte field keeps 255 characters. Null text becomes the
// empty string.
void CopyText(char* destination, size_t size, const char* text)
{
    snprintf(destination, size, "%s", text != nullptr ? text : "");
}

// A view of the whole record as raw bytes, the form the layout's swap, validate and write routines
// take.
std::span<uint8_t> BytesOf(UserInformation& record)
{
    return {reinterpret_cast<uint8_t*>(&record), sizeof(record)};
}

// Fills seven numbers: year, month 1 to 12, day, hour, minute, second and weekday 1 to 7, where
// tm_wday 0 (Sunday) becomes 1. If localtime_r fails, the date keeps whatever the record already
// held.
void StampCreationDate(UserInformation& record)
{
    const time_t now = time(nullptr);
    tm local {};
    if (localtime_r(&now, &local) == nullptr)
        return;
    record.creationDate[0] = local.tm_year + 1900;
    record.creationDate[1] = local.tm_mon + 1;
    record.creationDate[2] = local.tm_mday;
    record.creationDate[3] = local.tm_hour;
    record.creationDate[4] = local.tm_min;
    record.creationDate[5] = local.tm_sec;
    record.creationDate[6] = local.tm_wday + 1;
}

// Moves the sets in use to the front in one pass, as the set editors expect, and keeps the index in range: a free
// slot takes the sets after it one slot down and a copy of the fallback at the end, and is not looked at again.
// The pass runs on slot numbers first, then each slot that changes is filled once (a set copy is 5 or 6 kilobytes,
// and moving them down one by one took up to 28 copies for one compaction).
// Count and index are copies: the record's own fields are packed and cannot be bound to references.
template <typename Set>
void Consolidate(Set (&sets)[UserInformation::kSetCount], uint32_t& count, uint32_t& current, const Set& fallback)
{
    constexpr uint32_t kSlots = UserInformation::kSetCount;
    // One past the last slot: as a source, this number stands for the fallback set, not for a
    // slot.
    constexpr uint32_t kFallback = kSlots;
    // order[slot] is the slot whose set will end up in slot; it starts as the identity, so nothing
    // moves unless a free slot is found.
    uint32_t order[kSlots];
    for (uint32_t slot = 0; slot < kSlots; ++slot)
        order[slot] = slot;
    // The fallback counts as in use only if its own active field is 1; both default sets have 0,
    // so the copies put at the end never raise the count.
    const auto active = [&](uint32_t source) { return (source == kFallback ? fallback : sets[source]).active == 1; };
    // The count is rebuilt from scratch, so whatever the record held before is discarded. With
    // sets 0 and 2 in use, the pass ends with order 0,2,4,6,F,F,F,F (F for the fallback) and a
    // count of 2.
    count = 0;
    for (uint32_t slot = 0; slot < kSlots; ++slot) {
        if (active(order[slot])) {
            ++count;
            continue;
        }
        // Dropping the free source moves every later source one place forward; the free set itself
        // is not copied anywhere.
        for (uint32_t later = slot; later + 1 < kSlots; ++later)
            order[later] = order[later + 1];
        order[kSlots - 1] = kFallback;
        if (active(order[slot]))
            ++count;
    }
    // Every slot's source is the same slot or a later one, and later slots have later sources: filled in ascending
    // order, no set is written over before it is copied.
    for (uint32_t slot = 0; slot < kSlots; ++slot) {
        if (order[slot] != slot)
            sets[slot] = order[slot] == kFallback ? fallback : sets[order[slot]];
    }
    // The current index is only brought into range, never moved along with its set: a count of 2
    // with a current index of 5 gives 1, and a count of 0 gives 0.
    if (current >= count)
        current = count > 0 ? count - 1 : 0;
}

// Shared by the keyboard and device set types. On success the new set is a copy of the fallback,
// marked in use, named, and made current.
template <typename Set>
bool CreateSet(Set (&sets)[UserInformation::kSetCount], uint32_t& count, uint32_t& current, const Set& fallback,
               const char* name)
{
    // The first pass gives a fresh count, so the limit check below does not rely on the stored
    // count.
    Consolidate(sets, count, current, fallback);
    if (count >= UserInformation::kSetCount)
        return false;
    uint32_t slot = 0;
    while (slot < UserInformation::kSetCount && sets[slot].active == 1)
        ++slot;
    // A second guard: if no slot has an active field other than 1, the new set has nowhere to go
    // and nothing is changed.
    if (slot == UserInformation::kSetCount)
        return false;
    sets[slot] = fallback;
    sets[slot].active = 1;
    CopyText(sets[slot].name, sizeof(sets[slot].name), name);
    current = slot;
    ++count;
    // The second pass recounts the sets in use and so replaces the count raised just above; the
    // current index is only checked against the new count.
    Consolidate(sets, count, current, fallback);
    return true;
}

} // namespace

// The global object below runs this constructor during static initialization, so the static
// pointer is set before main.
UserInfo::UserInfo()
{
    userInfo = this;
}

UserInfo::~UserInfo()
{
    if (userInfo == this)
        userInfo = nullptr;
}

// The default sets are built first because the template pilot is made from copies of them.
// Initialize must run this before any pilot is added, since each added pilot copies the template.
void UserInfo::BuildDefaultSets()
{
    // The keyboard default is itself not in use (active 0), but each of its command definitions is
    // active and bound to a key, so a new keyboard set starts fully bound.
    defaultKeyboardSet = {};
    defaultKeyboardSet.active = 0;
    CopyText(defaultKeyboardSet.name, sizeof(defaultKeyboardSet.name), kUndefinedSetName);
    for (uint32_t command = 0; command < kControlCommandCount; ++command) {
        UserKeyboardControlDefinition& definition = defaultKeyboardSet.definitions[command];
        definition.active = 1;
        definition.command = command;
        definition.keyCode = kDefaultKeys[command].keyCode;
        definition.keyCharacter = kDefaultKeys[command].keyCharacter;
        (void)MEventQueue::ConvertKeyCharacterToName(definition.keyCharacter, definition.keyName,
            sizeof(definition.keyName));
    }

    // Zeroed, the device default has every definition inactive, with no element, no link and zero
    // scale, so a new device set starts with nothing assigned.
    defaultDeviceSet = {};
    CopyText(defaultDeviceSet.name, sizeof(defaultDeviceSet.name), kUndefinedSetName);

    // Each of the template's slots holds a default copy; only slot 0 is marked in use and renamed,
    // which gives counts of 1 and current indexes of 0. Pilots are added and freed slots are reset
    // as copies of this record.
    templateUser = {};
    templateUser.inUse = 1;
    for (UserKeyboardControlSet& set : templateUser.keyboardSets)
        set = defaultKeyboardSet;
    templateUser.keyboardSets[0].active = 1;
    CopyText(templateUser.keyboardSets[0].name, sizeof(templateUser.keyboardSets[0].name), kDefaultSetName);
    templateUser.currentKeyboardSet = 0;
    templateUser.numberKeyboardSets = 1;
    for (UserDeviceControlSet& set : templateUser.deviceSets)
        set = defaultDeviceSet;
    templateUser.deviceSets[0].active = 1;
    CopyText(templateUser.deviceSets[0].name, sizeof(templateUser.deviceSets[0].name), kDefaultSetName);
    templateUser.currentDeviceSet = 0;
    templateUser.numberDeviceSets = 1;
    templateUser.photograph = kNoPhotograph;
}

// Returns false when either singleton is missing. In that case the pilot list is already emptied
// and `initialized` stays false.
bool UserInfo::Initialize()
{
    LOG_FUNCTION();
    BuildDefaultSets();
    numberUsers = 0;
    currentUser = 0;
    general = {};
    preferences = MPreferences::preferences;
    if (preferences == nullptr) {
        LOG_MESSAGE("The MPreferences singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    spriteManager = SpriteManager::spriteManager;
    if (spriteManager == nullptr) {
        LOG_MESSAGE("The SpriteManager singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    initialized = true;
    LOG_RETURN(true);
}

bool UserInfo::InitializeUserInformation()
{
    LOG_FUNCTION();
    numberUsers = 0;
    currentUser = 0;
    // The counts were just reset to zero, so the eight-pilot limit cannot stop any of these four
    // adds.
    for (uint32_t character = 0; character < 4; ++character)
        (void)AddUserInformation(kDefaultPilotNames[character], static_cast<int32_t>(character), nullptr);
    // Pilot 0 is made current in both places before the store, so resource 2001 is written with
    // it.
    general.currentUser = 0;
    currentUser = 0;
    (void)SetPreferencesFromUserInformation();
    LOG_RETURN(true);
}

void UserInfo::RepairLoadedRecord(UserInformation& record) const
{
    const RecordLayout& layout = recordLayout<UserInformation>;
    // The character (0 to 7) tells the writer's byte order: swapped, a small number becomes a huge one.
    const uint32_t character = record.character;
    // A full 32-bit byte swap. A character of 3 written in the other order reads as 50,331,648;
    // swapped back it is 3, so the record is converted.
    const uint32_t swapped = (character >> 24) | ((character >> 8) & 0xFF00) | ((character << 8) & 0xFF0000)
        | (character << 24);
    if (character > 7 && swapped <= 7) {
        LOG_MESSAGE("The pilot record was written in the other byte order and is converted.");
        (void)layout.SwapBytes(BytesOf(record));
    }
    // Terminates every text, clears the link slots and brings the set counts within 1 to 8.
    (void)layout.Validate(BytesOf(record));
    // The name is cut at kMaxNameLength, which can be shorter than the space the field has.
    record.name[UserInformation::kMaxNameLength] = '\0';
    // Links name elements of the device list of the run that wrote them, so every one is dropped;
    // ReconfigureAllDeviceControls links the definitions again afterwards.
    for (UserDeviceControlSet& set : record.deviceSets) {
        for (UserDeviceControlDefinition& definition : set.definitions)
            definition.Unlink();
    }
    if (record.currentKeyboardSet >= record.numberKeyboardSets) {
        LOG_VALUE("The stored keyboard set index %d is out of range and is replaced by 0.", record.currentKeyboardSet);
        record.currentKeyboardSet = 0;
    }
    if (record.currentDeviceSet >= record.numberDeviceSets) {
        LOG_VALUE("The stored device set index %d is out of range and is replaced by 0.", record.currentDeviceSet);
        record.currentDeviceSet = 0;
    }
    // The photograph is dropped both when the thumbnail store is absent and when it no longer
    // holds that resource.
    const ThumbnailManager* thumbnails = ThumbnailManager::thumbnailManager;
    if (record.photograph != kNoPhotograph && (thumbnails == nullptr || !thumbnails->ResourceExists(record.photograph)))
        record.photograph = kNoPhotograph;
}

void UserInfo::SetUserInformationFromPreferences()
{
    LOG_FUNCTION();
    if (preferences == nullptr) {
        LOG_MESSAGE("The MPreferences singleton pointer could not be obtained.");
        LOG_RETURN();
    }
    uint32_t size = 0;
    const uint8_t* stored = preferences->ResourceExists(kUserInformationID)
        ? preferences->GetPreferenceResource(kUserInformationID, &size)
        : nullptr;
    if (stored != nullptr) {
        // Whole records only, at most eight: 3 × 87,764 + 10 bytes gives 3 pilots with the 10
        // extra bytes ignored, and anything below 87,764 bytes gives 0.
        const uint32_t count = std::min<uint32_t>(size / UserInformation::kSize, kMaxUsers);
        // The defaults path also stores at once, so the short resource is replaced, not just
        // deleted.
        if (count == 0) {
            LOG_MESSAGE("The stored pilot information is too short and is replaced by the default pilots.");
            (void)preferences->DeleteResource(kUserInformationID, true);
            (void)InitializeUserInformation();
        } else {
            // Each record is copied into its slot before it is checked, because RepairLoadedRecord
            // changes the record in place.
            for (uint32_t slot = 0; slot < count; ++slot) {
                memcpy(&users[slot], stored + static_cast<size_t>(slot) * UserInformation::kSize,
                    UserInformation::kSize);
                RepairLoadedRecord(users[slot]);
            }
            numberUsers = count;
            currentUser = 0;
        }
    } else {
        (void)InitializeUserInformation();
    }

    // Runs after the pilots are loaded or created, because it links the definitions of the records
    // that are now in place.
    ReconfigureAllDeviceControls();

    if (preferences->ResourceExists(GeneralUserPreferences::kResourceID)) {
        uint32_t generalSize = 0;
        const uint8_t* block = preferences->GetPreferenceResource(GeneralUserPreferences::kResourceID, &generalSize);
        // Only a block of exactly the stored size is taken. Otherwise it is deleted and `general`
        // keeps what it held, zeros after Initialize.
        if (block != nullptr && generalSize == GeneralUserPreferences::kSize) {
            memcpy(&general, block, sizeof(general));
        } else {
            LOG_VALUE("The general user preferences have the wrong size (%d bytes) and are deleted.", generalSize);
            (void)preferences->DeleteResource(GeneralUserPreferences::kResourceID, true);
        }
    }
    // The current pilot comes from the general block, so a missing resource 2001 leaves whatever
    // `general` held; the check below keeps the index below the pilot count.
    currentUser = general.currentUser;
    if (currentUser >= numberUsers) {
        LOG_VALUE("The stored pilot index %d is out of range and is replaced by 0.", currentUser);
        currentUser = 0;
    }
    (void)SetSpriteImagePointers();
    LOG_EXIT();
}

bool UserInfo::SetPreferencesFromUserInformation()
{
    LOG_FUNCTION();
    // Runs before the records are copied, so each definition's present calibration is written with
    // the record.
    SaveDeviceCalibration();
    general.currentUser = currentUser;
    // Even with no store, true is still returned; the records and resource 2001 are then not
    // written.
    if (preferences == nullptr) {
        LOG_MESSAGE("The MPreferences singleton pointer could not be obtained.");
        LOG_RETURN(true);
    }
    // The records are written straight into the block the store keeps, over the stored pilots when they take the
    // same room, else into this object's own block, which the store then borrows: they run to 700 kilobytes.
    const uint32_t size = numberUsers * UserInformation::kSize;
    uint8_t* bytes = size > 0 ? preferences->RewritablePreferenceResource(kUserInformationID, kUserInformationName, size)
                              : nullptr;
    // Lending is needed only when the store gave no block of the right size for the records.
    const bool lend = bytes == nullptr && size > 0;
    if (lend)
        bytes = storedUsers;
    const RecordLayout& layout = recordLayout<UserInformation>;
    for (uint32_t slot = 0; bytes != nullptr && slot < numberUsers; ++slot) {
        const std::span<uint8_t> destination(bytes + static_cast<size_t>(slot) * UserInformation::kSize,
            UserInformation::kSize);
        (void)layout.WriteRecord(BytesOf(users[slot]), destination, MFile::hostEndianness);
        // The writer has zeroed the links; the linked flag is run-time state as well.
        UserInformation* written = RecordLayout::View<UserInformation>(destination);
        // The writer's output is viewed as a record again so that each linked flag can be cleared
        // in the bytes that go to the store, while the pilots in memory stay linked.
        for (UserDeviceControlSet& set : written->deviceSets) {
            for (UserDeviceControlDefinition& definition : set.definitions)
                definition.Unlink();
        }
    }
    // The lend comes after the loop, so the store takes storedUsers only once it holds every
    // written record.
    if (lend && !preferences->LendPreferenceResource(kUserInformationID, kUserInformationName, size, storedUsers))
        LOG_VALUE("Could not save user information with resource ID %d.", kUserInformationID);
    // Resource 2001 is written on every call, whether or not resource 2000 could be written.
    if (!preferences->AddPreferenceResource(GeneralUserPreferences::kResourceID, "General User Preferences",
            sizeof(general), reinterpret_cast<const uint8_t*>(&general)))
        LOG_VALUE("Could not save general user preferences with resource ID %d.", GeneralUserPreferences::kResourceID);
    LOG_RETURN(true);
}

// Appends after the last pilot and fails only when eight pilots already exist. `index`, when not
// null, receives the new pilot's slot.
bool UserInfo::AddUserInformation(const char* name, int32_t character, uint32_t* index)
{
    LOG_FUNCTION();
    if (numberUsers >= kMaxUsers) {
        LOG_VALUE("Cannot add user information are there are already %d users.", numberUsers);
        return LOG_FAILURE(false);
    }
    const uint32_t slot = numberUsers;
    UserInformation& record = users[slot];
    record = templateUser;
    record.inUse = 1;
    CopyText(record.name, sizeof(record.name), name);
    // kRandomCharacter and values above 8 draw a random character. Other values are stored as
    // given, and SetSpriteImagePointers below then limits them to 7: 8 stays 8 and becomes 7, and
    // -5 becomes 4,294,967,291 and then 7.
    if (character == kRandomCharacter || character > static_cast<int32_t>(kCharacterCount))
        record.character = RandomNumber::Crank() >> 29;
    else
        record.character = static_cast<uint32_t>(character);
    if (index != nullptr)
        *index = slot;
    StampCreationDate(record);
    ++numberUsers;
    // Both consolidations act on the pilot that CurrentUser returns.
    ConsolidateKeyboardControlSets();
    ConsolidateDeviceControlSets();
    (void)SetSpriteImagePointers();
    LOG_RETURN(true);
}

// Needs at least two pilots, so the list is never emptied by a delete.
bool UserInfo::DeleteUserInformation(uint32_t index)
{
    LOG_FUNCTION();
    if (index >= numberUsers) {
        LOG_VALUE("Cannot delete user %d as it does not exist.", index);
        return LOG_FAILURE(false);
    }
    if (numberUsers <= 1) {
        LOG_VALUE("Cannot delete a user because there are only %d left.", numberUsers);
        return LOG_FAILURE(false);
    }
    // Later pilots move down one slot, keeping their order.
    for (uint32_t slot = index; slot + 1 < numberUsers; ++slot)
        users[slot] = users[slot + 1];
    --numberUsers;
    // The freed slot at the end goes back to the template, so slots past the count always hold
    // template copies after a delete.
    users[numberUsers] = templateUser;
    // Deleting pilot 1 of four with pilot 3 current leaves that pilot in slot 2, and the current
    // index is brought down to 2.
    if (currentUser >= numberUsers)
        currentUser = numberUsers - 1;
    (void)SetSpriteImagePointers();
    LOG_RETURN(true);
}

void UserInfo::SetSpecificUserName(uint32_t index, const char* name)
{
    LOG_FUNCTION();
    if (index >= numberUsers) {
        LOG_VALUE("User %d does not exist.", index);
        LOG_RETURN();
    }
    CopyText(users[index].name, sizeof(users[index].name), name);
    // CopyText has already cut the name at the field size; this cuts it at the shorter pilot-name
    // limit.
    users[index].name[UserInformation::kMaxNameLength] = '\0';
    LOG_EXIT();
}

bool UserInfo::SetCurrentUserIndex(uint32_t index)
{
    LOG_FUNCTION();
    if (index >= numberUsers) {
        LOG_VALUE("New user index of %d is too large.", index);
        LOG_VALUE("Normal number of users is %d.", numberUsers);
        return LOG_FAILURE(false);
    }
    currentUser = index;
    // Also copied into the general block, so the next store writes the new current pilot.
    general.currentUser = index;
    LOG_RETURN(true);
}

UserInformation* UserInfo::GetSpecificUserInformation(uint32_t index)
{
    return index < numberUsers ? &users[index] : nullptr;
}

UserInformation* UserInfo::CurrentUser()
{
    // The index is corrected in place, so a pilot index that was out of range reads 0 from then
    // on.
    if (numberUsers == 0)
        return nullptr;
    if (currentUser >= numberUsers)
        currentUser = 0;
    return &users[currentUser];
}

UserInformation* UserInfo::GetUserInformation()
{
    return CurrentUser();
}

const char* UserInfo::GetUserName()
{
    const UserInformation* user = CurrentUser();
    return user != nullptr ? user->name : "";
}

uint32_t UserInfo::GetTotalNumberGames()
{
    const UserInformation* user = CurrentUser();
    return user != nullptr ? user->counters[0] : 0;
}

bool UserInfo::SetUserCharacter(uint32_t index, int32_t character)
{
    // Only 0 to 7 is accepted here, including no kRandomCharacter.
    if (index >= numberUsers || character < 0 || character >= static_cast<int32_t>(kCharacterCount))
        return false;
    users[index].character = static_cast<uint32_t>(character);
    return SetSpriteImagePointers();
}

bool UserInfo::SetSpriteImagePointers()
{
    for (uint32_t slot = 0; slot < numberUsers; ++slot) {
        // kCharacterCount - 1 is 7, the highest character.
        if (users[slot].character > kCharacterCount - 1)
            users[slot].character = kCharacterCount - 1;
    }
    return true;
}

void UserInfo::IncrementStatistic(uint32_t counter)
{
    UserInformation* user = CurrentUser();
    // Counters are numbered from 1. The pilot's counter k and element k - 1 of the all-pilots
    // array are raised together: counter 1 raises general.counters[0].
    if (user == nullptr || counter < 1 || counter > GeneralUserPreferences::kCounterCount)
        return;
    user->SetCounter(counter, user->GetCounter(counter) + 1);
    ++general.counters[counter - 1];
}

// While there is no pilot, callers receive the built-in default set itself, so a change made
// through it changes what every new set is copied from.
UserKeyboardControlSet* UserInfo::GetCurrentKeyboardControlSet()
{
    UserInformation* user = CurrentUser();
    if (user == nullptr)
        return &defaultKeyboardSet;
    const uint32_t index = user->currentKeyboardSet;
    // The index is limited to slot 7 so that a stored index above 7 still gives a set.
    return &user->keyboardSets[index < UserInformation::kSetCount ? index : UserInformation::kSetCount - 1];
}

uint32_t UserInfo::GetCurrentKeyboardControlSetIndex()
{
    const UserInformation* user = CurrentUser();
    return user != nullptr ? user->currentKeyboardSet : 0;
}

uint32_t UserInfo::GetNumberKeyboardControlSets()
{
    const UserInformation* user = CurrentUser();
    return user != nullptr ? user->numberKeyboardSets : 0;
}

void UserInfo::SetCurrentKeyboardControlSetIndex(uint32_t index)
{
    UserInformation* user = CurrentUser();
    // The index must be below both the eight slots and the pilot's set count, so only sets in use
    // can become current.
    if (user != nullptr && index < UserInformation::kSetCount && index < user->numberKeyboardSets)
        user->currentKeyboardSet = index;
}

// Any of the eight slots is answered, in use or free; a free slot holds a copy of the default set.
UserKeyboardControlSet* UserInfo::GetSpecificKeyboardControlSet(uint32_t index)
{
    UserInformation* user = CurrentUser();
    return user != nullptr && index < UserInformation::kSetCount ? &user->keyboardSets[index] : nullptr;
}

const char* UserInfo::GetKeyboardControlSetName(uint32_t index)
{
    const UserKeyboardControlSet* set = GetSpecificKeyboardControlSet(index);
    return set != nullptr ? set->name : nullptr;
}

bool UserInfo::IsKeyboardControlSetActive(uint32_t index)
{
    const UserKeyboardControlSet* set = GetSpecificKeyboardControlSet(index);
    return set != nullptr && set->active == 1;
}

bool UserInfo::CreateKeyboardControlSet(const char* name)
{
    LOG_FUNCTION();
    UserInformation* user = CurrentUser();
    if (user == nullptr)
        return LOG_FAILURE(false);
    // Copies, because the packed fields cannot be bound to references. They are written back even
    // on failure, since the consolidation inside CreateSet may already have changed them.
    uint32_t count = user->numberKeyboardSets;
    uint32_t current = user->currentKeyboardSet;
    const bool created = CreateSet(user->keyboardSets, count, current, defaultKeyboardSet, name);
    user->numberKeyboardSets = count;
    user->currentKeyboardSet = current;
    if (!created) {
        LOG_VALUE("There are already %d keybaord control sets.", count);
        return LOG_FAILURE(false);
    }
    LOG_RETURN(true);
}

// The slot is reset to the default copy, whose active field is 0, and the consolidation then moves
// the sets after it forward and recounts.
bool UserInfo::DeleteKeyboardControlSet(uint32_t index)
{
    LOG_FUNCTION();
    UserInformation* user = CurrentUser();
    if (user == nullptr || index >= UserInformation::kSetCount) {
        LOG_VALUE("The index %d given is out of range.", index);
        return LOG_FAILURE(false);
    }
    user->keyboardSets[index] = defaultKeyboardSet;
    ConsolidateKeyboardControlSets();
    LOG_RETURN(true);
}

// Consolidate needs reference parameters, so the count and current index go through locals and are
// written back.
void UserInfo::ConsolidateKeyboardControlSets()
{
    UserInformation* user = CurrentUser();
    if (user == nullptr)
        return;
    uint32_t count = user->numberKeyboardSets;
    uint32_t current = user->currentKeyboardSet;
    Consolidate(user->keyboardSets, count, current, defaultKeyboardSet);
    user->numberKeyboardSets = count;
    user->currentKeyboardSet = current;
}

// The device twin of GetCurrentKeyboardControlSet, with the same fallback to the built-in set and
// the same limit to slot 7.
UserDeviceControlSet* UserInfo::GetCurrentDeviceControlSet()
{
    UserInformation* user = CurrentUser();
    if (user == nullptr)
        return &defaultDeviceSet;
    const uint32_t index = user->currentDeviceSet;
    return &user->deviceSets[index < UserInformation::kSetCount ? index : UserInformation::kSetCount - 1];
}

uint32_t UserInfo::GetCurrentDeviceControlSetIndex()
{
    const UserInformation* user = CurrentUser();
    return user != nullptr ? user->currentDeviceSet : 0;
}

uint32_t UserInfo::GetNumberDeviceControlSets()
{
    const UserInformation* user = CurrentUser();
    return user != nullptr ? user->numberDeviceSets : 0;
}

// Like the keyboard setter: the index must be below eight and below the pilot's device set count.
void UserInfo::SetCurrentDeviceControlSetIndex(uint32_t index)
{
    UserInformation* user = CurrentUser();
    if (user != nullptr && index < UserInformation::kSetCount && index < user->numberDeviceSets)
        user->currentDeviceSet = index;
}

UserDeviceControlSet* UserInfo::GetSpecificDeviceControlSet(uint32_t index)
{
    UserInformation* user = CurrentUser();
    return user != nullptr && index < UserInformation::kSetCount ? &user->deviceSets[index] : nullptr;
}

const char* UserInfo::GetDeviceControlSetName(uint32_t index)
{
    const UserDeviceControlSet* set = GetSpecificDeviceControlSet(index);
    return set != nullptr ? set->name : nullptr;
}

bool UserInfo::IsDeviceControlSetActive(uint32_t index)
{
    const UserDeviceControlSet* set = GetSpecificDeviceControlSet(index);
    return set != nullptr && set->active == 1;
}

// The device twin of CreateKeyboardControlSet: a new set is a copy of the device default, with no
// element assigned, marked in use and named.
bool UserInfo::CreateDeviceControlSet(const char* name)
{
    LOG_FUNCTION();
    UserInformation* user = CurrentUser();
    if (user == nullptr)
        return LOG_FAILURE(false);
    uint32_t count = user->numberDeviceSets;
    uint32_t current = user->currentDeviceSet;
    const bool created = CreateSet(user->deviceSets, count, current, defaultDeviceSet, name);
    user->numberDeviceSets = count;
    user->currentDeviceSet = current;
    if (!created) {
        LOG_VALUE("There are already %d keybaord control sets.", count);
        return LOG_FAILURE(false);
    }
    LOG_RETURN(true);
}

bool UserInfo::DeleteDeviceControlSet(uint32_t index)
{
    LOG_FUNCTION();
    UserInformation* user = CurrentUser();
    if (user == nullptr || index >= UserInformation::kSetCount) {
        LOG_VALUE("The index %d given is out of range.", index);
        return LOG_FAILURE(false);
    }
    // The reset slot holds no assigned elements; the consolidation then closes the gap and brings
    // the current index within the new count.
    user->deviceSets[index] = defaultDeviceSet;
    ConsolidateDeviceControlSets();
    LOG_RETURN(true);
}

// Called after every add of a pilot and after every device set delete, through the same routine as
// the keyboard sets.
void UserInfo::ConsolidateDeviceControlSets()
{
    UserInformation* user = CurrentUser();
    if (user == nullptr)
        return;
    uint32_t count = user->numberDeviceSets;
    uint32_t current = user->currentDeviceSet;
    Consolidate(user->deviceSets, count, current, defaultDeviceSet);
    user->numberDeviceSets = count;
    user->currentDeviceSet = current;
}
