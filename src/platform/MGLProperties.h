// What the current OpenGL renderer is and which of the extensions the game uses it offers, read once per run.
#pragma once

#include "foundation/MString.h"

#include <cstdint>

// Filled by the first Initialize, which needs a current OpenGL context (the game's own); nothing refreshes it.
// Texture owners read the flags directly. Main thread only.
class MGLProperties {
public:
    MGLProperties();
    MGLProperties(const MGLProperties&) = delete;
    MGLProperties& operator=(const MGLProperties&) = delete;

    // True when it filled the object, false when it was already initialised. Without a current context the
    // strings stay empty and every flag clear.
    bool Initialize();
    // Initialises first when needed; then true when the name occurs anywhere in the extension string, so a name
    // that begins a longer extension's name counts as present.
    [[nodiscard]] bool IsExtensionSupported(const char* name);

    bool initialized = false;
    MString vendor;
    MString renderer;
    MString fullVersion;
    // The version number without the renderer's release text: fullVersion up to its first blank.
    MString shortVersion;
    MString extensions;
    bool multitexture = false;
    int32_t textureUnits = 0;
    bool edgeClamp = false;
    bool clientStorage = false;
    bool textureRectangle = false;

    static MGLProperties* mGLProperties;
};

extern MGLProperties glProperties;
