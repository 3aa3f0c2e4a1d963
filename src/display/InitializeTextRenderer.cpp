// The start-up step that loads the fonts file into the sprite store and initialises the text renderer.
#include "display/InitializeTextRenderer.h"

#include "display/ApplicationTexts.h"
#include "display/SpriteManager.h"
#include "display/TextRenderer.h"
#include "foundation/Logger.h"
#include "foundation/MPath.h"
#include "foundation/MResourceFile.h"

bool InitializeTextRenderer(double originX, double originY)
{
    LOG_FUNCTION();
    MPath data;
    if (!data.InitializePathToDataDirectory()) {
        LOG_MESSAGE("Could not initialize path to resources directory.");
    } else {
        MResourceFile file;
        if (!file.OpenResourceFile(&data, "Fonts.kstv")) {
            LOG_MESSAGE("Could not open external resource file.");
        } else {
            if (SpriteManager::spriteManager != nullptr)
                SpriteManager::spriteManager->InitializeNewSprites(&file, kFirstFontSheetID, kLastFontSheetID, nullptr);
            (void)file.CloseResourceFile();
        }
    }
    if (TextRenderer::textRenderer == nullptr || !TextRenderer::textRenderer->Initialize()) {
        LOG_MESSAGE("The text renderer object could not be initialized successfully.");
        return LOG_FAILURE(false);
    }
    LOG_MESSAGE("The text renderer object was initialized successfully.");
    TextRenderer::textRenderer->SetOrigin(originX, originY);
    // The help page and the credits names come from the program's own texts; without them those pages are empty.
    (void)ApplicationTexts::Open();
    LOG_RETURN(true);
}
