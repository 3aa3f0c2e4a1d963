// fuzz_seed_writer: the record fuzz targets' seed corpora, made of the generated records in both byte orders.
#include "../MapTestSupport.h"

#include "bosses/BossManager.h"
#include "bosses/GroundBossManager.h"
#include "bosses/SnakeBossManager.h"
#include "audio/MusicTrackPropertiesResource.h"
#include "audio/SoundCategoryPropertiesResource.h"
#include "audio/SoundEffectPropertiesResourceHeader.h"
#include "effects/CloudManager.h"
#include "effects/DebrisManager.h"
#include "effects/ExplosionManager.h"
#include "effects/ParticleManager.h"
#include "enemies/EnemyAircraftManager.h"
#include "enemies/EnemyHelicopterManager.h"
#include "enemies/EnemyRogueManager.h"
#include "foundation/MFile.h"
#include "foundation/MPath.h"
#include "foundation/MResource.h"
#include "foundation/MResourceFile.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"
#include "ground/AirBarrierManager.h"
#include "ground/GroundUnitManager.h"
#include "map/LayerRecordLayouts.h"
#include "map/MapManager.h"
#include "player/AircraftProgressionPropertiesResource.h"
#include "player/CarrierManager.h"
#include "player/GoodyManager.h"
#include "player/PlayerAircraftManager.h"
#include "player/TeleporterManager.h"
#include "shell/GameLevelProgressionResource.h"
#include "shell/GameLevelPropertiesResource.h"
#include "shell/SavedGame.h"
#include "shell/ScoreTableManager.h"
#include "weapons/EmitterManager.h"
#include "weapons/ProjectileManager.h"
#include "weapons/TentacleManager.h"
#include "weapons/TurretManager.h"
#include "weapons/WeaponManager.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

// Usage: fuzz_seed_writer DATA TESTS. DATA is a folder the data generator wrote (its "Scenarios" are read), TESTS
// the source tree's tests folder; each target's seeds go to TESTS/<subsystem>/fuzz/seeds/<target>, replacing the
// generated ones there (files named "found-..." are kept: inputs that once found a fault).
//
// Each seed is one generated record, or one record of each family, framed as its target reads input: the first
// byte (where the target has one) says the record's byte order and leaves the frames as they are.

