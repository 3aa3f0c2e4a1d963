// The scenario list, the 31 load items, the end of a load and the freeing of a scenario's data.
#include "shell/ScenarioLoading.h"

#include "shell/GameCheckManager.h"
#include "shell/GameControl.h"
#include "shell/GameLevelManager.h"
#include "shell/General.h"
#include "shell/Scenario.h"
#include "shell/ScenarioConnections.h"
#include "shell/ScoreTableManager.h"

#include "audio/MusicTrackManager.h"
#include "audio/MusicTrackPlayer.h"
#include "audio/SoundCategoryManager.h"
#include "audio/SoundEffectManager.h"
#include "audio/SoundEffects.h"
#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "display/SpriteSheetHeader.h"
#include "foundation/Logger.h"
#include "foundation/MFile.h"
#include "foundation/MPath.h"
#include "foundation/MResource.h"
#include "foundation/ResourceListManager.h"

#include <cmath>
#include <cstring>
#include <memory>

// Filled by FindAllScenarios through ListEntry, in listing order. numberScenarios counts the
// entries in use, including files that could not be opened; numberAvailableScenarios counts only
// those both playable and allowed.
AvailableScenario availableScenarios[kMaximumScenarios];
uint32_t numberScenarios = 0;
uint32_t numberAvailableScenarios = 0;
// Stays -1 until a listing finds a file; then it is the default file's entry, or 0 when that file
// is absent.
int32_t scenarioDefaultIndex = -1;
bool scenarioAvailable = false;
// Set by StartScenarioLoad to the clamped entry being loaded; -1 before any load.
int32_t scenarioIndex = -1;
MString scenarioName(Scenario::kUnknown);
// The scenario file being loaded: StartScenarioLoad opens it, every item reader reads from it, and
// EndScenarioLoad or DestroyScenarioData closes it.
MResourceFile scenarioResourceFile;
// True only between a successful EndScenarioLoad and the next StartScenarioLoad or
// DestroyScenarioData.
bool scenarioLoaded = false;

