// The sprite store: the sorted table of loaded sheets, its loads, deletions, lookups and queries.
#include "display/SpriteManager.h"

#include "display/SpriteImage.h"
#include "display/SpriteSheetHeader.h"

#include "foundation/Logger.h"
#include "foundation/MResource.h"
#include "foundation/MResourceFile.h"
#include "foundation/MString.h"
#include "foundation/ResourceListManager.h"

#include <cstring>
#include <new>

// The store every caller reaches through SpriteManager::spriteManager or the extern global.
SpriteManager spriteManager;
// An address constant, so the pointer is set at constant initialisation, before this store's
// constructor has run.
SpriteManager* SpriteManager::spriteManager = &::spriteManager;

namespace {

// The header's creation date and resource ID texts, which differ between two builds of the same sheet.
constexpr uint32_t kBuildTextsStart = offsetof(SpriteSheetHeader, created);
constexpr uint32_t kBuildTextsEnd = offsetof(SpriteSheetHeader, format);

// A new sheet for table position `position`, filled by `initialize`; null, logged, when it cannot be allocated or
// `initialize` refuses (the sheet is then deleted).
template <typename Initialize>
SpriteImage* NewSpriteImage(uint32_t position, uint32_t id, Initialize initialize)
{
    // The nothrow form gives null instead of throwing, so the loads can report a failed allocation
    // as a plain false.
    auto* image = new (std::nothrow) SpriteImage;
    if (image == nullptr) {
        LOG_VALUE("Could not allocate sprite number %d.", position);
        return nullptr;
    }
    if (!initialize(image)) {
        LOG_VALUE("Could not initialize sprite image %d.", position);
        LOG_VALUE("Trying to initialize sprite with resource ID %d.", id);
        // The half-built sheet is destroyed here, so a caller that receives null never holds a
        // sheet to clean up.
        delete image;
        return nullptr;
    }
    return image;
}

} // namespace

SpriteManager::SpriteManager()
{
    // Rebinds the shared pointer to whichever store was constructed last.
    spriteManager = this;
}

SpriteManager::~SpriteManager()
{
    // Memory only: at exit the OpenGL context may already be gone, so no texture is touched.
    if (table != nullptr) {
        // Only slots below count hold sheets; Initialize and DeleteSprite keep the rest null.
        for (uint32_t index = 0; index < count; ++index)
            delete table[index];
        delete[] table;
    }
    table = nullptr;
    count = 0;
    initialized = false;
    // Only the store that the pointer names clears it, so destroying some other store leaves the
    // shared pointer set.
    if (spriteManager == this)
        spriteManager = nullptr;
}

bool SpriteManager::Initialize()
{
    LOG_FUNCTION();
    // A second call is refused rather than allocating a new table over the one that holds the
    // sheets.
    if (initialized) {
        LOG_MESSAGE("SpriteManager object is already initialized.");
        return LOG_FAILURE(false);
    }
    // The trailing () value-initialises the array, so every slot starts null.
    table = new (std::nothrow) SpriteImage*[kCapacity]();
    if (table == nullptr) {
        LOG_VALUE("Could not allocate space for %d pointers to SpriteImage objects.", kCapacity);
        return LOG_FAILURE(false);
    }
    LOG_MESSAGE("DebugNew: Validating pointer for sprite array.");
    count = 0;
    initialized = true;
    LOG_RETURN(true);
}

bool SpriteManager::HasTable() const
{
    if (!initialized) {
        LOG_MESSAGE("The sprite manager is not initialized yet.");
        return false;
    }
    if (table == nullptr) {
        LOG_MESSAGE("The sprite array has not been allocated yet.");
        return false;
    }
    return true;
}

bool SpriteManager::HasSprites() const
{
    if (!HasTable())
        return false;
    if (count == 0) {
        LOG_MESSAGE("There are no sprites in the list.");
        return false;
    }
    return true;
}

bool SpriteManager::ReadyToLoad() const
{
    if (!HasTable())
        return false;
    if (count >= kCapacity) {
        LOG_VALUE("The sprite table is full: %d sprites are loaded.", count);
        return false;
    }
    return true;
}

