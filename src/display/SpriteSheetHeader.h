// The "SPRT" sprite-sheet block: its 160-byte header described once, for the sheet reader and every sheet writer.
#pragma once

#include "foundation/MResource.h"
#include "foundation/RecordLayout.h"

#include <cstddef>
#include <cstdint>
#include <span>

// A sheet travels as the data of one "SPRT" resource: this header, then the pixels, W x H of them, rows from the
// top of the sheet down with no padding. The 32-bit words are stored in the byte order of the container that holds
// the block (writers use the host's); the text fields are plain bytes that are never converted and need not be
// terminated (the magic fills its 16 bytes, a name may fill its 34). Readers use only the low 16 bits of the size,
// grid and frame words.
//
// The codes, tags and conversions a writer needs are static members here, so the reader (SpriteImage) and the
// writers (the sheet and tile builders, the data generator) share one description:
//
//   SpriteSheetHeader header = SpriteSheetHeader::Blank();        // magic, version, tags, blank texts, scales 1
//   SpriteSheetHeader::SetText(header.name, "Explosion", ' ');
//   header.format = SpriteSheetHeader::kFormatRGBA;
//   header.layoutTag = SpriteSheetHeader::LayoutTagFor(header.format);
//   header.width = 256; ...
//   header.horizontalScale = SpriteSheetHeader::EncodeFixed(1.5);
//   SpriteSheetHeader::WriteHeader(header, block, MFile::hostEndianness);   // then the pixels at kHeaderSize
#pragma pack(push, 1)
struct SpriteSheetHeader {
    uint8_t magic[16];        // "KV-OpenGLSprite ", no terminator
    uint8_t version[6];       // "2002a "; not read
    uint8_t name[34];         // the sheet's name up to the first zero byte; writers pad with blanks
    uint8_t created[20];      // "%04d/%02d/%02d %02d:%02d:%02d " local time of the build; not read
    uint8_t idText[8];        // the resource ID in decimal, blank-padded; not read
    uint32_t format;          // kFormatRGB ... kFormatAlpha
    uint32_t tiling;          // kTiled repeats the texture; any other value clamps it
    uint32_t width;           // sheet width W in pixels
    uint32_t height;          // sheet height H in pixels
    uint32_t framesAcross;    // grid columns; frame width = W / framesAcross
    uint32_t framesDown;      // grid rows; frame height = H / framesDown
    uint32_t loopMode;        // kLooping, kBackAndForth, kReverseLooping; another value reads as kLooping
    uint32_t firstFrame;      // animation range, frame numbers row by row from the top left
    uint32_t lastFrame;
    uint32_t horizontalScale; // 16.16 fixed point, both halves unsigned; read back cut to a tenth
    uint32_t verticalScale;   // 16.16 fixed point, as above
    uint32_t frameRate;       // 16.16 fixed point, frames per second, read back uncut
    uint32_t layoutTag;       // four-character code of the pixel layout; kTagABGR uploads as 8_8_8_8_REV
    uint32_t reserved[5];     // "Res1" ... "Res5"; not read
    uint32_t dataTag;         // "Data"; not read

    static constexpr uint32_t kHeaderSize = 160;
    static constexpr uint32_t kMaximumFrames = 64;
    static constexpr uint32_t kResourceType = MResource::MakeType("SPRT");
    static constexpr char kMagic[] = "KV-OpenGLSprite ";
    static constexpr char kVersionText[] = "2002a ";

    static constexpr uint32_t kFormatRGB = 0;
    static constexpr uint32_t kFormatRGBA = 1; // colour already multiplied by alpha
    static constexpr uint32_t kFormatLuminance = 2;
    static constexpr uint32_t kFormatLuminanceAlpha = 3;
    static constexpr uint32_t kFormatAlpha = 4;

    static constexpr uint32_t kNotTiled = 0;
    static constexpr uint32_t kTiled = 1;

    static constexpr uint32_t kLooping = 0;
    static constexpr uint32_t kBackAndForth = 1;
    static constexpr uint32_t kReverseLooping = 2;

    static constexpr uint32_t kTagRGB = MResource::MakeType("RGB ");
    static constexpr uint32_t kTagRGBA = MResource::MakeType("RGBA");
    static constexpr uint32_t kTagLuminance = MResource::MakeType("L   ");
    static constexpr uint32_t kTagLuminanceAlpha = MResource::MakeType("LA  ");
    static constexpr uint32_t kTagAlpha = MResource::MakeType("A   ");
    // Pixels packed as one 32-bit word each, uploaded as GL_UNSIGNED_INT_8_8_8_8_REV; every other tag as bytes.
    static constexpr uint32_t kTagABGR = MResource::MakeType("ABGR");
    static constexpr uint32_t kReservedCodes[5] = {MResource::MakeType("Res1"), MResource::MakeType("Res2"),
        MResource::MakeType("Res3"), MResource::MakeType("Res4"), MResource::MakeType("Res5")};
    static constexpr uint32_t kDataCode = MResource::MakeType("Data");

