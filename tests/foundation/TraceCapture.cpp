// Test helper: a private trace log in a temporary folder.
#include "TraceCapture.h"

#include <filesystem>

// The folder is created and the log pointed at it before Initialize. The file is opened only if
// Initialize succeeds. The global logger is swapped last, so the destructor can put the old one
// back.
TraceCapture::TraceCapture()
{
    const std::filesystem::path folder = temp.Path() / "Log Files";
    std::filesystem::create_directory(folder);
    log.SetLogFolderLocation(folder);
    if (log.Initialize("Kestrova"))
        log.OpenLogFile();
    previous = Logger::logger;
    Logger::logger = &log;
}

TraceCapture::~TraceCapture()
{
    // The old logger is put back before this one closes, so no later LOG_ call reaches a closed
    // log.
    Logger::logger = previous;
    log.CloseLogFile();
}

std::string TraceCapture::Text() const
{
    // Returns the first file found in the folder, or an empty string when there is none.
    for (const auto& entry : std::filesystem::directory_iterator(temp.Path() / "Log Files"))
        return testsupport::ReadTextFile(entry.path());
    return {};
}
