// The preferences store: 'PREF' records and custom resources, read at start-up, saved safely at quit.
#include "foundation/MPreferences.h"

#include "foundation/Logger.h"
#include "foundation/MResource.h"
#include "foundation/MResourceFile.h"

#include <cstring>
#include <new>

// Initialised to null as a constant before any constructor runs, so the global object's
// constructor below can set it without having it overwritten afterwards.
MPreferences* MPreferences::preferences = nullptr;
// The one store for the run; constructing it points MPreferences::preferences at it.
MPreferences preferences;

namespace {

// The 'PREF' type tags every record, sets up the resource manager's store and is written as the
// file type code on save.
constexpr uint32_t kPreferenceType = MResource::MakeType("PREF");
constexpr uint32_t kCreatorCode = MResource::MakeType("KSTV");

} // namespace

MPreferences::MPreferences()
{
    // Each construction points the static at the newest object.
    preferences = this;
}

MPreferences::~MPreferences()
{
    initialised = false;
    // Cleared only when it still points here, so destroying some other object leaves the pointer
    // on the live store.
    if (preferences == this)
        preferences = nullptr;
}

bool MPreferences::Initialize(const char* name)
{
    LOG_FUNCTION();
    // A repeated call touches neither fileName nor folder.
    if (initialised) {
        LOG_MESSAGE("The preferences file is already initialized.");
        LOG_RETURN(true);
    }
    if (name == nullptr) {
        LOG_MESSAGE("The preferences file name was NULL.");
        return LOG_FAILURE(false);
    }
    // The name is kept even when a later step fails; initialised then stays false, so every other
    // operation refuses until a call succeeds.
    fileName = name;
    if (!folder.InitializePathToPreferencesDirectory()) {
        LOG_MESSAGE("Could not initialize path to the preferences directory.");
        return LOG_FAILURE(false);
    }
    // The base store is set up only when it is not already: type 'PREF', IDs from 1000, room for
    // 10000 records. An already initialised manager keeps its own settings.
    if (!ResourceManager::IsInitialized() && !ResourceManager::Initialize(kPreferenceType, kFirstID, kCapacity)) {
        LOG_MESSAGE("Could not initialize the preferences file resource manager successfully.");
        return LOG_FAILURE(false);
    }
    initialised = true;
    LOG_RETURN(true);
}

bool MPreferences::ReadPreferencesFile()
{
    LOG_FUNCTION();
    MResourceFile container;
    // initialised is tested first, so an uninitialised folder or file name is never used to open a
    // file.
    if (!initialised || !container.OpenResourceFile(&folder, fileName.Data())) {
        LOG_MESSAGE("Could not open existing preferences resource file.");
        return LOG_FAILURE(false);
    }
    // The container is closed whether or not loading worked; its close result is ignored because
    // the file was only read.
    const bool loaded = AddResourcesFromFile(&container, kFirstID, kLastID, nullptr);
    (void)container.CloseResourceFile();
    if (!loaded) {
        LOG_MESSAGE("Could not read the preferences resources.");
        return LOG_FAILURE(false);
    }
    LOG_RETURN(true);
}

bool MPreferences::SavePreferencesFile()
{
    LOG_FUNCTION();
    MResourceFile container;
    // Set before the file is created so the new container carries these codes.
    container.creatorCode = kCreatorCode;
    container.fileTypeCode = kPreferenceType;
    if (!initialised || !container.CreateResourceFile(&folder, fileName.Data())) {
        LOG_MESSAGE("Could not create new preferences resource file.");
        return LOG_FAILURE(false);
    }
    if (!AddResourcesToResourceFile(&container)) {
        // Leaving the container unclosed abandons its temporary file: a partial store never replaces the old file.
        LOG_MESSAGE("Could not add preferences resource to resource file.");
        return LOG_FAILURE(false);
    }
    // Only a successful close puts the new file in place of the old one; a failure here leaves the
    // old file as it was.
    if (!container.CloseResourceFile()) {
        LOG_MESSAGE("Could not write the preferences resource file.");
        return LOG_FAILURE(false);
    }
    LOG_RETURN(true);
}

bool MPreferences::AddPreferenceResource(uint32_t id, const char* description, uint32_t size, const uint8_t* data)
{
    LOG_FUNCTION();
    // The lambda captures by reference and is called before this function returns, so id,
    // description, size and data are still alive when it runs.
    const bool stored = CreateAndStoreResource(id, size, [&](MResource& resource) {
        return resource.CreateResource(kPreferenceType, id, description, size, data);
    });
    LOG_RETURN(stored ? true : LOG_FAILURE(false));
}

bool MPreferences::LendPreferenceResource(uint32_t id, const char* description, uint32_t size, uint8_t* bytes)
{
    LOG_FUNCTION();
    // Unlike AddPreferenceResource, the resource is built over the caller's bytes rather than a
    // copy of them.
    const bool stored = CreateAndStoreResource(id, size, [&](MResource& resource) {
        return resource.CreateResourceOver(kPreferenceType, id, description, size, bytes);
    });
    LOG_RETURN(stored ? true : LOG_FAILURE(false));
}

