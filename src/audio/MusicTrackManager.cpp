// Reading, resolving, checking and the editor side of the music track records.
#include "audio/MusicTrackManager.h"

#include "audio/SoundEffectManager.h"
#include "audio/SoundEffectPropertiesResourceHeader.h"
#include "foundation/Logger.h"
#include "foundation/MResource.h"
#include "foundation/MResourceIDTranslator.h"
#include "foundation/PropertyRecordReader.h"
#include "foundation/ResourceListManager.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

// The record's field layout, shared below by byte flipping, validation, defaults, ID translation
// and reference visits.
const RecordLayout& trackLayout = recordLayout<MusicTrackPropertiesResource>;

} // namespace

// Hands the shared PropertyRecordReader this type's resource type, ID range, record size, layout
// and messages, plus three hooks: UpdateMusicTrackResource, UpdateExternalReferences and
// ClearReserved.
struct MusicTrackFamily {
    static constexpr PropertyRecordFamily<MusicTrackManager> family{
        .type = MusicTrackPropertiesResource::kType,
        .firstID = MusicTrackManager::kFirstID,
        .lastID = MusicTrackManager::kLastID,
        .currentVersion = ResourceVersionHeader::kFirstVersion,
        .recordSize = MusicTrackPropertiesResource::kSize,
        .layout = &recordLayout<MusicTrackPropertiesResource>,
        .notInitializedMessage = "MusicTrackManager object is not initialized.",
        .loadFailedMessage = "Could not load music track resources from the resource file.",
        .referencesFailedMessage = "There were problems finding all the external references for the music track.",
        .update = &MusicTrackManager::UpdateMusicTrackResource,
        .resolve = &MusicTrackManager::UpdateExternalReferences,
        .validate = &MusicTrackManager::ClearReserved,
    };
};

MusicTrackManager musicTrackManager;
// Constant initialization sets this to null before the global's constructor runs, so the
// constructor's assignment is not overwritten.
MusicTrackManager* MusicTrackManager::musicTrackManager = nullptr;

// Each new manager becomes the singleton and remembers the one before; the destructor hands it
// back only if this one is still current, so nested instances unwind in order.
MusicTrackManager::MusicTrackManager()
    : previousInstance(musicTrackManager)
{
    musicTrackManager = this;
}

MusicTrackManager::~MusicTrackManager()
{
    if (musicTrackManager == this)
        musicTrackManager = previousInstance;
}

