// The "MRsrc01" container: checked reading with byte-order detection, sorted writing, lookups, fingerprint, export.
#include "foundation/MResourceFile.h"

#include "foundation/CRC32.h"
#include "foundation/Logger.h"
#include "foundation/MPath.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <new>

namespace {

// All eight bytes, the terminating NUL included, are compared with memcmp when a file is opened.
constexpr char kMagic[8] = {'M', 'R', 's', 'r', 'c', '0', '1', '\0'};
// This is written into header.tocTag when a file is created. Opening a file does not check it.
constexpr char kTocTag[4] = {'R', 'T', 'O', 'C'};

// Offsets in the format are 32-bit; a larger container cannot be described.
constexpr uint64_t kLargestFileSize = 0xFFFFFFFFull;

// A type character as it may stand in a file name.
char FileNameCharacter(uint32_t type, int32_t shift)
{
    // Control bytes, '/' and DEL become '_', and bytes from 0x80 up pass through unchanged. For
    // example, a type whose second byte is 0x2F gives '_' in that place.
    const auto character = static_cast<uint8_t>((type >> shift) & 0xFFu);
    if (character < 0x20 || character == '/' || character == 0x7F)
        return '_';
    return static_cast<char>(character);
}

void TraceFileHeader(const MResourceFile::FileHeader& fileHeader, bool withSecond)
{
    // The stored magic is copied into a buffer one byte longer and zero-filled, so the trace stops
    // even if the eight bytes hold no NUL.
    char magic[sizeof(fileHeader.magic) + 1] = {};
    std::memcpy(magic, fileHeader.magic, sizeof(fileHeader.magic));
    LOG_TEXT("Resource file header ...... %s", magic);
    LOG_VALUE("Resource file year ........ %d", fileHeader.year);
    LOG_VALUE("Resource file month ....... %d", fileHeader.month);
    LOG_VALUE("Resource file day ......... %d", fileHeader.day);
    LOG_VALUE("Resource file hour ........ %d", fileHeader.hour);
    LOG_VALUE("Resource file minute ...... %d", fileHeader.minute);
    // The second is traced only when writing. Opening a file passes false.
    if (withSecond)
        LOG_VALUE("Resource file second ...... %d", fileHeader.second);
    LOG_VALUE("Resource file types ....... %d", fileHeader.typeCount);
    LOG_VALUE("Resource file resources ... %d", fileHeader.resourceCount);
}

} // namespace

void MResourceFile::FlipFileHeader(FileHeader& fileHeader)
{
    // The six 16-bit date fields and the two 32-bit counts are converted. The magic and the tag
    // are bytes and are left alone.
    fileHeader.year = MFile::Flip2Bytes(fileHeader.year);
    fileHeader.month = MFile::Flip2Bytes(fileHeader.month);
    fileHeader.day = MFile::Flip2Bytes(fileHeader.day);
    fileHeader.hour = MFile::Flip2Bytes(fileHeader.hour);
    fileHeader.minute = MFile::Flip2Bytes(fileHeader.minute);
    fileHeader.second = MFile::Flip2Bytes(fileHeader.second);
    fileHeader.typeCount = MFile::Flip4Bytes(fileHeader.typeCount);
    fileHeader.resourceCount = MFile::Flip4Bytes(fileHeader.resourceCount);
}

void MResourceFile::FlipTocEntry(TocEntry& entry)
{
    // All four fields are 32-bit numbers, so the whole entry is converted.
    entry.type = MFile::Flip4Bytes(entry.type);
    entry.id = MFile::Flip4Bytes(entry.id);
    entry.length = MFile::Flip4Bytes(entry.length);
    entry.offset = MFile::Flip4Bytes(entry.offset);
}

// MakeType packs the first character as the most significant byte. CreateResourceFile hands both
// codes to the file before opening it.
MResourceFile::MResourceFile()
    : creatorCode(MResource::MakeType("KVEd"))
    , fileTypeCode(MResource::MakeType("kstv"))
{
}

MResourceFile::~MResourceFile()
{
    // The file is abandoned, not closed. WriteContainer runs only from CloseResourceFile, so
    // resources still pending when the object dies are not written.
    initialized = false;
    opened = false;
    file.AbandonFile();
    pending.ClearList();
}

