// The run's optional trace log: file creation, header, line layout and the call trace.
#include "foundation/Logger.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/common_interface_defs.h>
#define KESTROVA_SANITIZER_DEATH_CALLBACK 1
#endif
#endif

#ifndef KESTROVA_VERSION_MAJOR
#define KESTROVA_VERSION_MAJOR 0
#define KESTROVA_VERSION_MINOR 1
#define KESTROVA_VERSION_BUG 0
#endif

constinit Logger logFile;
constinit Logger* Logger::logger = &logFile;

namespace {

// Formats into a fixed buffer; a text longer than the buffer is cut, never overrun.
__attribute__((format(printf, 3, 4))) void FormatInto(char* buffer, size_t size, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(buffer, size, format, arguments);
    va_end(arguments);
}

std::filesystem::path ExecutableFolder()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return executable.parent_path();
}

void CopyText(char* destination, size_t size, const char* source)
{
    if (size == 0)
        return;
    if (source == nullptr)
        source = "";
    const size_t length = strnlen(source, size - 1);
    memcpy(destination, source, length);
    destination[length] = 0;
}

// Appends to a fixed buffer at `used`; a report longer than the buffer is cut, never overrun.
__attribute__((format(printf, 4, 5))) void AppendFormatted(char* buffer, size_t size, size_t& used, const char* format, ...)
{
    if (used >= size - 1)
        return;
    va_list arguments;
    va_start(arguments, format);
    const int written = vsnprintf(buffer + used, size - used, format, arguments);
    va_end(arguments);
    if (written > 0)
        used = std::min(size - 1, used + static_cast<size_t>(written));
}

// How the one value of a message is passed to the formatter.
enum class ValueConversion { Integer, Character };

// The log takes 64-bit values while the messages are written with plain "%d" conversions: rewrite the first
// integer conversion to its "ll" form, keep a "%c" a character (passed as an int), turn any other conversion into
// "%lld", and show later conversions literally, so a message never reads an argument it was not given.
ValueConversion WidenIntegerConversion(const char* format, char* widened, size_t size)
{
    size_t out = 0;
    bool converted = false;
    ValueConversion conversion = ValueConversion::Integer;
    auto put = [&](char character) {
        if (out + 1 < size)
            widened[out++] = character;
    };
    for (const char* cursor = format; *cursor != 0; ++cursor) {
        if (*cursor != '%') {
            put(*cursor);
            continue;
        }
        if (cursor[1] == '%') {
            put('%');
            put('%');
            ++cursor;
            continue;
        }
        if (converted) {
            put('%');
            put('%');
            continue;
        }
        put('%');
        ++cursor;
        while (*cursor != 0 && strchr("-+ #0123456789.", *cursor) != nullptr)
            put(*cursor++);
        while (*cursor != 0 && strchr("hlLqjzt", *cursor) != nullptr)
            ++cursor;
        if (*cursor == 'c') {
            put('c');
            conversion = ValueConversion::Character;
        } else {
            put('l');
            put('l');
            put(*cursor != 0 && strchr("diouxX", *cursor) != nullptr ? *cursor : 'd');
        }
        converted = true;
        if (*cursor == 0)
            break;
    }
    widened[out] = 0;
    return conversion;
}

// The open logs, for the flush at exit and on a fatal signal: a crash must not take the buffered lines with it.
constexpr int kMaxOpenLogs = 8;
std::atomic<Logger*> openLogs[kMaxOpenLogs];

void FlushOpenLogs()
{
    for (std::atomic<Logger*>& slot : openLogs) {
        if (Logger* log = slot.load(std::memory_order_acquire))
            log->Flush();
    }
}

void FlushOnFatalSignal(int signalNumber)
{
    FlushOpenLogs();
    // The handler was reset on entry: the signal, delivered again once this returns, ends the program as before.
    raise(signalNumber);
}

// Once per process. A signal that already has a handler (the sanitizers' own reports) keeps it; the sanitizers'
// death callback flushes for those.
void InstallFlushAtEnd()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    (void)atexit(FlushOpenLogs);
#ifdef KESTROVA_SANITIZER_DEATH_CALLBACK
    __sanitizer_set_death_callback(FlushOpenLogs);
