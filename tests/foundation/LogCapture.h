// Test helper: routes the trace log into a temporary folder for one test so its messages can be checked.
#pragma once

#include "foundation/Logger.h"

#include "TestSupport.h"

#include <string>

// While alive, every LOG_ macro writes to a private logger whose file lies in a temporary "Log Files" folder;
// the previous logger comes back on destruction.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // True when the private log file could be opened (nothing is caught otherwise).
    [[nodiscard]] bool IsCapturing() const { return capturing; }
    // Everything logged so far (what the log still holds in memory is written out first).
    [[nodiscard]] std::string Text() const;
    // How many times `message` was logged so far.
    [[nodiscard]] int Count(const std::string& message) const;
    [[nodiscard]] bool Contains(const std::string& message) const { return Count(message) > 0; }

private:
    testsupport::TempFolder folder;
    // Mutable: reading the text writes out the lines still held in memory.
    mutable Logger log;
    Logger* previous = nullptr;
    bool capturing = false;
};