bool MPreferences::CreateAndStoreResource(uint32_t id, uint32_t size, const std::function<bool(MResource&)>& fill)
{
    if (!initialised) {
        LOG_MESSAGE("The preferences object has not been initialized.");
        return false;
    }
    // nothrow new, so an allocation failure answers false instead of throwing.
    MResource* resource = new (std::nothrow) MResource;
    if (resource == nullptr) {
        LOG_VALUE("Could not create new resource for preference ID %d.", id);
        return false;
    }
    // A resource that could not be filled is deleted here; past this point StoreResource decides
    // its fate.
    if (!fill(*resource)) {
        delete resource;
        LOG_VALUE("Could not create new new resource for preference ID %d.", id);
        LOG_VALUE("Size of preference information is %d bytes.", size);
        return false;
    }
    return StoreResource(resource, id, size);
}

bool MPreferences::StoreResource(MResource* resource, uint32_t id, uint32_t size)
{
    // A failed delete is only logged, and the new resource is still added.
    if (!DeleteResource(id, true))
        LOG_VALUE("The preference resource with ID %d could not be deleted.", id);
    // On failure the resource is deleted here, so after any false answer the caller holds nothing
    // to free.
    if (!AddResourceSorted(resource)) {
        delete resource;
        LOG_VALUE("Could not add resource for preference ID %d.", id);
        LOG_VALUE("Size of preference information is %d bytes.", size);
        return false;
    }
    return true;
}

uint8_t* MPreferences::RewritablePreferenceResource(uint32_t id, const char* description, uint32_t size)
{
    const MResource* resource = initialised ? GetResourceFromResourceID(id) : nullptr;
    // All checks must pass: a record stored with 64 bytes but asked for with size 80 gives null,
    // and the caller stores anew. Descriptions are compared only up to kMaxDescriptionLength
    // characters.
    if (resource == nullptr || resource->GetResourceType() != kPreferenceType || resource->GetResourceLength() != size
        || description == nullptr
        || strncmp(resource->GetResourceDescription(), description, MResource::kMaxDescriptionLength) != 0)
        return nullptr;
    return resource->GetResourceDataPointer();
}

uint8_t* MPreferences::GetPreferenceResource(uint32_t id, uint32_t* size)
{
    LOG_FUNCTION();
    if (!initialised) {
        LOG_MESSAGE("The preferences object has not been initialized.");
        return LOG_FAILURE(nullptr);
    }
    if (!ResourceExists(id)) {
        LOG_VALUE("The preference resource with ID %d does not exist.", id);
        return LOG_FAILURE(nullptr);
    }
    uint32_t index = 0;
    // The index, not the ID, is what the data pointer and length are fetched by.
    if (!GetResourceIndex(id, &index)) {
        LOG_VALUE("Could not get resource index for resource ID %d.", id);
        return LOG_FAILURE(nullptr);
    }
    uint8_t* data = GetResourceDataPointer(index);
    if (data == nullptr) {
        LOG_VALUE("The pointer to preference resource %d was NULL.", id);
        return LOG_FAILURE(nullptr);
    }
    // size may be null when the caller needs only the bytes.
    if (size != nullptr)
        *size = GetResourceDataLength(index);
    LOG_RETURN(data);
}

bool MPreferences::AddCustomResource(MResource* resource)
{
    LOG_FUNCTION();
    if (!initialised) {
        LOG_MESSAGE("The preferences object has not been initialized.");
        return LOG_FAILURE(false);
    }
    if (resource == nullptr)
        return LOG_FAILURE(false);
    const uint32_t id = resource->GetResourceID();
    // Handing back a resource the store already holds must not destroy it on the way.
    if (GetResourceFromResourceID(id) == resource)
        LOG_RETURN(true);
    if (!DeleteResource(id, true))
        LOG_VALUE("The preference resource with ID %d could not be deleted.", id);
    // Unlike StoreResource, a failed add does not delete the resource: the store owns it only on
    // success.
    if (!AddResourceSorted(resource)) {
        LOG_VALUE("Could not add custom resource with ID %d.", id);
        return LOG_FAILURE(false);
    }
    LOG_RETURN(true);
}

MResource* MPreferences::GetCustomResource(uint32_t type, uint32_t id)
{
    LOG_FUNCTION();
    MResourceFile container;
    // This reads the file on disk, not the store in memory, so resources added since the last save
    // are not found here.
    if (!initialised || !container.OpenResourceFile(&folder, fileName.Data())) {
        LOG_MESSAGE("Could not open existing preferences resource file.");
        return LOG_FAILURE(nullptr);
    }
    MResource* resource = container.GetResource(type, id);
    (void)container.CloseResourceFile();
    LOG_RETURN(resource);
}
