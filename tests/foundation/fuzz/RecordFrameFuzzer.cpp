// Fuzz target: hostile property records, level resource lists and whole containers through the store's read path.
#include "foundation/MFile.h"
#include "foundation/MPath.h"
#include "foundation/MResource.h"
#include "foundation/MResourceFile.h"
#include "foundation/ResourceListManager.h"

#include "../TestRecordManager.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

// Input: a first byte choosing the path (bits 1-2) and the data's byte order (bit 0), then the path's data.
//   Records: [u16 length][u8 flags][length bytes] repeated; flag bit 0 stamps a valid frame over the first 32
//   bytes (bit 1: an older version) so the deep steps are reached; the records go through the frame procedure.
//   List: the bytes are a 'RESL' resource's data.
//   Container: the bytes are a whole container file, read by the test family's reader and the list reader.
// After each run every held record must be whole and valid, and every level's items reachable.

namespace {

constexpr uint32_t kRecordSize = sizeof(TestPropertiesRecord);

void Require(bool condition)
{
    if (!condition)
        abort();
}

void CheckRecords(const TestRecordManager& manager)
{
    for (uint32_t index = 0; index < manager.GetResourceCount(); ++index) {
        std::span<uint8_t> record = PropertyRecordReader::Record(manager, index);
        Require(record.size() == kRecordSize);
        const TestPropertiesRecord* view = manager.Record(index);
        Require(view != nullptr && view->header.IsValidFor(TestPropertiesRecord::kType));
        uint32_t corrections = 1;
        Require(recordLayout<TestPropertiesRecord>.Validate(record, &corrections) && corrections == 0);
    }
}

void CheckList(const ResourceListManager& lists)
{
    for (uint32_t level = 0; level <= ResourceListManager::kLevelCount; ++level) {
        const uint32_t count = lists.GetNumberResourcesForLevel(level);
        Require(count <= lists.GetItemCount());
        for (uint32_t n = 0; n < count; ++n) {
            uint32_t type = 0;
            uint32_t id = 0;
            Require(lists.GetResourceInformation(level, n, &type, &id));
        }
        Require(!lists.GetResourceInformation(level, count, nullptr, nullptr));
        (void)lists.IsResourceNeeded(level, MResource::MakeType("SPRT"), 1);
    }
}

void FuzzRecords(const uint8_t* data, size_t size)
{
    TestRecordManager manager;
    uint32_t id = TestRecordManager::kFirstID;
    while (size >= 3 && id <= TestRecordManager::kLastID) {
        const size_t length = std::min<size_t>(size - 3, static_cast<size_t>(data[0]) | (static_cast<size_t>(data[1]) << 8));
        const uint8_t flags = data[2];
        std::vector<uint8_t> bytes(data + 3, data + 3 + length);
        data += 3 + length;
        size -= 3 + length;
        if ((flags & 1) != 0 && bytes.size() >= ResourceVersionHeader::kSize) {
            const ResourceVersionHeader frame = ResourceVersionHeader::Make(TestPropertiesRecord::kType,
                (flags & 2) != 0 ? TestPropertiesRecord::kVersion1 : TestPropertiesRecord::kCurrentVersion);
            const uint32_t order = MFile::currentEndianness;
            (void)recordLayout<ResourceVersionHeader>.WriteRecord(
                {reinterpret_cast<const uint8_t*>(&frame), sizeof(frame)}, bytes, order);
        }
        auto* resource = new MResource;
        const uint8_t empty = 0;
        if (!resource->CreateResource(TestPropertiesRecord::kType, id++, "fuzz", static_cast<uint32_t>(bytes.size()),
                bytes.empty() ? &empty : bytes.data())
            || !manager.AddResourceSorted(resource))
            delete resource;
    }
    manager.Process();
    CheckRecords(manager);
}

void FuzzContainer(const uint8_t* data, size_t size)
{
    // One scratch folder for the whole run, removed when the fuzzer exits.
    struct ScratchFolder {
        ScratchFolder()
        {
            char pattern[] = "/tmp/kestrova-fuzz-XXXXXX";
            if (mkdtemp(pattern) != nullptr)
                path = pattern;
            ready = !path.empty() && folder.InitializePathFromDirectoryFSRef(&path);
        }
        ~ScratchFolder()
        {
            std::error_code error;
            if (!path.empty())
                std::filesystem::remove_all(path, error);
        }
        std::filesystem::path path;
        MPath folder;
        bool ready = false;
    };
    static ScratchFolder scratch;
    if (!scratch.ready)
        return;
    MPath& folder = scratch.folder;
    FILE* out = fopen((scratch.path / "fuzz.kstv").c_str(), "wb");
    if (out == nullptr)
        return;
    fwrite(data, 1, size, out);
    fclose(out);

    MResourceFile file;
    if (!file.OpenResourceFile(&folder, "fuzz.kstv"))
        return;
    TestRecordManager manager;
    (void)manager.Read(&file, nullptr);
    CheckRecords(manager);
    ResourceListManager lists;
    (void)lists.ReadResourceListPropertiesResource(&file);
    CheckList(lists);
    (void)file.CloseResourceFile();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool otherOrder = (data[0] & 1) != 0;
    const uint32_t path = (data[0] >> 1) & 3;
    const uint32_t host = MFile::hostEndianness;
    MFile::currentEndianness = otherOrder ? (host == MFile::kLittleEndian ? MFile::kBigEndian : MFile::kLittleEndian) : host;
    if (path == 0 || path == 3) {
        FuzzRecords(data + 1, size - 1);
    } else if (path == 1) {
        ResourceListManager lists;
        (void)lists.LoadListData(size > 1 ? data + 1 : nullptr, static_cast<uint32_t>(size - 1));
        CheckList(lists);
    } else {
        FuzzContainer(data + 1, size - 1);
    }
    MFile::currentEndianness = host;
    return 0;
}