void MResourceFile::CloseAfterFailedOpen()
{
    // The flags are reset so that CanStartFile accepts this object again for a later open or
    // create.
    file.AbandonFile();
    initialized = false;
    opened = false;
    readMode = true;
}

bool MResourceFile::CanStartFile(const MPath* folder, const char* name) const
{
    // An object that is open must be closed before it can start another file.
    if (initialized) {
        LOG_MESSAGE("The resource file has already been initialized.");
        return false;
    }
    if (folder == nullptr) {
        LOG_MESSAGE("The new path pointer is NULL.");
        return false;
    }
    if (name == nullptr) {
        LOG_MESSAGE("The new file name pointer is NULL.");
        return false;
    }
    return true;
}

bool MResourceFile::CheckOpen() const
{
    if (!initialized) {
        LOG_MESSAGE("The resource file has not been initialized.");
        return false;
    }
    if (!opened) {
        LOG_MESSAGE("The resource file has not yet been opened.");
        return false;
    }
    return true;
}

bool MResourceFile::OpenResourceFile(const MPath* folder, const char* name)
{
    LOG_FUNCTION();
    // Any failure after the file opens goes through CloseAfterFailedOpen, so the object can be
    // reused.
    if (!CanStartFile(folder, name))
        return LOG_FAILURE(false);
    initialized = false;
    opened = false;
    readMode = true;
    if (!file.OpenFile(folder, name, MFile::kReadMode)) {
        LOG_MESSAGE("Could not open resource file.");
        return LOG_FAILURE(false);
    }

    fileSize = file.GetFileSize();
    // A file below the minimum size is refused before the header is read.
    if (fileSize < kMinimumFileSize) {
        LOG_MESSAGE("The resource file is too small and is probably truncated.");
        CloseAfterFailedOpen();
        return LOG_FAILURE(false);
    }
    FileHeader image = {};
    int64_t count = kFileHeaderSize;
    // The read starts from the beginning, and count must come back as the full header size.
    if (!file.RewindFile() || !file.ReadData(reinterpret_cast<uint8_t*>(&image), &count) || count != kFileHeaderSize) {
        LOG_MESSAGE("Could not read the resource file header.");
        CloseAfterFailedOpen();
        return LOG_FAILURE(false);
    }
    // A wrong magic is refused before the shared byte order is touched.
    if (std::memcmp(image.magic, kMagic, sizeof(kMagic)) != 0) {
        LOG_MESSAGE("This is not a resource file.");
        CloseAfterFailedOpen();
        return LOG_FAILURE(false);
    }

    // A file in this machine's order has a small type count; read the other way round it is at least 0x10000.
    // Every later conversion in the process follows the current order, so a file refused from here on puts back
    // the order it found: only an open file's order may stand.
    const uint32_t orderFound = MFile::currentEndianness;
    // For example, a count of 3 written in the other order reads as 0x03000000, which is above
    // 0xFFFF, so the other order is chosen. The expression 1u - host relies on the two orders
    // being 0 and 1.
    MFile::currentEndianness = image.typeCount <= 0xFFFFu ? MFile::hostEndianness : 1u - MFile::hostEndianness;
    fileEndianness = MFile::currentEndianness;
    // The counts are converted only after the order is decided, so FlipFileHeader converts in the
    // right direction.
    FlipFileHeader(image);
    header = image;
    TraceFileHeader(header, false);

    // The table must lie inside the file before anything is allocated for it.
    const uint64_t tableEnd = kFileHeaderSize + uint64_t{kTocEntrySize} * header.resourceCount;
    if (tableEnd > static_cast<uint64_t>(fileSize)) {
        LOG_VALUE("The resource count of %d does not fit in the file.", header.resourceCount);
        // The order found on entry is restored, as explained above.
        MFile::currentEndianness = orderFound;
        CloseAfterFailedOpen();
        return LOG_FAILURE(false);
    }
    // The flags are set before the table is read. A failed read clears them again through
    // CloseAfterFailedOpen.
    initialized = true;
    opened = true;
    readMode = true;

    // The tables are emptied so that nothing from a previously opened file survives a failure
    // below.
    tocLoaded = false;
    toc.clear();
    tocUsable.clear();
    lookup.clear();
    const uint32_t entryCount = header.resourceCount;
    std::vector<TocEntry> entries(entryCount);
    count = static_cast<int64_t>(kTocEntrySize) * entryCount;
    // An empty table reads nothing, so zero resources open successfully.
    if (entryCount > 0 && (!file.ReadData(reinterpret_cast<uint8_t*>(entries.data()), &count) ||
                           count != static_cast<int64_t>(kTocEntrySize) * entryCount)) {
        LOG_MESSAGE("Could not read all the TOC entries.");
        MFile::currentEndianness = orderFound;
        CloseAfterFailedOpen();
        return LOG_FAILURE(false);
    }
    toc = std::move(entries);
    // Each entry gets a flag that starts at 0 and is set to 1 only for entries lying wholly inside
    // the file.
    tocUsable.assign(entryCount, 0);
    lookup.reserve(entryCount);
    for (uint32_t index = 0; index < entryCount; ++index) {
        FlipTocEntry(toc[index]);
        // An entry outside the file stays in toc, so indexes keep matching file order, but it is
        // left out of lookup and flagged unusable.
        if (!EntryFitsFile(toc[index])) {
            LOG_VALUE("The table of contents entry %d lies outside the file and is left out.", index);
            continue;
        }
        tocUsable[index] = 1;
        lookup.push_back(index);
    }
    // Ties are broken by index. Duplicates of one type and ID at indexes 4 and 9 sort with 4
    // first, and FindEntry then returns 4.
    std::sort(lookup.begin(), lookup.end(), [this](uint32_t left, uint32_t right) {
        const TocEntry& a = toc[left];
        const TocEntry& b = toc[right];
        if (a.type != b.type)
            return a.type < b.type;
        if (a.id != b.id)
            return a.id < b.id;
        return left < right;
    });
    tocLoaded = true;
    LOG_RETURN(true);
}

