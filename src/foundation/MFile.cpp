// Files through POSIX descriptors: reads with a read-ahead block, writes through a temporary file renamed at close; flips.
#include "foundation/MFile.h"

#include "foundation/Logger.h"
#include "foundation/MPath.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Evaluated at compile time, so both static orders hold the host's order from program start,
// before any MFile is constructed.
constexpr uint32_t NativeEndianness()
{
    return std::endian::native == std::endian::little ? MFile::kLittleEndian : MFile::kBigEndian;
}

// Shared by every MFile. -1 injects nothing, 0 fails the next WriteAll, and N above 0 lets N more
// WriteAll calls succeed first. For example, after FailWriteAfter(2) the first call drops the
// countdown to 1, the second drops it to 0, and the third fails and resets it to -1.
int32_t writeFailureCountdown = -1;
// Process-wide and bumped on every naming attempt. Two writes to the same name in one process get
// different temporary names, and the process id in the name keeps processes apart.
uint32_t temporaryCounter = 0;

} // namespace

uint32_t MFile::hostEndianness = NativeEndianness();
uint32_t MFile::currentEndianness = NativeEndianness();

MFile::MFile()
    : creator(0x74747874u)  // 'ttxt'
    , fileType(0x54455854u) // 'TEXT'
{
    // The order is worked out the old way, from the first byte of a stored 16-bit value, so it cannot disagree
    // with what the flips below assume.
    const uint16_t probe = 0x0040;
    uint8_t first = 0;
    std::memcpy(&first, &probe, 1);
    // On a little-endian host the low byte 0x40 is stored first, so finding it in the first byte
    // means kLittleEndian.
    hostEndianness = first == 0x40 ? kLittleEndian : kBigEndian;
    // Every construction resets the current order to the host's. An order set earlier by a reader
    // is lost as soon as any MFile, even a temporary one, is built.
    currentEndianness = hostEndianness;
}

// Copies only the description. The copy starts closed, with descriptor -1 and no read-ahead block,
// so two objects never share one descriptor.
MFile::MFile(const MFile& other)
    : creator(other.creator)
    , fileType(other.fileType)
    , name(other.name)
    , mode(other.mode)
{
}

MFile& MFile::operator=(const MFile& other)
{
    if (this == &other)
        return *this;
    // This object's own open file is discarded first, and an unfinished write loses its temporary
    // file, because the copied fields describe no open descriptor.
    AbandonFile();
    name = other.name;
    mode = other.mode;
    creator = other.creator;
    fileType = other.fileType;
    return *this;
}

MFile::~MFile()
{
    AbandonFile();
}

