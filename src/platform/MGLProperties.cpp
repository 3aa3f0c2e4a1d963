// What the current OpenGL renderer is and which of the extensions the game uses it offers, read once per run.
#include "platform/MGLProperties.h"

#include "foundation/Logger.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <string>

namespace {

constexpr const char* kMultitexture = "GL_ARB_multitexture";
constexpr const char* kEdgeClamp = "GL_SGIS_texture_edge_clamp";
constexpr const char* kClientStorage = "GL_APPLE_client_storage";
constexpr const char* kTextureRectangle = "GL_EXT_texture_rectangle";

// The string OpenGL gives, or the empty text when there is no current context.
const char* GLText(GLenum name)
{
    // Without a current context nothing is asked of OpenGL, so every property read becomes empty.
    if (SDL_GL_GetCurrentContext() == nullptr)
        return "";
    const GLubyte* text = glGetString(name);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

} // namespace

MGLProperties glProperties;
MGLProperties* MGLProperties::mGLProperties = nullptr;

MGLProperties::MGLProperties()
    : vendor("")
    , renderer("")
    , fullVersion("")
    , shortVersion("")
{
    // The static pointer names the last object constructed.
    mGLProperties = this;
}

bool MGLProperties::Initialize()
{
    LOG_FUNCTION();
    if (initialized) {
        LOG_MESSAGE("The OpenGL properties object has already been initialized.");
        LOG_RETURN(false);
    }
    // Marked before the work, so the IsExtensionSupported calls below do not call Initialize
    // again; an empty read still leaves it initialised.
    initialized = true;

    vendor = GLText(GL_VENDOR);
    LOG_TEXT("OpenGL vendor ........... %s", vendor.Data());
    renderer = GLText(GL_RENDERER);
    LOG_TEXT("OpenGL renderer ......... %s", renderer.Data());
    fullVersion = GLText(GL_VERSION);
    LOG_TEXT("OpenGL full version ..... %s", fullVersion.Data());

    // A version without a blank is all version number.
    const int32_t blank = fullVersion.Index(" ");
    // Index gives -1 when there is no blank, and then the whole string is kept.
    shortVersion = blank >= 0 ? fullVersion.SubString(blank) : fullVersion;
    LOG_TEXT("OpenGL short version .... %s", shortVersion.Data());

    extensions = GLText(GL_EXTENSIONS);

    multitexture = IsExtensionSupported(kMultitexture);
    LOG_TEXT(multitexture ? "This video card supports %s." : "This video card does not support %s.", kMultitexture);
    if (SDL_GL_GetCurrentContext() != nullptr) {
        // The current count is the fallback; without a context it stays as it was.
        GLint units = textureUnits;
        glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
        textureUnits = units;
    }
    LOG_VALUE("Number of multitexture units is %d.", textureUnits);

    struct Flag {
        const char* name;
        bool* flag;
    };
    // Each flag is filled from its extension name and logged the same way as multitexture.
    const Flag flags[] = { { kEdgeClamp, &edgeClamp }, { kClientStorage, &clientStorage }, { kTextureRectangle, &textureRectangle } };
    for (const Flag& entry : flags) {
        *entry.flag = IsExtensionSupported(entry.name);
        LOG_TEXT(*entry.flag ? "This video card supports %s." : "This video card does not support %s.", entry.name);
    }

    if (extensions.Length() > 0) {
        std::string text = "OpenGL extensions ....... ";
        // Each blank in the extension list becomes a line break indented under the label, so the
        // log shows one extension per line.
        for (int32_t i = 0; i < extensions.Length(); ++i) {
            const char character = extensions[i];
            if (character == ' ')
                text += "\n                          ";
            else
                text += character;
        }
        text += '\n';
        Logger::logger->WriteToLogFile(text.c_str());
    }
    LOG_RETURN(true);
}

bool MGLProperties::IsExtensionSupported(const char* name)
{
    // Initialize returns false only when already initialised, so here it always fills the object
    // first.
    if (!initialized && !Initialize())
        return false;
    // A null or empty name is never present; the match is a plain substring search.
    return name != nullptr && name[0] != 0 && extensions.Index(name) >= 0;
}
