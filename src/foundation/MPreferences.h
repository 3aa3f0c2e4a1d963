// The user's settings: a store of opaque 'PREF' records and custom resources kept in one container file.
#pragma once

#include "foundation/MPath.h"
#include "foundation/MString.h"
#include "foundation/ResourceManager.h"

#include <cstdint>
#include <functional>

class MResource;

// Each owner turns its settings into one 'PREF' record, stores it with AddPreferenceResource and reads it back
// with GetPreferenceResource; records are handed back exactly as stored (no frame, no byte-order change, no
// size check: each owner checks its own record). The pilots' 'THUM' thumbnails share the store and its ID space,
// are written with it, but are read back one at a time from the file as last saved (GetCustomResource).
//
// The file is kestrova.prefs in the preferences folder ($XDG_CONFIG_HOME/kestrova), an "MRsrc01" container in
// host byte order holding every resource of the store in ID order. It is read at start-up and written only by
// SavePreferencesFile, through a temporary file in the same folder that replaces the old file once it is
// completely written and flushed: a failed save leaves the old file as it was and answers false.
//
// One object for the run, the global `preferences`; MPreferences::preferences points at it. Main thread only.
class MPreferences : public ResourceManager {
public:
    static constexpr const char* kFileName = "kestrova.prefs";
    static constexpr uint32_t kFirstID = 1000;
    static constexpr uint32_t kLastID = 11000;
    static constexpr uint32_t kCapacity = 10000;

    MPreferences();
    ~MPreferences();

    // Once: keeps the file name, finds the preferences folder and initializes the 'PREF' store. A second call
    // answers true and changes nothing.
    [[nodiscard]] bool Initialize(const char* name);
    // Loads the file's 'PREF' records with IDs 1000 to 11000; false when there is no readable file yet.
    bool ReadPreferencesFile();
    bool SavePreferencesFile();
    // Stores a copy of `size` bytes as 'PREF' record `id`, replacing a stored resource with that ID.
    bool AddPreferenceResource(uint32_t id, const char* description, uint32_t size, const uint8_t* data);
    // The same over `size` bytes at `bytes` that the caller keeps alive and unmoved for as long as the store holds
    // the record, and changes only to store a new one: nothing is copied (the pilot records run to hundreds of
    // kilobytes), and the store never releases them.
    bool LendPreferenceResource(uint32_t id, const char* description, uint32_t size, uint8_t* bytes);
    // The bytes of the stored 'PREF' record `id` when it has this description and exactly `size` bytes, for its
    // owner to write the new record over in place: the same as storing it anew, without a second block (the
    // identity is brought up to date when the file is saved). Null otherwise: store the record as usual.
    [[nodiscard]] uint8_t* RewritablePreferenceResource(uint32_t id, const char* description, uint32_t size);
    // The stored record's bytes (owned by the store, valid until the record is replaced), its length in *size.
    [[nodiscard]] uint8_t* GetPreferenceResource(uint32_t id, uint32_t* size);
    // Stores a resource of any type, replacing one with its ID; on success the store owns it.
    bool AddCustomResource(MResource* resource);
    // A new resource read from the file as last saved, owned by the caller; null when absent.
    [[nodiscard]] MResource* GetCustomResource(uint32_t type, uint32_t id);

    [[nodiscard]] bool IsPreferencesInitialized() const { return initialised; }
    [[nodiscard]] const MPath& GetFolder() const { return folder; }

    static MPreferences* preferences;

private:
    // Puts a built resource in the store in place of one with its ID; on success the store owns it, else it is
    // deleted.
    // Both ways of storing a record share everything but how the new resource gets its bytes.
    bool CreateAndStoreResource(uint32_t id, uint32_t size, const std::function<bool(MResource&)>& fill);
    bool StoreResource(MResource* resource, uint32_t id, uint32_t size);

    bool initialised = false;
    MString fileName;
    MPath folder;
};

extern MPreferences preferences;
