// One typed, numbered block of data: building, reading from a container, copying, resizing and ordering.
#include "foundation/MResource.h"

#include "foundation/CRC32.h"
#include "foundation/Logger.h"
#include "foundation/MFile.h"
#include "foundation/MString.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Each tag is four bytes with no terminator, copied with sizeof into the header's tag fields. The
// "RSRC" tag opens the entry and the "DATA" tag closes it, as a container stores it.
constexpr char kResourceTag[4] = {'R', 'S', 'R', 'C'};
constexpr char kDataTag[4] = {'D', 'A', 'T', 'A'};

// The type's four bytes from the least significant up, as the trace shows them.
void TypeText(uint32_t type, char (&text)[5])
{
    // The least significant byte comes first, so MakeType("SVGM"), which is 0x5356474D, is logged
    // as "MGVS".
    for (int32_t i = 0; i < 4; ++i)
        text[i] = static_cast<char>((type >> (8 * i)) & 0xFFu);
    text[4] = '\0';
}

} // namespace

void MResource::FlipEntryHeader(EntryHeader& entry)
{
    // Only the four 32-bit numbers are converted. The tags and the description are byte strings
    // and read the same in either order.
    entry.identity = MFile::Flip4Bytes(entry.identity);
    entry.type = MFile::Flip4Bytes(entry.type);
    entry.id = MFile::Flip4Bytes(entry.id);
    entry.length = MFile::Flip4Bytes(entry.length);
}

MResource::MResource(const MResource& other)
{
    // The members are default-initialised first, so the ClearResource inside Assign finds nothing
    // to release.
    Assign(&other);
}

MResource& MResource::operator=(const MResource& other)
{
    // This returns *this even when Assign could not allocate. In that case this resource is left
    // empty, because Assign clears it before copying.
    Assign(&other);
    return *this;
}

// A null pointer leaves this resource as it was, because Assign returns before ClearResource.
MResource& MResource::operator=(const MResource* other)
{
    Assign(other);
    return *this;
}

MResource::~MResource()
{
    ClearResource();
}

void MResource::ReleaseData()
{
    // Bytes lent through CreateResourceOver are never deleted here. The pointer and the flag are
    // reset either way.
    if (ownsData)
        delete[] data;
    data = nullptr;
    ownsData = false;
}

void MResource::ClearResource()
{
    // An uninitialised resource holds no owned block, so there is nothing to release or reset.
    if (!initialized)
        return;
    ReleaseData();
    // GetResourceDescription does not check initialized, so zeroing the header makes it return an
    // empty string afterwards.
    header = {};
    initialized = false;
}

void MResource::SetUpHeader(uint32_t type, uint32_t id, const char* description, uint32_t length)
{
    // The identity is left at 0 here and is filled in by HoldBytes once the bytes are in place.
    std::memcpy(header.resourceTag, kResourceTag, sizeof(kResourceTag));
    header.identity = 0;
    header.type = type;
    header.id = id;
    const char* text = description != nullptr ? description : "No resource description.";
    std::memset(header.description, 0, sizeof(header.description));
    // The field is zeroed first and the copy is bounded at 39, so byte 39 stays NUL. For example,
    // a 50-character description keeps its first 39 characters.
    std::memcpy(header.description, text, strnlen(text, kMaxDescriptionLength));
    header.length = length;
    std::memcpy(header.dataTag, kDataTag, sizeof(kDataTag));

    char typeText[5];
    TypeText(type, typeText);
    LOG_TEXT("Resource type .......... %s", typeText);
    LOG_VALUE("Resource ID ............ %d", id);
    LOG_TEXT("Resource description ... %s", header.description);
    LOG_VALUE("Resource length ........ %d", length);
}

void MResource::HoldBytes(uint8_t* bytes, bool owns, uint32_t length)
{
    data = bytes;
    ownsData = owns;
    initialized = true;
    header.identity = CRC32::Compute(data, length);
}

bool MResource::CreateResource(uint32_t type, uint32_t id, const char* description, uint32_t length,
                               const uint8_t* newData)
{
    LOG_FUNCTION();
    // The resource is cleared before any check, so a failed create leaves it empty rather than
    // holding its previous contents.
    ClearResource();
    if (newData == nullptr) {
        LOG_MESSAGE("The new data pointer is NULL so resource cannot be created.");
        return LOG_FAILURE(false);
    }
    SetUpHeader(type, id, description, length);
    // At least one byte is allocated, so a zero-length resource still gets a non-null block that
    // delete[] later pairs with.
    uint8_t* block = new (std::nothrow) uint8_t[length == 0 ? 1 : length];
    if (block == nullptr) {
        LOG_VALUE("Could not allocate memory for %d bytes of data.", length);
        // SetUpHeader has already filled the header. It is zeroed again so that a failure leaves
        // nothing behind, and initialized stays false.
        header = {};
        return LOG_FAILURE(false);
    }
    if (length > 0)
        std::memcpy(block, newData, length);
    HoldBytes(block, true, length);
    LOG_RETURN(true);
}