    // Bytes per pixel of a format code: RGB 3, RGBA 4, luminance 1, luminance and alpha 2, alpha 1; 0 for a code
    // no reader knows.
    [[nodiscard]] static constexpr uint32_t BytesPerPixel(uint32_t formatCode)
    {
        constexpr uint32_t bytes[] = {3, 4, 1, 2, 1};
        return formatCode < 5 ? bytes[formatCode] : 0;
    }
    // The layout tag a writer stores for a format code; 0 for an unknown code.
    [[nodiscard]] static constexpr uint32_t LayoutTagFor(uint32_t formatCode)
    {
        constexpr uint32_t tags[] = {kTagRGB, kTagRGBA, kTagLuminance, kTagLuminanceAlpha, kTagAlpha};
        return formatCode < 5 ? tags[formatCode] : 0;
    }
    // Low 16 bits, as the reader takes the size, grid and frame words.
    [[nodiscard]] static constexpr uint16_t Low16(uint32_t word) { return static_cast<uint16_t>(word & 0xFFFF); }

    // value = (word >> 16) + (word & 0xFFFF) / 65536.
    [[nodiscard]] static double DecodeFixed(uint32_t word);
    // The writers' encoding: whole part in the high half, the fraction x 65536 truncated in the low half. Values
    // below 0 (and NaN) give 0, values of 65536 or more the largest word.
    [[nodiscard]] static uint32_t EncodeFixed(double value);
    // A scale word as the reader takes it: decoded, then cut to a tenth toward zero. The cut allows for the
    // writer's truncation, so every tenth a writer encodes reads back as that tenth (0.1 stays 0.1).
    [[nodiscard]] static double DecodeScale(uint32_t word);

    // Pixel bytes the header promises: low-16 W x low-16 H x bytes per pixel (0 for an unknown format).
    [[nodiscard]] uint64_t PixelBytes() const;

    // A header with the fixed texts and codes filled in: magic, version, blank name, date and ID texts, the five
    // reserved codes, "Data", scales 1.0, frame rate 0, one frame; all numbers in host order.
    [[nodiscard]] static SpriteSheetHeader Blank();
    // Copies `text` into a text field and fills the rest of it with `pad`; a longer text is cut to the field.
    template <size_t N>
    static void SetText(uint8_t (&field)[N], const char* text, char pad)
    {
        SetTextBytes(field, N, text, pad);
    }
    static void SetTextBytes(uint8_t* field, size_t size, const char* text, char pad);

    // The first kHeaderSize bytes of `block`, converted from the current byte order (MFile::currentEndianness) to
    // the host's. False, header untouched, when the block is shorter than a header.
    [[nodiscard]] static bool ReadHeader(std::span<const uint8_t> block, SpriteSheetHeader* header);
    // Stores a host-order header into the first kHeaderSize bytes of `block` in `endianness` (MFile::kLittleEndian
    // or MFile::kBigEndian). False, block untouched, when it is shorter than a header.
    [[nodiscard]] static bool WriteHeader(const SpriteSheetHeader& header, std::span<uint8_t> block, uint32_t endianness);
};
#pragma pack(pop)

inline constexpr FieldDescriptor spriteSheetHeaderFields[] = {
    RECORD_FIELD(SpriteSheetHeader, magic),
    RECORD_FIELD(SpriteSheetHeader, version),
    RECORD_FIELD(SpriteSheetHeader, name),
    RECORD_FIELD(SpriteSheetHeader, created),
    RECORD_FIELD(SpriteSheetHeader, idText),
    RECORD_FIELD(SpriteSheetHeader, format),
    RECORD_FIELD(SpriteSheetHeader, tiling),
    RECORD_FIELD(SpriteSheetHeader, width),
    RECORD_FIELD(SpriteSheetHeader, height),
    RECORD_FIELD(SpriteSheetHeader, framesAcross),
    RECORD_FIELD(SpriteSheetHeader, framesDown),
    RECORD_FIELD(SpriteSheetHeader, loopMode),
    RECORD_FIELD(SpriteSheetHeader, firstFrame),
    RECORD_FIELD(SpriteSheetHeader, lastFrame),
    RECORD_FIELD(SpriteSheetHeader, horizontalScale),
    RECORD_FIELD(SpriteSheetHeader, verticalScale),
    RECORD_FIELD(SpriteSheetHeader, frameRate),
    RECORD_FIELD(SpriteSheetHeader, layoutTag),
    RECORD_FIELD(SpriteSheetHeader, reserved),
    RECORD_FIELD(SpriteSheetHeader, dataTag),
};
template <>
inline constexpr RecordLayout recordLayout<SpriteSheetHeader> =
    RecordLayout::Describe<SpriteSheetHeader>("SpriteSheetHeader", spriteSheetHeaderFields);

static_assert(sizeof(SpriteSheetHeader) == SpriteSheetHeader::kHeaderSize);
static_assert(offsetof(SpriteSheetHeader, name) == 22);
static_assert(offsetof(SpriteSheetHeader, created) == 56);
static_assert(offsetof(SpriteSheetHeader, idText) == 76);
static_assert(offsetof(SpriteSheetHeader, format) == 84);
static_assert(offsetof(SpriteSheetHeader, horizontalScale) == 120);
static_assert(offsetof(SpriteSheetHeader, layoutTag) == 132);
static_assert(offsetof(SpriteSheetHeader, reserved) == 136);
static_assert(offsetof(SpriteSheetHeader, dataTag) == 156);