#endif
    for (const int signalNumber : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
        struct sigaction current {};
        if (sigaction(signalNumber, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) != 0
            || current.sa_handler != SIG_DFL)
            continue;
        struct sigaction flush {};
        flush.sa_handler = FlushOnFatalSignal;
        sigemptyset(&flush.sa_mask);
        flush.sa_flags = SA_RESETHAND;
        (void)sigaction(signalNumber, &flush, nullptr);
    }
}

void RegisterOpenLog(Logger* log)
{
    InstallFlushAtEnd();
    for (std::atomic<Logger*>& slot : openLogs) {
        Logger* empty = nullptr;
        if (slot.compare_exchange_strong(empty, log, std::memory_order_acq_rel))
            return;
    }
}

void UnregisterOpenLog(Logger* log)
{
    for (std::atomic<Logger*>& slot : openLogs) {
        Logger* expected = log;
        (void)slot.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
    }
}

int64_t CoarseSecond()
{
    struct timespec now {};
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &now) != 0)
        return 0;
    return static_cast<int64_t>(now.tv_sec);
}

} // namespace

bool Logger::Initialize(const char* name)
{
    if (name == nullptr)
        return false;
    headerName = name;
    if (logFolder[0] == 0) {
        const std::filesystem::path folder = ExecutableFolder();
        if (folder.empty())
            return false;
        CopyText(logFolder, sizeof(logFolder), (folder / "Log Files").c_str());
    }
    initialised = true;
    return true;
}

void Logger::SetLogFolderLocation(const std::filesystem::path& folder)
{
    CopyText(logFolder, sizeof(logFolder), folder.c_str());
}

bool Logger::CreateLogFile() const
{
    struct stat status {};
    return logFolder[0] != 0 && stat(logFolder, &status) == 0;
}

