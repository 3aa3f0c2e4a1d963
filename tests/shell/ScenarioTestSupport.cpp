// Helpers of the scenario tests: a private data folder, the run's managers set up once, and scenario files.
#include "ScenarioTestSupport.h"

#include "shell/GameCheckManager.h"
#include "shell/GameLevelManager.h"
#include "shell/ScenarioLoading.h"
#include "shell/ScoreTableManager.h"

#include "audio/MusicTrackManager.h"
#include "audio/SoundCategoryManager.h"
#include "audio/SoundEffectManager.h"
#include "display/SpriteManager.h"
#include "foundation/MFile.h"
#include "foundation/MPath.h"
#include "foundation/MResource.h"
#include "foundation/MResourceFile.h"
#include "foundation/ResourceVersionHeader.h"

#include "ContainerBytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace scenariotest {

using Store = ScenarioConnections::Store;

// The program's score tables are not a global of the shell library: the scenario tests keep one, which other
// tests' own managers may have displaced as the singleton.
ScoreTableManager& ScoreTables()
{
    // A function-local static is built on the first call and lives until the program ends,
    // outliving every test.
    static ScoreTableManager scoreTables;
    return scoreTables;
}

void SetUpManagers()
{
    // Runs once per program. Each Initialize is called first and only then combined with `ok`, so
    // a failing manager does not stop the later ones from initialising.
    static const bool ready = [] {
        bool ok = spriteManager.Initialize();
        ok = gameLevelManager.Initialize() && ok;
        ok = gameCheckManager.Initialize() && ok;
        ok = ScoreTables().Initialize() && ok;
        ok = soundEffectManager.Initialize() && ok;
        ok = soundCategoryManager.Initialize() && ok;
        ok = musicTrackManager.Initialize() && ok;
        return ok;
    }();
    ASSERT_TRUE(ready);
    // Reinstalled on every call because other tests may have put their own manager in its place.
    ScoreTableManager::scoreTableManager = &ScoreTables();
    (void)ScoreTables().DeleteResources(0, 0xFFFFFFFF);
    ResetScenarioGlobals();
    // A read of a big-endian container may leave the file byte order switched; this puts it back
    // to the host's.
    MFile::currentEndianness = MFile::hostEndianness;
}

DataFolder::DataFolder()
{
    std::filesystem::create_directory(temp.Path() / "Scenarios");
    // getenv's string is copied into `previous` because a later setenv may invalidate the pointer.
    if (const char* value = getenv("KESTROVA_DATA"); value != nullptr) {
        previous = value;
        hadPrevious = true;
    }
    // The 1 overwrites any existing value; the destructor restores the old value or removes the
    // variable.
    setenv("KESTROVA_DATA", temp.Path().c_str(), 1);
}

DataFolder::~DataFolder()
{
    if (hadPrevious)
        setenv("KESTROVA_DATA", previous.c_str(), 1);
    else
        unsetenv("KESTROVA_DATA");
}

bool WriteScenario(const std::filesystem::path& file, const std::vector<Resource>& resources, bool bigEndian)
{
    if (bigEndian) {
        std::vector<containerbytes::Resource> images;
        for (const Resource& resource : resources) {
            // Splits the packed type high byte first into four characters; every resource is named
            // "test".
            const char type[4] = {static_cast<char>(resource.type >> 24), static_cast<char>(resource.type >> 16),
                static_cast<char>(resource.type >> 8), static_cast<char>(resource.type)};
            images.push_back({std::string(type, 4), resource.id, "test", resource.data});
        }
        return testsupport::WriteWholeFile(file, containerbytes::Build(images, true));
    }
    MPath folder;
    const std::filesystem::path parent = file.parent_path();
    if (!folder.InitializePathFromDirectoryFSRef(&parent))
        return false;
    MResourceFile container;
    if (!container.CreateResourceFile(&folder, file.filename().c_str()))
        return false;
    // Each resource is created and added in order; on the first failure the container is closed
    // and false returned, leaving a partly written file.
    for (const Resource& resource : resources) {
        MResource written;
        if (!written.CreateResource(resource.type, resource.id, "test", static_cast<uint32_t>(resource.data.size()),
                                    resource.data.data())
            || !container.AddNewResource(&written)) {
            (void)container.CloseResourceFile();
            return false;
        }
    }
    return container.CloseResourceFile();
}

