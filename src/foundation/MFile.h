// One file opened by name inside a folder, and the process-wide byte-order convention with its field converters.
#pragma once

#include "foundation/MString.h"

#include <cstdint>
#include <filesystem>
#include <memory>

class MPath;

// A file opened for reading, or for writing through a temporary file in the same folder that replaces the
// named file only when CloseFile succeeds; a failed or abandoned write leaves the old file as it was.
//
// Byte order: hostEndianness is this machine's order, currentEndianness the order of the data now being
// converted (1 little-endian, 0 big-endian). Readers that detect their data's order set currentEndianness; the
// conditional Flip operations swap only while the two differ. Constructing any MFile puts the current order back
// to the host's. Main thread only.
class MFile {
public:
    enum MFileMode : int32_t { kReadMode = 0, kWriteMode = 1 };

    static constexpr uint32_t kLittleEndian = 1;
    static constexpr uint32_t kBigEndian = 0;

    MFile();
    MFile(const MFile& other);
    MFile& operator=(const MFile& other);
    // Closes a file still open; an unfinished write is abandoned and its temporary file removed.
    ~MFile();

    // Opens `name`, a plain name (no folder separators) inside `folder`. Read mode needs an existing file;
    // write mode starts an empty temporary file that CloseFile moves over `name`.
    [[nodiscard]] bool OpenFile(const MPath* folder, const char* name, MFileMode mode);
    // Opens an existing file given by its path, through its folder and name as above.
    [[nodiscard]] bool OpenFile(const std::filesystem::path* file, MFileMode mode);
    // Read mode: closes. Write mode: flushes the data to disk and renames it over the named file; false when
    // any write failed, or the flush or rename did, and then the old file is left unchanged.
    bool CloseFile();
    // Ends a write without touching the named file; a file open for reading is simply closed.
    void AbandonFile();

    // Reads up to *count bytes at the current position; *count becomes the number read (short at the end).
    [[nodiscard]] bool ReadData(uint8_t* buffer, int64_t* count);
    // Writes all *count bytes; false when the write fails, which also makes the closing write fail.
    [[nodiscard]] bool WriteData(const uint8_t* buffer, int64_t* count);
    // Writes the text's characters without the terminator.
    bool WriteText(const char* text);

    [[nodiscard]] bool SetFileLocation(int64_t position);
    [[nodiscard]] bool RewindFile();
    [[nodiscard]] bool FastForwardFile();
    [[nodiscard]] int64_t GetFileLocation() const;
    [[nodiscard]] bool MoveFileLocation(int64_t delta);
    // Size in bytes (for a file open for reading, its size when it was opened); 0 when the file is not open.
    [[nodiscard]] int64_t GetFileSize() const;

    // Values stored in the current byte order, delivered in host order (and written back the same way).
    [[nodiscard]] bool Read2Bytes(uint16_t* value);
    [[nodiscard]] bool Read4Bytes(uint32_t* value);
    [[nodiscard]] bool Write2Bytes(uint16_t value);
    [[nodiscard]] bool Write4Bytes(uint32_t value);

    [[nodiscard]] bool IsOpen() const { return open; }
    [[nodiscard]] MFileMode GetMode() const { return mode; }
    [[nodiscard]] const MString& GetName() const { return name; }

    // Converted only while the current order differs from the host's.
    [[nodiscard]] static uint16_t Flip2Bytes(uint16_t value);
    [[nodiscard]] static uint32_t Flip4Bytes(uint32_t value);
    [[nodiscard]] static float Flip4FloatBytes(float value);
    [[nodiscard]] static double Flip8DoubleBytes(double value);
    // Always converted.
    [[nodiscard]] static uint16_t FlipShort(uint16_t value);
    [[nodiscard]] static uint32_t FlipLong(uint32_t value);
    [[nodiscard]] static float FlipFloat(float value);
    [[nodiscard]] static double FlipDouble(double value);
    // True while the data being read is in the other byte order.
    [[nodiscard]] static bool OrdersDiffer() { return currentEndianness != hostEndianness; }

    // Test hook: the write after `successfulWrites` more successful ones fails as a full disk would; -1 turns
    // it off. It lets tests reach the failure paths of every writer without a real failing device.
    static void FailWriteAfter(int32_t successfulWrites);

    static uint32_t hostEndianness;
    static uint32_t currentEndianness;

    // Creator and file type of the old platform's files; kept for the callers that set them, ignored on disk.
    uint32_t creator;
    uint32_t fileType;

private:
    [[nodiscard]] bool OpenPath(const std::filesystem::path& folderPath, const char* fileName, MFileMode openMode);
    [[nodiscard]] bool WriteAll(const uint8_t* buffer, int64_t count);
    // Reads up to count bytes at offset; answers the number read.
    [[nodiscard]] int64_t ReadAt(int64_t offset, uint8_t* buffer, int64_t count);
    void CloseDescriptor();

    MString name;
    bool open = false;
    MFileMode mode = kReadMode;
    int32_t descriptor = -1;
    bool writeFailed = false;
    int64_t position = 0;
    int64_t readSize = 0;
    // Read-ahead block of a file open for reading: bufferLength bytes of the file from bufferStart.
    static constexpr int64_t kReadBufferSize = 64 * 1024;
    std::unique_ptr<uint8_t[]> readBuffer;
    int64_t bufferStart = 0;
    int64_t bufferLength = 0;
    std::filesystem::path finalPath;
    std::filesystem::path temporaryPath;
};
