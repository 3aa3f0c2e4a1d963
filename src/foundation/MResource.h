// One typed, numbered block of data with the 64-byte entry header it carries into and out of a container file.
#pragma once

#include <cstddef>
#include <cstdint>

class MFile;
class MString;

// Owns its data block (when ownsData is set). The entry header is held in host byte order and is the very image
// a container file stores before the data, so reader and writer move it as one block. The identity is the
// CRC-32 of the data as last computed (CreateResource, ReadResource as stored, ResizeResource,
// PrepareResourceForWriting); changes through the data pointer do not update it. Main thread only.
class MResource {
public:
    static constexpr uint32_t kDescriptionSize = 40;
    static constexpr uint32_t kMaxDescriptionLength = kDescriptionSize - 1;

    // The entry header as a container file lays it out. Tags and description are bytes in every file; the four
    // numbers are stored in the writer's byte order. FlipEntryHeader is the one place that knows which fields
    // are numbers.
    struct EntryHeader {
        char resourceTag[4]; // "RSRC"
        uint32_t identity;   // CRC-32 of the data
        uint32_t type;       // four-character code, first character most significant
        uint32_t id;
        char description[kDescriptionSize]; // at most 39 characters and a NUL
        uint32_t length;                    // bytes of data that follow
        char dataTag[4];                    // "DATA"
    };
    static constexpr uint32_t kEntryHeaderSize = 64;

    // Converts the numeric fields between the current and the host byte order (MFile::Flip4Bytes), in place.
    static void FlipEntryHeader(EntryHeader& header);

    MResource() = default;
    MResource(const MResource& other);
    MResource& operator=(const MResource& other);
    MResource& operator=(const MResource* other);
    ~MResource();

    void ClearResource();
    // Builds the resource around a copy of `length` bytes of `data`; a null description gives
    // "No resource description.", a longer one is cut to 39 characters.
    [[nodiscard]] bool CreateResource(uint32_t type, uint32_t id, const char* description, uint32_t length,
                                      const uint8_t* data);
    // The same over `length` bytes at `bytes` that the caller keeps alive and unmoved for as long as the
    // resource: nothing is copied, and nothing is released with the resource. False for null bytes.
    [[nodiscard]] bool CreateResourceOver(uint32_t type, uint32_t id, const char* description, uint32_t length,
                                          uint8_t* bytes);
    // Reads an entry header and its data from the current position of an open file, converting the header from
    // the current byte order. A length that runs past the end of the file is refused before anything is
    // allocated; the description is always terminated within its field.
    [[nodiscard]] bool ReadResource(MFile* file);
    [[nodiscard]] bool PrepareResourceForWriting();
    // New bytes are zero; the identity is recomputed. False (resource unchanged) when allocation fails.
    [[nodiscard]] bool ResizeResource(uint32_t length);
    void Assign(const MResource* other);
    void Assign(const MResource& other);

    [[nodiscard]] const EntryHeader* GetResourceEntryPointer() const;
    [[nodiscard]] uint32_t GetResourceLength() const;
    [[nodiscard]] uint8_t* GetResourceDataPointer() const;
    [[nodiscard]] uint32_t GetResourceType() const;
    [[nodiscard]] uint32_t GetResourceID() const;
    [[nodiscard]] uint32_t GetResourceIdentity() const;
    [[nodiscard]] const char* GetResourceDescription() const;
    [[nodiscard]] bool IsInitialized() const { return initialized; }

    void SetResourceID(uint32_t id);
    void SetResourceDescription(const MString* text);
    // The CRC-32 of the current data, not stored.
    [[nodiscard]] uint32_t GetResourceCycles() const;
    // Forgets header and data pointer without releasing anything.
    void ClearHeader();

    // Order by type, then ID, both unsigned. Every comparison is false when either resource is not initialized.
    [[nodiscard]] bool operator<(const MResource& other) const;
    [[nodiscard]] bool operator<=(const MResource& other) const;
    [[nodiscard]] bool operator>(const MResource& other) const;
    [[nodiscard]] bool operator>=(const MResource& other) const;
    [[nodiscard]] bool operator==(const MResource& other) const;
    [[nodiscard]] bool operator!=(const MResource& other) const;

    // Four-character code from its text, first character most significant: MakeType("SVGM") is 0x5356474D.
    [[nodiscard]] static constexpr uint32_t MakeType(const char (&code)[5])
    {
        return (static_cast<uint32_t>(static_cast<uint8_t>(code[0])) << 24) |
               (static_cast<uint32_t>(static_cast<uint8_t>(code[1])) << 16) |
               (static_cast<uint32_t>(static_cast<uint8_t>(code[2])) << 8) |
               static_cast<uint32_t>(static_cast<uint8_t>(code[3]));
    }

private:
    void ReleaseData();
    // Tags, type, ID, description and length of a resource being built, logged.
    void SetUpHeader(uint32_t type, uint32_t id, const char* description, uint32_t length);
    // Every way of making a resource ends holding its bytes, owned or lent, with their checksum as identity.
    void HoldBytes(uint8_t* bytes, bool owns, uint32_t length);
    [[nodiscard]] bool BothInitialized(const MResource& other) const { return initialized && other.initialized; }

    bool initialized = false;
    EntryHeader header = {};
    uint8_t* data = nullptr;
    bool ownsData = false;
};

static_assert(sizeof(MResource::EntryHeader) == MResource::kEntryHeaderSize);
static_assert(offsetof(MResource::EntryHeader, identity) == 4);
static_assert(offsetof(MResource::EntryHeader, type) == 8);
static_assert(offsetof(MResource::EntryHeader, id) == 12);
static_assert(offsetof(MResource::EntryHeader, description) == 16);
static_assert(offsetof(MResource::EntryHeader, length) == 56);
static_assert(offsetof(MResource::EntryHeader, dataTag) == 60);

// A list copies its items with this; a copy whose data block could not be allocated is refused.
inline bool MListCopyItem(MResource& destination, const MResource& source)
{
    destination = source;
    return destination.IsInitialized() || !source.IsInitialized();
}