namespace {

using Bytes = std::vector<uint8_t>;

// How a target reads its input.
enum class Framing {
    FamilyLength, // [flags] then [u8 family][u16 length][record] ...
    Length,       // [flags] then [u16 length][record] ...
    Selector,     // [u8 family | 0x10 for big-endian][u16 length, 11 bits][record] ...
    Kind,         // [u8 family][one record], the record in host order or its twin
    KindOrder,    // [u8 family | 0x10 for big-endian][one record]
};

struct Family {
    uint32_t type;
    const RecordLayout* layout; // null: a map layer, turned by the map tests' converter
};

struct Target {
    const char* folder;
    const char* name;
    Framing framing;
    std::vector<Family> families;
};

template <typename Manager>
Family Of()
{
    return {Manager::kTraits.type, &Manager::Layout()};
}

// Records kept per type and byte order: enough for every kind the generator makes, few enough to keep runs short.
constexpr size_t kRecordsPerType = 6;
// A larger record (a sound, a large map layer) would raise the targets' input length for every run.
constexpr size_t kLargestRecord = 32768;

std::map<uint32_t, std::vector<Bytes>> recordsByType;

bool CollectScenario(const std::filesystem::path& path)
{
    MPath folder;
    std::error_code error;
    const std::filesystem::path parent = std::filesystem::absolute(path.parent_path(), error);
    if (error || !folder.InitializePathFromDirectoryFSRef(&parent))
        return false;
    MResourceFile file;
    if (!file.OpenResourceFile(&folder, path.filename().c_str()))
        return false;
    uint32_t type = 0, id = 0, length = 0;
    for (uint32_t index = 0; file.GetResourceInformation(index, &type, &id, &length); ++index) {
        const std::unique_ptr<MResource> resource(file.GetResourceAtIndex(index));
        if (resource == nullptr)
            continue;
        const uint8_t* data = resource->GetResourceDataPointer();
        recordsByType[type].emplace_back(data, data + resource->GetResourceLength());
    }
    (void)file.CloseResourceFile();
    MFile::currentEndianness = MFile::hostEndianness;
    return true;
}

// The host-order record in the given order.
Bytes InOrder(const Family& family, const Bytes& host, uint32_t order)
{
    if (order == MFile::hostEndianness)
        return host;
    if (family.layout == nullptr)
        return family.type == MapPropertiesResource::kType ? host : maptest::SwapRecordOrder(family.type, host);
    Bytes bytes = host;
    if (bytes.size() >= family.layout->Size())
        (void)family.layout->WriteRecord(host, bytes, order);
    return bytes;
}

void PutLength(Bytes& out, size_t length)
{
    out.push_back(static_cast<uint8_t>(length & 0xFF));
    out.push_back(static_cast<uint8_t>(length >> 8 & 0xFF));
}

// One record framed for the target; false when the framing cannot carry it.
bool Frame(Framing framing, uint32_t familyIndex, uint32_t order, const Bytes& record, Bytes& out)
{
    const bool big = order == MFile::kBigEndian;
    switch (framing) {
    case Framing::FamilyLength:
        if (record.size() > 0xFFFF)
            return false;
        out.push_back(static_cast<uint8_t>(familyIndex));
        PutLength(out, record.size());
        break;
    case Framing::Length:
        if (record.size() > 0xFFFF)
            return false;
        PutLength(out, record.size());
        break;
    case Framing::Selector:
        if (record.size() > 0x7FF)
            return false;
        out.push_back(static_cast<uint8_t>(familyIndex | (big ? 0x10 : 0)));
        PutLength(out, record.size());
        break;
    case Framing::Kind:
        out.push_back(static_cast<uint8_t>(familyIndex));
        break;
    case Framing::KindOrder:
        out.push_back(static_cast<uint8_t>(familyIndex | (big ? 0x10 : 0)));
        break;
    }
    out.insert(out.end(), record.begin(), record.end());
    return true;
}

Bytes Start(Framing framing, uint32_t order)
{
    if (framing == Framing::FamilyLength || framing == Framing::Length)
        return {static_cast<uint8_t>(order == MFile::kBigEndian ? 1 : 0)};
    return {};
}

std::string TypeName(uint32_t type)
{
    std::string name;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char character = static_cast<char>(type >> shift & 0xFF);
        name += (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z')
                || (character >= '0' && character <= '9') ? character : '_';
    }
    return name;
}

bool WriteSeed(const std::filesystem::path& folder, const std::string& name, const Bytes& bytes)
{
    std::ofstream out(folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Empties the target's seed folder of generated seeds, keeping the inputs that found faults.
bool PrepareFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return false;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().filename().string().rfind("found-", 0) != 0)
            std::filesystem::remove(entry.path(), error);
    }
    return !error;
}

// Every record alone in each order, and for a target of several families one seed with a record of each.
uint32_t WriteTarget(const std::filesystem::path& tests, const Target& target)
{
    const std::filesystem::path folder = tests / target.folder / "fuzz" / "seeds" / target.name;
    if (!PrepareFolder(folder))
        return 0;
    uint32_t written = 0;
    for (const uint32_t order : {MFile::kLittleEndian, MFile::kBigEndian}) {
        const char* orderName = order == MFile::kBigEndian ? "big" : "little";
        Bytes together = Start(target.framing, order);
        uint32_t inTogether = 0;
        for (uint32_t index = 0; index < target.families.size(); ++index) {
            const Family& family = target.families[index];
            const std::vector<Bytes>& found = recordsByType[family.type];
            for (size_t k = 0, kept = 0; k < found.size() && kept < kRecordsPerType; ++k) {
                if (found[k].size() > kLargestRecord)
                    continue;
                ++kept;
                const Bytes record = InOrder(family, found[k], order);
                Bytes seed = Start(target.framing, order);
                if (!Frame(target.framing, index, order, record, seed))
                    continue;
                const std::string name = TypeName(family.type) + "-" + std::to_string(k) + "-" + orderName;
                written += WriteSeed(folder, name, seed) ? 1 : 0;
                const bool oneRecordInput = target.framing == Framing::Kind || target.framing == Framing::KindOrder;
                if (kept == 1 && !oneRecordInput && Frame(target.framing, index, order, record, together))
                    ++inTogether;
            }
        }
        if (inTogether > 1)
            written += WriteSeed(folder, std::string("every-family-") + orderName, together) ? 1 : 0;
    }
    return written;
}

