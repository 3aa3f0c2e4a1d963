// One fixed content file of "Kestrova Data": sheets built from painted pictures, written as a container.
#include "ContentFile.h"

#include "Preview.h"

#include "display/SpriteHandler.h"
#include "display/SpriteSheetHeader.h"
#include "foundation/MFile.h"
#include "foundation/MPath.h"
#include "foundation/MResource.h"
#include "foundation/MResourceFile.h"

#include <cstdio>
#include <cstring>
#include <fstream>

ContentFile::ContentFile(std::string name) : fileName(std::move(name)) {}

bool ContentFile::AddSheet(uint32_t id, const char* name, const std::vector<SpritePicture>& pictures,
                           const SheetSettings& settings)
{
    // The tm is zeroed before the fixed date is set, so the unset fields are zero too. Every sheet
    // then carries the same creation time and the file's bytes stay the same from run to run.
    // tm_year counts from 1900 and tm_mon from 0.
    SpriteHandler handler;
    handler.creationTime = {};
    handler.creationTime.tm_year = kYear - 1900;
    handler.creationTime.tm_mon = kMonth - 1;
    handler.creationTime.tm_mday = kDay;
    const int32_t result = handler.InitializeFromPictures(pictures);
    if (result != SpriteHandler::kSuccess) {
        fprintf(stderr, "kestrova-data: sheet %u (%s) could not be built: %d\n", id, name, result);
        return false;
    }
    // The frame count is known only after the handler has built the frames, so the limit is
    // checked here.
    if (handler.TotalFrames() > SpriteSheetHeader::kMaximumFrames) {
        fprintf(stderr, "kestrova-data: sheet %u (%s) has more frames than the game reads\n", id, name);
        return false;
    }
    handler.pixelMode = settings.pixelMode;
    handler.tiling = settings.tiled;
    handler.animationType = settings.animationType;
    handler.frameRate = settings.frameRate;
    std::vector<uint8_t> block;
    if (!handler.CreateSpriteData(id, name, settings.horizontalScale, settings.verticalScale, &block)) {
        fprintf(stderr, "kestrova-data: sheet %u (%s) could not be written\n", id, name);
        return false;
    }
    // Preview blocks are named "<id>-<name>".
    if (Preview::Enabled())
        Preview::WriteBlock(std::to_string(id) + "-" + name, block);
    // Sheets go through AddResource, so the duplicate check covers them as well.
    return AddResource(SpriteSheetHeader::kResourceType, id, name, block);
}

bool ContentFile::AddResource(uint32_t type, uint32_t id, const char* description, const std::vector<uint8_t>& data)
{
    // Families choose their ID ranges apart; two taking one ID would leave the file with only one of them.
    for (const Entry& entry : entries) {
        // The scan is linear. When an ID is taken twice, the first entry stays and the second add
        // fails.
        if (entry.type == type && entry.id == id) {
            // The type's four bytes, most significant first, plus a terminator so the type can be
            // printed as a code.
            const char code[5] = {static_cast<char>(type >> 24), static_cast<char>(type >> 16),
                static_cast<char>(type >> 8), static_cast<char>(type), 0};
            fprintf(stderr, "kestrova-data: %s: '%s' %u is both \"%s\" and \"%s\"\n", fileName.c_str(), code, id,
                    entry.description.c_str(), description);
            return false;
        }
    }
    // Entries keep the order they were added in, and ResourceIDs and Write follow that order.
    entries.push_back({type, id, description, data});
    return true;
}

void ContentFile::RemoveResources(uint32_t type, uint32_t firstID, uint32_t lastID)
{
    // Both range ends are included, and resources of other types are left alone.
    std::erase_if(entries, [&](const Entry& entry) { return entry.type == type && entry.id >= firstID && entry.id <= lastID; });
}

std::vector<uint32_t> ContentFile::ResourceIDs(uint32_t type) const
{
    std::vector<uint32_t> ids;
    for (const Entry& entry : entries) {
        if (entry.type == type)
            ids.push_back(entry.id);
    }
    return ids;
}

// The pointer refers into `entries`. A later AddResource or RemoveResources may reallocate or
// shift the vector and leave the pointer dangling.
const std::vector<uint8_t>* ContentFile::ResourceData(uint32_t type, uint32_t id) const
{
    for (const Entry& entry : entries) {
        if (entry.type == type && entry.id == id)
            return &entry.data;
    }
    return nullptr;
}

bool ContentFile::Write(const std::filesystem::path& dataFolder)
{
    MPath folder;
    if (!folder.InitializePathFromDirectoryFSRef(&dataFolder)) {
        fprintf(stderr, "kestrova-data: cannot use the folder %s\n", dataFolder.c_str());
        return false;
    }
    MResourceFile file;
    if (!file.CreateResourceFile(&folder, fileName.c_str())) {
        fprintf(stderr, "kestrova-data: cannot create %s\n", fileName.c_str());
        return false;
    }
    for (const Entry& entry : entries) {
        MResource resource;
        if (!resource.CreateResource(entry.type, entry.id, entry.description.c_str(),
                                     static_cast<uint32_t>(entry.data.size()), entry.data.data()) ||
            !file.AddNewResource(&resource)) {
            // The file is closed before returning. The close result is ignored so the failed add
            // is the error reported.
            fprintf(stderr, "kestrova-data: cannot add resource %u to %s\n", entry.id, fileName.c_str());
            (void)file.CloseResourceFile();
            return false;
        }
    }
    // Closing is checked on its own, and a failure there is reported as a write failure.
    if (!file.CloseResourceFile()) {
        fprintf(stderr, "kestrova-data: cannot write %s\n", fileName.c_str());
        return false;
    }
    return true;
}
