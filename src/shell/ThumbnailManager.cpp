// The 'THUM' store: adding pictures, the preferences round trip and reading score pictures from a file.
#include "shell/ThumbnailManager.h"

#include "shell/Thumbnail.h"

#include "foundation/Logger.h"
#include "foundation/MPreferences.h"
#include "foundation/MResource.h"
#include "foundation/MResourceFile.h"
#include "foundation/ResourceVersionHeader.h"

#include <cstring>
#include <new>
#include <vector>

// The pointer is constant-initialized to null before any dynamic initialization, so the global's
// constructor below sets it without being overwritten.
ThumbnailManager* ThumbnailManager::thumbnailManager = nullptr;
ThumbnailManager thumbnailManager;

namespace {

constexpr uint32_t kThumbnailType = MResource::MakeType("THUM");
constexpr const char* kDescription = "Thumbnail Image";

} // namespace

ThumbnailManager::ThumbnailManager()
{
    thumbnailManager = this;
}

ThumbnailManager::~ThumbnailManager()
{
    // Only the registered object clears the pointer, so destroying another instance leaves the
    // global's registration intact.
    if (thumbnailManager == this)
        thumbnailManager = nullptr;
}

bool ThumbnailManager::Initialize()
{
    LOG_FUNCTION();
    // A second call fails rather than re-creating the base store.
    if (managerInitialized) {
        LOG_MESSAGE("ThumbnailManager object is already initialized.");
        return LOG_FAILURE(false);
    }
    // The capacity is 17 pilot IDs plus 2000 score IDs, 2017 in all, starting at ID 10000.
    if (!ResourceManager::Initialize(kThumbnailType, kFirstID, kCapacity)) {
        LOG_VALUE("Could not initialize resource manager with %d thumbnail.", kCapacity);
        return LOG_FAILURE(false);
    }
    managerInitialized = true;
    LOG_RETURN(true);
}

uint32_t ThumbnailManager::AddThumbnailResource(uint32_t id, const Thumbnail* picture, uint32_t firstFreeID)
{
    LOG_FUNCTION();
    if (picture == nullptr || !picture->HasImage())
        LOG_RETURN(kNoResourceID);
    // An ID already held is reused, so the new picture replaces the old one; any other ID is
    // ignored in favour of the first unused ID from firstFreeID.
    const uint32_t chosen = ResourceExists(id) ? id : GetNextUnusedResourceID(firstFreeID);
    std::vector<uint8_t> data;
    if (!managerInitialized || !picture->StoreResourceData(&data))
        return LOG_FAILURE(0u);
    // The frame overwrites the zeroed bytes that StoreResourceData leaves in front of the pixels.
    const ResourceVersionHeader frame = ResourceVersionHeader::Make(kThumbnailType, kCurrentVersion);
    memcpy(data.data(), &frame, sizeof(frame));
    auto* resource = new (std::nothrow) MResource;
    if (resource == nullptr
        || !resource->CreateResource(kThumbnailType, chosen, kDescription, static_cast<uint32_t>(data.size()),
            data.data())) {
        // Deleting a null pointer does nothing, so this path covers both a failed allocation and a
        // failed creation.
        delete resource;
        LOG_VALUE("Could not create the thumbnail resource %d.", chosen);
        return LOG_FAILURE(0u);
    }
    (void)DeleteResource(chosen, true);
    // Any picture under the chosen ID was deleted just before, so the ID is never held twice. If
    // adding fails, the former picture is already gone.
    if (!AddResourceSorted(resource)) {
        delete resource;
        LOG_VALUE("Could not add the thumbnail resource %d.", chosen);
        return LOG_FAILURE(0u);
    }
    LOG_RETURN(chosen);
}