namespace {

using Store = ScenarioConnections::Store;

// Type codes of the descriptor's resources; kSoundEffectType lets the list-driven load in item 2
// pick out sound effects.
constexpr uint32_t kTextType = MResource::MakeType("TEXT");
constexpr uint32_t kDateType = MResource::MakeType("DATE");
constexpr uint32_t kLongType = MResource::MakeType("LONG");
constexpr uint32_t kDoubleType = MResource::MakeType("DOUB");
constexpr uint32_t kSoundEffectType = MResource::MakeType("SEFF");

// ---- Reading the descriptor's resources ------------------------------------------------------------------------

std::unique_ptr<MResource> ReadResource(uint32_t type, uint32_t id)
{
    // The returned resource is wrapped in a unique_ptr, so it is deleted when the caller's pointer
    // goes out of scope.
    return std::unique_ptr<MResource>(scenarioResourceFile.GetResource(type, id));
}

// The text up to its first NUL or the end of the data; false when the file has no such 'TEXT' resource.
bool ReadText(MResourceFile* file, uint32_t id, MString* text)
{
    // Takes the file as a parameter, unlike the numeric readers, so ListEntry can read the name
    // and author of files other than the one being loaded.
    const std::unique_ptr<MResource> resource(file->GetResource(kTextType, id));
    if (resource == nullptr)
        return false;
    const auto* data = reinterpret_cast<const char*>(resource->GetResourceDataPointer());
    const uint32_t length = data != nullptr ? resource->GetResourceLength() : 0;
    // strnlen stops at the data's length, so a text with no NUL ends with its data: five bytes
    // "Alpha" give "Alpha". A missing data pointer gives an empty text that still counts as read.
    const std::string bounded(data != nullptr ? data : "", data != nullptr ? strnlen(data, length) : 0);
    *text = bounded.c_str();
    return true;
}

// On failure the message is logged and the fallback stored; nothing is returned, so the field
// always ends up with a usable text.
void ReadTextOrDefault(uint32_t id, MString* text, const char* fallback, const char* message)
{
    if (!ReadText(&scenarioResourceFile, id, text)) {
        LOG_MESSAGE(message);
        *text = fallback;
    }
}

// A numeric resource is read only when it holds at least its value's bytes.
bool ReadDate(uint32_t id, Scenario::ScenarioDate* date)
{
    // The bytes are copied into a local and flipped there through the record layout, so *date is
    // written only when the whole read succeeds. On failure the descriptor keeps the date
    // InitializeNewScenario set, which is the time of the load.
    const std::unique_ptr<MResource> resource = ReadResource(kDateType, id);
    if (resource == nullptr || resource->GetResourceLength() < sizeof(Scenario::ScenarioDate)
        || resource->GetResourceDataPointer() == nullptr)
        return false;
    Scenario::ScenarioDate read {};
    memcpy(&read, resource->GetResourceDataPointer(), sizeof(read));
    (void)recordLayout<Scenario::ScenarioDate>.FlipBytes({reinterpret_cast<uint8_t*>(&read), sizeof(read)});
    *date = read;
    return true;
}

// Four bytes are copied out, put in host order by Flip4Bytes and only then taken as signed, so a
// stored value with the top bit set becomes negative.
bool ReadLong(uint32_t id, int32_t* value)
{
    const std::unique_ptr<MResource> resource = ReadResource(kLongType, id);
    if (resource == nullptr || resource->GetResourceLength() < 4 || resource->GetResourceDataPointer() == nullptr)
        return false;
    uint32_t stored = 0;
    memcpy(&stored, resource->GetResourceDataPointer(), 4);
    *value = static_cast<int32_t>(MFile::Flip4Bytes(stored));
    return true;
}

// Any eight-byte value is accepted, NaN and infinities included; ReadScenarioProperties screens
// them.
bool ReadDouble(uint32_t id, double* value)
{
    const std::unique_ptr<MResource> resource = ReadResource(kDoubleType, id);
    if (resource == nullptr || resource->GetResourceLength() < 8 || resource->GetResourceDataPointer() == nullptr)
        return false;
    double stored = 0.0;
    memcpy(&stored, resource->GetResourceDataPointer(), 8);
    *value = MFile::Flip8DoubleBytes(stored);
    return true;
}

// Null when no loading screen is connected; every user here either passes it on or checks it
// before calling.
ResourceLoadCallback Progress()
{
    return ScenarioConnections::LoadingScreen().progress;
}

// ---- Sprites and the texture reduction -------------------------------------------------------------------------

enum class SpriteRange : uint32_t { Scenario, Texture, TileAndMap };

// One cell of kReductions: the factor and minimum size handed to SpriteImage while a range loads.
struct Reduction {
    uint32_t factor;
    uint32_t minimumSize; // pixels
};

// By texture detail 0..8: scenario sprites, texture sprites, tile and map sprites.
constexpr Reduction kReductions[9][3] = {
    {{0, 256}, {0, 256}, {0, 256}},
    {{0, 256}, {1, 32}, {0, 256}},
    {{0, 256}, {1, 32}, {1, 32}},
    {{0, 256}, {2, 32}, {1, 32}},
    {{1, 256}, {2, 32}, {1, 32}},
    {{1, 256}, {3, 32}, {1, 32}},
    {{1, 128}, {3, 32}, {1, 32}},
    {{1, 128}, {3, 32}, {2, 32}},
    {{2, 64}, {3, 32}, {2, 32}},
};
// The values restored when a scope ends, also used for a texture detail of 9 or more.
constexpr Reduction kResting = {0, 256};

// Sets the sheet parser's reduction for the range while alive, and puts the resting values back. The scenario's
// own sheets (the planes, enemies, goodies and effects, most of a level's pictures) are only ever drawn, so they keep
// no pixels once uploaded; textures, tiles and maps stay whole for whatever reads them back.
class ReductionScope {
public:
    // Looks up the row for the detail (0 when General is absent) and the column for the range.
    // Detail 5 with the texture range gives factor 3 and minimum 32; detail 5 with scenario
    // sprites gives factor 1 and minimum 256.
    explicit ReductionScope(SpriteRange range)
    {
        const uint32_t detail = General::general != nullptr ? General::general->textureDetail : 0;
        const Reduction reduction = detail < 9 ? kReductions[detail][static_cast<uint32_t>(range)] : kResting;
        SpriteImage::loadingReductionFactor = reduction.factor;
        SpriteImage::minimumReductionSize = reduction.minimumSize;
        SpriteImage::keepPixelsAfterUpload = range != SpriteRange::Scenario;
    }
    // Restores the resting values and turns pixel keeping back on, so sheets loaded outside any
    // scope are neither reduced nor stripped.
    ~ReductionScope()
    {
        SpriteImage::loadingReductionFactor = kResting.factor;
        SpriteImage::minimumReductionSize = kResting.minimumSize;
        SpriteImage::keepPixelsAfterUpload = true;
    }
    ReductionScope(const ReductionScope&) = delete;
    ReductionScope& operator=(const ReductionScope&) = delete;
};

// The scope lives until the function returns, so the reduction covers the whole
// InitializeNewSprites call for the range and ends with it. Without the sprite manager nothing is
// loaded.
void LoadSprites(uint32_t firstID, uint32_t lastID, SpriteRange range)
{
    SpriteManager* sprites = SpriteManager::spriteManager;
    if (sprites == nullptr) {
        LOG_MESSAGE("The SpriteManager singleton pointer could not be obtained.");
        return;
    }
    const ReductionScope reduction(range);
    (void)sprites->InitializeNewSprites(&scenarioResourceFile, firstID, lastID, Progress());
}

// The list decides only once the list manager exists and reports its list as loaded; items 2 to 5
// and 28 check this after item 1 has handed the file to the list manager.
bool ResourceListMode()
{
    return ResourceListManager::resourceListManager != nullptr
        && ResourceListManager::resourceListManager->IsListLoaded();
}

// ---- The connected items ---------------------------------------------------------------------------------------

const char* const kItemNames[kScenarioItemCount] = {
    "scenario description",
    "scenario properties",
    "scenario sprites",
    "texture sprites",
    "tile sprites",
    "sounds",
    "music tracks",
    "particles",
    "projectiles",
    "debris",
    "explosions",
    "emitters",
    "weapons",
    "player aircraft",
    "enemy aircraft",
    "enemy helicopters",
    "goodies",
    "clouds",
    "teleporters",
    "turrets",
    "tentacles",
    "ground units",
    "air barriers",
    "carriers",
    "enemy rogues",
    "bosses",
    "ground bosses",
    "snake bosses",
    "background maps",
    "game levels",
    "aircraft progression",
};

// Runs the reader the owning family connected for the item. Every family connects its reader before start-up (the
// program's connection check holds it), so an item without one is an error, logged, and its records stay unread.
// Items 7 to 27 hand the loading screen's progress callback to their readers, item 30 none.
void ReadConnectedItem(uint32_t item, bool passProgress)
{
    // A missing reader and a failed read are both only logged, so the load goes on to the next
    // item either way.
    const ScenarioConnections::ItemReader reader = ScenarioConnections::GetItemReader(item);
    if (reader == nullptr) {
        LOG_TEXT("Error: no reader is connected for the %s; they stay unread.", kItemNames[item]);
        return;
    }
    if (!reader(&scenarioResourceFile, passProgress ? Progress() : nullptr))
        LOG_TEXT("The %s were not all read successfully.", kItemNames[item]);
}

// The 31 items in load order. Items 25 and 27 are read by the boss families' connected readers, which also resolve
// the ground bosses' references afterwards; item 28's connected reader builds map 0's layers (redrawing the
// loading screen after each), and the loader then loads the map images.
bool (*const kItems[kScenarioItemCount])() = {
    ReadScenarioDescription,
    ReadScenarioProperties,
    ReadScenarioSpriteGraphics,
    ReadScenarioTextureGraphics,
    ReadScenarioTileGraphics,
    ReadScenarioGameSounds,
    ReadScenarioMusicTracks,
    ReadScenarioParticles,
    ReadScenarioProjectiles,
    ReadScenarioDebris,
    ReadScenarioExplosions,
    ReadScenarioEmitters,
    ReadScenarioWeapons,
    ReadScenarioPlayerAircraft,
    ReadScenarioEnemyAircraft,
    ReadScenarioEnemyHelicopters,
    ReadScenarioGoodies,
    ReadScenarioClouds,
    ReadScenarioTeleporters,
    ReadScenarioTurrets,
    ReadScenarioTentacles,
    ReadScenarioGroundUnits,
    ReadScenarioAirBarriers,
    ReadScenarioCarriers,
    ReadScenarioEnemyRogues,
    ReadScenarioBosses,
    ReadScenarioGroundBosses,
    ReadScenarioSnakeBosses,
    ReadScenarioBackgroundMaps,
    ReadScenarioGameLevels,
    ReadScenarioAircraftProgression,
};

// ---- Freeing ---------------------------------------------------------------------------------------------------

enum class UnloadKind : uint8_t {
    PlayObjects,
    Sprites,
    Records,
    ClearSoundEffects,
    StopMusicTrack,
    GameLevels,
    Progression
};

// Kinds other than Records leave store at Store::Count; only Sprites, Records and GameLevels use
// the ID range.
struct UnloadStep {
    const char* logLine;
    UnloadKind kind;
    Store store;
    uint32_t firstID;
    uint32_t lastID;
};

// In this order. The objects a game left in play go first, while everything they point into is still there; then a
// playing music track is stopped, because its chunks are sound effects of the scenario.
// The music tracks, the type, particle, boss and ambient-sound layers and the level progression are freed too
// (after the game levels), so that nothing of one scenario outlives it into the next load.
constexpr UnloadStep kUnloadSteps[] = {
    {"Removing the objects in play.", UnloadKind::PlayObjects, Store::Count, 0, 0},
    {"Stopping the music track.", UnloadKind::StopMusicTrack, Store::Count, 0, 0},
    {"Deleting scenario sprites.", UnloadKind::Sprites, Store::Count, kScenarioSpriteFirstID, kScenarioSpriteLastID},
    {"Deleting texture sprites.", UnloadKind::Sprites, Store::Count, kTextureSpriteFirstID, kTextureSpriteLastID},
    {"Deleting tile sprites.", UnloadKind::Sprites, Store::Count, kTileSpriteFirstID, kTileSpriteLastID},
    {"Deleting background map sprites.", UnloadKind::Sprites, Store::Count, kMapSpriteFirstID, kMapSpriteLastID},
    {"Deleting source category resources.", UnloadKind::Records, Store::SoundCategories, 1000, 1200},
    {"Deleting sound effect resources.", UnloadKind::Records, Store::SoundEffects, 20000, 31000},
    {"Clearing sound effects.", UnloadKind::ClearSoundEffects, Store::Count, 0, 0},
    {"Deleting particle resources.", UnloadKind::Records, Store::Particles, 1000, 1300},
    {"Deleting projectile resources.", UnloadKind::Records, Store::Projectiles, 1000, 1500},
    {"Deleting debris resources.", UnloadKind::Records, Store::Debris, 1000, 1100},
    {"Deleting explosion resources.", UnloadKind::Records, Store::Explosions, 1000, 1100},
    {"Deleting emitter resources.", UnloadKind::Records, Store::Emitters, 1000, 1500},
    {"Deleting weapon resources.", UnloadKind::Records, Store::Weapons, 1000, 1500},
    {"Deleting player aircraft resources.", UnloadKind::Records, Store::PlayerAircraft, 1000, 1100},
    {"Deleting enemy aircraft resources.", UnloadKind::Records, Store::EnemyAircraft, 1000, 1250},
    {"Deleting enemy helicopter resources.", UnloadKind::Records, Store::EnemyHelicopters, 1000, 1100},
    {"Deleting goody resources.", UnloadKind::Records, Store::Goodies, 1000, 1100},
    {"Deleting cloud resources.", UnloadKind::Records, Store::Clouds, 1000, 1100},
    {"Deleting teleporter resources.", UnloadKind::Records, Store::Teleporters, 1000, 1100},
    {"Deleting turret resources.", UnloadKind::Records, Store::Turrets, 1000, 1100},
    {"Deleting tentacle resources.", UnloadKind::Records, Store::Tentacles, 1000, 1100},
    {"Deleting ground unit resources.", UnloadKind::Records, Store::GroundUnits, 1000, 1100},
    {"Deleting air barrier resources.", UnloadKind::Records, Store::AirBarriers, 1000, 1100},
    {"Deleting carrier resources.", UnloadKind::Records, Store::Carriers, 1000, 1025},
    {"Deleting enemy rogue resources.", UnloadKind::Records, Store::EnemyRogues, 1000, 1100},
    {"Deleting boss resources.", UnloadKind::Records, Store::Bosses, 1000, 1050},
    {"Deleting ground boss resources.", UnloadKind::Records, Store::GroundBosses, 1000, 1100},
    {"Deleting snake boss resources.", UnloadKind::Records, Store::SnakeBosses, 1000, 1100},
    {"Deleting map resources.", UnloadKind::Records, Store::Maps, 1000, 1100},
    {"Deleting bottom background layer resources.", UnloadKind::Records, Store::BackgroundLayers, 10000, 10100},
    {"Deleting middle background layer resources.", UnloadKind::Records, Store::BackgroundLayers, 20000, 20100},
    {"Deleting top background layer resources.", UnloadKind::Records, Store::BackgroundLayers, 30000, 30100},
    {"Deleting tile layer resources.", UnloadKind::Records, Store::TileLayers, 40000, 40100},
    {"Deleting extra layer resources.", UnloadKind::Records, Store::ExtraLayers, 50000, 50100},
    {"Deleting ground unit layer resources.", UnloadKind::Records, Store::GroundUnitLayers, 60000, 60100},
    {"Deleting air barrier layer resources.", UnloadKind::Records, Store::AirBarrierLayers, 70000, 70100},
    {"Deleting game level resources.", UnloadKind::GameLevels, Store::Count, GameLevelManager::kFirstID,
        GameLevelManager::kLastID},
    {"Deleting type layer resources.", UnloadKind::Records, Store::TypeLayers, 80000, 80100},
    {"Deleting particle layer resources.", UnloadKind::Records, Store::ParticleLayers, 90000, 90100},
    {"Deleting boss layer resources.", UnloadKind::Records, Store::BossLayers, 90000, 90100},
    {"Deleting ambient sound layer resources.", UnloadKind::Records, Store::AmbientSoundLayers, 100000, 100100},
    {"Deleting music track resources.", UnloadKind::Records, Store::MusicTracks, 1000, 1100},
    {"Clearing the game level progression.", UnloadKind::Progression, Store::Count, 0, 0},
};

// Every kind checks its manager or callback for null first, so a missing one skips the work while
// the log line is still written.
void RunUnloadStep(const UnloadStep& step)
{
    LOG_MESSAGE(step.logLine);
    switch (step.kind) {
    case UnloadKind::PlayObjects:
        if (const ScenarioConnections::PlayObjectRemoval removal = ScenarioConnections::GetPlayObjectRemoval();
            removal != nullptr)
            removal();
        break;
    case UnloadKind::Sprites:
        // Deletion is asked for only when the sprite manager holds any sprites.
        if (SpriteManager::spriteManager != nullptr && SpriteManager::spriteManager->GetSpriteCount() > 0)
            (void)SpriteManager::spriteManager->DeleteSprites(step.firstID, step.lastID);
        break;
    case UnloadKind::Records:
        // The effects' own deletion silences every channel that may still play them (a briefing's voice, a
        // drone) before their samples go; the store's plain one would free them under the mixer.
        if (step.store == Store::SoundEffects && SoundEffectManager::soundEffectManager != nullptr)
            (void)SoundEffectManager::soundEffectManager->DeleteResources(step.firstID, step.lastID);
        else if (ResourceManager* store = ScenarioConnections::GetStore(step.store); store != nullptr)
            (void)store->DeleteResources(step.firstID, step.lastID);
        break;
    case UnloadKind::ClearSoundEffects:
        if (SoundEffects::soundEffects != nullptr)
            SoundEffects::soundEffects->ForgetPlayLists();
        break;
    case UnloadKind::StopMusicTrack:
        // A playing track reads its chunks from the records about to be freed.
        if (MusicTrackPlayer::musicTrackPlayer != nullptr && MusicTrackPlayer::musicTrackPlayer->GetState() != 0)
            MusicTrackPlayer::musicTrackPlayer->StopPlayingTrack();
        break;
    case UnloadKind::GameLevels:
        // GameControl's ForgetLevelRecord runs before the level records are deleted; each call is
        // skipped when its manager is absent.
        if (GameControl::gameControl != nullptr)
            GameControl::gameControl->ForgetLevelRecord();
        if (GameLevelManager::gameLevelManager != nullptr)
            (void)GameLevelManager::gameLevelManager->DeleteResources(step.firstID, step.lastID);
        break;
    case UnloadKind::Progression:
        // The progression is rebuilt as the default rather than left as it was, so a default
        // progression is in place after the unload.
        if (GameLevelManager::gameLevelManager != nullptr)
            GameLevelManager::gameLevelManager->CreateNewDefaultGameLevelProgression();
        break;
    }
}

// ---- The list ---------------------------------------------------------------------------------------------------

bool IsBackupName(const MString& name, int32_t extension)
{
    // Looks for a digit just before the extension with a tilde before it. In "Alpha~1.kstv" the
    // extension starts at 7, index 6 holds '1' and index 5 holds '~', so the file is skipped.
    // Names of six characters or fewer never count.
    if (name.Length() <= 6 || extension < 2)
        return false;
    const char digit = name[extension - 1];
    return digit >= '0' && digit <= '9' && name[extension - 2] == '~';
}

// Every one of the kMaximumScenarios entries is reset, not just those in use.
void ClearList()
{
    for (AvailableScenario& entry : availableScenarios)
        entry = AvailableScenario {};
}

// Each call fills the next entry and always advances numberScenarios, even for a file that will
// not open, which stays listed as Unknown and not playable. The caller keeps numberScenarios below
// kMaximumScenarios.
void ListEntry(const MPath& folder, const MString& fileName, bool isDefault)
{
    AvailableScenario& entry = availableScenarios[numberScenarios];
    entry = AvailableScenario {};
    entry.fileName = fileName;
    entry.name = Scenario::kUnknown;
    entry.author = Scenario::kUnknown;
    MResourceFile file;
    if (!file.OpenResourceFile(&folder, fileName.Data())) {
        ++numberScenarios;
        return;
    }
    if (!ReadText(&file, 1000, &entry.name))
        entry.name = Scenario::kUnknown;
    if (!ReadText(&file, 1001, &entry.author))
        entry.author = Scenario::kUnknown;
    entry.fingerprint = file.GetFileResourceInfo();
    // The kind starts as kKind4, so without the game check manager the entry is neither playable
    // nor allowed; allowed is set only when the check left the kind at kKind8.
    GameCheckManager::GameCheckScenarioType kind = GameCheckManager::GameCheckScenarioType::kKind4;
    const bool playable = GameCheckManager::gameCheckManager != nullptr
        && GameCheckManager::gameCheckManager->IsScenarioPlayable(&file, &kind);
    entry.playable = playable ? 1 : 0;
    entry.allowed = kind == GameCheckManager::GameCheckScenarioType::kKind8 ? 1 : 0;
    // Only the default file can set scenarioAvailable here, and only when it is both playable and
    // allowed.
    if (isDefault && entry.playable != 0 && entry.allowed != 0)
        scenarioAvailable = true;
    if (entry.playable != 0 && entry.allowed != 0)
        ++numberAvailableScenarios;
    (void)file.CloseResourceFile();
    ++numberScenarios;
}

// dataMessage is a format with one %s, filled with the current scenario name.
bool OpenScenariosFolder(MPath* folder, const char* dataMessage)
{
    if (!folder->InitializePathToDataDirectory()) {
        LOG_TEXT(dataMessage, scenarioName.Data());
        return false;
    }
    if (!folder->MoveDownOneDirectory(kScenariosFolderName)) {
        LOG_MESSAGE("Could not find the Scenarios directory.");
        return false;
    }
    return true;
}

} // namespace

