// kestrova-res: lists and exports the resources of a container file.
#include "foundation/MFile.h"
#include "foundation/MPath.h"
#include "foundation/MResource.h"
#include "foundation/MResourceFile.h"
#include "foundation/MString.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <utility>

namespace {

// Written into the export folder next to the exported resources. It receives one heading, then
// whatever ExportSingleResource adds for each resource.
constexpr const char* kManifestName = "Manifest.txt";

// Returns 2, the exit status main gives for any argument form other than "list FILE" or "export
// FILE DIR".
int Usage()
{
    std::fprintf(stderr, "usage: kestrova-res list FILE | kestrova-res export FILE DIR\n");
    return 2;
}

// Text from a file may hold control characters; the terminal gets '?' in their place.
std::string Printable(const char* text)
{
    std::string out(text);
    for (char& character : out) {
        const auto byte = static_cast<unsigned char>(character);
        // Bytes below 0x20 and 0x7F are replaced. Bytes of 0x80 and up pass unchanged because of
        // the unsigned cast.
        if (byte < 0x20 || byte == 0x7F)
            character = '?';
    }
    return out;
}

std::string TypeText(uint32_t type)
{
    // The type is read as four characters, highest byte first, so 0x41424344 prints as "ABCD".
    const char characters[5] = {static_cast<char>(type >> 24), static_cast<char>(type >> 16),
                                static_cast<char>(type >> 8), static_cast<char>(type), '\0'};
    // The string is built from exactly four bytes, so a zero byte in the type becomes '?' in the
    // loop below instead of cutting the text short.
    std::string text(characters, 4);
    for (char& character : text) {
        const auto byte = static_cast<unsigned char>(character);
        if (byte < 0x20 || byte == 0x7F)
            character = '?';
    }
    return text;
}

bool InitializeFolder(MPath& folder, const std::filesystem::path& path)
{
    std::error_code error;
    // The path is made absolute first. A failure there, or MPath refusing the folder, returns
    // false.
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return !error && folder.InitializePathFromDirectoryFSRef(&absolute);
}

// Opens FILE for reading; the container keeps the folder's path only while opening.
bool OpenContainer(MResourceFile& container, const char* filePath)
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(filePath, error);
    MPath folder;
    // The error from absolute() is checked before the parent folder is used.
    if (error || !InitializeFolder(folder, path.parent_path())) {
        std::fprintf(stderr, "kestrova-res: cannot reach the folder of %s\n", filePath);
        return false;
    }
    if (!container.OpenResourceFile(&folder, path.filename().c_str())) {
        std::fprintf(stderr, "kestrova-res: %s is not a readable resource file\n", filePath);
        return false;
    }
    return true;
}

const char* OrderName(uint32_t endianness)
{
    return endianness == MFile::kLittleEndian ? "little-endian" : "big-endian";
}

int List(const char* filePath)
{
    MResourceFile container;
    if (!OpenContainer(container, filePath))
        return 1;
    const MResourceFile::FileHeader& header = container.GetFileHeader();
    std::printf("File: %s\n", filePath);
    std::printf("Created: %04u-%02u-%02u %02u:%02u:%02u\n", header.year, header.month, header.day, header.hour,
                header.minute, header.second);
    std::printf("Byte order: %s\n", OrderName(container.GetFileEndianness()));
    std::printf("Fingerprint: 0x%08X\n", container.GetFileResourceInfo());
    std::printf("Contents: %u %s of %u %s\n", header.resourceCount, header.resourceCount == 1 ? "resource" : "resources",
                header.typeCount, header.typeCount == 1 ? "type" : "types");

    // Unreadable resources set the exit status to 1, but listing goes on to the end.
    int result = 0;
    for (uint32_t index = 0; index < header.resourceCount; ++index) {
        // The unique_ptr deletes each resource once its line has been printed.
        const std::unique_ptr<MResource> resource(container.GetResourceAtIndex(index));
        if (resource != nullptr) {
            std::printf("%s\n", Printable(MResourceFile::CreateResourceManifestInfo(resource.get()).Data()).c_str());
            continue;
        }
        uint32_t type = 0;
        uint32_t id = 0;
        uint32_t length = 0;
        // If even the basic information cannot be read, nothing is printed for this index, but the
        // status still becomes 1.
        if (container.GetResourceInformation(index, &type, &id, &length))
            std::printf("ID %05u  -  %s  -  %7u bytes  -  (unreadable)\n", id, TypeText(type).c_str(), length);
        result = 1;
    }
    if (!container.CloseResourceFile())
        result = 1;
    return result;
}

int Export(const char* filePath, const char* folderPath)
{
    MResourceFile container;
    if (!OpenContainer(container, filePath))
        return 1;
    std::error_code error;
    // Any error here is not checked directly. InitializeFolder below reports a folder that could
    // not be made or reached.
    std::filesystem::create_directories(folderPath, error);
    MPath folder;
    if (!InitializeFolder(folder, folderPath)) {
        std::fprintf(stderr, "kestrova-res: cannot use the folder %s\n", folderPath);
        return 1;
    }
    // Only a warning: the export goes on with the data blocks in the file's own byte order.
    if (container.GetFileEndianness() != MFile::hostEndianness)
        std::fprintf(stderr, "kestrova-res: the data blocks keep the %s order of %s\n",
                     OrderName(container.GetFileEndianness()), filePath);

    MFile manifest;
    if (!manifest.OpenFile(&folder, kManifestName, MFile::kWriteMode)) {
        std::fprintf(stderr, "kestrova-res: cannot write %s\n", kManifestName);
        return 1;
    }
    const uint32_t count = container.GetFileHeader().resourceCount;
    const std::string title = std::filesystem::path(filePath).filename().string();
    char heading[512];
    // The heading uses carriage returns as line breaks. snprintf cuts a very long file name so
    // that it fits the 512-byte buffer.
    if (count == 1)
        std::snprintf(heading, sizeof(heading), "\r\r%s - one resource\r\r", title.c_str());
    else
        std::snprintf(heading, sizeof(heading), "\r\r%s - %u resources\r\r", title.c_str(), count);
    manifest.WriteText(heading);

    int result = 0;
    // A lookup finds the first of several resources with one type and ID, so only that one is exported.
    std::set<std::pair<uint32_t, uint32_t>> exported;
    for (uint32_t index = 0; index < count; ++index) {
        const std::unique_ptr<MResource> resource(container.GetResourceAtIndex(index));
        if (resource == nullptr) {
            std::fprintf(stderr, "kestrova-res: resource %u of %s is unreadable\n", index, filePath);
            result = 1;
            continue;
        }
        // insert reports false for a type and ID pair already seen, so later duplicates are
        // skipped without any message.
        if (!exported.insert({resource->GetResourceType(), resource->GetResourceID()}).second)
            continue;
        if (!MResourceFile::ExportSingleResource(&folder, resource.get(), &manifest)) {
            std::fprintf(stderr, "kestrova-res: could not export %s\n",
                         MResourceFile::CreateResourceFileName(resource.get()).Data());
            result = 1;
        }
    }
    if (!manifest.CloseFile()) {
        std::fprintf(stderr, "kestrova-res: could not write %s\n", kManifestName);
        result = 1;
    }
    if (!container.CloseResourceFile())
        result = 1;
    if (result == 0)
        std::printf("Exported %zu resources to %s\n", exported.size(), folderPath);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    // Each command is matched only with its exact number of arguments; anything else prints the
    // usage.
    if (argc == 3 && std::strcmp(argv[1], "list") == 0)
        return List(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "export") == 0)
        return Export(argv[2], argv[3]);
    return Usage();
}
