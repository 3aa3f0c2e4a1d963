// Fuzz target: the resource container reader on arbitrary files must never over-read, crash or allocate hugely.
#include "foundation/MFile.h"
#include "foundation/MPath.h"
#include "foundation/MResource.h"
#include "foundation/MResourceFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Scratch folder path, empty until the first call to Folder sets it; WriteInput and
// RemoveFuzzFolder both build on it.
std::filesystem::path fuzzFolder;

// Registered with atexit, it uses the error_code overload so a failed removal at exit throws
// nothing.
void RemoveFuzzFolder()
{
    std::error_code error;
    std::filesystem::remove_all(fuzzFolder, error);
}

// Creates the scratch folder once, on the first input, and returns the same MPath for every later
// input. The removal is registered before MPath initialization so the folder is removed even if
// that step aborts. Any failure aborts, since no input could be read without a folder.
const MPath* Folder()
{
    static MPath folder;
    if (!folder.IsInitialized()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrova-fuzz-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable buffer.
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        fuzzFolder = pattern;
        std::atexit(RemoveFuzzFolder);
        if (!folder.InitializePathFromDirectoryFSRef(&fuzzFolder))
            std::abort();
    }
    return &folder;
}

bool WriteInput(const uint8_t* data, size_t size)
{
    const std::filesystem::path path = fuzzFolder / "Fuzz.kstv";
    // O_TRUNC makes sure a shorter input leaves nothing of the previous, longer one behind.
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return false;
    size_t done = 0;
    // write may put fewer bytes than asked, so it loops until all are written; an error or zero
    // write stops it, and the result reports false for a partial file.
    while (done < size) {
        const ssize_t put = write(descriptor, data + done, size - done);
        if (put <= 0)
            break;
        done += static_cast<size_t>(put);
    }
    close(descriptor);
    return done == size;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const MPath* folder = Folder();
    // An odd first byte puts the magic in place, so most inputs reach the table and the entries.
    std::vector<uint8_t> bytes(data, data + size);
    // The copied string's terminating zero counts, so exactly 8 bytes are overwritten, which is
    // why inputs under 8 bytes are left as they are.
    if (size >= 8 && (data[0] & 1u) != 0)
        std::memcpy(bytes.data(), "MRsrc01", 8);
    if (!WriteInput(bytes.data(), bytes.size()))
        return 0;

    MResourceFile container;
    if (container.OpenResourceFile(folder, "Fuzz.kstv")) {
        // Caps the loop at 2048 entries, whatever count the header claims, so one input cannot run
        // for long.
        const uint32_t count = std::min<uint32_t>(container.GetFileHeader().resourceCount, 2048);
        for (uint32_t index = 0; index < count; ++index) {
            uint32_t type = 0;
            uint32_t id = 0;
            uint32_t length = 0;
            if (!container.GetResourceInformation(index, &type, &id, &length))
                continue;
            // Both lookups return resources that the unique_ptr wrappers delete at the end of each
            // pass.
            const std::unique_ptr<MResource> byIndex(container.GetResourceAtIndex(index));
            const std::unique_ptr<MResource> byKey(container.GetResource(type, id));
            // Whatever the entry header says, nothing larger than the file is ever read or allocated.
            for (const MResource* resource : {byIndex.get(), byKey.get()}) {
                if (resource != nullptr && (resource->GetResourceLength() > size ||
                                            resource->GetResourceDataPointer() == nullptr))
                    std::abort();
            }
            (void)container.ResourceExists(type, id);
            (void)container.GetLargestResourceIDInRange(type, 0, id);
            (void)container.GetResourceTypeCount(type);
            (void)container.GetIndexedResourceID(type, index);
        }
        (void)container.GetFileResourceInfo();
        (void)container.CloseResourceFile();
    }
    // Puts the byte order back to the host's, so each input starts the same however the read left
    // it.
    MFile::currentEndianness = MFile::hostEndianness;
    return 0;
}