bool MResourceFile::EntryFitsFile(const TocEntry& entry) const
{
    // The sum is 64-bit, so an offset near 0xFFFFFFFF cannot wrap. For example, a 500-byte file
    // with offset 400 and length 40 gives 504, which is refused.
    const uint64_t end = uint64_t{entry.offset} + MResource::kEntryHeaderSize + entry.length;
    return end <= static_cast<uint64_t>(fileSize);
}

bool MResourceFile::CreateResourceFile(const MPath* folder, const char* name)
{
    LOG_FUNCTION();
    if (!CanStartFile(folder, name))
        return LOG_FAILURE(false);
    initialized = false;
    opened = false;
    readMode = false;
    // Creator and file type are set on the file before OpenFile is called.
    file.creator = creatorCode;
    file.fileType = fileTypeCode;
    if (!file.OpenFile(folder, name, MFile::kWriteMode)) {
        LOG_MESSAGE("Could not open resource file.");
        // readMode is restored so that a failed create leaves the object in its read-mode default.
        readMode = true;
        return LOG_FAILURE(false);
    }
    initialized = true;
    opened = true;
    readMode = false;

    // The header is zeroed. The type and resource counts stay zero until WriteContainer fills them
    // at close.
    header = {};
    std::memcpy(header.magic, kMagic, sizeof(kMagic));
    // SOURCE_DATE_EPOCH (the reproducible-builds convention) pins the stamp, so generated data is the same bytes
    // on every run; without it the stamp is the local time of writing.
    std::time_t now = std::time(nullptr);
    std::tm local = {};
    const char* pinned = std::getenv("SOURCE_DATE_EPOCH");
    char* end = nullptr;
    // The text must be wholly digits and not negative. "12abc" stops at 'a' and "-5" is negative,
    // so both fall back to local time.
    const long long epoch = pinned != nullptr ? std::strtoll(pinned, &end, 10) : 0;
    if (pinned != nullptr && end != pinned && *end == 0 && epoch >= 0) {
        now = static_cast<std::time_t>(epoch);
        // A pinned stamp is taken as UTC, so every time zone writes the same bytes.
        gmtime_r(&now, &local);
    } else {
        localtime_r(&now, &local);
    }
    // tm_year counts from 1900 and tm_mon from 0, so both are shifted to calendar values.
    header.year = static_cast<uint16_t>(local.tm_year + 1900);
    header.month = static_cast<uint16_t>(local.tm_mon + 1);
    header.day = static_cast<uint16_t>(local.tm_mday);
    header.hour = static_cast<uint16_t>(local.tm_hour);
    header.minute = static_cast<uint16_t>(local.tm_min);
    header.second = static_cast<uint16_t>(local.tm_sec);
    std::memcpy(header.tocTag, kTocTag, sizeof(kTocTag));
    TraceFileHeader(header, true);
    // The pending list starts empty for the new file.
    pending.ClearList();
    LOG_RETURN(true);
}

