// Reading, checking and the editor side of the sound category records.
#include "audio/SoundCategoryManager.h"

#include "audio/SoundEffectManager.h"
#include "foundation/Logger.h"
#include "foundation/MResource.h"
#include "foundation/PropertyRecordReader.h"
#include "foundation/ResourceListManager.h"

#include <cstring>
#include <memory>
#include <new>

// Describes the 'SCAT' records to the shared property record reader: their ID range, current
// version, 2088-byte size, field layout, the messages it logs and the two steps it calls back.
// Update and resolve name private members, which the header's friend declaration allows.
struct SoundCategoryFamily {
    static constexpr PropertyRecordFamily<SoundCategoryManager> family{
        .type = SoundCategoryPropertiesResource::kType,
        .firstID = SoundCategoryManager::kFirstID,
        .lastID = SoundCategoryManager::kLastID,
        .currentVersion = ResourceVersionHeader::kFirstVersion,
        .recordSize = SoundCategoryPropertiesResource::kSize,
        .layout = &recordLayout<SoundCategoryPropertiesResource>,
        .notInitializedMessage = "SoundCategoryManager object is not initialized.",
        .loadFailedMessage = "Could not load sound category resources from the resource file.",
        .referencesFailedMessage = "There were problems finding all the external references for the sound category.",
        .validatePointers = false,
        .update = &SoundCategoryManager::UpdateOlderRecord,
        .resolve = &SoundCategoryManager::ResolveReferences,
    };
};

// This is the one global store. Its constructor runs at dynamic initialization and registers it
// through the static pointer below. That pointer's nullptr value is set earlier by constant
// initialization, so the order of these two definitions does not undo the registration.
SoundCategoryManager soundCategoryManager;
SoundCategoryManager* SoundCategoryManager::soundCategoryManager = nullptr;

// Each new instance becomes the one the static pointer names and remembers the one it replaced, so
// instances nest.
SoundCategoryManager::SoundCategoryManager()
    : previousInstance(soundCategoryManager)
{
    soundCategoryManager = this;
}

SoundCategoryManager::~SoundCategoryManager()
{
    // The previous instance is restored only when this one is still current; an instance destroyed
    // out of order leaves the pointer alone.
    if (soundCategoryManager == this)
        soundCategoryManager = previousInstance;
}

bool SoundCategoryManager::Initialize()
{
    LOG_FUNCTION();
    // A second call fails and leaves the store as it was.
    if (IsInitialized()) {
        LOG_MESSAGE("SoundCategoryManager object is already initialized.");
        return LOG_FAILURE(false);
    }
    // Sets the store up for 'SCAT' records with IDs from 1000 and room for 200 of them.
    if (!ResourceManager::Initialize(SoundCategoryPropertiesResource::kType, kFirstID, kCapacity)) {
        LOG_VALUE("Could not initialize resource manager with %lld sound categories.", kCapacity);
        return LOG_FAILURE(false);
    }
    LOG_RETURN(true);
}