bool MResource::CreateResourceOver(uint32_t type, uint32_t id, const char* description, uint32_t length,
                                   uint8_t* bytes)
{
    LOG_FUNCTION();
    ClearResource();
    if (bytes == nullptr) {
        LOG_MESSAGE("The new data pointer is NULL so resource cannot be created.");
        return LOG_FAILURE(false);
    }
    SetUpHeader(type, id, description, length);
    HoldBytes(bytes, false, length);
    LOG_RETURN(true);
}

bool MResource::ReadResource(MFile* file)
{
    LOG_FUNCTION();
    if (file == nullptr) {
        LOG_MESSAGE("The pointer to the file was NULL.");
        return LOG_FAILURE(false);
    }
    // The resource is cleared only after the null check. A null file leaves the resource intact,
    // and any later failure leaves it empty.
    ClearResource();

    EntryHeader entry = {};
    // count is passed in as the bytes wanted and comes back as the bytes read. Comparing it with
    // 64 rejects a short read at the end of the file.
    int64_t count = kEntryHeaderSize;
    if (!file->ReadData(reinterpret_cast<uint8_t*>(&entry), &count) || count != kEntryHeaderSize) {
        LOG_MESSAGE("The resource could not be read from the file successfully.");
        return LOG_FAILURE(false);
    }
    // The conversion follows MFile::currentEndianness, which the container set when it opened the
    // file.
    FlipEntryHeader(entry);
    // Byte 39 is forced to NUL so that an unterminated field in the file cannot run on into the
    // length and tag.
    entry.description[kMaxDescriptionLength] = '\0';

    // A length from the file is trusted only as far as the file reaches.
    const int64_t remaining = file->GetFileSize() - file->GetFileLocation();
    // For example, with a file of 1000 bytes, the position at 164 and a stored length of 900, the
    // length is refused because 900 > 836.
    if (static_cast<int64_t>(entry.length) > remaining) {
        LOG_VALUE("The resource length of %d bytes runs past the end of the file.", entry.length);
        return LOG_FAILURE(false);
    }
    uint8_t* block = new (std::nothrow) uint8_t[entry.length == 0 ? 1 : entry.length];
    if (block == nullptr) {
        LOG_VALUE("Could not allocate %d bytes for resource data.", entry.length);
        return LOG_FAILURE(false);
    }
    count = entry.length;
    // If fewer bytes arrive, the block is freed and no member has been touched, so the resource
    // stays as ClearResource left it.
    if (!file->ReadData(block, &count) || count != static_cast<int64_t>(entry.length)) {
        LOG_VALUE("Could not read in %d bytes for resource data.", entry.length);
        delete[] block;
        return LOG_FAILURE(false);
    }
    // The header, including its stored identity, is taken only after every check has passed.
    header = entry;
    data = block;
    ownsData = true;
    initialized = true;
    LOG_MESSAGE("Successfully read resource from file.");
    LOG_RETURN(true);
}

bool MResource::PrepareResourceForWriting()
{
    LOG_FUNCTION();
    if (!initialized) {
        LOG_MESSAGE("Resource is not initialized so could not be prepared for writing.");
        return LOG_FAILURE(false);
    }
    // The checksum is recomputed over the current bytes, so writes made through the data pointer
    // since the last checksum are picked up.
    header.identity = CRC32::Compute(data, header.length);
    LOG_RETURN(true);
}

bool MResource::ResizeResource(uint32_t length)
{
    if (!initialized)
        return false;
    if (length == header.length)
        return true;
    // The trailing () value-initialises the block. Growing from 10 to 16 bytes leaves bytes 10 to
    // 15 zero, and shrinking from 16 to 10 keeps the first 10.
    uint8_t* block = new (std::nothrow) uint8_t[length == 0 ? 1 : length]();
    if (block == nullptr)
        return false;
    const uint32_t kept = std::min(length, header.length);
    if (kept > 0)
        std::memcpy(block, data, kept);
    // The old bytes are released only once the new block exists, so an allocation failure leaves
    // the resource untouched.
    ReleaseData();
    data = block;
    // A resource over lent bytes becomes the owner of its own copy here and stops referring to the
    // caller's bytes.
    ownsData = true;
    header.length = length;
    header.identity = CRC32::Compute(data, length);
    return true;
}

