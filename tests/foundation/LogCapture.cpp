// Test helper: routes the trace log into a temporary folder for one test so its messages can be checked.
#include "LogCapture.h"

#include <filesystem>

LogCapture::LogCapture()
{
    const std::filesystem::path logFolder = folder.Path() / "Log Files";
    std::filesystem::create_directory(logFolder);
    log.SetLogFolderLocation(logFolder);
    capturing = log.Initialize("Kestrova tests") && log.OpenLogFile();
    previous = Logger::logger;
    Logger::logger = &log;
}

LogCapture::~LogCapture()
{
    Logger::logger = previous;
    log.CloseLogFile();
}

std::string LogCapture::Text() const
{
    log.Flush();
    std::string text;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path() / "Log Files"))
        text += testsupport::ReadTextFile(entry.path());
    return text;
}

int LogCapture::Count(const std::string& message) const
{
    const std::string text = Text();
    int found = 0;
    for (size_t at = text.find(message); at != std::string::npos; at = text.find(message, at + message.size()))
        ++found;
    return found;
}
