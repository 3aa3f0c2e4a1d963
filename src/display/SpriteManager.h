// The sprite store: every loaded sprite sheet in one table sorted by resource ID, loaded and deleted by ID range.
#pragma once

#include <cstdint>

class MResource;
class MResourceFile;
class SpriteImage;

// Owns every sheet in its table: sheets it created and sheets handed to InitializeNewSpriteFromPointer. Slots 0
// to count - 1 hold the sheets in strictly ascending resource-ID order, never null, never two with one ID; the
// table holds at most kCapacity and a load into a full table is refused. A sheet's index is its rank among the
// loaded IDs, so it changes whenever a sheet with a smaller ID is loaded or deleted. Lookups are a halving search
// with no allocation and no logging. The sheets' textures are released by DeleteSprite and DeleteSprites (which
// need the game's OpenGL context); the destructor frees memory only. Main thread only.
class SpriteManager {
public:
    static constexpr uint32_t kCapacity = 2000;
    // The resource ID that stands for no image everywhere.
    static constexpr uint32_t kNoResourceID = 99999999;

    // Called by InitializeNewSprites after each sheet it tried: the number tried before it, its ID, whether it loaded.
    using ProgressFunction = void (*)(uint32_t count, uint32_t resourceID, bool loaded);

    SpriteManager();
    ~SpriteManager();
    SpriteManager(const SpriteManager&) = delete;
    SpriteManager& operator=(const SpriteManager&) = delete;

    [[nodiscard]] bool Initialize();

    // The "SPRT" resource with that ID from an open container.
    [[nodiscard]] bool InitializeNewSprite(MResourceFile* file, uint32_t id);
    // Every "SPRT" resource of the container within [firstID, lastID]; true whatever the single loads did.
    bool InitializeNewSprites(MResourceFile* file, uint32_t firstID, uint32_t lastID, ProgressFunction progress);
    // A block in memory, copied; the sheet keeps an "SPRT" resource made from it, described by the sheet's name.
    [[nodiscard]] bool InitializeNewSpriteFromData(const uint8_t* block, uint32_t length, uint32_t id);
    // A sheet built elsewhere, under the ID it holds; the store owns it once it is listed.
    [[nodiscard]] bool InitializeNewSpriteFromPointer(SpriteImage* image);
    // Renumbers `source` to the first unused ID at or above `requestedID` and builds a sheet from it. The store
    // takes `source` over in every case (it is destroyed when the load fails).
    [[nodiscard]] bool InitializeNewSpriteFromResource(MResource* source, uint32_t requestedID, uint32_t* idUsed);
    // Unlists the sheet; with deleteImage also releases its texture and block and destroys it (otherwise it goes
    // back to whoever handed it in). False when the store is unusable or empty, or the ID is not loaded.
    bool DeleteSprite(uint32_t id, bool deleteImage);
    bool DeleteSprites(uint32_t firstID, uint32_t lastID);

    [[nodiscard]] bool GetSpriteImageIndex(uint32_t id, uint32_t* index) const;
    // Null for kNoResourceID (without searching) and for an ID that is not loaded.
    [[nodiscard]] SpriteImage* GetSpriteFromResourceID(uint32_t id) const;
    [[nodiscard]] bool SpriteExists(uint32_t id) const;
    // True when a reference to the sheet finds nothing it could have now: not the none ID, not loaded, and not
    // still to come with a level of the scenario's resource list that is not loaded yet (that level's load
    // resolves the references again). Reference passes report only these sheets missing.
    [[nodiscard]] bool IsSpriteMissing(uint32_t id) const;
    [[nodiscard]] SpriteImage* GetSpriteImage(uint32_t index) const;
    [[nodiscard]] bool GetSpriteTextureID(uint32_t index, uint32_t* textureID) const;
    // The sheet n places after the one with that ID (after index 0 when the ID is not loaded); null past the end
    // of the table or above lastID.
    [[nodiscard]] SpriteImage* GetNthSpriteFromResourceID(uint32_t id, uint32_t lastID, uint32_t n) const;

    [[nodiscard]] uint32_t GetSpriteCountInRange(uint32_t firstID, uint32_t lastID) const;
    [[nodiscard]] uint32_t GetSmallestResourceID() const;
    [[nodiscard]] uint32_t GetLargestResourceID() const;
    [[nodiscard]] uint32_t GetLargestResourceIDInRange(uint32_t firstID, uint32_t lastID) const;
    // Texture bytes of the sheets in the range.
    [[nodiscard]] uint64_t GetTotalVRAMInRange(uint32_t firstID, uint32_t lastID) const;
    // How many loaded IDs lie in [firstID, id - 1]; 0 when id <= firstID or nothing is loaded in [id, lastID].
    [[nodiscard]] uint32_t GetSpriteIndexInRange(uint32_t id, uint32_t firstID, uint32_t lastID) const;
    [[nodiscard]] uint32_t GetNextUnusedResourceID(uint32_t startID) const;
    // The first ID at or above startID that begins a run of n unused IDs; 0 when none is found.
    [[nodiscard]] uint32_t GetNextUnusedResourceIDRange(uint32_t startID, uint32_t n) const;
    // Whether a sheet within the range keeps an "SPRT" resource with the same bytes as `candidate`, apart from
    // the creation date and ID texts of the header (bytes 56 to 83).
    [[nodiscard]] bool DoesResourceAlreadyExist(const MResource* candidate, uint32_t firstID, uint32_t lastID,
                                                uint32_t* id) const;
    // The first sheet whose name, trailing blanks removed, equals `spriteName`.
    [[nodiscard]] bool GetResourceByName(const char* spriteName, uint32_t* id, uint32_t* index) const;

    [[nodiscard]] bool IsInitialized() const { return initialized; }
    [[nodiscard]] uint32_t GetSpriteCount() const { return count; }

    static SpriteManager* spriteManager;

private:
    // The two "not ready" refusals, logged.
    [[nodiscard]] bool HasTable() const;
    // HasTable, and refused (logged) when the table is empty.
    [[nodiscard]] bool HasSprites() const;
    // Refusals shared by the loads: the two "not ready" messages and a full table.
    [[nodiscard]] bool ReadyToLoad() const;
    // Where a new ID goes in the sorted table.
    [[nodiscard]] uint32_t InsertionPosition(uint32_t id) const;
    void InsertAt(uint32_t position, SpriteImage* image);
    // Index of the first sheet whose ID is at least `id` (count when none).
    [[nodiscard]] uint32_t LowerBound(uint32_t id) const;
    // Plain scan of the table, the duplicate test of the loads that do not search.
    [[nodiscard]] bool ScanForID(uint32_t id) const;
    [[nodiscard]] bool Usable() const { return initialized && table != nullptr; }

    bool initialized = false;
    uint32_t count = 0;
    SpriteImage** table = nullptr;
};

extern SpriteManager spriteManager;
