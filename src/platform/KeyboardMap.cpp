// The key map of the keys held, taken from the event translator that sees every keyboard event.
#include "platform/KeyboardMap.h"

#include "platform/SDLEventTranslator.h"

void GetKeys(uint32_t* keyMap)
{
    if (SDLEventTranslator::eventTranslator != nullptr)
        SDLEventTranslator::eventTranslator->GetKeys(keyMap);
}
