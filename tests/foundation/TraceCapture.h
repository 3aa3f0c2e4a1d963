// Test helper: points the trace log at a private file for the life of the object, to check logged messages.
#pragma once

#include "foundation/Logger.h"

#include "TestSupport.h"

#include <string>

// While it lives, every LOG_ macro writes to a log in its own temporary "Log Files" folder.
class TraceCapture {
public:
    TraceCapture();
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    // Everything logged so far.
    [[nodiscard]] std::string Text() const;
    [[nodiscard]] bool Contains(const std::string& message) const { return Text().find(message) != std::string::npos; }

private:
    testsupport::TempFolder temp;
    Logger log;
    Logger* previous = nullptr;
};