// The scenario records target reads the level progression first, then level records: each seed is the generated
// progression and one generated level, in one order.
uint32_t WriteScenarioRecords(const std::filesystem::path& tests)
{
    const std::filesystem::path folder = tests / "shell" / "fuzz" / "seeds" / "scenario_records_fuzzer";
    if (!PrepareFolder(folder))
        return 0;
    const Family progression = {GameLevelProgressionResource::kType, &recordLayout<GameLevelProgressionResource>};
    const Family level = {GameLevelPropertiesResource::kType, &recordLayout<GameLevelPropertiesResource>};
    const std::vector<Bytes>& progressions = recordsByType[progression.type];
    const std::vector<Bytes>& levels = recordsByType[level.type];
    uint32_t written = 0;
    for (const uint32_t order : {MFile::kLittleEndian, MFile::kBigEndian}) {
        for (size_t k = 0; !progressions.empty() && k < levels.size() && k < kRecordsPerType; ++k) {
            Bytes seed = Start(Framing::Length, order);
            if (!Frame(Framing::Length, 0, order, InOrder(progression, progressions[0], order), seed)
                || !Frame(Framing::Length, 0, order, InOrder(level, levels[k], order), seed))
                continue;
            const std::string name = TypeName(progression.type) + "-" + TypeName(level.type) + "-" + std::to_string(k)
                + (order == MFile::kBigEndian ? "-big" : "-little");
            written += WriteSeed(folder, name, seed) ? 1 : 0;
        }
    }
    return written;
}

