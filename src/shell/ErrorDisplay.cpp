// The error window: logged, written to standard error, and shown when a display can show it.
#include "shell/ErrorDisplay.h"

#include "foundation/Logger.h"
#include "platform/ApplicationEvents.h"
#include "platform/ErrorMessageWindow.h"

#include <cstdio>

bool DisplayError(const char* message)
{
    LOG_FUNCTION();
    if (message == nullptr)
        return LOG_FAILURE(false);
    LOG_TEXT("Error window: %s", message);
    std::fprintf(stderr, "Kestrova: %s\n", message);
    if (!ApplicationEvents::HasDisplay()) {
        LOG_MESSAGE("No display can show the error window; the logged text stands for it.");
        LOG_RETURN(true);
    }
    if (!ErrorMessageWindow::Show("Kestrova", message)) {
        LOG_MESSAGE("Got an error trying to create the error window.");
        return LOG_FAILURE(false);
    }
    LOG_MESSAGE("Created window for error window.");
    LOG_RETURN(true);
}
