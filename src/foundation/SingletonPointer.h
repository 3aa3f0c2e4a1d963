// Caching a singleton's static pointer at initialisation, with the one failure text every object logs.
#pragma once

#include "foundation/Logger.h"

// slot = instance; false after "The <className> singleton pointer could not be obtained." when it is null.
template <typename T>
[[nodiscard]] bool CacheSingletonPointer(T*& slot, T* instance, const char* className)
{
    slot = instance;
    if (instance != nullptr)
        return true;
    LOG_TEXT("The %s singleton pointer could not be obtained.", className);
    return false;
}