bool MFile::OpenFile(const MPath* folder, const char* fileName, MFileMode openMode)
{
    LOG_FUNCTION();
    if (folder == nullptr) {
        LOG_MESSAGE("Parent directory pointer is NULL.");
        return LOG_FAILURE(false);
    }
    if (fileName == nullptr) {
        LOG_MESSAGE("File name pointer is NULL.");
        return LOG_FAILURE(false);
    }
    if (!folder->IsInitialized()) {
        LOG_MESSAGE("Directory is not yet initialized.");
        return LOG_FAILURE(false);
    }
    // CloseFile, not AbandonFile, is used here, so a pending write is committed over its named
    // file before the new open.
    if (open) {
        LOG_MESSAGE("The file is already open.  Closing now.");
        CloseFile();
    }
    // OpenPath checks the folder again with stat, because the folder may have gone since the MPath
    // was set.
    if (!OpenPath(folder->GetFolder(), fileName, openMode))
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

bool MFile::OpenFile(const std::filesystem::path* file, MFileMode openMode)
{
    LOG_FUNCTION();
    MPath folder;
    if (!folder.InitializePathFromFSRef(file)) {
        LOG_MESSAGE("Could not initialize the path from the file reference.");
        return LOG_FAILURE(false);
    }
    // The name comes from the path as given. A path ending in a separator has an empty filename,
    // which OpenPath then refuses as not plain.
    const std::string fileName = file->filename().string();
    LOG_TEXT("Got the file name \"%s\" from the file reference.", fileName.c_str());
    if (!OpenFile(&folder, fileName.c_str(), openMode)) {
        LOG_MESSAGE("Could not open the file.");
        return LOG_FAILURE(false);
    }
    LOG_RETURN(true);
}

bool MFile::OpenPath(const std::filesystem::path& folderPath, const char* fileName, MFileMode openMode)
{
    LOG_FUNCTION();
    // Name and mode are recorded even when a check below refuses the open; open then stays false.
    // writeFailed is cleared so an earlier file's failure cannot spoil this one's close.
    name = fileName;
    mode = openMode;
    writeFailed = false;
    if (openMode != kReadMode && openMode != kWriteMode) {
        LOG_VALUE("The file mode %d is neither reading nor writing.", openMode);
        return LOG_FAILURE(false);
    }
    // Refuses separators, "." and "..", so the opened file always lies directly inside folderPath.
    if (!MPath::IsPlainFileName(fileName)) {
        LOG_TEXT("The file name \"%s\" is not a plain name inside its folder.", fileName);
        return LOG_FAILURE(false);
    }
    struct stat folderStatus = {};
    // stat follows symbolic links, so a link to a folder is accepted as the folder.
    if (stat(folderPath.c_str(), &folderStatus) != 0 || !S_ISDIR(folderStatus.st_mode)) {
        LOG_MESSAGE("Unable to convert directory URL to an FSRef.");
        return LOG_FAILURE(false);
    }

    const std::filesystem::path filePath = folderPath / fileName;
    struct stat fileStatus = {};
    const bool found = stat(filePath.c_str(), &fileStatus) == 0;
    // Any lookup error other than a missing file, such as permission or an over-long name, stops
    // both modes. A missing file is an error only for reading.
    if (!found && errno != ENOENT) {
        LOG_VALUE("Got error %d trying to make the FSRef for the file.", errno);
        return LOG_FAILURE(false);
    }

    if (openMode == kReadMode) {
        if (!found) {
            LOG_MESSAGE("The file was not found in this directory.");
            LOG_MESSAGE("Could not open the file for reading.");
            return LOG_FAILURE(false);
        }
        LOG_MESSAGE("The file was found in the directory.");
        // Folders, pipes and devices are not data files; a pipe would also block the reader.
        if (!S_ISREG(fileStatus.st_mode)) {
            LOG_MESSAGE("Could not open the file for reading.");
            return LOG_FAILURE(false);
        }
        const int32_t fd = ::open(filePath.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            LOG_VALUE("Got error %d trying to open the data fork for reading.", errno);
            return LOG_FAILURE(false);
        }
        descriptor = fd;
        // The size is taken once. GetFileSize and FastForwardFile keep using it even if the file
        // changes later.
        readSize = fileStatus.st_size;
        LOG_VALUE("Successfully opened the data fork with ref %d for reading.", descriptor);
    } else {
        LOG_MESSAGE(found ? "The file was found in the directory." : "The file was not found in this directory.");
        // The named file is replaced only by a complete, flushed write (CloseFile), never emptied here.
        int32_t fd = -1;
        std::filesystem::path candidate;
        // Up to 100 names are tried. Only EEXIST moves on to the next one; any other error ends
        // the loop with fd still negative. For "prefs" in process 412 with the counter at 7, the
        // name is ".prefs.412-7.tmp".
        for (int32_t attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            std::string temporaryName = ".";
            temporaryName += fileName;
            temporaryName += "." + std::to_string(getpid()) + "-" + std::to_string(temporaryCounter++) + ".tmp";
            candidate = folderPath / temporaryName;
            // O_CREAT with O_EXCL fails when the name exists in any form, including a symbolic
            // link, so an existing item is never written into. The 0666 bits are narrowed by the
            // umask.
            fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST)
                break;
        }
        if (fd < 0) {
            LOG_VALUE("Got error %d trying to create a new Unicode file.", errno);
            return LOG_FAILURE(false);
        }
        // The replaced file's permission bits are copied to the temporary file, so the rename at
        // close keeps them.
        if (found)
            fchmod(fd, fileStatus.st_mode & 07777);
        descriptor = fd;
        temporaryPath = candidate;
        finalPath = filePath;
        LOG_VALUE("Successfully opened the data fork with ref %d for writing.", descriptor);
    }
    // Both modes start at offset 0 with an empty read-ahead block. bufferLength 0 makes the first
    // ReadData fill the block.
    position = 0;
    bufferStart = 0;
    bufferLength = 0;
    open = true;
    LOG_RETURN(true);
}