void MResource::Assign(const MResource* other)
{
    LOG_FUNCTION();
    // A null or self source returns before ClearResource, so this resource keeps what it had.
    if (other == nullptr) {
        LOG_MESSAGE("Trying to assign from a null resource pointer.");
        LOG_RETURN();
    }
    if (other == this) {
        LOG_MESSAGE("Trying to copy one resource to itself.");
        LOG_RETURN();
    }
    ClearResource();
    // A resource that holds nothing copies as one that holds nothing.
    if (!other->initialized)
        LOG_RETURN();
    // The identity is copied as stored, not recomputed from the source's data.
    header = other->header;
    uint8_t* block = new (std::nothrow) uint8_t[header.length == 0 ? 1 : header.length];
    // initialized stays false, so the copy reads as empty. MListCopyItem detects this.
    if (block == nullptr) {
        LOG_VALUE("Could not allocate memory for %d bytes of data.", header.length);
        LOG_RETURN();
    }
    if (header.length > 0)
        std::memcpy(block, other->data, header.length);
    // A copy always owns its block, even when the source's bytes were lent.
    data = block;
    ownsData = true;
    initialized = true;
    LOG_EXIT();
}

void MResource::Assign(const MResource& other)
{
    Assign(&other);
}

const MResource::EntryHeader* MResource::GetResourceEntryPointer() const
{
    return initialized ? &header : nullptr;
}

uint32_t MResource::GetResourceLength() const
{
    return initialized ? header.length : 0;
}

uint8_t* MResource::GetResourceDataPointer() const
{
    return initialized ? data : nullptr;
}

uint32_t MResource::GetResourceType() const
{
    return initialized ? header.type : 0;
}

uint32_t MResource::GetResourceID() const
{
    return initialized ? header.id : 0;
}

uint32_t MResource::GetResourceIdentity() const
{
    return initialized ? header.identity : 0;
}

const char* MResource::GetResourceDescription() const
{
    // No initialized check is made here. A default or cleared resource gives an empty string
    // because its header is zero.
    return header.description;
}

void MResource::SetResourceID(uint32_t id)
{
    // Ignored on an uninitialised resource. The identity covers only the data, so it is
    // unaffected.
    if (initialized)
        header.id = id;
}

void MResource::SetResourceDescription(const MString* text)
{
    if (!initialized || text == nullptr)
        return;
    // The description is emptied even when the text has no characters, and a long text is cut to
    // 39 characters.
    const char* characters = text->Data();
    std::memset(header.description, 0, sizeof(header.description));
    if (characters != nullptr)
        std::memcpy(header.description, characters, strnlen(characters, kMaxDescriptionLength));
}

uint32_t MResource::GetResourceCycles() const
{
    // Comparing this with GetResourceIdentity shows whether the data changed since its checksum
    // was last stored.
    return initialized ? CRC32::Compute(data, header.length) : 0;
}

void MResource::ClearHeader()
{
    // initialized and ownsData are left as they were. The getters then report zero type, ID and
    // length and a null data pointer.
    header = {};
    data = nullptr;
}

bool MResource::operator<(const MResource& other) const
{
    // For example, any "PICT" resource sorts before any "SNDS" one whatever the IDs, because 'P'
    // (0x50) < 'S' (0x53). Equal types fall back to the ID.
    if (!BothInitialized(other))
        return false;
    return header.type != other.header.type ? header.type < other.header.type : header.id < other.header.id;
}

bool MResource::operator<=(const MResource& other) const
{
    // This is built from operator<, with the same refusal when either resource is uninitialised.
    return BothInitialized(other) && !(other < *this);
}

bool MResource::operator>(const MResource& other) const
{
    // A swapped operator< call, so type is still compared before ID.
    return BothInitialized(other) && other < *this;
}

bool MResource::operator>=(const MResource& other) const
{
    // This is the negation of operator<, guarded so that an uninitialised pair gives false rather
    // than true.
    return BothInitialized(other) && !(*this < other);
}

bool MResource::operator==(const MResource& other) const
{
    // Only type and ID are compared. The description, length and data take no part.
    return BothInitialized(other) && header.type == other.header.type && header.id == other.header.id;
}

bool MResource::operator!=(const MResource& other) const
{
    // When either resource is uninitialised, == and != are both false.
    return BothInitialized(other) && !(*this == other);
}
