// The saved-game store: cached restart record, named and automatic saves, the file and its reader.
#include "shell/SavedGameManager.h"

#include "foundation/CRC32.h"
#include "foundation/Logger.h"
#include "foundation/MFile.h"
#include "foundation/MPath.h"
#include "foundation/MResource.h"
#include "foundation/MResourceFile.h"
#include "foundation/MString.h"
#include "foundation/PropertyRecordFamily.h"
#include "foundation/PropertyRecordReader.h"
#include "shell/GameControl.h"
#include "shell/General.h"
#include "shell/SavedGame.h"
#include "shell/Scenario.h"
#include "shell/UserInfo.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <span>

// The one live manager: the constructor sets it, and the destructor clears it only while it still
// points at that object, so destroying an older manager leaves a newer one registered.
SavedGameManager* SavedGameManager::savedGameManager = nullptr;

namespace {

// The creator and file type codes written onto the saved-games file by SaveSavedGamesFile.
constexpr uint32_t kCreatorCode = MResource::MakeType("KSTV");
constexpr uint32_t kFileTypeCode = MResource::MakeType("GAME");

// Clears the field and copies as much of the text as fits with its terminator.
template <size_t Size>
void CopyText(char (&field)[Size], const char* text)
{
    // Zeroing first keeps a terminator and zero bytes after the text, so the stored bytes depend
    // only on the text. For Size 8 and a 9-character text, strnlen stops at 7 and byte 7 stays 0.
    memset(field, 0, Size);
    if (text != nullptr)
        memcpy(field, text, strnlen(text, Size - 1));
}

} // namespace

SavedGameManager::SavedGameManager()
{
    savedGameManager = this;
}

SavedGameManager::~SavedGameManager()
{
    // Clears the flag so this object no longer answers as initialized while it is being destroyed.
    initialized = 0;
    if (savedGameManager == this)
        savedGameManager = nullptr;
}