bool MResourceFile::AddNewResource(MResource* resource)
{
    LOG_FUNCTION();
    if (!CheckOpen())
        return LOG_FAILURE(false);
    if (readMode) {
        LOG_MESSAGE("The resource file was not opened for writing.");
        return LOG_FAILURE(false);
    }
    if (resource == nullptr) {
        LOG_MESSAGE("The pointer to the resource was NULL.");
        return LOG_FAILURE(false);
    }
    if (!resource->IsInitialized()) {
        LOG_MESSAGE("The new resource was not initialized.");
        return LOG_FAILURE(false);
    }
    // The checksum is taken before the add, so what is added carries the identity of the data as
    // it stands at this call.
    if (!resource->PrepareResourceForWriting()) {
        LOG_MESSAGE("Was not able to prepare the resource for writing.");
        return LOG_FAILURE(false);
    }
    // WriteContainer relies on this sorted order, both to count types by comparing neighbours and
    // to write entries in order.
    if (!pending.AddItemSorted(resource)) {
        LOG_MESSAGE("Was not able to add the resource.");
        return LOG_FAILURE(false);
    }
    LOG_MESSAGE("Resource added successfully.");
    LOG_RETURN(true);
}

bool MResourceFile::CloseResourceFile()
{
    LOG_FUNCTION();
    if (!CheckOpen())
        return LOG_FAILURE(false);
    // The flags are cleared before any writing, so a second close fails CheckOpen and the object
    // can start a new file even after a failed write.
    const bool writing = !readMode;
    initialized = false;
    opened = false;
    readMode = true;
    // A file opened for reading is only closed, and the shared byte order stays as that file set
    // it.
    if (!writing) {
        if (!file.CloseFile())
            return LOG_FAILURE(false);
        LOG_RETURN(true);
    }
    // A failed write abandons the file instead of closing it.
    if (!WriteContainer()) {
        file.AbandonFile();
        return LOG_FAILURE(false);
    }
    if (!file.CloseFile()) {
        LOG_MESSAGE("Could not replace the resource file with the new one.");
        return LOG_FAILURE(false);
    }
    // The shared order goes back to host order only after a successful write.
    MFile::currentEndianness = MFile::hostEndianness;
    LOG_RETURN(true);
}