// Resets the list and the load state to their starting values; the scenario file and the
// descriptor are left as they are.
void ResetScenarioGlobals()
{
    ClearList();
    numberScenarios = 0;
    numberAvailableScenarios = 0;
    scenarioDefaultIndex = -1;
    scenarioAvailable = false;
    scenarioIndex = -1;
    scenarioName = Scenario::kUnknown;
    scenarioLoaded = false;
}

// Out-of-range items give an empty text rather than a null pointer.
const char* GetScenarioItemName(uint32_t item)
{
    return item < kScenarioItemCount ? kItemNames[item] : "";
}

// Clears the list first, so a failed listing leaves it empty with no default; each failure below
// logs and returns false.
bool FindAllScenarios()
{
    LOG_FUNCTION();
    numberScenarios = 0;
    numberAvailableScenarios = 0;
    scenarioDefaultIndex = -1;
    scenarioAvailable = false;
    ClearList();

    MPath folder;
    if (!folder.InitializePathToDataDirectory()) {
        LOG_MESSAGE("Could not initialize path to resources directory.");
        return LOG_FAILURE(false);
    }
    if (!folder.MoveDownOneDirectory(kScenariosFolderName)) {
        LOG_MESSAGE("Could not find the Scenarios directory.");
        return LOG_FAILURE(false);
    }
    uint32_t entries = 0;
    if (!folder.CreateDirectoryList(&entries)) {
        LOG_MESSAGE("Could not initialize directory list.");
        return LOG_FAILURE(false);
    }
    for (uint32_t entry = 0; entry < entries; ++entry) {
        MString* listed = nullptr;
        bool isDirectory = false;
        if (!folder.GetDirectoryEntry(entry, &listed, &isDirectory) || listed == nullptr) {
            LOG_VALUE("Could not get information for file %d.", entry + 1);
            continue;
        }
        if (isDirectory) {
            LOG_VALUE("Directory entry %d was a directory.", entry + 1);
            continue;
        }
        // The listing may change with the next listing: work on a copy.
        const MString fileName(*listed);
        const int32_t extension = fileName.ReverseIndex(Scenario::kFileExtension);
        if (extension < 0) {
            LOG_TEXT("Entry %s not a scenario file.", fileName.Data());
            continue;
        }
        // ReverseIndex finds the last ".kstv", and this test requires it to end the name. "a.kstv"
        // (length 6, extension 1) passes, while "a.kstv.bak" (length 10, extension 1, which is
        // below 5) is rejected.
        if (extension < fileName.Length() - 5) {
            LOG_TEXT("Entry %s not a scenario file and does not end in \".kstv\".", fileName.Data());
            continue;
        }
        if (IsBackupName(fileName, extension)) {
            LOG_TEXT("Entry %s a scenario backup file and should not be loaded.", fileName.Data());
            continue;
        }
        // Files beyond kMaximumScenarios are skipped without a log line, after the name checks.
        if (numberScenarios >= kMaximumScenarios)
            continue;
        const bool isDefault = fileName == kDefaultScenarioFileName;
        if (isDefault)
            scenarioDefaultIndex = static_cast<int32_t>(numberScenarios);
        ListEntry(folder, fileName, isDefault);
    }
    // Without the default file the first entry becomes the default, and scenarioAvailable follows
    // only its playable flag, not its allowed flag.
    if (scenarioDefaultIndex < 0 && numberScenarios > 0) {
        scenarioDefaultIndex = 0;
        scenarioAvailable = availableScenarios[0].playable != 0;
    }
    LOG_RETURN(true);
}