uint32_t SpriteManager::LowerBound(uint32_t id) const
{
    uint32_t low = 0;
    uint32_t high = count;
    while (low < high) {
        // Low plus half the gap cannot overflow; with IDs 10, 20, 30 and id 25: middle 1 (20 < 25,
        // low 2), middle 2 (30 not below, high 2), result 2.
        const uint32_t middle = low + (high - low) / 2;
        if (table[middle]->resourceID < id)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

uint32_t SpriteManager::InsertionPosition(uint32_t id) const
{
    return LowerBound(id);
}

void SpriteManager::InsertAt(uint32_t position, SpriteImage* image)
{
    // Shifts from the end downwards, so no sheet is overwritten before it moves; count 3 and
    // position 1: slot 3 takes slot 2, slot 2 takes slot 1, the new sheet fills slot 1 and count
    // becomes 4. Every caller checks ReadyToLoad first, so slot count exists.
    for (uint32_t index = count; index > position; --index)
        table[index] = table[index - 1];
    table[position] = image;
    ++count;
}

bool SpriteManager::ScanForID(uint32_t id) const
{
    // Linear and null-tolerant, unlike LowerBound, which reads the ID of every slot it visits.
    for (uint32_t index = 0; index < count; ++index) {
        if (table[index] != nullptr && table[index]->resourceID == id)
            return true;
    }
    return false;
}

bool SpriteManager::InitializeNewSprite(MResourceFile* file, uint32_t id)
{
    LOG_FUNCTION();
    if (!ReadyToLoad())
        return LOG_FAILURE(false);
    // Duplicate IDs are refused because the halving search and InsertAt rely on strictly ascending
    // IDs.
    if (SpriteExists(id)) {
        LOG_VALUE("Trying to load another sprite with resource ID %d.", id);
        return LOG_FAILURE(false);
    }
    // Found before the sheet is built, so the failure log can name the slot the sheet would have
    // taken.
    const uint32_t position = InsertionPosition(id);
    SpriteImage* image =
        NewSpriteImage(position, id, [&](SpriteImage* made) { return made->InitializeFromFile(file, id); });
    if (image == nullptr)
        return LOG_FAILURE(false);
    InsertAt(position, image);
    LOG_RETURN(true);
}

bool SpriteManager::InitializeNewSprites(MResourceFile* file, uint32_t firstID, uint32_t lastID,
                                         ProgressFunction progress)
{
    LogScope logScope_("InitializeAllSprites", __FILE__, __LINE__);
    if (!HasTable())
        return LOG_FAILURE(false);
    if (file == nullptr) {
        LOG_MESSAGE("The resource file pointer is NULL.");
        return LOG_FAILURE(false);
    }
    // The loop ends at the largest SPRT ID the container holds in the range, not at lastID; when
    // that is below firstID the loop does not run.
    const uint32_t largest = file->GetLargestResourceIDInRange(SpriteSheetHeader::kResourceType, firstID, lastID);
    uint32_t attempted = 0;
    // 64 bits: a range that ends at the largest 32-bit ID must still end.
    for (uint64_t id = firstID; id <= largest; ++id) {
        const auto resourceID = static_cast<uint32_t>(id);
        if (!file->ResourceExists(SpriteSheetHeader::kResourceType, resourceID))
            continue;
        // A failed single load does not stop the pass; it reaches the progress callback only as
        // loaded false.
        const bool loaded = InitializeNewSprite(file, resourceID);
        if (progress != nullptr)
            progress(attempted, resourceID, loaded);
        // Counts only IDs the container holds, so the callback's first argument skips gaps in the
        // ID range.
        ++attempted;
    }
    LOG_RETURN(true);
}

bool SpriteManager::InitializeNewSpriteFromData(const uint8_t* block, uint32_t length, uint32_t id)
{
    LOG_FUNCTION();
    if (!ReadyToLoad())
        return LOG_FAILURE(false);
    if (ScanForID(id)) {
        LOG_VALUE("Trying to load another sprite with resource ID %d.", id);
        return LOG_FAILURE(false);
    }
    const uint32_t position = InsertionPosition(id);
    SpriteImage* image =
        NewSpriteImage(position, id, [&](SpriteImage* made) { return made->InitializeFromMemory(block, length); });
    if (image == nullptr)
        return LOG_FAILURE(false);
    // Set after the block is read, so the sheet is listed under the caller's ID whatever the block
    // initialised.
    image->resourceID = id;
    // Without its resource the sheet still draws; only the copy that tools write out is missing.
    (void)image->ConvertToResource(id, image->name.Data());
    InsertAt(position, image);
    LOG_RETURN(true);
}

bool SpriteManager::InitializeNewSpriteFromPointer(SpriteImage* image)
{
    LOG_FUNCTION();
    if (image == nullptr) {
        LOG_MESSAGE("The sprite image pointer is NULL.");
        return LOG_FAILURE(false);
    }
    if (!ReadyToLoad())
        return LOG_FAILURE(false);
    if (ScanForID(image->resourceID)) {
        LOG_VALUE("Trying to load another sprite with resource ID %d.", image->resourceID);
        return LOG_FAILURE(false);
    }
    // From here the table owns the sheet; after any earlier false the caller still does.
    InsertAt(InsertionPosition(image->resourceID), image);
    LOG_RETURN(true);
}

bool SpriteManager::InitializeNewSpriteFromResource(MResource* source, uint32_t requestedID, uint32_t* idUsed)
{
    LOG_FUNCTION();
    if (source == nullptr) {
        LOG_MESSAGE("The resource pointer is NULL.");
        return LOG_FAILURE(false);
    }
    if (!ReadyToLoad()) {
        // Ownership of source passes in on entry, so each early refusal destroys it.
        delete source;
        return LOG_FAILURE(false);
    }
    const uint32_t id = GetNextUnusedResourceID(requestedID);
    // 0 is also the answer of an exhausted search, so it counts as failure only when 0 was not
    // asked for; requesting 5 with 5 and 6 loaded yields 7.
    if (id == 0 && requestedID != 0) {
        LOG_MESSAGE("No unused resource ID was found.");
        delete source;
        return LOG_FAILURE(false);
    }
    // Renumbered before the sheet reads it, so the sheet and the table agree on the ID.
    source->SetResourceID(id);
    const uint32_t position = InsertionPosition(id);
    // The sheet takes the resource over once it tries to initialise from it; until then it is still ours.
    bool handedOver = false;
    SpriteImage* image = NewSpriteImage(position, id, [&](SpriteImage* made) {
        handedOver = true;
        return made->InitializeFromResource(source);
    });
    if (image == nullptr) {
        // Once the lambda has run, the source belongs to the sheet, so it is not deleted here a
        // second time.
        if (!handedOver)
            delete source;
        return LOG_FAILURE(false);
    }
    image->resourceID = id;
    // A sheet reduced while loading has let its resource go; give it one again.
    if (image->resource == nullptr)
        (void)image->ConvertToResource(id, image->name.Data());
    InsertAt(position, image);
    // Written only on success.
    if (idUsed != nullptr)
        *idUsed = id;
    LOG_RETURN(true);
}

bool SpriteManager::DeleteSprite(uint32_t id, bool deleteImage)
{
    LOG_FUNCTION();
    if (!HasSprites())
        return LOG_FAILURE(false);
    uint32_t index = 0;
    // An ID that is not loaded is no failure worth a line: the range deletion passes over such IDs.
    if (!GetSpriteImageIndex(id, &index))
        LOG_RETURN(false);

    LOG_VALUE("Proceeding with deletion of sprite with resource ID %d.", id);
    // Without deleteImage the sheet is only unlisted; its memory and texture stay with whoever
    // holds it.
    if (deleteImage) {
        LOG_MESSAGE("Deleting the sprite resource itself.");
        table[index]->DeleteSpriteResource();
        LOG_MESSAGE("Deleting the sprite pointed at from the sprite pointer list.");
        delete table[index];
    }
    // Closes the gap: deleting index 1 of four sheets moves slots 2 and 3 down one.
    for (uint32_t moved = index; moved + 1 < count; ++moved)
        table[moved] = table[moved + 1];
    --count;
    // The vacated last slot is nulled, keeping every slot at or above count null.
    table[count] = nullptr;
    LOG_VALUE("Total number of sprites left: %d", count);
    LOG_RETURN(true);
}

bool SpriteManager::DeleteSprites(uint32_t firstID, uint32_t lastID)
{
    LOG_FUNCTION();
    if (!HasSprites())
        return LOG_FAILURE(false);
    LOG_VALUE("Starting resource ID for deletion: %d", firstID);
    LOG_VALUE("Ending   resource ID for deletion: %d", lastID);
    // The loaded IDs of the range in ascending order; each deletion closes the gap at the same index.
    const uint32_t index = LowerBound(firstID);
    while (index < count && table[index]->resourceID <= lastID)
        (void)DeleteSprite(table[index]->resourceID, true);
    LOG_RETURN(true);
}

bool SpriteManager::GetSpriteImageIndex(uint32_t id, uint32_t* index) const
{
    if (!Usable() || count == 0)
        return false;
    const uint32_t found = LowerBound(id);
    // LowerBound gives the slot where the ID would sit; only an equal ID there means it is loaded.
    if (found >= count || table[found]->resourceID != id)
        return false;
    if (index != nullptr)
        *index = found;
    return true;
}

SpriteImage* SpriteManager::GetSpriteFromResourceID(uint32_t id) const
{
    if (id == kNoResourceID)
        return nullptr;
    uint32_t index = 0;
    return GetSpriteImageIndex(id, &index) ? table[index] : nullptr;
}

bool SpriteManager::SpriteExists(uint32_t id) const
{
    return GetSpriteImageIndex(id, nullptr);
}

bool SpriteManager::IsSpriteMissing(uint32_t id) const
{
    if (id == kNoResourceID || SpriteExists(id))
        return false;
    const ResourceListManager* list = ResourceListManager::resourceListManager;
    // Without a resource list every unloaded ID counts as missing.
    return list == nullptr || !list->IsListedForUnloadedLevel(SpriteSheetHeader::kResourceType, id);
}

SpriteImage* SpriteManager::GetSpriteImage(uint32_t index) const
{
    return Usable() && index < count ? table[index] : nullptr;
}

bool SpriteManager::GetSpriteTextureID(uint32_t index, uint32_t* textureID) const
{
    if (!Usable() || index >= count || textureID == nullptr)
        return false;
    *textureID = table[index]->texture;
    return true;
}

SpriteImage* SpriteManager::GetNthSpriteFromResourceID(uint32_t id, uint32_t lastID, uint32_t n) const
{
    if (!Usable())
        return nullptr;
    uint32_t index = 0;
    // An unloaded ID counts from the start of the table, not from where it would sit.
    if (!GetSpriteImageIndex(id, &index))
        index = 0;
    // Widened so that index plus n cannot wrap round to a small index.
    const uint64_t place = static_cast<uint64_t>(index) + n;
    if (place >= count || table[place]->resourceID > lastID)
        return nullptr;
    return table[place];
}

uint32_t SpriteManager::GetSpriteCountInRange(uint32_t firstID, uint32_t lastID) const
{
    if (!Usable() || count == 0 || firstID > lastID)
        return 0;
    uint32_t found = 0;
    // Sorted IDs make the first one above lastID the end of the range, so the walk stops there.
    for (uint32_t index = LowerBound(firstID); index < count && table[index]->resourceID <= lastID; ++index)
        ++found;
    return found;
}

uint32_t SpriteManager::GetSmallestResourceID() const
{
    return Usable() && count > 0 ? table[0]->resourceID : 0;
}

uint32_t SpriteManager::GetLargestResourceID() const
{
    return Usable() && count > 0 ? table[count - 1]->resourceID : 0;
}

uint32_t SpriteManager::GetLargestResourceIDInRange(uint32_t firstID, uint32_t lastID) const
{
    if (!Usable() || count == 0 || firstID > lastID)
        return 0;
    // The last sheet whose ID is at most lastID, when it lies in the range.
    const uint32_t after = lastID == UINT32_MAX ? count : LowerBound(lastID + 1);
    if (after == 0 || table[after - 1]->resourceID < firstID)
        return 0;
    return table[after - 1]->resourceID;
}

uint64_t SpriteManager::GetTotalVRAMInRange(uint32_t firstID, uint32_t lastID) const
{
    if (!Usable() || count == 0 || firstID > lastID)
        return 0;
    uint64_t total = 0;
    for (uint32_t index = LowerBound(firstID); index < count && table[index]->resourceID <= lastID; ++index)
        total += table[index]->textureBytes;
    return total;
}

uint32_t SpriteManager::GetSpriteIndexInRange(uint32_t id, uint32_t firstID, uint32_t lastID) const
{
    if (!Usable() || count == 0 || id <= firstID)
        return 0;
    // With IDs 10, 20, 30, firstID 5, id 25 and lastID 40: the largest in [25, 40] is 30, so the
    // result is the count in [5, 24], which is 2.
    if (GetLargestResourceIDInRange(id, lastID) < firstID)
        return 0;
    return GetSpriteCountInRange(firstID, id - 1);
}

uint32_t SpriteManager::GetNextUnusedResourceID(uint32_t startID) const
{
    if (!Usable())
        return 0;
    uint64_t candidate = startID;
    // The sorted table is walked from the first ID at or above the start: each loaded ID in a row pushes it on.
    for (uint32_t index = LowerBound(startID); index < count && table[index]->resourceID == candidate; ++index)
        ++candidate;
    // A run that reaches the largest 32-bit ID leaves no unused ID above it, reported as 0.
    return candidate > UINT32_MAX ? 0 : static_cast<uint32_t>(candidate);
}

uint32_t SpriteManager::GetNextUnusedResourceIDRange(uint32_t startID, uint32_t n) const
{
    if (!Usable())
        return 0;
    uint32_t candidate = GetNextUnusedResourceID(startID);
    if (n == 0)
        return candidate;
    // Each failed attempt moves the candidate past at least one loaded ID, so count + 1 attempts
    // are enough to pass all of them.
    for (uint32_t attempt = 0; attempt <= count; ++attempt) {
        // A run that would pass the largest 32-bit ID cannot fit, reported as 0.
        if (static_cast<uint64_t>(candidate) + n - 1 > UINT32_MAX)
            return 0;
        const uint32_t lastOfRun = candidate + n - 1;
        // With 5, 6, 8 loaded, start 5 and n 2: candidate 7, the run 7 to 8 holds 8, the search
        // resumes from 8 and finds 9; 9 to 10 is empty, so 9 is returned.
        if (GetSpriteCountInRange(candidate, lastOfRun) == 0)
            return candidate;
        // The candidate itself is free, so the last used ID of the run lies above it.
        candidate = GetNextUnusedResourceID(GetLargestResourceIDInRange(candidate, lastOfRun));
        if (candidate == 0)
            return 0;
    }
    return 0;
}

bool SpriteManager::DoesResourceAlreadyExist(const MResource* candidate, uint32_t firstID, uint32_t lastID,
                                             uint32_t* id) const
{
    if (!Usable() || candidate == nullptr || firstID > lastID)
        return false;
    const uint32_t length = candidate->GetResourceLength();
    const uint8_t* bytes = candidate->GetResourceDataPointer();
    if (bytes == nullptr)
        return false;
    for (uint32_t index = LowerBound(firstID); index < count && table[index]->resourceID <= lastID; ++index) {
        const MResource* held = table[index]->resource;
        // A block of another length cannot match, so only same-length blocks are compared.
        if (held == nullptr || held->GetResourceLength() != length || held->GetResourceDataPointer() == nullptr)
            continue;
        const uint8_t* other = held->GetResourceDataPointer();
        // Clamped to the length, so a block shorter than the skipped span's start is compared
        // whole.
        const uint32_t headStart = length < kBuildTextsStart ? length : kBuildTextsStart;
        if (memcmp(bytes, other, headStart) != 0)
            continue;
        // The tail is compared only when the block reaches past the skipped span; a block ending
        // inside it is decided by the head alone.
        if (length > kBuildTextsEnd && memcmp(bytes + kBuildTextsEnd, other + kBuildTextsEnd, length - kBuildTextsEnd) != 0)
            continue;
        if (id != nullptr)
            *id = table[index]->resourceID;
        return true;
    }
    return false;
}

bool SpriteManager::GetResourceByName(const char* spriteName, uint32_t* id, uint32_t* index) const
{
    if (!Usable() || spriteName == nullptr)
        return false;
    // The table is sorted by ID, not by name, so names need a full scan and the smallest matching
    // ID wins.
    for (uint32_t place = 0; place < count; ++place) {
        const SpriteImage* image = table[place];
        if (image == nullptr) {
            LOG_ASSERT("Resource was unexpectedly undefined.");
            continue;
        }
        // A copy is stripped, so the sheet's own name keeps its trailing blanks.
        MString trimmed = image->name;
        trimmed.Strip(' ', MString::kStripEnd);
        if (trimmed == spriteName) {
            if (id != nullptr)
                *id = image->resourceID;
            if (index != nullptr)
                *index = place;
            return true;
        }
    }
    return false;
}