bool SavedGameManager::Initialize(const char* name)
{
    LOG_FUNCTION();
    if (!MPath::IsPlainFileName(name) || strlen(name) >= kFileNameSize) {
        LOG_MESSAGE("The saved games file name is not a plain file name.");
        return LOG_FAILURE(false);
    }
    // BuildCachedRecord uses these four singletons without checking them, so they must exist
    // before this call. A failure stops at the first one missing and leaves the earlier pointers
    // set but initialized at 0.
    general = General::general;
    if (general == nullptr) {
        LOG_MESSAGE("The General singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    userInfo = UserInfo::userInfo;
    if (userInfo == nullptr) {
        LOG_MESSAGE("The UserInfo singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    scenario = Scenario::scenario;
    if (scenario == nullptr) {
        LOG_MESSAGE("The Scenario singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    gameControl = GameControl::gameControl;
    if (gameControl == nullptr) {
        LOG_MESSAGE("The GameControl singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    // Readies the base store for 'SVGM' records, with IDs counted from kFirstID and room for
    // kCapacity games.
    if (!ResourceManager::Initialize(SavedGamePropertiesResource::kType, kFirstID, kCapacity)) {
        LOG_VALUE("Could not initialize resource manager with %d saved games.", kCapacity);
        return LOG_FAILURE(false);
    }
    memset(fileName, 0, sizeof(fileName));
    // The length was checked above, so the terminator left by the memset survives.
    memcpy(fileName, name, strlen(name));
    initialized = 1;
    LOG_RETURN(true);
}

uint32_t SavedGameManager::ComputeChecksum(const SavedGamePropertiesResource& properties)
{
    // Hashes only the bytes from kChecksumStart up to kChecksumEnd, so everything outside that
    // range can change without affecting the check value.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&properties);
    return CRC32::Compute(bytes + SavedGamePropertiesResource::kChecksumStart,
        SavedGamePropertiesResource::kChecksumEnd - SavedGamePropertiesResource::kChecksumStart);
}

uint32_t SavedGameManager::ResetSavedGame(const SavedGamePropertiesResource* properties)
{
    // A null record gives 0 rather than a CRC.
    return properties != nullptr ? ComputeChecksum(*properties) : 0;
}

bool SavedGameManager::InitializeSavedGameResource(SavedGamePropertiesResource* properties) const
{
    if (properties == nullptr)
        return false;
    // Zeroing the whole record first clears the reserved and unused bytes, so two records built
    // from the same game hash alike.
    memset(properties, 0, sizeof(*properties));
    properties->header =
        ResourceVersionHeader::Make(SavedGamePropertiesResource::kType, ResourceVersionHeader::kFirstVersion);
    properties->date = DateTimeRecord::Now();
    for (SavedGameAircraftEntry& entry : properties->aircraft)
        entry.shipID = kNoResourceID;
    return true;
}

bool SavedGameManager::CacheGameInformation(const SavedGame* game)
{
    LOG_FUNCTION();
    if (game == nullptr || !game->IsInitialized())
        return LOG_FAILURE(false);
    (void)InitializeSavedGameResource(&cachedRecord);
    // The copy keeps the game's stored check value as it is and does not recompute it. Only
    // IsInitialized is tested above, so a game shown as corrupt can still be cached.
    cachedRecord = game->GetRecord();
    cacheValid = 1;
    LOG_RETURN(true);
}

void SavedGameManager::InvalidateCache()
{
    // Takes the restart point only from a valid cache. When the cache is already invalid at a
    // level start, restartPointValid drops to 0 and any older restart point can no longer be
    // restored.
    restartPointValid = cacheValid;
    if (cacheValid != 0)
        restartPoint = cachedRecord;
    cacheValid = 0;
}

bool SavedGameManager::RestoreRestartPoint()
{
    // With no restart point, cacheValid keeps whatever value it had; after InvalidateCache that
    // value is 0.
    if (restartPointValid == 0)
        return false;
    cachedRecord = restartPoint;
    cacheValid = 1;
    return true;
}

bool SavedGameManager::GetSavedGame(uint32_t index, SavedGame* game) const
{
    if (game == nullptr)
        return false;
    const MResource* resource = GetResource(index);
    if (resource == nullptr)
        return false;
    (void)game->Initialize(resource);
    return true;
}

bool SavedGameManager::GetAutoSavedGame(SavedGame* game) const
{
    // The automatic save sorts before every named game.
    if (GetResourceCount() == 0 || GetResourceIDFromIndex(0) != kAutoSaveID)
        return false;
    // The automatic save's ID 999 is below every named ID, so when present it sits at index 0.
    return GetSavedGame(0, game);
}

const SavedGamePropertiesResource* SavedGameManager::GetSavedGameRecord(uint32_t index) const
{
    return RecordLayout::View<SavedGamePropertiesResource>(PropertyRecordReader::Record(*this, index));
}

bool SavedGameManager::StoreCachedRecord(uint32_t id, const char* description)
{
    LOG_FUNCTION();
    // Both kinds of save come from the cache, so nothing is stored until a Cache call or
    // RestoreRestartPoint has filled it.
    if (cacheValid == 0) {
        LOG_MESSAGE("There is no cached game to save.");
        return LOG_FAILURE(false);
    }
    auto* resource = new (std::nothrow) MResource;
    if (resource == nullptr) {
        LOG_MESSAGE("Could not create a new saved game resource.");
        return LOG_FAILURE(false);
    }
    if (!resource->CreateResource(SavedGamePropertiesResource::kType, id, description, sizeof(cachedRecord),
            reinterpret_cast<const uint8_t*>(&cachedRecord))) {
        LOG_MESSAGE("Could not create the resource data for the new saved game.");
        // Before the resource joins the store, this function owns it and deletes it on failure.
        delete resource;
        return LOG_FAILURE(false);
    }
    if (!AddResourceSorted(resource)) {
        LOG_MESSAGE("Could not add new saved game resource to saved game list.");
        delete resource;
        return LOG_FAILURE(false);
    }
    // Once added, the store owns the resource, so a failed write is not undone: the game stays
    // listed in memory.
    if (!SaveSavedGamesFile()) {
        LOG_TEXT("Could not save file \"%s\".", fileName);
        return LOG_FAILURE(false);
    }
    LOG_VALUE("Number of saved game resources now %d.", GetResourceCount());
    LOG_RETURN(true);
}

bool SavedGameManager::SaveGameInformation(const char* name)
{
    LOG_FUNCTION();
    // The search starts at the larger of kFirstID and the largest ID held. With only the automatic
    // save (999) present, it starts at 1000, and a new game never takes a gap below the largest
    // ID.
    const uint32_t id = GetNextUnusedResourceID(std::max(kFirstID, GetLargestResourceID()));
    if (!StoreCachedRecord(id, name))
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

bool SavedGameManager::SaveAutoSaveGameInformation()
{
    LOG_FUNCTION();
    if (cacheValid == 0) {
        LOG_MESSAGE("There is no cached game to save.");
        return LOG_FAILURE(false);
    }
    // Removing the old automatic save first frees ID 999 for StoreCachedRecord, so at most one
    // automatic save is held.
    if (ResourceExists(kAutoSaveID))
        (void)DeleteResource(kAutoSaveID, true);
    if (!StoreCachedRecord(kAutoSaveID, kAutoSaveDescription))
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

bool SavedGameManager::DeleteSavedGame(uint32_t index)
{
    LOG_FUNCTION();
    // Refuses an index past the end, a missing resource, or data shorter than a full record.
    if (!CheckIndex(index))
        return LOG_FAILURE(false);
    (void)DeleteResource(GetResourceIDFromIndex(index), true);
    if (!SaveSavedGamesFile()) {
        LOG_TEXT("Could not save file \"%s\".", fileName);
        return LOG_FAILURE(false);
    }
    LOG_RETURN(true);
}

void SavedGameManager::RenumberSavedGames()
{
    // IDs only ever move down, and in store order, so the store stays sorted.
    uint32_t next = kFirstID;
    for (uint32_t index = 0; index < GetResourceCount(); ++index) {
        MResource* resource = GetResource(index);
        // IDs below kFirstID, that is the automatic save, keep their number. For example, 999,
        // 1000, 1003, 1007 becomes 999, 1000, 1001, 1002.
        if (resource != nullptr && resource->GetResourceID() >= kFirstID)
            resource->SetResourceID(next++);
    }
}

bool SavedGameManager::SaveSavedGamesFile()
{
    LOG_FUNCTION();
    if (initialized == 0) {
        LOG_MESSAGE("SavedGameManager object is not initialized.");
        return LOG_FAILURE(false);
    }
    MPath folder;
    if (!folder.InitializePathToPreferencesDirectory()) {
        LOG_MESSAGE("Could not initialize path to preferences directory.");
        return LOG_FAILURE(false);
    }
    if (GetResourceCount() == 0) {
        // No file is the empty store: a game deleted last must not come back at the next start.
        LOG_MESSAGE("There are no resources to save.");
        // The file is deleted only when it exists, so an empty store without a file counts as
        // success.
        if (folder.FileExists(fileName) && !folder.DeleteFile(fileName)) {
            LOG_TEXT("Could not remove saved games file \"%s\".", fileName);
            return LOG_FAILURE(false);
        }
        LOG_RETURN(true);
    }
    // The renumbering changes the IDs in memory before the write, and it stays in place even if
    // the write below fails.
    RenumberSavedGames();
    MResourceFile file;
    file.creatorCode = kCreatorCode;
    file.fileTypeCode = kFileTypeCode;
    if (!file.CreateResourceFile(&folder, fileName)) {
        LOG_TEXT("Could not create saved games file \"%s\".", fileName);
        return LOG_FAILURE(false);
    }
    // An unfinished container is abandoned with `file`, leaving the old saved-games file in place.
    if (!AddResourcesToResourceFile(&file) || !file.CloseResourceFile()) {
        LOG_TEXT("Could not store saved game resources in file \"%s\".", fileName);
        return LOG_FAILURE(false);
    }
    LOG_RETURN(true);
}

bool SavedGameManager::ReadSavedGamesFile()
{
    LOG_FUNCTION();
    MPath folder;
    if (!folder.InitializePathToPreferencesDirectory()) {
        LOG_MESSAGE("Could not initialize path to preferences directory.");
        return LOG_FAILURE(false);
    }
    MResourceFile file;
    // An absent file, as at the first start, fails here and answers false without touching the
    // store.
    if (!file.OpenResourceFile(&folder, fileName)) {
        LOG_TEXT("Could not open saved games file \"%s\".", fileName);
        return LOG_FAILURE(false);
    }
    // The result is kept so the file is closed on both paths before the answer.
    const bool read = ReadSavedGameResources(&file);
    if (!read)
        LOG_TEXT("Could not read saved game resources from file \"%s\".", fileName);
    (void)file.CloseResourceFile();
    // Whatever byte order the read left in MFile::currentEndianness is set back to the host's, so
    // later file work starts in host order.
    MFile::currentEndianness = MFile::hostEndianness;
    if (!read)
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

// The IDs the reader accepts run from the automatic save (999) to kLastID, each record of exactly
// one full record's size. The update, resolve and validate steps are the member functions below.
const PropertyRecordFamily<SavedGameManager> SavedGameManager::family {
    .type = SavedGamePropertiesResource::kType,
    .firstID = kAutoSaveID,
    .lastID = kLastID,
    .recordSize = sizeof(SavedGamePropertiesResource),
    .layout = &recordLayout<SavedGamePropertiesResource>,
    .notInitializedMessage = "SavedGameManager object is not initialized.",
    .loadFailedMessage = "Could not load saved game resources from the resource file.",
    .referencesFailedMessage = "There were problems finding all the external references for the saved games.",
    .update = &SavedGameManager::UpdateSavedGameResource,
    .resolve = &SavedGameManager::UpdateExternalReferences,
    .validate = &SavedGameManager::RepairLevelIndex,
};

bool SavedGameManager::ReadSavedGameResources(MResourceFile* file)
{
    LOG_FUNCTION();
    if (!PropertyRecordReader::ReadRecords(*this, family, file, nullptr))
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

void SavedGameManager::ProcessSavedGameResources()
{
    // Runs the family's steps over records already in the store, without opening a file.
    PropertyRecordReader::ProcessRecords(*this, family);
}

bool SavedGameManager::CheckIndex(uint32_t index) const
{
    if (index >= GetResourceCount()) {
        LOG_VALUE("The saved game resource index %d is too large.", index);
        LOG_VALUE("There are only %d saved game resources.", GetResourceCount());
        return false;
    }
    const MResource* resource = GetResource(index);
    if (resource == nullptr) {
        LOG_VALUE("Unexpectedly found resource for saved game resource %d was NULL.", index);
        return false;
    }
    // A record shorter than a full SavedGamePropertiesResource is refused, so a view of it never
    // reads past its data.
    if (resource->GetResourceDataPointer() == nullptr
        || resource->GetResourceLength() < sizeof(SavedGamePropertiesResource)) {
        LOG_VALUE("Unexpectedly found resource data for saved game resource %d was NULL.", index);
        return false;
    }
    return true;
}

bool SavedGameManager::FlipNecessaryBytes(uint32_t index)
{
    if (!CheckIndex(index))
        return false;
    // Turns the record's fields around in place, following its layout.
    return recordLayout<SavedGamePropertiesResource>.FlipBytes(PropertyRecordReader::Record(*this, index),
        ResourceVersionHeader::kSize);
}

bool SavedGameManager::UpdateSavedGameResource(uint32_t index)
{
    // No older layout exists: a record of an earlier version is read as it is.
    return index < GetResourceCount() && GetResource(index) != nullptr;
}

bool SavedGameManager::UpdateExternalReferences()
{
    // Only logs missing resources or data, and always answers true, so this step never fails a
    // read.
    for (uint32_t index = 0; index < GetResourceCount(); ++index) {
        if (GetResource(index) == nullptr)
            LOG_VALUE("Could not obtain saved game resource %d.", index);
        else if (GetResourceDataPointer(index) == nullptr)
            LOG_VALUE("Could not obtain saved game resource data pointer %d.", index);
    }
    return true;
}

bool SavedGameManager::LimitLevelIndex(SavedGamePropertiesResource& properties)
{
    // A level index counts completed levels unless the game was cached before its level was played.
    const uint32_t limit = properties.resumeAtLevel == 1 ? SavedGamePropertiesResource::kLastLevel
                                                         : SavedGamePropertiesResource::kLastCompletedLevelLimit;
    // A level equal to the limit is kept. Only a larger one is lowered to the limit, and only then
    // is the answer true.
    if (properties.levelIndex <= limit)
        return false;
    properties.levelIndex = limit;
    return true;
}

bool SavedGameManager::ApplyLevelLimit(uint32_t index)
{
    auto* properties = RecordLayout::View<SavedGamePropertiesResource>(PropertyRecordReader::Record(*this, index));
    if (properties == nullptr || !LimitLevelIndex(*properties))
        return false;
    // The message reports the record's resource ID, not its index.
    LOG_VALUE("The level index of saved game resource %d was too large.", GetResourceIDFromIndex(index));
    return true;
}

bool SavedGameManager::ValidateSavedGameProperties(uint32_t index)
{
    if (!CheckIndex(index))
        return false;
    uint32_t corrections = 0;
    (void)recordLayout<SavedGamePropertiesResource>.Validate(PropertyRecordReader::Record(*this, index), &corrections);
    // The level limit runs even when Validate corrected nothing, so both repairs always take
    // place.
    const bool levelChanged = ApplyLevelLimit(index);
    return corrections > 0 || levelChanged;
}

bool SavedGameManager::CreateNewDefaultSavedGame(const MString* name)
{
    LOG_FUNCTION();
    SavedGamePropertiesResource properties;
    (void)InitializeSavedGameResource(&properties);
    auto* resource = new (std::nothrow) MResource;
    if (resource == nullptr) {
        LOG_MESSAGE("Could not create a new saved game resource.");
        return LOG_FAILURE(false);
    }
    // The search starts at kFirstID, so unlike SaveGameInformation this can reuse a gap below the
    // largest ID.
    const uint32_t id = GetNextUnusedResourceID(kFirstID);
    if (!resource->CreateResource(SavedGamePropertiesResource::kType, id, name != nullptr ? name->Data() : nullptr,
            sizeof(properties), reinterpret_cast<const uint8_t*>(&properties))) {
        LOG_MESSAGE("Could not create the resource data for the new saved game.");
        delete resource;
        return LOG_FAILURE(false);
    }
    // Nothing is written to the file here; the new game stays in memory until the next
    // SaveSavedGamesFile.
    if (!AddResourceSorted(resource)) {
        LOG_MESSAGE("Could not add new saved game resource to saved game list.");
        delete resource;
        return LOG_FAILURE(false);
    }
    LOG_VALUE("Number of saved game resources now %d.", GetResourceCount());
    LOG_RETURN(true);
}

bool SavedGameManager::InitializeFromResource(MResource* resource, uint32_t* id)
{
    LOG_FUNCTION();
    if (resource == nullptr)
        return LOG_FAILURE(false);
    const uint32_t newID = GetNextUnusedResourceID(kFirstID);
    // The resource's own ID is replaced. If adding fails, the resource is not deleted here and *id
    // is left unchanged.
    resource->SetResourceID(newID);
    if (!AddResourceSorted(resource))
        return LOG_FAILURE(false);
    if (id != nullptr)
        *id = newID;
    LOG_RETURN(true);
}

bool SavedGameManager::CacheGameInformation()
{
    // Stored with resumeAtLevel 0: the level index counts a completed level.
    return BuildCachedRecord(true);
}

bool SavedGameManager::CacheStartingGameInformation()
{
    // Stored with resumeAtLevel 1, which lets LimitLevelIndex allow up to kLastLevel.
    return BuildCachedRecord(false);
}

bool SavedGameManager::BuildCachedRecord(bool levelCompleted)
{
    LOG_FUNCTION();
    // The singleton pointers used below were taken only by a successful Initialize.
    if (initialized == 0) {
        LOG_MESSAGE("SavedGameManager object is not initialized.");
        return LOG_FAILURE(false);
    }
    SavedGamePropertiesResource& record = cachedRecord;
    // Resets the cache to the default record, so fields not set below are 0 and each plane's ship
    // ID is kNoResourceID.
    if (!InitializeSavedGameResource(&record))
        return LOG_FAILURE(false);
    // Each text longer than its field is cut to the field size less one.
    CopyText(record.scenarioFileName, scenario->fileName.Data());
    CopyText(record.scenarioName, scenario->name.Data());
    record.scenarioFingerprint = scenario->fingerprint;
    CopyText(record.pilotName, userInfo->GetUserName());
    record.gameType = general->gameType;
    record.difficulty = general->difficulty;
    // A negative current level is stored as 0.
    record.levelIndex = gameControl->currentLevel > 0 ? static_cast<uint32_t>(gameControl->currentLevel) : 0;
    record.resumeAtLevel = levelCompleted ? 0 : 1;
    record.score = gameControl->score;
    record.money = gameControl->money;
    // The finished play time and the current level's time are summed and then converted to float.
    record.playTime = static_cast<float>(gameControl->playTime + gameControl->levelTime);
    // Without a reader, the plane entries stay as the default record left them, and numberAircraft
    // stays 0 until it is raised to 1 below.
    if (fleetReader != nullptr) {
        uint32_t controlled = 0;
        const uint32_t filled = fleetReader(record.aircraft, SavedGamePropertiesResource::kMaxAircraft, &controlled);
        // A reader that reports more entries than it may fill is capped at kMaxAircraft.
        record.numberAircraft = std::min(filled, SavedGamePropertiesResource::kMaxAircraft);
        record.controlledEntry = controlled;
    }
    for (SavedGameAircraftEntry& entry : record.aircraft) {
        // Matches the layout's rule for gunMode (0..2, otherwise 0) before the checksum is taken.
        if (entry.gunMode > 2)
            entry.gunMode = 0;
    }
    // The record is stored as the reader will take it back, or its check value would fail after a restart: a game
    // whose plane list is empty (or not there yet) keeps one unused entry, and a value beyond a limit the reader
    // enforces (a lost plane's negative shield, a level past the last) is brought within it now.
    record.numberAircraft = std::max(+record.numberAircraft, 1u);
    (void)recordLayout<SavedGamePropertiesResource>.Validate(
        {reinterpret_cast<uint8_t*>(&record), sizeof(record)});
    (void)LimitLevelIndex(record);
    // Each setting in one byte, in the settings' order.
    // A game cheated once stays marked after its cheats are off, as the top aces treat it.
    record.cheatUsed = general->anyCheatActive || (gameControl != nullptr && gameControl->cheated) ? 1 : 0;
    // Numeric settings are stored as their low byte and switches as 1 or 0.
    record.shieldCheat = static_cast<uint8_t>(general->shieldCheat);
    record.shieldRegenerationCheat = general->shieldRegenerationCheat ? 1 : 0;
    record.fuelCheat = static_cast<uint8_t>(general->fuelCheat);
    record.fastRefuelCheat = general->fastRefuelCheat ? 1 : 0;
    record.weaponDamageCheat = static_cast<uint8_t>(general->weaponDamageCheat);
    record.cheatValue1 = static_cast<uint8_t>(general->cheatValue1);
    record.weaponLevelCheat = static_cast<uint8_t>(general->weaponLevelCheat);
    record.cheatValue2 = static_cast<uint8_t>(general->cheatValue2);
    record.cheatSwitch1 = general->cheatSwitch1 ? 1 : 0;
    record.unlockAllAircraftCheat = general->unlockAllAircraftCheat ? 1 : 0;
    record.cheatSwitch2 = general->cheatSwitch2 ? 1 : 0;
    record.cheatSwitch3 = general->cheatSwitch3 ? 1 : 0;
    record.cheatSwitch4 = general->cheatSwitch4 ? 1 : 0;
    // Computed last, after every field including the cheats, so any later change to the record
    // would make its check value fail.
    record.checksum = ComputeChecksum(record);
    // Sets the cache valid only when the record is complete; every failure above returns before
    // this line.
    cacheValid = 1;
    LOG_RETURN(true);
}