// Resets the descriptor before anything can fail, so even a failed start leaves fresh dates and an
// empty name, author and version. The index is clamped: -3 gives 0, and 7 with five scenarios
// gives 4.
bool StartScenarioLoad(int64_t index)
{
    LOG_FUNCTION();
    if (Scenario::scenario != nullptr)
        (void)Scenario::scenario->InitializeNewScenario();
    scenarioLoaded = false;
    // A file left open by a load that never reached its end is closed before the new one opens,
    // since the same MResourceFile object is reused.
    if (scenarioResourceFile.IsOpen()) {
        LOG_TEXT("The scenario resource file \"%s\" was still open; it is closed first.", scenarioName.Data());
        (void)scenarioResourceFile.CloseResourceFile();
    }
    if (numberScenarios == 0) {
        LOG_MESSAGE("There is no scenario to load.");
        return LOG_FAILURE(false);
    }
    if (index < 0)
        scenarioIndex = 0;
    else if (index < static_cast<int64_t>(numberScenarios))
        scenarioIndex = static_cast<int32_t>(index);
    else
        scenarioIndex = static_cast<int32_t>(numberScenarios) - 1;
    scenarioName = availableScenarios[scenarioIndex].fileName;

    MPath folder;
    if (!OpenScenariosFolder(&folder, "Could not initialize path for scenario \"%s\"."))
        return LOG_FAILURE(false);
    if (!scenarioResourceFile.OpenResourceFile(&folder, scenarioName.Data())) {
        LOG_TEXT("Could not open the scenario resource file \"%s\".", scenarioName.Data());
        return LOG_FAILURE(false);
    }
    // The file name and fingerprint are stored only after the file has opened; the fingerprint
    // comes from this open file.
    if (Scenario::scenario != nullptr) {
        Scenario::scenario->SetScenarioFileName(scenarioName);
        Scenario::scenario->fingerprint = scenarioResourceFile.GetFileResourceInfo();
    }
    LOG_RETURN(true);
}