// The saved-game and high-score records of the persistence target ([u16 length][u8 flags][record] after a first
// byte choosing the reader and the order), one default record of each in both orders.
uint32_t WritePersistence(const std::filesystem::path& tests)
{
    const std::filesystem::path folder = tests / "shell" / "fuzz" / "seeds" / "persistence_fuzzer";
    if (!PrepareFolder(folder))
        return 0;
    ScoreTablePropertiesResource table;
    ScoreTableManager::InitializeDefaultScoreTable(&table, "Kestrova Demo.kstv", "Kestrova Demo", 1, 2);
    SavedGamePropertiesResource game;
    (void)recordLayout<SavedGamePropertiesResource>.SetDefaults({reinterpret_cast<uint8_t*>(&game), sizeof(game)});
    game.header = ResourceVersionHeader::Make(SavedGamePropertiesResource::kType, ResourceVersionHeader::kFirstVersion);
    struct Record {
        const char* name;
        uint8_t path;
        const RecordLayout* layout;
        Bytes host;
    };
    const Record records[] = {
        {"saved-game", 0, &recordLayout<SavedGamePropertiesResource>,
         Bytes(reinterpret_cast<const uint8_t*>(&game), reinterpret_cast<const uint8_t*>(&game) + sizeof(game))},
        {"score-table", 2, &recordLayout<ScoreTablePropertiesResource>,
         Bytes(reinterpret_cast<const uint8_t*>(&table), reinterpret_cast<const uint8_t*>(&table) + sizeof(table))},
    };
    uint32_t written = 0;
    for (const Record& record : records) {
        for (const uint32_t order : {MFile::kLittleEndian, MFile::kBigEndian}) {
            Bytes body(record.host.size());
            (void)record.layout->WriteRecord(record.host, body, order);
            const bool other = order != MFile::hostEndianness;
            Bytes seed = {static_cast<uint8_t>(record.path << 1 | (other ? 1 : 0))};
            PutLength(seed, body.size());
            seed.push_back(0);
            seed.insert(seed.end(), body.begin(), body.end());
            const std::string name = std::string(record.name) + (order == MFile::kBigEndian ? "-big" : "-little");
            written += WriteSeed(folder, name, seed) ? 1 : 0;
        }
    }
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_seed_writer DATA TESTS\n");
        return 2;
    }
    const std::filesystem::path scenarios = std::filesystem::path(argv[1]) / "Scenarios";
    const std::filesystem::path tests = argv[2];
    for (const char* name : {"Kestrova Demo.kstv", "Kestrova Test.kstv"}) {
        if (!CollectScenario(scenarios / name)) {
            std::fprintf(stderr, "fuzz_seed_writer: cannot read %s\n", (scenarios / name).c_str());
            return 1;
        }
    }
    const std::vector<Target> targets = {
        {"bosses", "air_boss_records_fuzzer", Framing::FamilyLength, {Of<BossManager>()}},
        {"bosses", "ground_boss_records_fuzzer", Framing::FamilyLength, {Of<GroundBossManager>()}},
        {"ground", "air_barrier_records_fuzzer", Framing::FamilyLength, {Of<AirBarrierManager>()}},
        {"ground", "ground_records_fuzzer", Framing::FamilyLength, {Of<GroundUnitManager>()}},
        {"bosses", "snake_boss_records_fuzzer", Framing::FamilyLength, {Of<SnakeBossManager>()}},
        {"weapons", "weapons_records_fuzzer", Framing::FamilyLength,
         {Of<ProjectileManager>(), Of<EmitterManager>(), Of<WeaponManager>(), Of<TurretManager>(),
          Of<TentacleManager>()}},
        {"enemies", "enemy_records_fuzzer", Framing::Length, {Of<EnemyAircraftManager>()}},
        {"enemies", "enemy_rogue_records_fuzzer", Framing::Length, {Of<EnemyRogueManager>()}},
        {"enemies", "helicopter_records_fuzzer", Framing::Length, {Of<EnemyHelicopterManager>()}},
        {"player", "carrier_records_fuzzer", Framing::Length, {Of<CarrierManager>()}},
        {"player", "pickup_records_fuzzer", Framing::FamilyLength, {Of<GoodyManager>(), Of<TeleporterManager>()}},
        {"player", "player_records_fuzzer", Framing::FamilyLength,
         {Of<PlayerAircraftManager>(),
          {AircraftProgressionPropertiesResource::kType, &recordLayout<AircraftProgressionPropertiesResource>}}},
        {"effects", "effect_records_fuzzer", Framing::Selector,
         {Of<ParticleManager>(), Of<DebrisManager>(), Of<ExplosionManager>(), Of<CloudManager>()}},
        {"audio", "audio_record_fuzzer", Framing::KindOrder,
         {{0, nullptr},
          {MResource::MakeType("SEFF"), &recordLayout<SoundEffectPropertiesResourceHeader>},
          {MResource::MakeType("SCAT"), &recordLayout<SoundCategoryPropertiesResource>},
          {MResource::MakeType("MUTR"), &recordLayout<MusicTrackPropertiesResource>}}},
        {"map", "map_records_fuzzer", Framing::Kind,
         {{LayerRecordType::kBackground, nullptr}, {LayerRecordType::kTile, nullptr},
          {LayerRecordType::kType, nullptr}, {LayerRecordType::kExtra, nullptr},
          {LayerRecordType::kGroundUnit, nullptr}, {LayerRecordType::kAirBarrier, nullptr},
          {LayerRecordType::kBoss, nullptr}, {LayerRecordType::kParticle, nullptr},
          {LayerRecordType::kAmbientSound, nullptr},
          {MapPropertiesResource::kType, &recordLayout<MapPropertiesResource>}}},
    };
    for (const Target& target : targets) {
        const uint32_t written = WriteTarget(tests, target);
        std::printf("%-28s %u seeds\n", target.name, written);
    }
    std::printf("%-28s %u seeds\n", "scenario_records_fuzzer", WriteScenarioRecords(tests));
    std::printf("%-28s %u seeds\n", "persistence_fuzzer", WritePersistence(tests));
    return 0;
}