bool ThumbnailManager::GetThumbnailsFromPreferences(uint32_t firstID, uint32_t lastID)
{
    LOG_FUNCTION();
    MPreferences* preferences = MPreferences::preferences;
    if (preferences == nullptr) {
        LOG_MESSAGE("The MPreferences singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    // If lastID is 0xFFFFFFFF, ++id wraps to 0, and the id >= firstID test then ends the loop.
    for (uint32_t id = firstID; id >= firstID && id <= lastID; ++id) {
        // The loop treats the returned resource as its own: the store takes it, or it is deleted
        // below. Failed IDs are logged, but the result stays true.
        MResource* resource = preferences->GetCustomResource(kThumbnailType, id);
        if (resource == nullptr)
            continue;
        (void)DeleteResource(id, true);
        if (!AddResourceSorted(resource)) {
            LOG_VALUE("Could not add the thumbnail resource %d.", id);
            delete resource;
        }
    }
    LOG_RETURN(true);
}

bool ThumbnailManager::AddThumbnailsToPreferences(uint32_t firstID, uint32_t lastID)
{
    LOG_FUNCTION();
    MPreferences* preferences = MPreferences::preferences;
    if (preferences == nullptr) {
        LOG_MESSAGE("The MPreferences singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    bool added = true;
    // The loop continues past a failed ID, and only the result records the failure.
    for (uint32_t id = firstID; id >= firstID && id <= lastID; ++id) {
        const MResource* held = GetResourceFromResourceID(id);
        if (held == nullptr) {
            // A photograph retired since the last save must not come back from the store.
            const MResource* stale = preferences->GetResourceFromResourceID(id);
            // Only a 'THUM' under that ID is removed, so a preference resource of another type
            // that shares the ID stays.
            if (stale != nullptr && stale->GetResourceType() == kThumbnailType)
                (void)preferences->DeleteResource(id, true);
            continue;
        }
        // The preferences receive a copy, so the store keeps its own picture.
        auto* copy = new (std::nothrow) MResource(*held);
        if (copy == nullptr || !copy->IsInitialized() || !preferences->AddCustomResource(copy)) {
            delete copy;
            LOG_VALUE("Could not add the thumbnail resource %d to the preferences.", id);
            added = false;
        }
    }
    LOG_RETURN(added);
}

bool ThumbnailManager::ReadThumbnailResource(MResourceFile* file, uint32_t id)
{
    LOG_FUNCTION();
    if (!managerInitialized) {
        LOG_MESSAGE("ThumbnailManager object is not initialized.");
        return LOG_FAILURE(false);
    }
    // A picture already held wins over the file, and nothing is read.
    if (ResourceExists(id))
        LOG_RETURN(true);
    uint32_t index = kNoIndex;
    if (!AddResourceFromFile(file, id, &index, nullptr) || index == kNoIndex) {
        LOG_MESSAGE("Could not load thumbnail resources from the resource file.");
        return LOG_FAILURE(false);
    }
    // The frame is checked first. A Deleted verdict ends the read, and an Older one is passed
    // through the update step before the pointer, byte-order and reference passes.
    const FrameVerdict verdict = CheckRecordFrame(index, kThumbnailType, kCurrentVersion);
    if (verdict == FrameVerdict::Deleted)
        return LOG_FAILURE(false);
    if (verdict == FrameVerdict::Older)
        (void)UpdateThumbnailResource(index);
    ValidateResourcePointers();
    (void)FlipNecessaryBytes(index);
    if (!UpdateExternalReferences())
        LOG_MESSAGE("There were problems finding all the external references for the thumbnail.");
    // A picture whose payload has no valid size is removed here, so the store never keeps an
    // unreadable picture.
    if (!ValidateThumbnailProperties(index))
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

bool ThumbnailManager::ReadThumbnailResources(MResourceFile* file, uint32_t firstID, uint32_t lastID)
{
    bool allRead = true;
    for (uint32_t id = firstID; id >= firstID && id <= lastID; ++id) {
        // IDs the file lacks are skipped without counting as failures; a null file goes straight
        // to ReadThumbnailResource, which reports each ID.
        if (file != nullptr && !file->ResourceExists(kThumbnailType, id))
            continue;
        // The read is evaluated before `allRead`, so one failure does not stop later IDs from
        // loading.
        allRead = ReadThumbnailResource(file, id) && allRead;
    }
    return allRead;
}

bool ThumbnailManager::InitializeFromResource(MResource* resource, uint32_t* id, uint32_t firstFreeID)
{
    LOG_FUNCTION();
    if (resource == nullptr)
        return LOG_FAILURE(false);
    // The resource's own ID is replaced. If adding fails, the store does not take the resource,
    // and it keeps the new ID.
    const uint32_t chosen = GetNextUnusedResourceID(firstFreeID);
    resource->SetResourceID(chosen);
    if (!AddResourceSorted(resource))
        return LOG_FAILURE(false);
    if (id != nullptr)
        *id = chosen;
    LOG_RETURN(true);
}

// An index passes only when it is in range and both its resource and its data are present.
bool ThumbnailManager::CheckIndex(uint32_t index)
{
    if (index >= GetResourceCount()) {
        LOG_VALUE("The thumbnail resource index %d is too large.", index);
        LOG_VALUE("There are only %d thumbnail resources.", GetResourceCount());
        return false;
    }
    if (GetResource(index) == nullptr) {
        LOG_VALUE("Unexpectedly found resource for thumbnail resource %d was NULL.", index);
        return false;
    }
    if (GetResourceDataPointer(index) == nullptr) {
        LOG_VALUE("Unexpectedly found resource data for thumbnail resource %d was NULL.", index);
        return false;
    }
    return true;
}

// No older frame layout is converted; the update only checks the index.
bool ThumbnailManager::UpdateThumbnailResource(uint32_t index)
{
    return CheckIndex(index);
}

bool ThumbnailManager::FlipNecessaryBytes(uint32_t index)
{
    // The pixels are bytes: nothing to convert.
    return CheckIndex(index);
}

bool ThumbnailManager::ValidateThumbnailProperties(uint32_t index)
{
    if (!CheckIndex(index))
        return false;
    const uint32_t length = GetResourceDataLength(index);
    // The length test mirrors Thumbnail::InitializeFromResource, so every picture kept here can
    // later be turned into a Thumbnail.
    if (length <= Thumbnail::kHeaderSize || !Thumbnail::PayloadFormat(length - Thumbnail::kHeaderSize, nullptr, nullptr)) {
        LOG_VALUE("The thumbnail data of %d bytes has no picture size.", length);
        DeleteRecordAtIndex(index);
        return false;
    }
    return true;
}

bool ThumbnailManager::UpdateExternalReferences()
{
    // Pictures refer to nothing else, so this pass only logs missing entries and always returns
    // true.
    for (uint32_t index = 0; index < GetResourceCount(); ++index) {
        if (GetResource(index) == nullptr)
            LOG_VALUE("Could not obtain thumbnail resource %d.", index);
        else if (GetResourceDataPointer(index) == nullptr)
            LOG_VALUE("Could not obtain thumbnail resource data pointer %d.", index);
    }
    return true;
}