void MFile::CloseDescriptor()
{
    if (descriptor >= 0)
        ::close(descriptor);
    // The descriptor is reset to -1 after closing, so a second call closes nothing.
    descriptor = -1;
}

void MFile::AbandonFile()
{
    // Only an open object holds a descriptor or a temporary file, so calls on closed or
    // never-opened objects return at once.
    if (!open)
        return;
    open = false;
    CloseDescriptor();
    // Only write mode has a temporary file. Unlinking it leaves the named file exactly as it was.
    if (mode == kWriteMode && !temporaryPath.empty())
        ::unlink(temporaryPath.c_str());
    temporaryPath.clear();
    finalPath.clear();
}

bool MFile::CloseFile()
{
    LOG_FUNCTION();
    if (!open) {
        LOG_MESSAGE("The file was not open.");
        return LOG_FAILURE(false);
    }
    if (mode == kReadMode) {
        // open is cleared before the close, so even a failed close leaves the object closed with
        // no descriptor.
        open = false;
        const int32_t result = ::close(descriptor);
        descriptor = -1;
        if (result != 0) {
            LOG_VALUE("Got error %d trying to close the file.", errno);
            return LOG_FAILURE(false);
        }
        LOG_RETURN(true);
    }

    // writeFailed is set by any WriteAll that failed since the open, including an injected
    // failure.
    if (writeFailed) {
        LOG_MESSAGE("A write to the file failed, so the earlier file is kept.");
        AbandonFile();
        return LOG_FAILURE(false);
    }
    // The data is flushed before the rename. Otherwise a crash after the rename could leave the
    // named file pointing at unwritten contents.
    if (fsync(descriptor) != 0) {
        LOG_VALUE("Got error %d trying to flush the file.", errno);
        AbandonFile();
        return LOG_FAILURE(false);
    }
    open = false;
    const int32_t closeResult = ::close(descriptor);
    descriptor = -1;
    if (closeResult != 0) {
        LOG_VALUE("Got error %d trying to close the file.", errno);
        ::unlink(temporaryPath.c_str());
        return LOG_FAILURE(false);
    }
    // The temporary file lies in the same folder as finalPath, so the rename stays on one file
    // system and replaces the old file in a single step.
    if (std::rename(temporaryPath.c_str(), finalPath.c_str()) != 0) {
        LOG_VALUE("Got error %d trying to replace the file with its new contents.", errno);
        ::unlink(temporaryPath.c_str());
        return LOG_FAILURE(false);
    }
    // The rename itself is made durable by flushing the folder; a failure here loses nothing already written.
    const int32_t folderDescriptor = ::open(finalPath.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderDescriptor >= 0) {
        fsync(folderDescriptor);
        ::close(folderDescriptor);
    }
    temporaryPath.clear();
    finalPath.clear();
    LOG_RETURN(true);
}