bool MResourceFile::WriteContainer()
{
    LOG_FUNCTION();
    // Files are written in this machine's order whatever order was last read, so that the records inside, which
    // are in host order, agree with the header that describes them.
    const uint32_t resourceCount = pending.Count();
    // One walk of the list gives every copy; the list itself reaches an item only from its head.
    std::vector<const MResource*> resources;
    // The reserve matches the list count, so pushing each item's pointer causes no reallocation.
    resources.reserve(resourceCount);
    uint32_t typeCount = 0;
    uint64_t totalSize = kFileHeaderSize + uint64_t{kTocEntrySize} * resourceCount;
    for (uint32_t index = 0; index < resourceCount; ++index) {
        const MResource* resource = pending.GetItem(index);
        if (resource == nullptr) {
            LOG_VALUE("Error getting resource %d from list.", index);
            return LOG_FAILURE(false);
        }
        // Because the list is sorted by type, counting changes between neighbours counts distinct
        // types. Types A, A, B, C, C give 3.
        if (resources.empty() || resources.back()->GetResourceType() != resource->GetResourceType())
            ++typeCount;
        resources.push_back(resource);
        // Sizes are summed in 64 bits, so the limit check below cannot be fooled by wrap-around.
        totalSize += MResource::kEntryHeaderSize + uint64_t{resource->GetResourceLength()};
    }
    // An oversized set is refused before a single byte is written.
    if (totalSize > kLargestFileSize) {
        LOG_MESSAGE("The resources are too large for one resource file.");
        return LOG_FAILURE(false);
    }
    LOG_VALUE("Number of total resources ... %d", resourceCount);
    LOG_VALUE("Number of resource types .... %d", typeCount);
    header.typeCount = typeCount;
    header.resourceCount = resourceCount;

    if (!file.RewindFile()) {
        LOG_MESSAGE("Could not rewind resource file to beginning.");
        return LOG_FAILURE(false);
    }
    int64_t count = kFileHeaderSize;
    if (!file.WriteData(reinterpret_cast<const uint8_t*>(&header), &count)) {
        LOG_MESSAGE("Could not write resource file header.");
        return LOG_FAILURE(false);
    }
    LOG_VALUE("Wrote resource file header data containing %d bytes.", count);

    // The limit check above keeps every offset within 32 bits. The first entry starts right after
    // the header and the whole table.
    uint32_t offset = kFileHeaderSize + kTocEntrySize * resourceCount;
    for (uint32_t index = 0; index < resourceCount; ++index) {
        const MResource* resource = resources[index];
        // The fields run in the TOC layout order: type, ID, length, offset.
        const TocEntry entry = {resource->GetResourceType(), resource->GetResourceID(), resource->GetResourceLength(),
                                offset};
        LOG_VALUE("Resource offset is %d.", offset);
        count = kTocEntrySize;
        if (!file.WriteData(reinterpret_cast<const uint8_t*>(&entry), &count)) {
            LOG_VALUE("Error writing TOC entry %d to resource file.", index);
            return LOG_FAILURE(false);
        }
        LOG_VALUE("Wrote TOC entry data containing %d bytes.", count);
        // For example, an entry at offset O with 100 bytes of data puts the next entry at O + 64 +
        // 100.
        offset += MResource::kEntryHeaderSize + entry.length;
    }

    // Headers and data are written in the same order as the table, so each offset computed above
    // points at its own entry.
    for (uint32_t index = 0; index < resourceCount; ++index) {
        const MResource* resource = resources[index];
        count = MResource::kEntryHeaderSize;
        if (!file.WriteData(reinterpret_cast<const uint8_t*>(resource->GetResourceEntryPointer()), &count)) {
            LOG_VALUE("Error writing resource header %d to resource file.", index);
            return LOG_FAILURE(false);
        }
        LOG_VALUE("Write resource header data with length %d.", count);
        count = resource->GetResourceLength();
        // A zero-length resource writes only its entry header.
        if (count > 0 && !file.WriteData(resource->GetResourceDataPointer(), &count)) {
            LOG_VALUE("Error writing resource data %d to resource file.", index);
            return LOG_FAILURE(false);
        }
        LOG_VALUE("Wrote resource data with length %d.", count);
    }
    LOG_RETURN(true);
}

bool MResourceFile::QueryAllowed(bool needsToc) const
{
    LOG_FUNCTION();
    if (!CheckOpen())
        return LOG_FAILURE(false);
    if (!readMode) {
        LOG_MESSAGE("The resource file was not opened for reading.");
        return LOG_FAILURE(false);
    }
    if (needsToc && !tocLoaded) {
        LOG_MESSAGE("The TOC entries were not read in.");
        return LOG_FAILURE(false);
    }
    LOG_RETURN(true);
}

bool MResourceFile::ReadTocEntry(uint32_t index, TocEntry* entry)
{
    // The index is checked against the header's count, whether the table is in memory or read from
    // the file.
    if (index >= header.resourceCount)
        return false;
    if (tocLoaded) {
        *entry = toc[index];
        return true;
    }
    TocEntry stored = {};
    int64_t count = kTocEntrySize;
    // The entry is read directly from its slot after the file header. The conversion below follows
    // the shared order, which callers set to this file's order first.
    if (!file.SetFileLocation(kFileHeaderSize + int64_t{kTocEntrySize} * index) ||
        !file.ReadData(reinterpret_cast<uint8_t*>(&stored), &count) || count != kTocEntrySize)
        return false;
    FlipTocEntry(stored);
    *entry = stored;
    return true;
}