bool Logger::OpenLogFile()
{
    if (!initialised || fileOpen)
        return false;

    const time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    const int year = local.tm_year + 1900;
    const int month = local.tm_mon + 1;

    struct stat folderStatus {};
    if (stat(logFolder, &folderStatus) != 0 || !S_ISDIR(folderStatus.st_mode))
        return false;

    char fileName[64];
    FormatInto(fileName, sizeof(fileName), "Log %04d%02d%02d %02d%02d%02d", year, month, local.tm_mday, local.tm_hour,
        local.tm_min, local.tm_sec);
    const std::filesystem::path filePath = std::filesystem::path(logFolder) / fileName;

    // O_NOFOLLOW: a link planted in the log folder must not redirect our writes. An existing file of the same
    // name (two runs in one second) is written over from its start without truncation.
    const int descriptor = open(filePath.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return false;

    fileDescriptor = descriptor;
    fileOpen = true;
    buffered = 0;
    lastFlushSecond = CoarseSecond();
    RegisterOpenLog(this);
    WriteHeader(year, month, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return true;
}

void Logger::WriteHeader(int year, int month, int day, int hour, int minute, int second)
{
    char text[kTextSize];
    FormatInto(text, sizeof(text), "%s: Log file for %d/%d/%d %d:%d:%d\n\n", headerName, year, month, day, hour, minute,
        second);
    WriteToLogFile(text);
    FormatInto(text, sizeof(text), "Compilation date: %s\n", __DATE__);
    WriteToLogFile(text);
    FormatInto(text, sizeof(text), "Compilation time: %s\n\n", __TIME__);
    WriteToLogFile(text);

    FormatInto(text, sizeof(text), "Major revision .......... %d\n", KESTROVA_VERSION_MAJOR);
    WriteToLogFile(text);
    FormatInto(text, sizeof(text), "Minor revision .......... %d\n", KESTROVA_VERSION_MINOR);
    WriteToLogFile(text);
    FormatInto(text, sizeof(text), "Bug revision ............ %d\n", KESTROVA_VERSION_BUG);
    WriteToLogFile(text);
    FormatInto(text, sizeof(text), "Revision stage .......... Development (0x%02X)\n", 0x20);
    WriteToLogFile(text);
    FormatInto(text, sizeof(text), "Non-released revision ... %d\n", 0);
    WriteToLogFile(text);
    FormatInto(text, sizeof(text), "Country code ............ %d\n", 0);
    WriteToLogFile(text);
    FormatInto(text, sizeof(text), "Version string........... %d.%d.%d\n", KESTROVA_VERSION_MAJOR, KESTROVA_VERSION_MINOR,
        KESTROVA_VERSION_BUG);
    WriteToLogFile(text);
    WriteToLogFile("\n\n");

    struct utsname system {};
    if (uname(&system) == 0) {
        FormatInto(text, sizeof(text), "Computer model .......... %s\n", system.machine);
        WriteToLogFile(text);
    }
    const long processors = sysconf(_SC_NPROCESSORS_ONLN);
    if (processors > 0) {
        FormatInto(text, sizeof(text), "CPU count ............... %ld\n", processors);
        WriteToLogFile(text);
    }
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) {
        const double bytes = static_cast<double>(pages) * static_cast<double>(pageSize);
        FormatInto(text, sizeof(text), "Ram size (physical) ..... %0.2f MB (%.0f bytes)\n", bytes / 1024.0 / 1024.0, bytes);
        WriteToLogFile(text);
    }
    if (uname(&system) == 0) {
        FormatInto(text, sizeof(text), "System version .......... %s %s\n", system.sysname, system.release);
        WriteToLogFile(text);
    }
    WriteToLogFile("\n");
}

void Logger::CloseLogFile()
{
    if (fileOpen) {
        Flush();
        UnregisterOpenLog(this);
    }
    if (fileOpen && fileDescriptor >= 0)
        close(fileDescriptor);
    fileOpen = false;
    fileDescriptor = -1;
    buffered = 0;
}

void Logger::Flush()
{
    // Only write(): this also runs in a signal handler.
    size_t done = 0;
    while (fileDescriptor >= 0 && done < buffered) {
        const ssize_t written = write(fileDescriptor, buffer + done, buffered - done);
        if (written < 0 && errno == EINTR)
            continue;
        // Write errors are ignored: what was gathered is dropped and the next lines are tried as usual.
        if (written <= 0)
            break;
        done += static_cast<size_t>(written);
    }
    buffered = 0;
}

void Logger::Append(const char* text, size_t length)
{
    if (buffered + length > sizeof(buffer)) {
        Flush();
        if (length > sizeof(buffer)) {
            buffered = 0;
            [[maybe_unused]] const ssize_t written = write(fileDescriptor, text, length);
            return;
        }
    }
    memcpy(buffer + buffered, text, length);
    buffered += length;
}

void Logger::WriteToLogFile(const char* text)
{
    if (!fileOpen || fileDescriptor < 0 || text == nullptr)
        return;
    Append(text, strlen(text));
    // An error line goes out at once, with everything before it; otherwise with the first line of a new second, so
    // a program that goes on logging while it is stuck in a loop shows where, even when it is killed.
    const int64_t second = CoarseSecond();
    if (strstr(text, "ERROR") != nullptr || second != lastFlushSecond) {
        Flush();
        lastFlushSecond = second;
    }
}

void Logger::WriteLine(const char* sourcePath, int32_t line, const char* message)
{
    if (!fileOpen)
        return;
    char text[kTextSize];
    if (sourcePath == nullptr)
        sourcePath = "";
    if (depth > kStackDepth - 1) {
        FormatInto(text, sizeof(text), "%s%-24s [%4d]: Nested Function >= %d: %s\n", indentation, sourcePath, line,
            kStackDepth, message);
    } else {
        // Outside any traced function there is no name to show.
        const char* function = depth >= 0 ? functionNames[depth] : "";
        FormatInto(text, sizeof(text), "%s%-24s [%4d]: %-24s: %s\n", indentation, sourcePath, line, function, message);
    }
    WriteToLogFile(text);
}

void Logger::WriteToLogFile(const char* sourcePath, int32_t line, const char* message)
{
    WriteLine(sourcePath, line, message != nullptr ? message : "");
}

void Logger::WriteToLogFile(const char* sourcePath, int32_t line, const char* format, int64_t value)
{
    // Traced code logs all the time and the log is mostly closed: nothing is formatted for no one.
    if (!fileOpen)
        return;
    char widened[kTextSize];
    const ValueConversion conversion = WidenIntegerConversion(format != nullptr ? format : "%lld", widened, sizeof(widened));
    char message[kTextSize];
    if (conversion == ValueConversion::Character)
        FormatInto(message, sizeof(message), widened, static_cast<int>(static_cast<unsigned char>(value)));
    else
        FormatInto(message, sizeof(message), widened, static_cast<long long>(value));
    WriteLine(sourcePath, line, message);
}

void Logger::WriteToLogFile(const char* sourcePath, int32_t line, const char* format, const char* text)
{
    if (!fileOpen)
        return;
    char message[kTextSize];
    FormatInto(message, sizeof(message), format != nullptr ? format : "%s", text != nullptr ? text : "");
    WriteLine(sourcePath, line, message);
}

void Logger::LogFunctionEntry(const char* functionName, const char* sourcePath, int32_t line)
{
    WriteToLogFile("\n");
    if (!fileOpen)
        return;
    ++depth;
    if (indentationUnits < kMaxIndentationUnits) {
        const size_t length = strlen(indentation);
        memcpy(indentation + length, " -> ", 5);
        ++indentationUnits;
    }
    if (depth <= kStackDepth - 1) {
        CopyText(sourcePaths[depth], kTextSize, sourcePath);
        lines[depth] = line;
        FormatInto(functionNames[depth], kTextSize, "%s()", functionName != nullptr ? functionName : "");
        WriteToLogFile(sourcePath, line, "Function Entry: %s", functionNames[depth]);
    } else {
        WriteToLogFile(sourcePath, line, "Function Entry: %s", "");
    }
}

void Logger::LogFunctionExit(const char* sourcePath, int32_t line)
{
    if (fileOpen) {
        const char* name = depth >= 0 && depth <= kStackDepth - 1 ? functionNames[depth] : "";
        WriteToLogFile(sourcePath, line, "Function Exit:  %s", name);
        const int32_t units = depth < 0 ? 0 : (depth < kMaxIndentationUnits ? depth : kMaxIndentationUnits);
        indentation[units * kIndentationStep] = 0;
        indentationUnits = units;
        if (depth > -1)
            --depth;
    }
    WriteToLogFile("\n");
}

void Logger::LogFunctionFailure(const char* sourcePath, int32_t line)
{
    if (fileOpen)
        WriteToLogFile(sourcePath, line, "ERROR: Function ended unsuccessfully.");
    LogFunctionExit(sourcePath, line);
}

void Logger::Assert(const char* sourcePath, int32_t line, const char* message)
{
    if (!fileOpen)
        return;
    if (sourcePath == nullptr)
        sourcePath = "";
    if (message == nullptr)
        message = "";
    size_t used = 0;
    if (depth < 0 || depth > kStackDepth - 1) {
        AppendFormatted(assertText, sizeof(assertText), used, "\nERROR: ASSERT Encountered:\n  File:     %s\n  Function: Unknown\n  Line:     %d\n  Error:    %s\n",
            sourcePath, line, message);
    } else {
        AppendFormatted(assertText, sizeof(assertText), used, "\nERROR: ASSERT Encountered:\n  File:     %s\n  Function: %s\n  Line:     %d\n  Error:    %s\n", sourcePath,
            functionNames[depth], line, message);
    }
    const int32_t callers = depth < kStackDepth ? depth : kStackDepth;
    if (callers > 0) {
        AppendFormatted(assertText, sizeof(assertText), used, "  Functions called:\n");
        for (int32_t level = 0; level < callers; ++level)
            AppendFormatted(assertText, sizeof(assertText), used, "    %2d: %-24s :: %-24s (line %4d)\n", level, sourcePaths[level], functionNames[level], lines[level]);
    }
    AppendFormatted(assertText, sizeof(assertText), used, "\n");
    WriteToLogFile(assertText);
}
