// The snapshot of every display's usable modes, stored with the selection as display preference 4000.
#pragma once

#include "foundation/RecordLayout.h"

#include <cstdint>

#pragma pack(push, 1)

// One usable mode as the display kit listed it (kit order, not sorted).
struct SnapshotMode {
    uint32_t resolutionID;
    uint32_t width;
    uint32_t height;
    uint32_t refreshRate; // Hz, integer part
    uint32_t has16Bit;    // 0 or 1
    uint32_t has32Bit;    // 0 or 1
    uint32_t isSafe;      // 0 or 1
    uint32_t isStretched; // 0 or 1
    uint32_t interlaced;  // 0 or 1
};

struct SnapshotDisplay {
    uint32_t modeCount;
    SnapshotMode modes[256];
};

// 147,572 bytes, every field a 32-bit number in the byte order of the machine that wrote it; stored and read back
// unchanged. Display and mode slots beyond the counts are zero. The header holds the selection and the seven
// settings; a snapshot resets them (selection 0xFFFFFFFF, depth and settings 0) and keeps the game size.
struct DisplayInformation {
    uint32_t numberOfDisplays;
    uint32_t selectedDisplay;
    uint32_t selectedMode;
    uint32_t colorDepth; // 16 or 32
    uint32_t gameWidth;
    uint32_t gameHeight;
    uint32_t use16BitGraphics;
    uint32_t scaleGraphics;
    uint32_t useSquarePixels;
    uint32_t useFullScreen;
    uint32_t runInWindow;
    uint32_t rememberSelection;
    uint32_t useCurrentResolution;
    SnapshotDisplay displays[16];
};

#pragma pack(pop)

inline constexpr FieldDescriptor snapshotModeFields[] = {
    RECORD_FIELD(SnapshotMode, resolutionID),
    RECORD_FIELD(SnapshotMode, width),
    RECORD_FIELD(SnapshotMode, height),
    RECORD_FIELD(SnapshotMode, refreshRate),
    RECORD_FIELD(SnapshotMode, has16Bit),
    RECORD_FIELD(SnapshotMode, has32Bit),
    RECORD_FIELD(SnapshotMode, isSafe),
    RECORD_FIELD(SnapshotMode, isStretched),
    RECORD_FIELD(SnapshotMode, interlaced),
};
template <>
inline constexpr RecordLayout recordLayout<SnapshotMode> = RecordLayout::Describe<SnapshotMode>("SnapshotMode", snapshotModeFields);

inline constexpr FieldDescriptor snapshotDisplayFields[] = {
    RECORD_FIELD(SnapshotDisplay, modeCount),
    RECORD_FIELD(SnapshotDisplay, modes),
};
template <>
inline constexpr RecordLayout recordLayout<SnapshotDisplay> =
    RecordLayout::Describe<SnapshotDisplay>("SnapshotDisplay", snapshotDisplayFields);

// The selection indexes and the game size are checked against the working tables where they are used, since
// their limits depend on the displays found; the layout describes the bytes only.
inline constexpr FieldDescriptor displayInformationFields[] = {
    RECORD_FIELD(DisplayInformation, numberOfDisplays),
    RECORD_FIELD(DisplayInformation, selectedDisplay),
    RECORD_FIELD(DisplayInformation, selectedMode),
    RECORD_FIELD(DisplayInformation, colorDepth),
    RECORD_FIELD(DisplayInformation, gameWidth),
    RECORD_FIELD(DisplayInformation, gameHeight),
    RECORD_FIELD(DisplayInformation, use16BitGraphics),
    RECORD_FIELD(DisplayInformation, scaleGraphics),
    RECORD_FIELD(DisplayInformation, useSquarePixels),
    RECORD_FIELD(DisplayInformation, useFullScreen),
    RECORD_FIELD(DisplayInformation, runInWindow),
    RECORD_FIELD(DisplayInformation, rememberSelection),
    RECORD_FIELD(DisplayInformation, useCurrentResolution),
    RECORD_FIELD(DisplayInformation, displays),
};
template <>
inline constexpr RecordLayout recordLayout<DisplayInformation> =
    RecordLayout::Describe<DisplayInformation>("DisplayInformation", displayInformationFields);

static_assert(sizeof(DisplayInformation) == 147572, "the stored display preference is 147,572 bytes");
