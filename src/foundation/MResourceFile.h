// The "MRsrc01" resource container: reader with byte-order detection, sorting writer, lookups and fingerprint.
#pragma once

#include "foundation/MFile.h"
#include "foundation/MList.h"
#include "foundation/MResource.h"
#include "foundation/MString.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class MPath;

// One container file, open for reading or for writing (or closed).
//
// Reading: OpenResourceFile checks the file against its own size before trusting any count or offset, sets the
// process-wide current byte order (MFile::currentEndianness) to the file's, and keeps the table of contents in
// host order. A table entry whose resource would lie outside the file is logged and treated as absent.
// Resources are read on demand; the caller owns every MResource that GetResource returns.
//
// Writing: CreateResourceFile starts a temporary file; AddNewResource keeps a copy of each resource, sorted by
// type then ID (equal keys in the order added); CloseResourceFile writes everything in host byte order, flushes
// and only then replaces the named file. A failed write keeps the old file and answers false.
//
// Owners close a container before destroying it: the destructor writes nothing. Main thread only.
class MResourceFile {
public:
    // The 32-byte file header. Magic and tag are bytes in every file; the numbers are in the writer's order.
    struct FileHeader {
        char magic[8]; // "MRsrc01" and a NUL
        uint16_t year;
        uint16_t month;
        uint16_t day;
        uint16_t hour;
        uint16_t minute;
        uint16_t second;
        uint32_t typeCount; // also tells the byte order: at most 0xFFFF when read in the file's own order
        uint32_t resourceCount;
        char tocTag[4]; // "RTOC"
    };
    // One table-of-contents entry; all four fields are numbers.
    struct TocEntry {
        uint32_t type;
        uint32_t id;
        uint32_t length; // bytes of data
        uint32_t offset; // file offset of the resource's entry header
    };
    static constexpr uint32_t kFileHeaderSize = 32;
    static constexpr uint32_t kTocEntrySize = 16;
    // A shorter file is refused as truncated; an empty container (32 bytes) is therefore unreadable.
    static constexpr uint32_t kMinimumFileSize = 49;

    // Convert the numeric fields between the current and the host byte order, in place.
    static void FlipFileHeader(FileHeader& fileHeader);
    static void FlipTocEntry(TocEntry& entry);

    MResourceFile();
    ~MResourceFile();
    MResourceFile(const MResourceFile&) = delete;
    MResourceFile& operator=(const MResourceFile&) = delete;

    [[nodiscard]] bool OpenResourceFile(const MPath* folder, const char* name);
    [[nodiscard]] bool CreateResourceFile(const MPath* folder, const char* name);
    [[nodiscard]] bool AddNewResource(MResource* resource);
    // Read mode: closes. Write mode: writes the whole container, then replaces the named file.
    [[nodiscard]] bool CloseResourceFile();

    // A new resource read from the file, owned by the caller; null when absent or unreadable.
    [[nodiscard]] MResource* GetResource(uint32_t type, uint32_t id);
    // The resource of the index-th table entry (from 0), owned by the caller; reaches every one of several
    // resources with equal type and ID. Null when the index is out of range or the resource is unreadable.
    [[nodiscard]] MResource* GetResourceAtIndex(uint32_t index);
    [[nodiscard]] bool ResourceExists(uint32_t type, uint32_t id);
    [[nodiscard]] bool GetResourceInformation(uint32_t index, uint32_t* type, uint32_t* id, uint32_t* length);
    [[nodiscard]] uint32_t GetLargestResourceIDInRange(uint32_t type, uint32_t low, uint32_t high) const;
    [[nodiscard]] uint32_t GetResourceTypeCount(uint32_t type) const;
    [[nodiscard]] uint32_t GetResourceTypeCountInRange(uint32_t type, uint32_t low, uint32_t high) const;
    [[nodiscard]] uint32_t GetIndexedResourceID(uint32_t type, uint32_t n) const;
    // The container fingerprint that saved games keep: it depends only on the identity stored in the last table
    // entry, taken as its little-endian bytes whatever the file's order. 0 when the container cannot answer.
    [[nodiscard]] uint32_t GetFileResourceInfo();

    // "TYPE-01000.kstv"; characters that cannot stand in a file name become '_'. Empty for a null resource.
    [[nodiscard]] static MString CreateResourceFileName(const MResource* resource);
    // "ID 01000  -  TYPE  -        3 bytes  -  description". Empty for a null resource.
    [[nodiscard]] static MString CreateResourceManifestInfo(const MResource* resource);
    // Writes the resource alone into its own container in the folder and, given a manifest open for writing,
    // appends "  <manifest text>\r" to it.
    [[nodiscard]] static bool ExportSingleResource(const MPath* folder, MResource* resource, MFile* manifest);

    [[nodiscard]] bool IsOpen() const { return initialized && opened; }
    [[nodiscard]] bool IsReadMode() const { return readMode; }
    // The header image, in host order while open.
    [[nodiscard]] const FileHeader& GetFileHeader() const { return header; }
    // The byte order found when the file was opened for reading (MFile::kLittleEndian or kBigEndian).
    [[nodiscard]] uint32_t GetFileEndianness() const { return fileEndianness; }

    // Codes of the old platform's file attributes; set before CreateResourceFile, ignored on disk.
    uint32_t creatorCode;
    uint32_t fileTypeCode;

private:
    // The refusals of an open or a create: a file already in use, or no folder or name; each logged.
    [[nodiscard]] bool CanStartFile(const MPath* folder, const char* name) const;
    // IsOpen, logging which step is missing when it is not.
    [[nodiscard]] bool CheckOpen() const;
    void CloseAfterFailedOpen();
    [[nodiscard]] bool WriteContainer();
    // Table entry `index` in host order, from memory or else from the file; false when it cannot be had.
    [[nodiscard]] bool ReadTocEntry(uint32_t index, TocEntry* entry);
    // Index of the first usable table entry with that type and ID, or -1.
    [[nodiscard]] int64_t FindEntry(uint32_t type, uint32_t id);
    [[nodiscard]] bool EntryFitsFile(const TocEntry& entry) const;
    [[nodiscard]] bool QueryAllowed(bool needsToc) const;
    [[nodiscard]] MResource* ReadEntryResource(uint32_t index);

    bool initialized = false;
    bool opened = false;
    bool readMode = true;
    MFile file;
    FileHeader header = {};
    MList<MResource> pending;
    int64_t fileSize = 0;
    uint32_t fileEndianness = MFile::hostEndianness;
    bool tocLoaded = false;
    std::vector<TocEntry> toc;
    std::vector<uint8_t> tocUsable;
    // Usable table indexes sorted by (type, ID, index): the first match of a binary search is the first entry of
    // that type and ID in table order, the one a linear scan would find.
    std::vector<uint32_t> lookup;
};

static_assert(sizeof(MResourceFile::FileHeader) == MResourceFile::kFileHeaderSize);
static_assert(offsetof(MResourceFile::FileHeader, year) == 8);
static_assert(offsetof(MResourceFile::FileHeader, second) == 18);
static_assert(offsetof(MResourceFile::FileHeader, typeCount) == 20);
static_assert(offsetof(MResourceFile::FileHeader, resourceCount) == 24);
static_assert(offsetof(MResourceFile::FileHeader, tocTag) == 28);
static_assert(sizeof(MResourceFile::TocEntry) == MResourceFile::kTocEntrySize);
