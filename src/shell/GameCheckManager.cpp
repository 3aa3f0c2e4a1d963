// The scenario check record: reading a file's stamp, keeping the loaded one and writing it for the editor side.
#include "shell/GameCheckManager.h"

#include "shell/Scenario.h"

#include "foundation/Logger.h"
#include "foundation/MFile.h"
#include "foundation/MResource.h"
#include "foundation/MResourceFile.h"

#include <cstring>
#include <memory>
#include <new>

// The constructor of the global instance below sets this, and the destructor clears it only while
// it still names that object.
GameCheckManager* GameCheckManager::gameCheckManager = nullptr;
GameCheckManager gameCheckManager;

namespace {

using Record = GameCheckPropertiesResource;
// The same field layout flips the words of a read record and writes a record out.
const RecordLayout& layout = recordLayout<Record>;

// The record of `file` in host order, or false when the file has none or one that is not exactly 848 bytes long:
// such a record is never read, and the scenario counts as having no record.
bool ReadRecord(MResourceFile* file, Record* out)
{
    if (file == nullptr)
        return false;
    const std::unique_ptr<MResource> resource(file->GetResource(Record::kType, Record::kResourceID));
    if (resource == nullptr)
        return false;
    // A record of any length other than Record::kSize is rejected before any copy, so out is never
    // partly filled.
    if (resource->GetResourceLength() != Record::kSize || resource->GetResourceDataPointer() == nullptr) {
        LOG_VALUE("The scenario check record is %d bytes long and is not used.", resource->GetResourceLength());
        return false;
    }
    memcpy(out, resource->GetResourceDataPointer(), Record::kSize);
    std::span<uint8_t> bytes(reinterpret_cast<uint8_t*>(out), Record::kSize);
    // The frame is neither converted nor examined; only the body's words are.
    (void)layout.FlipBytes(bytes, ResourceVersionHeader::kSize);
    return true;
}

void CopyStamp(char (&stamp)[256], const MString& text)
{
    // Zeroing first and copying at most 255 bytes leaves a terminator and zero padding, so the
    // saved bytes carry no stale text.
    memset(stamp, 0, sizeof(stamp));
    strncpy(stamp, text.Data(), sizeof(stamp) - 1);
}

} // namespace

GameCheckManager::GameCheckManager()
{
    gameCheckManager = this;
}

GameCheckManager::~GameCheckManager()
{
    initialized = 0;
    if (gameCheckManager == this)
        gameCheckManager = nullptr;
}

