// The run's optional trace log: a header, then entry, exit and message lines with a 64-deep call trace.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

// Owns the log file descriptor. The file is written only when a folder named "Log Files" exists beside the
// application; otherwise every operation does nothing. Lines are gathered in a buffer (play writes tens of
// thousands a second, and a system call each would cost more than the lines themselves) that goes out when it
// fills, at an error line, a second after the last write, at close and at exit, and from a fatal signal or the
// sanitizers' death, so the log is still complete up to the last line after a crash. Main thread only.
class Logger {
public:
    static constexpr int32_t kStackDepth = 64;
    static constexpr int32_t kTextSize = 512;
    static constexpr int32_t kIndentationStep = 4;
    static constexpr int32_t kMaxIndentationUnits = 127;
    static constexpr int32_t kBufferSize = 64 * 1024;

    constexpr Logger() = default;
    ~Logger() { CloseLogFile(); }
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    // Keeps `name` by reference for the header; finds the "Log Files" folder beside the executable.
    [[nodiscard]] bool Initialize(const char* name);
    // Creates or opens this run's "Log YYYYMMDD HHMMSS" file and writes the header. Never follows a symbolic link.
    bool OpenLogFile();
    void CloseLogFile();
    // Writes out the lines gathered so far. Safe from a signal handler.
    void Flush();
    // True when "Log Files" exists beside the application; creates nothing.
    [[nodiscard]] bool CreateLogFile() const;

    void WriteToLogFile(const char* text);
    void WriteToLogFile(const char* sourcePath, int32_t line, const char* message);
    void WriteToLogFile(const char* sourcePath, int32_t line, const char* format, int64_t value);
    void WriteToLogFile(const char* sourcePath, int32_t line, const char* format, const char* text);
    // Writes a report with the call trace; never stops the program.
    void Assert(const char* sourcePath, int32_t line, const char* message);

    void LogFunctionEntry(const char* functionName, const char* sourcePath, int32_t line);
    void LogFunctionExit(const char* sourcePath, int32_t line);
    void LogFunctionFailure(const char* sourcePath, int32_t line);

    [[nodiscard]] bool IsOpen() const { return fileOpen; }
    [[nodiscard]] int32_t Depth() const { return depth; }
    [[nodiscard]] const char* Indentation() const { return indentation; }
    // Tests and tools point the log at another folder before OpenLogFile.
    void SetLogFolderLocation(const std::filesystem::path& folder);

    static Logger* logger;

private:
    void WriteLine(const char* sourcePath, int32_t line, const char* message);
    void WriteHeader(int year, int month, int day, int hour, int minute, int second);
    void Append(const char* text, size_t length);

    bool initialised = false;
    bool fileOpen = false;
    const char* headerName = nullptr;
    int fileDescriptor = -1;
    char assertText[kTextSize * 8] = {};
    char sourcePaths[kStackDepth][kTextSize] = {};
    int32_t lines[kStackDepth] = {};
    char functionNames[kStackDepth][kTextSize] = {};
    char indentation[kTextSize] = {};
    int32_t depth = -1;
    int32_t indentationUnits = 0;
    char logFolder[4096] = {};
    char buffer[kBufferSize] = {};
    size_t buffered = 0;
    int64_t lastFlushSecond = 0;
};

extern Logger logFile;

// One traced scope: the entry line now, the exit line (or the failure and exit lines) when it ends, at the line
// the last LOG_RETURN, LOG_EXIT or LOG_FAILURE gave (the entry's line when none did).
class LogScope {
public:
    LogScope(const char* functionName, const char* sourcePath, int32_t line)
        : path(sourcePath), exitLine(line)
    {
        Logger::logger->LogFunctionEntry(functionName, sourcePath, line);
    }
    ~LogScope()
    {
        if (failed)
            Logger::logger->LogFunctionFailure(path, exitLine);
        else
            Logger::logger->LogFunctionExit(path, exitLine);
    }
    LogScope(const LogScope&) = delete;
    LogScope& operator=(const LogScope&) = delete;

    // Marks the scope as failed at `line` and hands back `result`, so a failing return reads `return LOG_FAILURE(false);`.
    template <typename T>
    T Fail(T result, int32_t line)
    {
        failed = true;
        exitLine = line;
        return result;
    }
    void Exit(int32_t line) { exitLine = line; }

private:
    const char* path;
    int32_t exitLine;
    bool failed = false;
};

#define LOG_FUNCTION() LogScope logScope_(__func__, __FILE__, __LINE__)
#define LOG_FAILURE(result) logScope_.Fail((result), __LINE__)
// A traced scope's return: its exit line is this line. `LOG_RETURN(value);`, or `LOG_RETURN();` in a void function.
// The value stays a plain return operand, so a local is still moved out. The switch (not an if) keeps an `else`
// after the macro bound to the caller's own `if`.
#define LOG_RETURN(...) switch (logScope_.Exit(__LINE__), 0) default: return __VA_ARGS__
// A traced scope that ends at its closing brace: the exit line is this line.
#define LOG_EXIT() logScope_.Exit(__LINE__)
#define LOG_MESSAGE(message) Logger::logger->WriteToLogFile(__FILE__, __LINE__, (message))
#define LOG_VALUE(format, value) Logger::logger->WriteToLogFile(__FILE__, __LINE__, (format), static_cast<int64_t>(value))
#define LOG_TEXT(format, text) Logger::logger->WriteToLogFile(__FILE__, __LINE__, (format), static_cast<const char*>(text))
#define LOG_ASSERT(message) Logger::logger->Assert(__FILE__, __LINE__, (message))
