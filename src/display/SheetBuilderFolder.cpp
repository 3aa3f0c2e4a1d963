// The sheet builders' folder: reading pictures and alpha companions, and writing and reading the sprite file.
#include "display/SheetBuilderFolder.h"

#include "foundation/Logger.h"
#include "foundation/MFile.h"
#include "foundation/MResource.h"
#include "foundation/MResourceFile.h"
#include "platform/PictureFile.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Copies at most kNameSize - 1 characters and always terminates, so a longer source is cut short
// instead of overrunning the destination.
void CopyName(char* destination, const char* source)
{
    std::snprintf(destination, SheetBuilderFolder::kNameSize, "%s", source);
}

} // namespace

SheetBuilderFolder::AlphaPair SheetBuilderFolder::FindAlphaPair(const char* name)
{
    // Each partner sits at the same index as its indicator: (b) pairs with w, (i) with m, and
    // upper case with upper case.
    static constexpr const char* kIndicators[8] = {"(b)", "(w)", "(B)", "(W)", "(i)", "(m)", "(I)", "(M)"};
    static constexpr char kPartners[8] = {'w', 'b', 'W', 'B', 'm', 'i', 'M', 'I'};
    AlphaPair pair;
    // Indicators are tried in array order, not by where they appear in the name, so a name holding
    // both "(w)" and "(b)" is taken as "(b)".
    for (int i = 0; i < 8; ++i) {
        const char* found = std::strstr(name, kIndicators[i]);
        if (found == nullptr)
            continue;
        // The first four indicators are black and white pairs (mode 1), the last four image and
        // mask pairs (mode 2).
        pair.mode = i < 4 ? 1 : 2;
        // Position points one past the opening parenthesis, at the letter: for "run(b)01.png" the
        // "(" is at 3, so position is 4, letter 'b', partner 'w'.
        pair.position = static_cast<size_t>(found - name) + 1;
        pair.letter = kIndicators[i][1];
        pair.partner = kPartners[i];
        break;
    }
    LOG_MESSAGE(pair.mode == 1   ? "Alpha computed from black and white image pairs."
                : pair.mode == 2 ? "Alpha computed from image and mask pairs."
                                 : "Alpha already encoded in image.");
    return pair;
}

bool SheetBuilderFolder::TakeFolder(const MPath* pictureFolder, const char* pictureName)
{
    if (pictureFolder == nullptr) {
        LOG_MESSAGE("The window reference passed was NULL.");
        return false;
    }
    if (pictureName == nullptr) {
        LOG_MESSAGE("The file name passed was NULL.");
        return false;
    }
    // The folder is copied before it is checked, so an uninitialised folder replaces the previous
    // one and hasFolder becomes false, while the call still returns true.
    folder = *pictureFolder;
    hasFolder = folder.IsInitialized();
    if (!hasFolder)
        LOG_MESSAGE("Couldn't initialize path to original file.");
    return true;
}

bool SheetBuilderFolder::FileExists(const char* name) const
{
    if (name == nullptr || !hasFolder) {
        LOG_MESSAGE("The file name pointer was NULL.");
        return false;
    }
    LOG_TEXT("Checking existence of file \"%s\".", name);
    // A name that is not a plain file name is refused before the folder is asked, which keeps
    // every lookup inside the folder.
    if (!MPath::IsPlainFileName(name) || !folder.FileExists(name)) {
        LOG_MESSAGE("The file doesn't exist.");
        return false;
    }
    LOG_MESSAGE("The file does exist.");
    return true;
}

bool SheetBuilderFolder::ReadImageSize(const char* name, uint32_t* width, uint32_t* height) const
{
    std::filesystem::path path;
    // Each test short-circuits, so the picture file is only opened when the name is plain and
    // resolves to a path in the folder.
    return name != nullptr && hasFolder && MPath::IsPlainFileName(name) && folder.GetFilePath(name, &path) &&
           PictureFile::ReadSize(path.string(), width, height);
}

bool SheetBuilderFolder::ReadPicture(const char* name, SpritePicture* picture) const
{
    std::filesystem::path path;
    PictureFileData data;
    if (!hasFolder || !MPath::IsPlainFileName(name) || !folder.GetFilePath(name, &path) ||
        !PictureFile::Read(path.string(), &data))
        return false;
    // The pixels are moved out of the decoded data, not copied.
    picture->width = data.width;
    picture->height = data.height;
    picture->pixels = std::move(data.pixels);
    return true;
}