// The SoundEffectManager must exist first, as its pointer is taken here and later turns sound IDs
// into indexes; a second call fails rather than resetting the list.
bool MusicTrackManager::Initialize()
{
    LOG_FUNCTION();
    if (IsInitialized()) {
        LOG_MESSAGE("MusicTrackManager object is already initialized.");
        return LOG_FAILURE(false);
    }
    soundEffectManager = SoundEffectManager::soundEffectManager;
    if (soundEffectManager == nullptr) {
        LOG_MESSAGE("The SoundEffectManager singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    if (!ResourceManager::Initialize(MusicTrackPropertiesResource::kType, kFirstID, kCapacity))
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

// The reader does the loading through this type's family, including the hooks named there.
bool MusicTrackManager::ReadMusicTrackResources(MResourceFile* file, ResourceLoadCallback progress)
{
    LOG_FUNCTION();
    if (!PropertyRecordReader::ReadRecords(*this, MusicTrackFamily::family, file, progress))
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

// True only for a present record of at least the full record size, so views of every field stay
// inside its data.
bool MusicTrackManager::CheckedIndex(uint32_t index) const
{
    return index < GetResourceCount() && GetResource(index) != nullptr && GetResourceDataPointer(index) != nullptr
        && GetResourceDataLength(index) >= MusicTrackPropertiesResource::kSize;
}

const MusicTrackPropertiesResource* MusicTrackManager::GetMusicTrack(uint32_t index) const
{
    // Null past the last index; otherwise a view over the record bytes the reader returns.
    if (index >= GetResourceCount())
        return nullptr;
    return RecordLayout::View<MusicTrackPropertiesResource>(
        std::span<const uint8_t>(PropertyRecordReader::Record(*this, index)));
}

// Rewrites every checked record's four index arrays from its ID arrays. A found ID always wins; an
// empty slot becomes kNone quietly; an unknown ID, or any non-empty ID when there is no
// SoundEffectManager, also becomes kNone but is logged and makes the result false, while the pass
// goes on over the rest. MusicTrack::FillList drops kNone slots, so such chunks go unplayed.
bool MusicTrackManager::UpdateExternalReferences()
{
    LOG_FUNCTION();
    bool allFound = true;
    for (uint32_t index = 0; index < GetResourceCount(); ++index) {
        if (!CheckedIndex(index))
            continue;
        auto* track = RecordLayout::View<MusicTrackPropertiesResource>(PropertyRecordReader::Record(*this, index));
        // Pairs each ID array with its index array, count and message, so one loop covers all four
        // chunk types.
        struct List {
            const uint32_t* ids;
            uint32_t* indexes;
            uint32_t count;
            const char* message;
        };
        const List lists[] = {
            {track->introIDs, track->introIndexes, MusicTrackPropertiesResource::kIntroCount,
                "Could not get index for intro sound ID %lld."},
            {track->normalIDs, track->normalIndexes, MusicTrackPropertiesResource::kNormalCount,
                "Could not get index for normal sound ID %lld."},
            {track->bossIDs, track->bossIndexes, MusicTrackPropertiesResource::kBossCount,
                "Could not get index for boss sound ID %lld."},
            {track->escortIDs, track->escortIndexes, MusicTrackPropertiesResource::kEscortCount,
                "Could not get index for escort sound ID %lld."},
        };
        for (const List& list : lists) {
            for (uint32_t slot = 0; slot < list.count; ++slot) {
                uint32_t found = 0;
                if (soundEffectManager != nullptr && soundEffectManager->GetResourceIndex(list.ids[slot], &found)) {
                    list.indexes[slot] = found;
                } else if (list.ids[slot] == MusicTrackPropertiesResource::kNone) {
                    list.indexes[slot] = MusicTrackPropertiesResource::kNone; // an empty slot asks for nothing
                } else {
                    list.indexes[slot] = MusicTrackPropertiesResource::kNone;
                    LOG_VALUE(list.message, list.ids[slot]);
                    allFound = false;
                }
            }
        }
    }
    if (!allFound) {
        LOG_MESSAGE("There were problems finding all the external references for the music track.");
        return LOG_FAILURE(false);
    }
    LOG_RETURN(true);
}

bool MusicTrackManager::FlipNecessaryBytes(uint32_t index)
{
    // False for a record that fails CheckedIndex; otherwise whatever the layout's flip reports.
    if (!CheckedIndex(index))
        return false;
    return trackLayout.FlipBytes(PropertyRecordReader::Record(*this, index), ResourceVersionHeader::kSize);
}

// The family's update hook: accepts any present record and changes nothing; unlike CheckedIndex it
// does not look at the length.
bool MusicTrackManager::UpdateMusicTrackResource(uint32_t index)
{
    return index < GetResourceCount() && GetResource(index) != nullptr && GetResourceDataPointer(index) != nullptr;
}

void MusicTrackManager::ClearReserved(uint32_t index)
{
    // The family's validate hook: zeroes the reserved bytes of a checked record only.
    if (!CheckedIndex(index))
        return;
    auto* track = RecordLayout::View<MusicTrackPropertiesResource>(PropertyRecordReader::Record(*this, index));
    memset(track->reserved, 0, sizeof(track->reserved));
}

// Resolves every record first, ignoring that result, then lets the layout correct this record's
// fields. The result is true when at least one correction was made, not when the record was valid:
// a record the layout leaves unchanged gives false.
bool MusicTrackManager::ValidateMusicTrackProperties(uint32_t index)
{
    (void)UpdateExternalReferences();
    if (!CheckedIndex(index))
        return false;
    uint32_t corrections = 0;
    (void)trackLayout.Validate(PropertyRecordReader::Record(*this, index), &corrections);
    ClearReserved(index);
    return corrections > 0;
}

uint32_t MusicTrackManager::CreateNewDefaultMusicTrack(const char* name, uint32_t firstID)
{
    LOG_FUNCTION();
    // Starts from the layout's defaults and a first-version header.
    MusicTrackPropertiesResource track;
    (void)trackLayout.SetDefaults({reinterpret_cast<uint8_t*>(&track), sizeof(track)});
    track.header = ResourceVersionHeader::Make(MusicTrackPropertiesResource::kType, ResourceVersionHeader::kFirstVersion);
    // The unique_ptr frees the resource on each failure return; once AddResource succeeds it is
    // released rather than freed here.
    auto resource = std::unique_ptr<MResource>(new (std::nothrow) MResource());
    if (resource == nullptr)
        return LOG_FAILURE(0u);
    if (!resource->CreateResource(MusicTrackPropertiesResource::kType, GetNextUnusedResourceID(firstID), name,
            sizeof(track), reinterpret_cast<const uint8_t*>(&track))) {
        LOG_MESSAGE("Could not create the resource data for the new music track resource.");
        return LOG_FAILURE(0u);
    }
    uint32_t index = 0;
    if (!AddResource(resource.get(), &index)) {
        LOG_MESSAGE("Could not add new music track resource to music track list.");
        return LOG_FAILURE(0u);
    }
    (void)resource.release();
    ValidateResourcePointers();
    (void)UpdateExternalReferences();
    LOG_VALUE("Number of music track resources now %lld.", GetResourceCount());
    LOG_RETURN(index);
}

bool MusicTrackManager::DoesResourceAlreadyExist(const MResource* resource, uint32_t* idOut) const
{
    if (resource == nullptr || resource->GetResourceDataPointer() == nullptr
        || resource->GetResourceLength() < MusicTrackPropertiesResource::kSize)
        return false;
    // The 144 ID and index words lie from byte 32 to byte 608.
    constexpr size_t kWordsBegin = 32;
    // Two resources match when their lengths, descriptions and these 576 bytes agree; the version
    // header before byte 32 and anything after byte 608 are not compared. The first match's ID is
    // reported.
    constexpr size_t kWordsLength = 144 * 4;
    for (uint32_t index = 0; index < GetResourceCount(); ++index) {
        const MResource* held = GetResource(index);
        if (held == nullptr || held->GetResourceLength() != resource->GetResourceLength()
            || strcmp(held->GetResourceDescription(), resource->GetResourceDescription()) != 0
            || memcmp(held->GetResourceDataPointer() + kWordsBegin, resource->GetResourceDataPointer() + kWordsBegin,
                   kWordsLength) != 0)
            continue;
        if (idOut != nullptr)
            *idOut = held->GetResourceID();
        return true;
    }
    return false;
}

bool MusicTrackManager::InitializeFromResource(MResource* resource, uint32_t* idOut, uint32_t firstID)
{
    if (resource == nullptr)
        return false;
    // The ID is set before the add, so a failed add still leaves the resource carrying the new ID;
    // idOut is written only on success.
    const uint32_t id = GetNextUnusedResourceID(firstID);
    resource->SetResourceID(id);
    if (!AddResource(resource))
        return false;
    if (idOut != nullptr)
        *idOut = id;
    return true;
}

void MusicTrackManager::TranslateResourceIDs(MResource* resource) const
{
    MResourceIDTranslator::TranslateRecordIDs(trackLayout, resource);
}

// Adds each ID the layout marks as a reference to list listID, labelled as coming from music track
// trackID; an absent list manager or an unknown or short track adds nothing.
void MusicTrackManager::AddResourceListInfo(uint32_t listID, uint32_t trackID) const
{
    ResourceListManager* lists = ResourceListManager::resourceListManager;
    uint32_t index = 0;
    if (lists == nullptr || !GetResourceIndex(trackID, &index) || !CheckedIndex(index))
        return;
    (void)trackLayout.VisitReferences(PropertyRecordReader::Record(*this, index), [&](uint32_t type, uint32_t& id) {
        (void)lists->AddResource(listID, type, id, "music track", trackID);
    });
}

void MusicTrackManager::ProcessRecords()
{
    // Hands the whole list to the shared reader with this type's family.
    PropertyRecordReader::ProcessRecords(*this, MusicTrackFamily::family);
}