bool SoundCategoryManager::ReadSoundCategoryResources(MResourceFile* file)
{
    LOG_FUNCTION();
    // The shared reader does the work, guided by the family description above; the last argument
    // is left null.
    if (!PropertyRecordReader::ReadRecords(*this, SoundCategoryFamily::family, file, nullptr))
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

// Callers treat an empty span as failure, and each of the three checks logs why before returning
// it. GetSoundCategory, by contrast, checks only the index and logs nothing.
std::span<uint8_t> SoundCategoryManager::CheckedRecord(uint32_t index) const
{
    if (index >= GetResourceCount()) {
        LOG_VALUE("The sound category resource index %lld is too large.", index);
        LOG_VALUE("There are only %lld sound category resources.", GetResourceCount());
        return {};
    }
    const MResource* resource = GetResource(index);
    if (resource == nullptr) {
        LOG_VALUE("Unexpectedly found resource for sound category resource %lld was NULL.", index);
        return {};
    }
    if (resource->GetResourceDataPointer() == nullptr) {
        LOG_VALUE("Unexpectedly found resource data for sound category resource %lld was NULL.", index);
        return {};
    }
    return PropertyRecordReader::Record(*this, index);
}

bool SoundCategoryManager::FlipNecessaryBytes(uint32_t index)
{
    LOG_FUNCTION();
    const std::span<uint8_t> record = CheckedRecord(index);
    // An empty span stops before the layout is touched, so an index past the end, a missing
    // resource and missing data all fail here.
    if (record.empty()
        || !recordLayout<SoundCategoryPropertiesResource>.FlipBytes(record, ResourceVersionHeader::kSize))
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

bool SoundCategoryManager::UpdateSoundCategoryResource(uint32_t index)
{
    LOG_FUNCTION();
    // Nothing in the record changes here; the call only confirms that the record can be reached.
    if (CheckedRecord(index).empty())
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

bool SoundCategoryManager::UpdateOlderRecord(uint32_t index)
{
    if (!UpdateSoundCategoryResource(index))
        return false;
    // An older record keeps its three words whatever its length, but it must hold them; the reserved tail is
    // made up to the current length so that every later step reads within the record.
    MResource* resource = GetResource(index);
    // The three words end at byte 44. A 40-byte record cannot hold them and is refused. A 44-byte
    // one passes and is resized to 2088, and one of exactly 2088 needs no resize. A failed resize
    // gives false.
    if (resource->GetResourceLength() < SoundCategoryPropertiesResource::kMinimumSize)
        return false;
    return resource->GetResourceLength() == SoundCategoryPropertiesResource::kSize
        || resource->ResizeResource(SoundCategoryPropertiesResource::kSize);
}

bool SoundCategoryManager::ValidateSoundCategoryProperties(uint32_t index)
{
    LOG_FUNCTION();
    (void)UpdateExternalReferences();
    // The reference pass only logs unreachable records. The layout then clamps playMode and
    // secondModeWord to 1..2 and volumeSelector to 1..3, counting each change; a volumeSelector of
    // 5 becomes 3.
    const std::span<uint8_t> record = CheckedRecord(index);
    uint32_t corrections = 0;
    if (record.empty() || !recordLayout<SoundCategoryPropertiesResource>.Validate(record, &corrections))
        return LOG_FAILURE(false);
    // False covers both failure and a record that needed no change; true means at least one value
    // was brought into range.
    LOG_RETURN(corrections > 0);
}

bool SoundCategoryManager::UpdateExternalReferences()
{
    // Reports each index whose resource or data cannot be had but changes nothing, which is why
    // the result is always true.
    for (uint32_t index = 0; index < GetResourceCount(); ++index) {
        const MResource* resource = GetResource(index);
        if (resource == nullptr)
            LOG_VALUE("Could not obtain sound category resource %lld.", index);
        else if (resource->GetResourceDataPointer() == nullptr)
            LOG_VALUE("Could not obtain sound category resource data pointer %lld.", index);
    }
    return true;
}

const SoundCategoryPropertiesResource* SoundCategoryManager::GetSoundCategory(uint32_t index) const
{
    // An index out of range gives null without logging, unlike CheckedRecord.
    if (index >= GetResourceCount())
        return nullptr;
    return RecordLayout::View<SoundCategoryPropertiesResource>(
        std::span<const uint8_t>(PropertyRecordReader::Record(*this, index)));
}

void SoundCategoryManager::AddResourceListInfo(uint32_t listIndex, uint32_t categoryID)
{
    LOG_FUNCTION();
    // Both managers are reached through their static pointers. If either is missing, or the
    // category ID is not held or has no data, nothing is added.
    ResourceListManager* lists = ResourceListManager::resourceListManager;
    const SoundEffectManager* effects = SoundEffectManager::soundEffectManager;
    uint32_t categoryIndex = 0;
    if (lists == nullptr || effects == nullptr || !GetResourceIndex(categoryID, &categoryIndex)
        || GetResourceDataPointer(categoryIndex) == nullptr)
        LOG_RETURN();
    for (uint32_t index = 0; index < effects->GetResourceCount(); ++index) {
        const uint32_t effectID = effects->GetResourceIDFromIndex(index);
        // Effects whose IDs lie outside the categorized range are skipped before their record is
        // read.
        if (effectID < SoundEffectManager::kFirstCategorizedID || effectID > SoundEffectManager::kLastCategorizedID)
            continue;
        const SoundEffectPropertiesResourceHeader* effect = effects->GetSoundEffect(index);
        if (effect == nullptr)
            continue;
        // An effect is added once even when it names the category in more than one slot, because
        // the break ends the slot scan at the first match. For example, slots {1005, 1005, 0, 0}
        // for category 1005 give one list entry.
        for (const uint32_t slot : effect->soundCategoryIDs) {
            if (slot == categoryID) {
                (void)lists->AddResource(listIndex, SoundEffectPropertiesResourceHeader::kType, effectID, "sound",
                    categoryID);
                break;
            }
        }
    }
    LOG_EXIT();
}

uint32_t SoundCategoryManager::CreateNewDefaultSoundCategory(const char* name)
{
    LOG_FUNCTION();
    // Defaults fill each of the three words with 1; the frame is written afterwards with the type
    // and first version.
    SoundCategoryPropertiesResource record;
    (void)recordLayout<SoundCategoryPropertiesResource>.SetDefaults({reinterpret_cast<uint8_t*>(&record), sizeof(record)});
    record.header = ResourceVersionHeader::Make(SoundCategoryPropertiesResource::kType, ResourceVersionHeader::kFirstVersion);
    // The unique_ptr frees the resource on every failure below. Ownership passes to the store only
    // after AddResource succeeds, when release gives it up.
    auto resource = std::unique_ptr<MResource>(new (std::nothrow) MResource());
    if (resource == nullptr) {
        LOG_MESSAGE("Could not create a new sound category resource.");
        return LOG_FAILURE(0u);
    }
    // The resource gets the first free ID from 1000; what is returned is the store index, not this
    // ID.
    const uint32_t id = GetNextUnusedResourceID(kFirstID);
    if (!resource->CreateResource(SoundCategoryPropertiesResource::kType, id, name, sizeof(record),
            reinterpret_cast<const uint8_t*>(&record))) {
        LOG_MESSAGE("Could not create the resource data for the new sound category.");
        return LOG_FAILURE(0u);
    }
    uint32_t index = 0;
    if (!AddResource(resource.get(), &index)) {
        LOG_MESSAGE("Could not add new sound category resource to sound category list.");
        return LOG_FAILURE(0u);
    }
    (void)resource.release();
    LOG_VALUE("Number of sound category resources now %lld.", GetResourceCount());
    LOG_RETURN(index);
}

bool SoundCategoryManager::InitializeFromResource(MResource* resource, uint32_t* idOut)
{
    LOG_FUNCTION();
    if (resource == nullptr)
        return LOG_FAILURE(false);
    // Whatever ID the resource carried is replaced by the first free one from 1000 before it is
    // added.
    const uint32_t id = GetNextUnusedResourceID(kFirstID);
    resource->SetResourceID(id);
    if (!AddResource(resource))
        return LOG_FAILURE(false);
    // The ID is written out only after the add succeeds.
    if (idOut != nullptr)
        *idOut = id;
    LOG_RETURN(true);
}

bool SoundCategoryManager::DoesResourceAlreadyExist(const MResource* resource, uint32_t* idOut) const
{
    // A resource shorter than 44 bytes could not supply the three compared words, so it is never
    // reported as a match.
    if (resource == nullptr || resource->GetResourceDataPointer() == nullptr
        || resource->GetResourceLength() < SoundCategoryPropertiesResource::kMinimumSize)
        return false;
    for (uint32_t index = 0; index < GetResourceCount(); ++index) {
        const MResource* held = GetResource(index);
        // A match needs the same length, the same name and the same 12 bytes from offset 32. Those
        // are the three words after the 32-byte frame (44 minus 12); the reserved tail is not
        // compared. The first match's ID is reported.
        if (held == nullptr || held->GetResourceLength() != resource->GetResourceLength()
            || strcmp(held->GetResourceDescription(), resource->GetResourceDescription()) != 0
            || memcmp(held->GetResourceDataPointer() + 32, resource->GetResourceDataPointer() + 32, 12) != 0)
            continue;
        if (idOut != nullptr)
            *idOut = held->GetResourceID();
        return true;
    }
    return false;
}

void SoundCategoryManager::ProcessRecords()
{
    // Runs the reader's after-loading steps again on every record held, using the same family
    // description.
    PropertyRecordReader::ProcessRecords(*this, SoundCategoryFamily::family);
}
