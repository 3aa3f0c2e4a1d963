// One fixed content file of "Kestrova Data" as the generator builds it: sheets made by the sprite sheet builder
// from painted pictures, and other resources, written through the game's container writer.
#pragma once

#include "display/SpritePicture.h"
#include "foundation/MFile.h"
#include "foundation/RecordLayout.h"
#include "foundation/ResourceVersionHeader.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// How a sheet is built: the builder's pixel mode, tiling, animation and the scales written into the header.
struct SheetSettings {
    uint32_t pixelMode = 1; // SpriteHandler::kPixelRGBA
    bool tiled = false;
    uint16_t animationType = 1; // SpriteHandler::kAnimationLoop
    double frameRate = 10.0;
    double horizontalScale = 1.0;
    double verticalScale = 1.0;
};

// Resources are kept in memory until Write, which writes the container in one go. Build dates in the container
// header and in every sheet header are fixed, so the generator writes the same bytes on every run.
class ContentFile {
public:
    explicit ContentFile(std::string fileName);

    // Builds a sheet from the pictures (frames in order) and adds it as 'SPRT' `id`; false after printing why.
    [[nodiscard]] bool AddSheet(uint32_t id, const char* name, const std::vector<SpritePicture>& pictures,
                                const SheetSettings& settings = SheetSettings());
    [[nodiscard]] bool AddResource(uint32_t type, uint32_t id, const char* description, const std::vector<uint8_t>& data);
    // A property record (a struct with its record layout and kType) written in host order as resource `id`.
    template <typename Record>
    [[nodiscard]] bool AddRecord(uint32_t id, const char* description, const Record& record)
    {
        std::vector<uint8_t> data(sizeof(Record));
        return recordLayout<Record>.WriteRecord({reinterpret_cast<const uint8_t*>(&record), sizeof(record)}, data,
                   MFile::hostEndianness)
            && AddResource(Record::kType, id, description, data);
    }
    // Drops the resources of the type within [firstID, lastID] added so far (a family replacing stand-ins).
    void RemoveResources(uint32_t type, uint32_t firstID, uint32_t lastID);
    [[nodiscard]] bool Write(const std::filesystem::path& dataFolder);
    // The IDs of the resources of a type added so far, in the order they were added.
    [[nodiscard]] std::vector<uint32_t> ResourceIDs(uint32_t type) const;
    // A resource's data as added, or null when there is none of that type and ID.
    [[nodiscard]] const std::vector<uint8_t>* ResourceData(uint32_t type, uint32_t id) const;

    // The build date every generated file carries.
    static constexpr int32_t kYear = 2026, kMonth = 1, kDay = 1;

private:
    struct Entry {
        uint32_t type;
        uint32_t id;
        std::string description;
        std::vector<uint8_t> data;
    };
    std::string fileName;
    std::vector<Entry> entries;
};

// A record of its layout's defaults with its frame at the given version.
template <typename Record>
Record FreshRecord(uint32_t version = ResourceVersionHeader::kFirstVersion)
{
    Record record {};
    (void)recordLayout<Record>.SetDefaults({reinterpret_cast<uint8_t*>(&record), sizeof(record)});
    record.header = ResourceVersionHeader::Make(Record::kType, version);
    return record;
}
