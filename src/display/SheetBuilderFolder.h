// The folder a sheet builder works in: its pictures, their alpha companions, and the sprite file it writes there.
#pragma once

#include "display/SpritePicture.h"
#include "display/SpriteSheetHeader.h"
#include "foundation/MPath.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Shared by the sprite and tile sheet builders, which read pictures the same way and write the same one-resource
// sprite file. Every name is a plain file name inside the folder; a builder without a folder (none given, or one
// that could not be initialised) finds no file and writes none. Name buffers are kNameSize bytes.
//
// A picture whose name carries "(b)" or "(w)" is drawn over black or over white and has a companion drawn over the
// other; one carrying "(i)" or "(m)" is an image or a mask with the other as companion. The companion's name is
// the picture's with the letter swapped.
class SheetBuilderFolder {
public:
    static constexpr size_t kNameSize = 256;

    // Results of ReadPicturePair, the builders' codes of the same names.
    static constexpr int32_t kSuccess = 0;
    static constexpr int32_t kCannotReadPicture = 4;
    static constexpr int32_t kMissingBlackCompanion = 5;
    static constexpr int32_t kMissingWhiteCompanion = 6;
    static constexpr int32_t kMissingImageCompanion = 7;
    static constexpr int32_t kMissingMaskCompanion = 8;
    static constexpr int32_t kCannotReadCompanion = 9;
    static constexpr int32_t kCompanionSizeDiffers = 10;

    // Where the alpha of a picture comes from, found in its name.
    struct AlphaPair {
        uint32_t mode = 0;   // 0 the picture's own, 1 a black and white pair, 2 an image and its mask
        size_t position = 0; // of the letter inside the parentheses; only meaningful when mode is not 0
        char letter = 0;     // the picture's own letter there
        char partner = 0;    // the companion's letter
    };

    // The settings a sprite file already in the folder holds (its first 'SPRT' resource).
    struct StoredSheet {
        uint32_t resourceID = 0;
        char description[kNameSize] = {};
        bool headerRead = false; // false when the block is shorter than a header
        SpriteSheetHeader header {}; // host order
    };

    // The first indicator in `name` (order "(b)", "(w)", "(B)", "(W)", "(i)", "(m)", "(I)", "(M)"), mode 0 when
    // there is none; logs which alpha the name asks for.
    [[nodiscard]] static AlphaPair FindAlphaPair(const char* name);

    // Takes a copy of the folder a builder's Initialize is given. False, logged and the folder kept as it was, when
    // the folder or the picture's name is missing; a folder that is not initialised is taken (and logged) but
    // gives no files.
    [[nodiscard]] bool TakeFolder(const MPath* folder, const char* pictureName);
    [[nodiscard]] bool HasFolder() const { return hasFolder; }

    [[nodiscard]] bool FileExists(const char* name) const;
    // False when the picture cannot be read.
    [[nodiscard]] bool ReadImageSize(const char* name, uint32_t* width, uint32_t* height) const;
    [[nodiscard]] bool ReadPicture(const char* name, SpritePicture* picture) const;
    // Reads picture `name` and, for an alpha pair, its companion, which must be the same size. `primary` is always
    // the one over black (or the image), `alternate` the other (untouched for mode 0). The companion's name goes to
    // `companionName` (mode 0 leaves it); a failure names the picture at fault in `failedPicture`.
    [[nodiscard]] int32_t ReadPicturePair(const char* name, const AlphaPair& pair, char* companionName,
                                          char* failedPicture, SpritePicture* primary, SpritePicture* alternate) const;

    // Writes sprite file `fileName`: a container holding the one 'SPRT' resource `id`, named `text`, with `block`
    // as its data. False when it cannot be written (the old file is then kept).
    [[nodiscard]] bool WriteSpriteFile(const char* fileName, uint32_t id, const char* text,
                                       const std::vector<uint8_t>& block) const;
    // False when there is no such file or it holds no 'SPRT' resource.
    [[nodiscard]] bool ReadStoredSheet(const char* fileName, StoredSheet* stored) const;

private:
    MPath folder;
    bool hasFolder = false;
};