std::vector<Resource> ReadScenario(const std::filesystem::path& file)
{
    std::vector<Resource> resources;
    MPath folder;
    const std::filesystem::path parent = file.parent_path();
    MResourceFile container;
    if (!folder.InitializePathFromDirectoryFSRef(&parent) || !container.OpenResourceFile(&folder, file.filename().c_str()))
        return resources;
    for (uint32_t index = 0; index < container.GetFileHeader().resourceCount; ++index) {
        // Owns the resource that GetResourceAtIndex returns; null entries are skipped.
        const std::unique_ptr<MResource> resource(container.GetResourceAtIndex(index));
        if (resource == nullptr)
            continue;
        const uint8_t* data = resource->GetResourceDataPointer();
        resources.push_back({resource->GetResourceType(), resource->GetResourceID(),
            std::vector<uint8_t>(data, data + resource->GetResourceLength())});
    }
    (void)container.CloseResourceFile();
    // Resets the byte order, which opening a big-endian container may have changed.
    MFile::currentEndianness = MFile::hostEndianness;
    return resources;
}

std::vector<uint8_t> TextData(const char* text)
{
    // The +1 copies the terminating 0, so the loader reads the exact text.
    return std::vector<uint8_t>(text, text + strlen(text) + 1);
}

// ---- Stand-in families ------------------------------------------------------------------------------------------

namespace {

StandInFamilies* current = nullptr;

// The stores each connectable load item reads.
std::vector<Store> StoresOfItem(uint32_t item)
{
    // Items 7 to 27 each read one store, counted on from Particles: item 7 gives Particles, item 8
    // the store numbered one after it. Item 28 reads the maps and nine layer stores; any other
    // item has none.
    if (item >= 7 && item <= 27)
        return {static_cast<Store>(item - 7 + static_cast<uint32_t>(Store::Particles))};
    if (item == 28)
        return {Store::Maps, Store::BackgroundLayers, Store::TileLayers, Store::ExtraLayers, Store::GroundUnitLayers,
            Store::AirBarrierLayers, Store::TypeLayers, Store::ParticleLayers, Store::BossLayers,
            Store::AmbientSoundLayers};
    return {};
}

template <uint32_t Item>
bool ReadStandIns(MResourceFile* file, ResourceLoadCallback progress)
{
    bool ok = true;
    // Reads every range belonging to each of the item's stores, so BackgroundLayers is read over
    // its three ranges. Each read runs before `&&`, so a failed range does not stop the rest.
    for (const Store store : StoresOfItem(Item)) {
        for (const StandInFamilies::Range& range : StandInFamilies::Ranges()) {
            if (range.store == store)
                ok = current->StoreOf(store).AddResourcesFromFile(file, range.firstID, range.lastID, progress) && ok;
        }
    }
    return ok;
}

template <uint32_t... Items>
void ConnectReaders(std::integer_sequence<uint32_t, Items...>)
{
    ((void)ScenarioConnections::ConnectItemReader(Items + 7, &ReadStandIns<Items + 7>), ...);
}

bool IsAudio(Store store)
{
    return store == Store::MusicTracks || store == Store::SoundCategories || store == Store::SoundEffects;
}

} // namespace

