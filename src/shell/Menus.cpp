// The command keys that stand in for the menu bar.
#include "shell/Menus.h"

#include "display/DisplayControl.h"
#include "foundation/Logger.h"
#include "platform/ApplicationEvents.h"

bool InitializeMenus()
{
    LOG_FUNCTION();
    // The event pump turns Ctrl+Q and Ctrl+H into the quit and hide commands; that table is the whole menu bar.
    ApplicationEvents::SetHideShortcutEnabled(true);
    LOG_MESSAGE("The menu bar was installed successfully.");
    LOG_MESSAGE("The menus were installed successfully.");
    LOG_RETURN(true);
}

bool DisableHideCommand()
{
    LOG_FUNCTION();
    if (DisplayControl::displayControl != nullptr && DisplayControl::displayControl->runInWindow)
        LOG_RETURN(true);
    ApplicationEvents::SetHideShortcutEnabled(false);
    LOG_RETURN(true);
}
