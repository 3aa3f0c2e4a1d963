// Fuzz target: hostile game level records, level progressions and check records through their readers, and the
// run-time level built from whatever the level reader keeps.
#include "foundation/MFile.h"
#include "foundation/MResource.h"
#include "foundation/PropertyRecordReader.h"
#include "foundation/RandomNumber.h"
#include "shell/GameCheckManager.h"
#include "shell/GameLevel.h"
#include "shell/GameLevelManager.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// Input: a first byte choosing the data's byte order (bit 0) and whether frames are stamped valid (bit 1), then
// records of [u16 length][length bytes]: the first is the level progression, the next up to eight are level
// records (IDs 1000 on), and the bytes after them make a check record. After each run every held level record must
// be whole and within its limits, the progression's level count must name only leading entries, and the run-time
// level built from each record must keep its counts and queues within their arrays.

namespace {

void Require(bool condition)
{
    if (!condition)
        abort();
}

bool Terminated(const char* text, size_t size)
{
    return memchr(text, 0, size) != nullptr;
}

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    bool Next(std::vector<uint8_t>* out)
    {
        if (size - at < 2)
            return false;
        const size_t length = static_cast<size_t>(data[at]) | static_cast<size_t>(data[at + 1]) << 8;
        at += 2;
        const size_t taken = length < size - at ? length : size - at;
        out->assign(data + at, data + at + taken);
        at += taken;
        return true;
    }
};

void StampFrame(std::vector<uint8_t>& record, uint32_t type, bool bigEndian)
{
    if (record.size() < ResourceVersionHeader::kSize)
        return;
    ResourceVersionHeader frame = ResourceVersionHeader::Make(type, ResourceVersionHeader::kFirstVersion);
    std::vector<uint8_t> bytes(sizeof(frame));
    (void)recordLayout<ResourceVersionHeader>.WriteRecord({reinterpret_cast<const uint8_t*>(&frame), sizeof(frame)},
        bytes, bigEndian ? MFile::kBigEndian : MFile::kLittleEndian);
    memcpy(record.data(), bytes.data(), bytes.size());
}

void CheckLevels(GameLevelManager& manager)
{
    const RecordLayout& layout = recordLayout<GameLevelPropertiesResource>;
    for (uint32_t index = 0; index < manager.GetResourceCount(); ++index) {
        std::span<uint8_t> bytes = PropertyRecordReader::Record(manager, index);
        Require(bytes.size() == GameLevelPropertiesResource::kSize);
        GameLevelPropertiesResource* level = manager.GetGameLevel(index);
        Require(level != nullptr && level->header.IsValidFor(GameLevelPropertiesResource::kType));
        uint32_t corrections = 1;
        Require(layout.Validate(bytes, &corrections) && corrections == 0);
        Require(GameLevelManager::RepairGameLevel(*level) == 0);
        Require(Terminated(level->briefingText, sizeof(level->briefingText)));
        Require(level->billboardDisplayTimes[3] >= 1.0f && level->billboardDisplayTimes[3] <= 10.0f);

        static GameLevel running;
        RandomNumber::Seed(index);
        Require(running.ReloadLevelProperties(level));
        Require(running.enemyAircraft.number <= GameLevel::kAircraftEntries);
        uint32_t taken = 0;
        while (running.GetNextExtraEnemyAircraft(nullptr))
            Require(++taken <= 20u * GameLevelPropertiesResource::kMostUnitsPerEntry);
        Require(Terminated(running.startMovieName, sizeof(running.startMovieName)));
        (void)running.GetMinimumDestructionCompleted();
        (void)running.GetSummonSecondaryAircraft();
    }
    const GameLevelProgressionResource& progression = *manager.GetGameLevelProgression();
    Require(progression.numberLevels <= GameLevelProgressionResource::kMaximumLevels);
    for (uint32_t entry = 0; entry < progression.numberLevels; ++entry) {
        Require(progression.levels[entry].levelID != GameLevelPropertiesResource::kNone);
        Require(Terminated(progression.levels[entry].name, 256));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = gameLevelManager.Initialize() && gameCheckManager.Initialize();
    Require(ready);
    if (size < 1)
        return 0;
    const bool bigEndian = (data[0] & 1) != 0;
    const bool stamp = (data[0] & 2) != 0;
    MFile::currentEndianness = bigEndian ? MFile::kBigEndian : MFile::kLittleEndian;
    Reader reader {data + 1, size - 1};

    (void)gameLevelManager.DeleteResources(0, 0xFFFFFFFF);
    gameLevelManager.CreateNewDefaultGameLevelProgression();
    std::vector<uint8_t> record;
    if (reader.Next(&record))
        (void)gameLevelManager.LoadProgressionData(record.data(), static_cast<uint32_t>(record.size()));
    for (uint32_t id = 1000; id < 1008 && reader.Next(&record); ++id) {
        if (record.empty())
            continue;
        if (stamp)
            StampFrame(record, GameLevelPropertiesResource::kType, bigEndian);
        auto* resource = new MResource;
        if (!resource->CreateResource(GameLevelPropertiesResource::kType, id, "fuzz",
                                      static_cast<uint32_t>(record.size()), record.data())
            || !gameLevelManager.AddResourceSorted(resource))
            delete resource;
    }
    gameLevelManager.ProcessRecords();
    CheckLevels(gameLevelManager);

    if (reader.at < reader.size) {
        GameCheckPropertiesResource check {};
        const size_t length = reader.size - reader.at;
        memcpy(&check, reader.data + reader.at, length < sizeof(check) ? length : sizeof(check));
        const GameCheckManager::GameCheckScenarioType kind = GameCheckManager::KindOf(check);
        Require(static_cast<uint32_t>(kind) >= 1 && static_cast<uint32_t>(kind) <= 8);
    }
    MFile::currentEndianness = MFile::hostEndianness;
    return 0;
}