int64_t MResourceFile::FindEntry(uint32_t type, uint32_t id)
{
    // Whoever touched the shared byte order since this file was opened, this file's data is in its own order.
    MFile::currentEndianness = fileEndianness;
    if (tocLoaded) {
        // The value argument is unused. The comparator finds the first sorted index whose (type,
        // ID) is not below the one sought. lookup holds only entries that fit the file.
        const auto found = std::lower_bound(lookup.begin(), lookup.end(), 0u, [&](uint32_t index, uint32_t) {
            const TocEntry& entry = toc[index];
            return entry.type != type ? entry.type < type : entry.id < id;
        });
        // Reaching the end, or landing on a different type or ID, means no usable match.
        if (found == lookup.end() || toc[*found].type != type || toc[*found].id != id)
            return -1;
        return *found;
    }
    // Without the table in memory, entries are read one at a time, skipping those that run past
    // the file. A failed read ends the search with -1.
    for (uint32_t index = 0; index < header.resourceCount; ++index) {
        TocEntry entry = {};
        if (!ReadTocEntry(index, &entry))
            return -1;
        if (entry.type == type && entry.id == id && EntryFitsFile(entry))
            return index;
    }
    return -1;
}

MResource* MResourceFile::ReadEntryResource(uint32_t index)
{
    TocEntry entry = {};
    // The position is set to the entry's stored offset. ReadResource then trusts the entry header
    // found there, and it checks that header's own length against the file end.
    if (!ReadTocEntry(index, &entry) || !file.SetFileLocation(entry.offset))
        return nullptr;
    // Ownership of the returned resource passes to the caller.
    auto* resource = new (std::nothrow) MResource;
    if (resource == nullptr)
        return nullptr;
    if (!resource->ReadResource(&file)) {
        delete resource;
        return nullptr;
    }
    return resource;
}

MResource* MResourceFile::GetResource(uint32_t type, uint32_t id)
{
    // Only a container open for reading answers lookups.
    if (!initialized || !opened || !readMode)
        return nullptr;
    const int64_t index = FindEntry(type, id);
    if (index < 0)
        return nullptr;
    return ReadEntryResource(static_cast<uint32_t>(index));
}

MResource* MResourceFile::GetResourceAtIndex(uint32_t index)
{
    if (!initialized || !opened || !readMode || index >= header.resourceCount)
        return nullptr;
    MFile::currentEndianness = fileEndianness;
    TocEntry entry = {};
    if (!ReadTocEntry(index, &entry))
        return nullptr;
    // An entry flagged unusable at open, or one found not to fit when read from the file, is
    // refused before any allocation.
    if (tocLoaded ? tocUsable[index] == 0 : !EntryFitsFile(entry)) {
        LOG_VALUE("The table of contents entry %d lies outside the file and is left out.", index);
        return nullptr;
    }
    return ReadEntryResource(index);
}

bool MResourceFile::ResourceExists(uint32_t type, uint32_t id)
{
    if (!initialized || !opened || !readMode)
        return false;
    // The same lookup as GetResource, without reading any data.
    return FindEntry(type, id) >= 0;
}