// kItems holds the items in load order. Each item's own result is discarded, so true only means
// the item was in range and a file was open.
bool ReadScenarioItem(int64_t item)
{
    LOG_FUNCTION();
    if (item < 0 || item >= static_cast<int64_t>(kScenarioItemCount))
        return LOG_FAILURE(false);
    if (!scenarioResourceFile.IsOpen()) {
        LOG_VALUE("Scenario item %d cannot be read: no scenario file is open.", item);
        return LOG_FAILURE(false);
    }
    LOG_TEXT("Reading the %s.", kItemNames[item]);
    (void)kItems[item]();
    LOG_RETURN(true);
}

// Marks the scenario loaded only once the file closes, then builds the score tables under the file
// name and the name that item 0 read.
bool EndScenarioLoad()
{
    LOG_FUNCTION();
    if (!scenarioResourceFile.CloseResourceFile()) {
        LOG_TEXT("Could not close the scenario resource file \"%s\".", scenarioName.Data());
        return LOG_FAILURE(false);
    }
    scenarioLoaded = true;
    if (ScoreTableManager::scoreTableManager != nullptr && Scenario::scenario != nullptr)
        (void)ScoreTableManager::scoreTableManager->CreateAllScoreTables(Scenario::scenario->fileName.Data(),
                                                                         Scenario::scenario->name.Data());
    LOG_RETURN(true);
}

