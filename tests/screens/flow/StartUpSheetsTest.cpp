// The sheets the start-up loads from the fixed files: those only ever drawn give their pixels up once uploaded,
// while the height map the menus' terrain is built from keeps its own.
#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "shell/GameInitialize.h"

#include "StartedProgram.h"

#include <gtest/gtest.h>

namespace {

TEST(StartUpSheets, OnlyTheFilesReadBackKeepTheirPixelsAndEverySheetStillDraws)
{
    ASSERT_TRUE(flowtest::StartProgram());
    const SpriteManager& sprites = *SpriteManager::spriteManager;
    for (const FixedSpriteFile& file : kFixedSpriteFiles) {
        SCOPED_TRACE(file.name);
        uint32_t loaded = 0;
        for (uint32_t id = file.firstID; id <= file.lastID; ++id) {
            const SpriteImage* sheet = sprites.GetSpriteFromResourceID(id);
            if (sheet == nullptr)
                continue;
            ++loaded;
            EXPECT_TRUE(sheet->initialized) << id;
            EXPECT_NE(sheet->texture, 0u) << id;
            EXPECT_EQ(sheet->pixels != nullptr, file.keepsPixels) << id;
        }
        EXPECT_GT(loaded, 0u);
    }
    const SpriteImage* heightMap = sprites.GetSpriteFromResourceID(53013);
    ASSERT_NE(heightMap, nullptr);
    EXPECT_NE(heightMap->pixels, nullptr);
    EXPECT_TRUE(SpriteImage::keepPixelsAfterUpload) << "the start-up puts the parser's setting back";
}

} // namespace