int32_t SheetBuilderFolder::ReadPicturePair(const char* name, const AlphaPair& pair, char* companionName,
                                            char* failedPicture, SpritePicture* primary,
                                            SpritePicture* alternate) const
{
    char primaryName[kNameSize];
    char alternateName[kNameSize] = {};
    // The primary name starts as the given name; in mode 0 it is the only picture read.
    CopyName(primaryName, name);
    if (pair.mode != 0) {
        CopyName(companionName, name);
        // Only the letter at the recorded position is swapped, so "run(b)01.png" gives the
        // companion "run(w)01.png". A position past the end of the copied name leaves it
        // unchanged.
        if (pair.position < std::strlen(companionName))
            companionName[pair.position] = pair.partner;
        LOG_TEXT("Now checking existence of companion file %s.", companionName);
        if (!FileExists(companionName)) {
            CopyName(failedPicture, companionName);
            // The code names the missing companion by its letter: a missing 'w' partner is the
            // white companion. Any letter not listed here, which is b or B, means the black one.
            switch (pair.partner) {
            case 'w':
            case 'W':
                return kMissingWhiteCompanion;
            case 'i':
            case 'I':
                return kMissingImageCompanion;
            case 'm':
            case 'M':
                return kMissingMaskCompanion;
            default:
                return kMissingBlackCompanion;
            }
        }
        // The companion becomes the alternate unless the given picture is the one over white or
        // the mask, in which case the two names trade places below.
        CopyName(alternateName, companionName);
        // The picture over black (or the image) is always the primary one.
        if (pair.letter == 'w' || pair.letter == 'W' || pair.letter == 'm' || pair.letter == 'M') {
            CopyName(alternateName, name);
            CopyName(primaryName, companionName);
        }
    }
    if (!ReadPicture(primaryName, primary)) {
        CopyName(failedPicture, primaryName);
        LOG_VALUE("For image, got component result %lld.", kCannotReadPicture);
        return kCannotReadPicture;
    }
    // Mode 0 stops after the one picture and leaves alternate untouched.
    if (pair.mode == 0)
        return kSuccess;
    if (!ReadPicture(alternateName, alternate)) {
        CopyName(failedPicture, alternateName);
        LOG_VALUE("For alternate image, got component result %lld.", kCannotReadCompanion);
        return kCannotReadCompanion;
    }
    // Alpha is computed pixel by pixel, so both pictures must have the same size; a mismatch is
    // blamed on the alternate.
    if (alternate->width != primary->width || alternate->height != primary->height) {
        CopyName(failedPicture, alternateName);
        LOG_MESSAGE("The sizes of the main image and alternate do not match.");
        return kCompanionSizeDiffers;
    }
    return kSuccess;
}

bool SheetBuilderFolder::WriteSpriteFile(const char* fileName, uint32_t id, const char* text,
                                         const std::vector<uint8_t>& block) const
{
    if (!hasFolder) {
        LOG_MESSAGE("Couldn't initialize path to original file.");
        return false;
    }
    LOG_MESSAGE("Outputting sprite file.");
    MResourceFile file;
    if (!file.CreateResourceFile(&folder, fileName))
        return false;
    LOG_MESSAGE("Created resource file successfully.");
    MResource resource;
    // added stays false when the resource cannot be created, but the file is still closed below.
    bool added = false;
    if (resource.CreateResource(SpriteSheetHeader::kResourceType, id, text, static_cast<uint32_t>(block.size()),
                                block.data())) {
        LOG_MESSAGE("Created resource successfully.");
        added = file.AddNewResource(&resource);
        if (added)
            LOG_MESSAGE("Added new resource successfully.");
    }
    // The file is closed whatever happened before, and success needs both the resource added and
    // the close to succeed.
    const bool closed = file.CloseResourceFile();
    if (closed)
        LOG_MESSAGE("Closed resource file successfully.");
    return added && closed;
}

bool SheetBuilderFolder::ReadStoredSheet(const char* fileName, StoredSheet* stored) const
{
    // These are the same plain-name and existence checks the readers make, so a missing file
    // returns false before any container is opened.
    if (!hasFolder || fileName == nullptr || !MPath::IsPlainFileName(fileName) || !folder.FileExists(fileName))
        return false;
    MResourceFile file;
    if (!file.OpenResourceFile(&folder, fileName))
        return false;
    LOG_MESSAGE("Getting the resource information now.");
    std::unique_ptr<MResource> resource;
    uint32_t type = 0, id = 0, length = 0;
    // Resources are listed by index until GetResourceInformation fails; only the first one of type
    // 'SPRT' is fetched and any later ones are ignored.
    for (uint32_t index = 0; file.GetResourceInformation(index, &type, &id, &length); ++index) {
        if (type == SpriteSheetHeader::kResourceType) {
            resource.reset(file.GetResource(type, id));
            break;
        }
    }
    // The file's byte order is taken before closing, because the header is only decoded after the
    // file is closed.
    const uint32_t fileOrder = file.GetFileEndianness();
    (void)file.CloseResourceFile();
    if (resource == nullptr)
        return false;
    stored->resourceID = resource->GetResourceID();
    CopyName(stored->description, resource->GetResourceDescription());
    LOG_VALUE("Found the resource ID to be %lld.", stored->resourceID);
    LOG_TEXT("Found the comment text to be \"%s\".", stored->description);
    // ReadHeader converts from MFile::currentEndianness, so this process-wide order is set to the
    // file's for the one call and then restored.
    const uint32_t previousOrder = MFile::currentEndianness;
    MFile::currentEndianness = fileOrder;
    stored->headerRead = SpriteSheetHeader::ReadHeader(
        std::span<const uint8_t>(resource->GetResourceDataPointer(), resource->GetResourceLength()), &stored->header);
    MFile::currentEndianness = previousOrder;
    // Returns true once a resource is found, even when its block was too short; headerRead tells
    // the caller whether header holds anything.
    return true;
}