// Works whether or not a load finished: an open file is closed first, then every step of
// kUnloadSteps runs in table order, and the result is always true.
bool DestroyScenarioData()
{
    LOG_FUNCTION();
    if (scenarioResourceFile.IsOpen()) {
        LOG_TEXT("Closing the scenario resource file \"%s\" of an unfinished load.", scenarioName.Data());
        (void)scenarioResourceFile.CloseResourceFile();
    }
    for (const UnloadStep& step : kUnloadSteps)
        RunUnloadStep(step);
    scenarioLoaded = false;
    LOG_MESSAGE("All scenario resources successfully deleted.");
    LOG_RETURN(true);
}

// ---- Items 0 to 5 ----------------------------------------------------------------------------------------------

bool ReadScenarioDescription()
{
    // Each text falls back to "Unknown" on its own, so one missing resource does not stop the
    // others; without the descriptor nothing is read.
    LOG_FUNCTION();
    Scenario* descriptor = Scenario::scenario;
    if (descriptor == nullptr)
        LOG_RETURN(true);
    ReadTextOrDefault(1000, &descriptor->name, Scenario::kUnknown, "Could not read the scenario name resource.");
    ReadTextOrDefault(1001, &descriptor->author, Scenario::kUnknown, "Could not read the scenario author resource.");
    ReadTextOrDefault(1002, &descriptor->version, Scenario::kUnknown, "Could not read the scenario version resource.");
    if (!ReadDate(1000, &descriptor->creationDate))
        LOG_MESSAGE("Could not read the scenario creation date resource.");
    if (!ReadDate(1001, &descriptor->modificationDate))
        LOG_MESSAGE("Could not read the scenario modification date resource.");
    int32_t edits = 0;
    // The stored count plus one becomes numberEdits, so a file holding 4 shows 5; a missing
    // resource leaves the 0 that InitializeNewScenario set.
    if (ReadLong(1000, &edits))
        descriptor->numberEdits = static_cast<uint32_t>(edits) + 1;
    else
        LOG_MESSAGE("Could not read the scenario number of edits resource.");
    ReadTextOrDefault(1003, &descriptor->shortDescription, Scenario::kUnknown,
                      "Could not read the scenario short description resource.");
    ReadTextOrDefault(1004, &descriptor->longDescription, Scenario::kUnknown,
                      "Could not read the scenario long description resource.");
    ReadTextOrDefault(1005, &descriptor->changes, Scenario::kUnknown, "Could not read the scenario changes resource.");
    LOG_RETURN(true);
}