StandInFamilies::StandInFamilies()
{
    current = this;
    // Each non-audio store gets a fresh plain store with its described type, first ID and
    // capacity, which is then connected in the shell's place.
    for (uint32_t number = 0; number < ScenarioConnections::kStoreCount; ++number) {
        const ScenarioConnections::Store store = static_cast<ScenarioConnections::Store>(number);
        if (IsAudio(store))
            continue;
        const ScenarioConnections::StoreDescription& description = ScenarioConnections::Describe(store);
        stores[number] = std::make_unique<ResourceManager>();
        EXPECT_TRUE(stores[number]->Initialize(description.type, description.firstID, description.capacity));
        EXPECT_TRUE(ScenarioConnections::ConnectStore(store, stores[number].get()));
    }
    // Connected after the stores, since the readers fill those stores through `current`.
    ConnectReaders(std::make_integer_sequence<uint32_t, 22>());
}

StandInFamilies::~StandInFamilies()
{
    // Removes every store and reader connection, so later loads run with none.
    ScenarioConnections::DisconnectAll();
    current = nullptr;
}

ResourceManager& StandInFamilies::StoreOf(ScenarioConnections::Store store)
{
    return *stores[static_cast<uint32_t>(store)];
}

const std::vector<StandInFamilies::Range>& StandInFamilies::Ranges()
{
    // Built once. ParticleLayers and BossLayers share IDs 90000 to 90100, and BackgroundLayers has
    // three ranges.
    static const std::vector<Range> ranges = {
        {Store::Particles, 1000, 1300},
        {Store::Projectiles, 1000, 1500},
        {Store::Debris, 1000, 1100},
        {Store::Explosions, 1000, 1100},
        {Store::Emitters, 1000, 1500},
        {Store::Weapons, 1000, 1500},
        {Store::PlayerAircraft, 1000, 1100},
        {Store::EnemyAircraft, 1000, 1250},
        {Store::EnemyHelicopters, 1000, 1100},
        {Store::Goodies, 1000, 1100},
        {Store::Clouds, 1000, 1100},
        {Store::Teleporters, 1000, 1100},
        {Store::Turrets, 1000, 1100},
        {Store::Tentacles, 1000, 1100},
        {Store::GroundUnits, 1000, 1100},
        {Store::AirBarriers, 1000, 1100},
        {Store::Carriers, 1000, 1025},
        {Store::EnemyRogues, 1000, 1100},
        {Store::Bosses, 1000, 1050},
        {Store::GroundBosses, 1000, 1100},
        {Store::SnakeBosses, 1000, 1100},
        {Store::Maps, 1000, 1100},
        {Store::BackgroundLayers, 10000, 10100},
        {Store::BackgroundLayers, 20000, 20100},
        {Store::BackgroundLayers, 30000, 30100},
        {Store::TileLayers, 40000, 40100},
        {Store::ExtraLayers, 50000, 50100},
        {Store::GroundUnitLayers, 60000, 60100},
        {Store::AirBarrierLayers, 70000, 70100},
        {Store::TypeLayers, 80000, 80100},
        {Store::ParticleLayers, 90000, 90100},
        {Store::BossLayers, 90000, 90100},
        {Store::AmbientSoundLayers, 100000, 100100},
    };
    return ranges;
}

std::vector<uint8_t> StandInFamilies::MarkedRecord(uint32_t type, uint32_t marker)
{
    const ResourceVersionHeader frame = ResourceVersionHeader::Make(type, ResourceVersionHeader::kFirstVersion);
    // The marker word follows the version frame directly, in host byte order.
    std::vector<uint8_t> data(sizeof(frame) + 4);
    memcpy(data.data(), &frame, sizeof(frame));
    memcpy(data.data() + sizeof(frame), &marker, 4);
    return data;
}

uint32_t StandInFamilies::MarkerOf(const ResourceManager& store, uint32_t resourceID)
{
    uint32_t index = 0;
    // An absent record, or one shorter than 36 bytes, gives 0; the marker is read at offset 32,
    // which matches MarkedRecord only while the version header takes 32 bytes.
    if (!store.GetResourceIndex(resourceID, &index) || store.GetResourceDataLength(index) < 36)
        return 0;
    uint32_t marker = 0;
    memcpy(&marker, store.GetResourceDataPointer(index) + 32, 4);
    return marker;
}

} // namespace scenariotest