bool GameCheckManager::Initialize()
{
    LOG_FUNCTION();
    scenario = Scenario::scenario;
    if (scenario == nullptr) {
        LOG_MESSAGE("The Scenario singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    // A fresh record carries the current date and time and kind 4, and is not playable.
    MakeDefaultRecord(record);
    scenarioType = GameCheckScenarioType::kKind4;
    initialized = 1;
    playable = 0;
    LOG_RETURN(true);
}

void GameCheckManager::MakeDefaultRecord(Record& newRecord)
{
    memset(&newRecord, 0, sizeof(newRecord));
    newRecord.header = ResourceVersionHeader::Make(Record::kType, ResourceVersionHeader::kFirstVersion);
    newRecord.playable = 0;
    SetKindFlags(newRecord, GameCheckScenarioType::kKind4);
    const Scenario::ScenarioDate now = Scenario::CurrentDate();
    newRecord.year = now.year;
    newRecord.month = now.month;
    newRecord.day = now.day;
    newRecord.hour = now.hour;
    newRecord.minute = now.minute;
    newRecord.second = now.second;
}

GameCheckManager::GameCheckScenarioType GameCheckManager::KindOf(const Record& checked)
{
    // If the first four flags are 0 and kindFlags5To8[2] == 1, the result is kind 7. Where several
    // flags are 1, the lowest number wins; with none equal to 1, the result is kind 4.
    for (uint32_t flag = 0; flag < 4; ++flag) {
        if (checked.kindFlags1To4[flag] == 1)
            return static_cast<GameCheckScenarioType>(flag + 1);
    }
    for (uint32_t flag = 0; flag < 4; ++flag) {
        if (checked.kindFlags5To8[flag] == 1)
            return static_cast<GameCheckScenarioType>(flag + 5);
    }
    return GameCheckScenarioType::kKind4;
}

void GameCheckManager::SetKindFlags(Record& changed, GameCheckScenarioType kind)
{
    // Only the flag matching the kind is set. A number outside 1..8 leaves all eight clear, which
    // KindOf reads back as kind 4.
    const uint32_t number = static_cast<uint32_t>(kind);
    for (uint32_t flag = 0; flag < 4; ++flag) {
        changed.kindFlags1To4[flag] = number == flag + 1 ? 1 : 0;
        changed.kindFlags5To8[flag] = number == flag + 5 ? 1 : 0;
    }
}

bool GameCheckManager::IsScenarioPlayable(MResourceFile* file, GameCheckScenarioType* kind) const
{
    LOG_FUNCTION();
    if (initialized == 0) {
        LOG_MESSAGE("GameCheckManager object is not initialized.");
        return LOG_FAILURE(false);
    }
    // A file without a usable record counts as not playable, with kind 4.
    bool isPlayable = false;
    GameCheckScenarioType found = GameCheckScenarioType::kKind4;
    auto fileRecord = std::make_unique<Record>();
    if (ReadRecord(file, fileRecord.get())) {
        // Only the exact value 1 counts as playable.
        isPlayable = fileRecord->playable == 1;
        found = KindOf(*fileRecord);
    }
    if (kind != nullptr)
        *kind = found;
    LOG_RETURN(isPlayable);
}

bool GameCheckManager::ValidateGameCheckProperties()
{
    // Forces a terminator into stamps taken from a file; always returns true.
    record.fileNameStamp[sizeof(record.fileNameStamp) - 1] = 0;
    record.nameStamp[sizeof(record.nameStamp) - 1] = 0;
    return true;
}

void GameCheckManager::StampRecord()
{
    if (scenario == nullptr)
        return;
    // Empty stamps are filled first, so a new record takes the scenario's names without counting
    // as a mismatch.
    if (record.fileNameStamp[0] == 0)
        CopyStamp(record.fileNameStamp, scenario->fileName);
    if (record.nameStamp[0] == 0)
        CopyStamp(record.nameStamp, scenario->name);
    // The names are cut to 255 characters, the most a stamp holds with its terminator, before they
    // are compared.
    MString fileNameCut(scenario->fileName);
    fileNameCut.Truncate(255);
    MString nameCut(scenario->name);
    nameCut.Truncate(255);
    // A record stamped for another scenario loses its kind: scenarioType falls back to kind 4 and
    // both stamps are rewritten.
    if (fileNameCut != record.fileNameStamp || nameCut != record.nameStamp) {
        scenarioType = GameCheckScenarioType::kKind4;
        CopyStamp(record.fileNameStamp, scenario->fileName);
        CopyStamp(record.nameStamp, scenario->name);
    }
}

bool GameCheckManager::ReadGameCheckPropertiesResource(MResourceFile* file)
{
    LOG_FUNCTION();
    if (initialized == 0) {
        LOG_MESSAGE("GameCheckManager object is not initialized.");
        return LOG_FAILURE(false);
    }
    // When the file has no record, the current one is kept rather than reset; a record that cannot
    // be used is replaced by a default.
    if (file != nullptr && file->ResourceExists(Record::kType, Record::kResourceID)) {
        auto fileRecord = std::make_unique<Record>();
        if (ReadRecord(file, fileRecord.get()))
            record = *fileRecord;
        else
            MakeDefaultRecord(record);
    }
    (void)ValidateGameCheckProperties();
    playable = record.playable == 1 ? 1 : 0;
    // The file's kind is not kept: the flags and scenarioType restart at kind 4, whatever the file
    // held.
    SetKindFlags(record, GameCheckScenarioType::kKind4);
    scenarioType = GameCheckScenarioType::kKind4;
    StampRecord();
    LOG_RETURN(true);
}

bool GameCheckManager::SaveGameCheckPropertiesResource(MResourceFile* file)
{
    LOG_FUNCTION();
    // Any non-zero playable value is stored as 1.
    record.playable = playable != 0 ? 1 : 0;
    SetKindFlags(record, scenarioType);
    (void)ValidateGameCheckProperties();
    StampRecord();
    // The flags are set again because StampRecord may have reset scenarioType to kind 4.
    SetKindFlags(record, scenarioType);
    auto resource = std::unique_ptr<MResource>(new (std::nothrow) MResource);
    if (resource == nullptr) {
        LOG_MESSAGE("Could not create a new game check resource.");
        return LOG_FAILURE(false);
    }
    auto bytes = std::make_unique<uint8_t[]>(Record::kSize);
    const std::span<const uint8_t> source(reinterpret_cast<const uint8_t*>(&record), Record::kSize);
    // The words are written in host byte order, which is the writer's order inside the file.
    if (!layout.WriteRecord(source, {bytes.get(), Record::kSize}, MFile::hostEndianness)
        || !resource->CreateResource(Record::kType, Record::kResourceID, Record::kDescription, Record::kSize,
                                     bytes.get())) {
        LOG_MESSAGE("Could not create the resource data for the game check.");
        return LOG_FAILURE(false);
    }
    // A null file fails only at this point, after the resource data has been built.
    if (file == nullptr || !file->AddNewResource(resource.get())) {
        LOG_MESSAGE("Could not add the game check resource to the resource file.");
        return LOG_FAILURE(false);
    }
    LOG_RETURN(true);
}