bool ReadScenarioProperties()
{
    LOG_FUNCTION();
    Scenario* descriptor = Scenario::scenario;
    if (descriptor != nullptr) {
        ReadTextOrDefault(2000, &descriptor->distanceUnitName, "km",
                          "Could not read the scenario distance unit name resource.");
        double scale = 0.0;
        // The scale divides distances for display: a value that is not a finite, non-zero number counts as absent.
        if (ReadDouble(2001, &scale) && std::isfinite(scale) && scale != 0.0) {
            // The sign is dropped: a stored -512 becomes 512, keeping the scale positive; 0, NaN
            // and infinities fall back to 256.
            descriptor->distanceUnitScale = std::fabs(scale);
        } else {
            LOG_MESSAGE("Could not read the scenario distance unit scale resource.");
            descriptor->distanceUnitScale = Scenario::kDefaultDistanceUnitScale;
        }
        ReadTextOrDefault(2002, &descriptor->singleMonetaryUnit, "credit",
                          "Could not read the scenario single monetary unit resource.");
        ReadTextOrDefault(2003, &descriptor->pluralMonetaryUnit, "credits",
                          "Could not read the scenario plural monetary unit resource.");
        int32_t money = 0;
        if (ReadLong(2004, &money)) {
            // A negative stored amount is raised to 0; a missing one gives the default of 100.
            descriptor->startingMoney = money < 0 ? 0 : static_cast<uint32_t>(money);
        } else {
            LOG_MESSAGE("Could not read the scenario starting money resource.");
            descriptor->startingMoney = Scenario::kDefaultStartingMoney;
        }
    }
    // The game check and resource list properties are read even without a descriptor, and their
    // results are discarded.
    if (GameCheckManager::gameCheckManager != nullptr)
        (void)GameCheckManager::gameCheckManager->ReadGameCheckPropertiesResource(&scenarioResourceFile);
    if (ResourceListManager::resourceListManager != nullptr)
        (void)ResourceListManager::resourceListManager->ReadResourceListPropertiesResource(&scenarioResourceFile);
    LOG_RETURN(true);
}

bool ReadScenarioSpriteGraphics()
{
    LOG_FUNCTION();
    if (!ResourceListMode()) {
        LoadSprites(kScenarioSpriteFirstID, kScenarioSpriteLastID, SpriteRange::Scenario);
        LOG_RETURN(true);
    }
    // With resource lists only level 0's graphics and effects load now; the briefing loads the other levels'.
    ResourceListManager* list = ResourceListManager::resourceListManager;
    SpriteManager* sprites = SpriteManager::spriteManager;
    SoundEffectManager* effects = SoundEffectManager::soundEffectManager;
    const ResourceLoadCallback progress = Progress();
    // Walks level 0's list entries; an entry whose information cannot be fetched is skipped, and
    // types other than sound effects and sprite sheets load nothing.
    const uint32_t listed = list->GetNumberResourcesForLevel(0);
    for (uint32_t entry = 0; entry < listed; ++entry) {
        uint32_t type = 0;
        uint32_t id = 0;
        if (!list->GetResourceInformation(0, entry, &type, &id))
            continue;
        bool loaded = false;
        if (type == kSoundEffectType && effects != nullptr) {
            loaded = effects->ReadSoundEffectResource(&scenarioResourceFile, id);
        } else if (type == SpriteSheetHeader::kResourceType && sprites != nullptr) {
            // Each sheet as its range is loaded without a list: textures, tiles and maps keep their pixels.
            const SpriteRange range = id >= kTextureSpriteFirstID && id <= kTextureSpriteLastID ? SpriteRange::Texture
                : id >= kTileSpriteFirstID && id <= kMapSpriteLastID                             ? SpriteRange::TileAndMap
                                                                                                   : SpriteRange::Scenario;
            // Ids from kTextureSpriteFirstID to kTextureSpriteLastID count as textures, ids from
            // kTileSpriteFirstID to kMapSpriteLastID as tiles and maps, and the rest as scenario
            // sprites. The scope is set per sheet, so each sheet gets its own range's reduction.
            const ReductionScope reduction(range);
            loaded = sprites->InitializeNewSprite(&scenarioResourceFile, id);
        }
        // Progress is reported for entries 0, 10, 20 and so on, with that entry's id and whether
        // it loaded.
        if (entry % 10 == 0 && progress != nullptr)
            progress(entry, id, loaded);
    }
    // Level 0 is marked loaded even when some of its entries failed.
    list->levelLoaded[0] = true;
    LOG_RETURN(true);
}