bool MResourceFile::GetResourceInformation(uint32_t index, uint32_t* type, uint32_t* id, uint32_t* length)
{
    LOG_FUNCTION();
    // This works without the table in memory, falling back to reading the entry from the file.
    if (!QueryAllowed(false))
        return LOG_FAILURE(false);
    if (index >= header.resourceCount) {
        LOG_VALUE("The resource index %d was out of range.", index);
        LOG_VALUE("There are only %d resources in the file.", header.resourceCount);
        return LOG_FAILURE(false);
    }
    TocEntry entry = {};
    if (tocLoaded) {
        entry = toc[index];
    } else {
        // The file's own order is restored before the raw entry is converted.
        MFile::currentEndianness = fileEndianness;
        if (!file.RewindFile()) {
            LOG_MESSAGE("Could not rewind the resource file.");
            return LOG_FAILURE(false);
        }
        if (!file.SetFileLocation(kFileHeaderSize + int64_t{kTocEntrySize} * index)) {
            LOG_VALUE("Could not set position to table of contents for resource %d.", index);
            return LOG_FAILURE(false);
        }
        int64_t count = kTocEntrySize;
        if (!file.ReadData(reinterpret_cast<uint8_t*>(&entry), &count) || count != kTocEntrySize) {
            LOG_VALUE("Could not read data for TOC entry %d.", index);
            return LOG_FAILURE(false);
        }
        FlipTocEntry(entry);
    }
    // Null out-pointers are skipped, so a caller can ask for one field only.
    if (type != nullptr)
        *type = entry.type;
    if (id != nullptr)
        *id = entry.id;
    if (length != nullptr)
        *length = entry.length;
    LOG_RETURN(true);
}

uint32_t MResourceFile::GetLargestResourceIDInRange(uint32_t type, uint32_t low, uint32_t high) const
{
    if (!QueryAllowed(true))
        return 0;
    // When low is not below high, low is returned without searching. For example, low 5 and high 5
    // give 5 whether or not such an ID exists.
    if (low >= high)
        return low;
    // The range is inclusive at both ends. If no usable entry matches, the result is 0.
    uint32_t largest = 0;
    for (size_t index = 0; index < toc.size(); ++index) {
        const TocEntry& entry = toc[index];
        if (tocUsable[index] && entry.type == type && entry.id >= low && entry.id <= high && entry.id > largest)
            largest = entry.id;
    }
    return largest;
}

uint32_t MResourceFile::GetResourceTypeCount(uint32_t type) const
{
    if (!QueryAllowed(true))
        return 0;
    uint32_t count = 0;
    // Entries flagged unusable at open are not counted.
    for (size_t index = 0; index < toc.size(); ++index)
        count += tocUsable[index] && toc[index].type == type ? 1u : 0u;
    return count;
}

uint32_t MResourceFile::GetResourceTypeCountInRange(uint32_t type, uint32_t low, uint32_t high) const
{
    if (!QueryAllowed(true))
        return 0;
    uint32_t count = 0;
    for (size_t index = 0; index < toc.size(); ++index) {
        const TocEntry& entry = toc[index];
        count += tocUsable[index] && entry.type == type && entry.id >= low && entry.id <= high ? 1u : 0u;
    }
    return count;
}

// n counts in file order, not ID order. If type T has IDs 7, 3 and 9 at rising indexes, n = 1
// gives 3.
uint32_t MResourceFile::GetIndexedResourceID(uint32_t type, uint32_t n) const
{
    LOG_FUNCTION();
    if (!QueryAllowed(true))
        return LOG_FAILURE(0u);
    uint32_t seen = 0;
    for (size_t index = 0; index < toc.size(); ++index) {
        if (!tocUsable[index] || toc[index].type != type)
            continue;
        if (seen == n)
            LOG_RETURN(toc[index].id);
        ++seen;
    }
    LOG_VALUE("The resource type searched for was %d.", type);
    LOG_VALUE("Resource number %d of this type was not found.", n);
    // 0 is returned when there are fewer than n + 1 usable entries of the type.
    return LOG_FAILURE(0u);
}