// pread leaves the descriptor's offset alone. The loop repeats until count bytes arrive, stops at
// end of file (0) or on an error other than EINTR, and answers the bytes gathered, so an error
// partway gives a short count rather than a failure.
int64_t MFile::ReadAt(int64_t offset, uint8_t* buffer, int64_t count)
{
    int64_t done = 0;
    while (done < count) {
        const ssize_t got = ::pread(descriptor, buffer + done, static_cast<size_t>(count - done), offset + done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += got;
    }
    return done;
}

bool MFile::ReadData(uint8_t* buffer, int64_t* count)
{
    // False only for bad arguments or state. Reaching the end of the file still answers true, with
    // *count lowered.
    if (buffer == nullptr || count == nullptr || !open || mode != kReadMode)
        return false;
    // Allocated on the first read without throwing. If the allocation fails, readBuffer stays null
    // and every read goes straight to the caller's buffer.
    if (readBuffer == nullptr)
        readBuffer.reset(new (std::nothrow) uint8_t[kReadBufferSize]);
    // Small reads are served from a block read ahead, so reading a container entry by entry costs few system
    // calls; a read at least as large as the block goes straight into the caller's buffer.
    int64_t done = 0;
    while (done < *count) {
        const int64_t wanted = *count - done;
        // When the position lies inside the block, bytes are copied from it. With a block covering
        // 0 to 65536, position 65530 and 10 wanted, 6 are copied here; the next pass refills from
        // 65536 and copies the other 4.
        if (position >= bufferStart && position < bufferStart + bufferLength) {
            const int64_t available = std::min(wanted, bufferStart + bufferLength - position);
            std::memcpy(buffer + done, readBuffer.get() + (position - bufferStart), static_cast<size_t>(available));
            done += available;
            position += available;
            continue;
        }
        // A direct read ends the loop, because ReadAt already tried the whole request; a short
        // result means end of file or an error.
        if (readBuffer == nullptr || wanted >= kReadBufferSize) {
            const int64_t got = ReadAt(position, buffer + done, wanted);
            done += got;
            position += got;
            break;
        }
        // The block is refilled at the current position. Zero bytes read ends the loop with
        // whatever was already copied.
        bufferStart = position;
        bufferLength = ReadAt(position, readBuffer.get(), kReadBufferSize);
        if (bufferLength == 0)
            break;
    }
    *count = done;
    return true;
}

bool MFile::WriteAll(const uint8_t* buffer, int64_t count)
{
    // The injected failure happens before any byte is written and sets writeFailed, so CloseFile
    // keeps the old file.
    if (writeFailureCountdown == 0) {
        writeFailureCountdown = -1;
        writeFailed = true;
        return false;
    }
    if (writeFailureCountdown > 0)
        --writeFailureCountdown;
    int64_t done = 0;
    while (done < count) {
        const ssize_t put = ::write(descriptor, buffer + done, static_cast<size_t>(count - done));
        if (put < 0 && errno == EINTR)
            continue;
        // On failure the position still advances by the bytes already written, so it keeps
        // matching the descriptor's own offset.
        if (put <= 0) {
            writeFailed = true;
            position += done;
            return false;
        }
        done += put;
    }
    position += done;
    return true;
}

bool MFile::WriteData(const uint8_t* buffer, int64_t* count)
{
    // A zero count writes nothing but still passes through WriteAll, so it uses up one step of an
    // injected failure countdown.
    if (buffer == nullptr || count == nullptr || !open || mode != kWriteMode || *count < 0)
        return false;
    return WriteAll(buffer, *count);
}

bool MFile::WriteText(const char* text)
{
    if (text == nullptr || !open || mode != kWriteMode)
        return false;
    // strlen stops at the first zero byte, so only the characters before it are written.
    return WriteAll(reinterpret_cast<const uint8_t*>(text), static_cast<int64_t>(std::strlen(text)));
}

bool MFile::SetFileLocation(int64_t newPosition)
{
    // Positions past the end are allowed. Reads there answer zero bytes, and a later write leaves
    // a gap that reads back as zeros.
    if (!open || newPosition < 0)
        return false;
    // Reads take their position from this object (pread); only writes use the descriptor's own position.
    if (mode == kWriteMode && ::lseek(descriptor, newPosition, SEEK_SET) != newPosition)
        return false;
    // The read-ahead block stays valid across moves, because ReadData serves from it only when the
    // new position lies inside bufferStart to bufferStart plus bufferLength.
    position = newPosition;
    return true;
}

bool MFile::RewindFile()
{
    return SetFileLocation(0);
}

bool MFile::FastForwardFile()
{
    if (!open)
        return false;
    // Read mode jumps to the size recorded at open, not to the file's present end.
    if (mode == kReadMode)
        return SetFileLocation(GetFileSize());
    // Write mode asks the descriptor for the temporary file's current end, which counts every byte
    // written so far.
    const off_t end = ::lseek(descriptor, 0, SEEK_END);
    if (end < 0)
        return false;
    position = end;
    return true;
}

int64_t MFile::GetFileLocation() const
{
    return open ? position : 0;
}

bool MFile::MoveFileLocation(int64_t delta)
{
    // A move before the start is refused and the position stays. For example, position 10 with
    // delta -20 gives -10, so the answer is false.
    return open && SetFileLocation(position + delta);
}

int64_t MFile::GetFileSize() const
{
    if (!open) {
        LOG_MESSAGE("The file is not open at this time.");
        return 0;
    }
    if (mode == kReadMode)
        return readSize;
    struct stat status = {};
    // A failed fstat answers 0, the same value an empty file gives.
    if (fstat(descriptor, &status) != 0)
        return 0;
    return status.st_size;
}

bool MFile::Read2Bytes(uint16_t* value)
{
    if (value == nullptr)
        return false;
    uint16_t stored = 0;
    int64_t count = sizeof(stored);
    // Fewer than 2 bytes left counts as failure and leaves *value untouched, though the position
    // has still moved past the bytes that were read.
    if (!ReadData(reinterpret_cast<uint8_t*>(&stored), &count) || count != sizeof(stored))
        return false;
    *value = Flip2Bytes(stored);
    return true;
}

bool MFile::Read4Bytes(uint32_t* value)
{
    if (value == nullptr)
        return false;
    uint32_t stored = 0;
    int64_t count = sizeof(stored);
    if (!ReadData(reinterpret_cast<uint8_t*>(&stored), &count) || count != sizeof(stored))
        return false;
    *value = Flip4Bytes(stored);
    return true;
}

bool MFile::Write2Bytes(uint16_t value)
{
    // The same conditional swap works for writing, because a byte swap is its own inverse: host
    // order becomes the current order.
    const uint16_t stored = Flip2Bytes(value);
    int64_t count = sizeof(stored);
    return WriteData(reinterpret_cast<const uint8_t*>(&stored), &count);
}

bool MFile::Write4Bytes(uint32_t value)
{
    const uint32_t stored = Flip4Bytes(value);
    int64_t count = sizeof(stored);
    return WriteData(reinterpret_cast<const uint8_t*>(&stored), &count);
}

uint16_t MFile::FlipShort(uint16_t value)
{
    // For example, 0x1234 becomes 0x3412; the bits shifted above 16 are dropped by the cast.
    return static_cast<uint16_t>((value >> 8) | (value << 8));
}

uint32_t MFile::FlipLong(uint32_t value)
{
    // Reverses all four bytes, so 0x11223344 becomes 0x44332211.
    return (value >> 24) | ((value >> 8) & 0x0000FF00u) | ((value << 8) & 0x00FF0000u) | (value << 24);
}

float MFile::FlipFloat(float value)
{
    // bit_cast moves the bits with no numeric conversion, so the swap reorders the stored bytes
    // exactly.
    return std::bit_cast<float>(FlipLong(std::bit_cast<uint32_t>(value)));
}

double MFile::FlipDouble(double value)
{
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    // Each 32-bit half is reversed and the halves trade places, so 0x0102030405060708 becomes
    // 0x0807060504030201.
    const uint64_t flipped = (static_cast<uint64_t>(FlipLong(static_cast<uint32_t>(bits))) << 32) |
                             FlipLong(static_cast<uint32_t>(bits >> 32));
    return std::bit_cast<double>(flipped);
}

uint16_t MFile::Flip2Bytes(uint16_t value)
{
    // OrdersDiffer reads the shared static orders, so the result depends on the order last set by
    // a reader or by constructing an MFile.
    return OrdersDiffer() ? FlipShort(value) : value;
}

uint32_t MFile::Flip4Bytes(uint32_t value)
{
    return OrdersDiffer() ? FlipLong(value) : value;
}

float MFile::Flip4FloatBytes(float value)
{
    return OrdersDiffer() ? FlipFloat(value) : value;
}

double MFile::Flip8DoubleBytes(double value)
{
    return OrdersDiffer() ? FlipDouble(value) : value;
}

void MFile::FailWriteAfter(int32_t successfulWrites)
{
    // Any negative value turns the hook off, and 0 makes the very next write fail.
    writeFailureCountdown = successfulWrites < 0 ? -1 : successfulWrites;
}