// With a resource list nothing is read here; the list-driven load in item 2 places texture sheets
// by their ids.
bool ReadScenarioTextureGraphics()
{
    LOG_FUNCTION();
    if (!ResourceListMode())
        LoadSprites(kTextureSpriteFirstID, kTextureSpriteLastID, SpriteRange::Texture);
    LOG_RETURN(true);
}

// In list mode this item reads nothing; tile sheets listed for level 0 were already loaded by item
// 2.
bool ReadScenarioTileGraphics()
{
    LOG_FUNCTION();
    if (!ResourceListMode())
        LoadSprites(kTileSpriteFirstID, kTileSpriteLastID, SpriteRange::TileAndMap);
    LOG_RETURN(true);
}

// Categories are read in both modes, while effects 20000 to 21000 and 30000 to 31000 are read only
// without a list. Effects 20000 to 21000 are categorised in both modes.
bool ReadScenarioGameSounds()
{
    LOG_FUNCTION();
    if (SoundCategoryManager::soundCategoryManager != nullptr)
        (void)SoundCategoryManager::soundCategoryManager->ReadSoundCategoryResources(&scenarioResourceFile);
    SoundEffectManager* effects = SoundEffectManager::soundEffectManager;
    if (!ResourceListMode() && effects != nullptr) {
        (void)effects->ReadSoundEffectResources(&scenarioResourceFile, 20000, 21000, Progress());
        (void)effects->ReadSoundEffectResources(&scenarioResourceFile, 30000, 31000, Progress());
    }
    if (SoundEffects::soundEffects != nullptr)
        (void)SoundEffects::soundEffects->CategorizeSoundEffects(20000, 21000);
    LOG_RETURN(true);
}

// ---- Items 6 to 30 ---------------------------------------------------------------------------------------------

bool ReadScenarioMusicTracks()
{
    // Item 6 is one of the shell's own items: the tracks go straight to the audio library's
    // manager, with the loading screen's progress.
    LOG_FUNCTION();
    if (MusicTrackManager::musicTrackManager != nullptr)
        (void)MusicTrackManager::musicTrackManager->ReadMusicTrackResources(&scenarioResourceFile, Progress());
    LOG_RETURN(true);
}

// Items 7 to 27 are thin wrappers: each hands its number to ReadConnectedItem with progress and
// reports true whatever the reader did.
bool ReadScenarioParticles()
{
    ReadConnectedItem(7, true);
    return true;
}

bool ReadScenarioProjectiles()
{
    ReadConnectedItem(8, true);
    return true;
}

bool ReadScenarioDebris()
{
    ReadConnectedItem(9, true);
    return true;
}

bool ReadScenarioExplosions()
{
    ReadConnectedItem(10, true);
    return true;
}

bool ReadScenarioEmitters()
{
    ReadConnectedItem(11, true);
    return true;
}

bool ReadScenarioWeapons()
{
    ReadConnectedItem(12, true);
    return true;
}

bool ReadScenarioPlayerAircraft()
{
    ReadConnectedItem(13, true);
    return true;
}

bool ReadScenarioEnemyAircraft()
{
    ReadConnectedItem(14, true);
    return true;
}

bool ReadScenarioEnemyHelicopters()
{
    ReadConnectedItem(15, true);
    return true;
}

bool ReadScenarioGoodies()
{
    ReadConnectedItem(16, true);
    return true;
}

bool ReadScenarioClouds()
{
    ReadConnectedItem(17, true);
    return true;
}

bool ReadScenarioTeleporters()
{
    ReadConnectedItem(18, true);
    return true;
}

bool ReadScenarioTurrets()
{
    ReadConnectedItem(19, true);
    return true;
}

bool ReadScenarioTentacles()
{
    ReadConnectedItem(20, true);
    return true;
}

bool ReadScenarioGroundUnits()
{
    ReadConnectedItem(21, true);
    return true;
}

bool ReadScenarioAirBarriers()
{
    ReadConnectedItem(22, true);
    return true;
}

bool ReadScenarioCarriers()
{
    ReadConnectedItem(23, true);
    return true;
}

bool ReadScenarioEnemyRogues()
{
    ReadConnectedItem(24, true);
    return true;
}

bool ReadScenarioBosses()
{
    ReadConnectedItem(25, true);
    return true;
}

bool ReadScenarioGroundBosses()
{
    ReadConnectedItem(26, true);
    return true;
}

bool ReadScenarioSnakeBosses()
{
    ReadConnectedItem(27, true);
    return true;
}

// The connected reader builds the map records first; the map sheets load afterwards, only without
// a resource list, with the tile-and-map reduction.
bool ReadScenarioBackgroundMaps()
{
    LOG_FUNCTION();
    ReadConnectedItem(28, true);
    if (!ResourceListMode())
        LoadSprites(kMapSpriteFirstID, kMapSpriteLastID, SpriteRange::TileAndMap);
    LOG_RETURN(true);
}

// Item 29 is read by the shell through GameLevelManager, not through a connected reader.
bool ReadScenarioGameLevels()
{
    LOG_FUNCTION();
    if (GameLevelManager::gameLevelManager != nullptr)
        (void)GameLevelManager::gameLevelManager->ReadGameLevelResources(&scenarioResourceFile, Progress());
    LOG_RETURN(true);
}

// The progression reader gets no progress callback.
bool ReadScenarioAircraftProgression()
{
    ReadConnectedItem(30, false);
    return true;
}