uint32_t MResourceFile::GetFileResourceInfo()
{
    LOG_FUNCTION();
    if (!QueryAllowed(true))
        return LOG_FAILURE(0u);
    const CRC32::Table& table = CRC32::GetTable();
    // The result starts at all ones and is complemented on return, so an empty table gives 0.
    uint32_t result = 0xFFFFFFFFu;
    for (const TocEntry& entry : toc) {
        if (!file.RewindFile()) {
            LOG_MESSAGE("Could not rewind the resource file.");
            return LOG_FAILURE(result);
        }
        // Each table entry's stored offset is used as given, including entries flagged unusable at
        // open.
        if (!file.SetFileLocation(entry.offset)) {
            LOG_MESSAGE("Could not set position to start of table of contents.");
            return LOG_FAILURE(result);
        }
        uint8_t stored[MResource::kEntryHeaderSize];
        int64_t count = sizeof(stored);
        if (!file.ReadData(stored, &count) || count != static_cast<int64_t>(sizeof(stored))) {
            LOG_MESSAGE("The resource could not be read from the file successfully.");
            return LOG_FAILURE(result);
        }
        // The stored identity's bytes as a little-endian number, whatever order the file was written in: saved
        // games hold values computed this way.
        result = static_cast<uint32_t>(stored[4]) | (static_cast<uint32_t>(stored[5]) << 8) |
                 (static_cast<uint32_t>(stored[6]) << 16) | (static_cast<uint32_t>(stored[7]) << 24);
        // Four table-driven rounds are applied. Each shifts the result right by a byte and XORs in
        // the table value chosen by the low byte combined with byte k.
        for (int32_t k = 0; k < 4; ++k) {
            const uint32_t index = (result & 0xFFu) ^ ((result >> (8 * k)) & 0xFFu);
            result = (result >> 8) ^ table[index];
        }
    }
    (void)file.RewindFile();
    // A failure above returns the value reached so far, uncomplemented. Only this path
    // complements.
    LOG_RETURN(~result);
}

MString MResourceFile::CreateResourceFileName(const MResource* resource)
{
    MString text;
    if (resource == nullptr)
        return text;
    const uint32_t type = resource->GetResourceType();
    char buffer[64];
    // %05u pads to five digits. MakeType("SVGM") with ID 42 gives "SVGM-00042.kstv". A null
    // resource gives an empty name.
    std::snprintf(buffer, sizeof(buffer), "%c%c%c%c-%05u.kstv", FileNameCharacter(type, 24),
                  FileNameCharacter(type, 16), FileNameCharacter(type, 8), FileNameCharacter(type, 0),
                  resource->GetResourceID());
    text = buffer;
    return text;
}

MString MResourceFile::CreateResourceManifestInfo(const MResource* resource)
{
    MString text;
    if (resource == nullptr)
        return text;
    const uint32_t type = resource->GetResourceType();
    char buffer[160];
    // The type bytes are printed raw, not passed through FileNameCharacter. snprintf cuts the line
    // at 159 characters.
    std::snprintf(buffer, sizeof(buffer), "ID %05u  -  %c%c%c%c  -  %7u bytes  -  %s", resource->GetResourceID(),
                  static_cast<char>(type >> 24), static_cast<char>(type >> 16), static_cast<char>(type >> 8),
                  static_cast<char>(type), resource->GetResourceLength(), resource->GetResourceDescription());
    text = buffer;
    return text;
}

bool MResourceFile::ExportSingleResource(const MPath* folder, MResource* resource, MFile* manifest)
{
    LOG_FUNCTION();
    if (folder == nullptr) {
        LOG_MESSAGE("The export path pointer was NULL.");
        return LOG_FAILURE(false);
    }
    if (resource == nullptr) {
        LOG_MESSAGE("The resource pointer was NULL.");
        return LOG_FAILURE(false);
    }
    const MString fileName = CreateResourceFileName(resource);
    MResourceFile container;
    // Each exported resource gets its own single-resource container in the folder, named after its
    // type and ID.
    if (!container.CreateResourceFile(folder, fileName.Data())) {
        LOG_MESSAGE("Could not successfully create the resource file.");
        return LOG_FAILURE(false);
    }
    // The container is closed even when the add failed, so its file is released before the failure
    // is reported.
    const bool added = container.AddNewResource(resource);
    if (!container.CloseResourceFile() || !added) {
        LOG_MESSAGE("Could not successfully create the resource file.");
        return LOG_FAILURE(false);
    }
    if (manifest != nullptr) {
        const MString info = CreateResourceManifestInfo(resource);
        // Each manifest line is indented by two spaces and ends with a carriage return only.
        std::string line = "  ";
        line += info.Data();
        line += "\r";
        manifest->WriteText(line.c_str());
    }
    LOG_TEXT("Successfully created resource file \"%s\".", fileName.Data());
    LOG_RETURN(true);
}
