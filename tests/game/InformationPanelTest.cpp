// The information panel by read-back: the strip's layout, the gauges' fills, the reserve's plane gauges, the
// blinking low warnings, the nearest boss's display and the damage flash.
#include "InterfaceTestSupport.h"
#include "SpriteTestSupport.h"

#include "game/InformationPanel.h"
#include "game/PlayerGoodies.h"
#include "display/SpriteManager.h"
#include "foundation/VideoTimer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kWidth = 800, kHeight = 600;

class InformationPanelTest : public interfacetest::GLContextTest {
protected:
    void SetUp() override
    {
        OpenContext(kWidth, kHeight);
        ASSERT_TRUE(interfacetest::LoadTestFonts());
        // The strip: three dark parts 48 high; bars white so the fill shows; the flash white; the boss parts.
        ASSERT_NE(spritetest::AddSolidSheet(spriteManager, 53019, 248, 48, {20, 20, 40, 255}), nullptr);
        ASSERT_NE(spritetest::AddSolidSheet(spriteManager, 53020, 256, 48, {20, 20, 40, 255}), nullptr);
        ASSERT_NE(spritetest::AddSolidSheet(spriteManager, 53021, 248, 48, {20, 20, 40, 255}), nullptr);
        // Green bars (the test fonts draw texts as white blocks over them); the flash texture white.
        for (uint32_t id = 53022; id <= 53026; ++id)
            ASSERT_NE(spritetest::AddSolidSheet(spriteManager, id, 128, 16, {0, 255, 0, 255}), nullptr);
        ASSERT_NE(spritetest::AddSolidSheet(spriteManager, 53027, 128, 16, {255, 255, 255, 255}), nullptr);
        ASSERT_NE(spritetest::AddSolidSheet(spriteManager, 53028, 256, 48, {0, 0, 120, 255}), nullptr);
        ASSERT_NE(spritetest::AddSolidSheet(spriteManager, 53029, 256, 16, {255, 0, 255, 255}), nullptr);
        panel = InformationPanel();
        ASSERT_TRUE(panel.SetUp(kWidth, kHeight));
        // A damage flash that earlier play left running would cover the strip.
        damageDisplay = DamageDisplay{};
        state.fuelFraction = state.shieldFraction = state.carrierFraction = 1.0;
        state.fuel = 100;
        state.shield = 40;
        std::strcpy(state.componentsText, "0%");
    }
    void TearDown() override
    {
        (void)spriteManager.DeleteSprites(53019, 53029);
        interfacetest::UnloadTestFonts();
        GLContextTest::TearDown();
    }
    // Draws `state` once on black, at blink phase `flash` before the frame's step of 0.
    void DrawPanel(double flash = 0.0, double now = 10.0)
    {
        Clear(0.0, 0.0, 0.0);
        ResetProjection();
        panel.flashFrame = flash;
        panel.Draw(state, now, 0.0);
    }
    [[nodiscard]] bool Green(double x, double y) const
    {
        const auto pixel = ReadPixel(static_cast<int32_t>(x), static_cast<int32_t>(y));
        return pixel[0] < 60 && pixel[1] > 200 && pixel[2] < 60;
    }
    // Green pixels along a bar's row over its first 60 units (the texts sit at the right end).
    [[nodiscard]] int32_t FilledLength(double x0) const
    {
        int32_t filled = 0;
        for (int32_t x = 0; x < 60; ++x)
            filled += Green(x0 + x, panel.barY + 8) ? 1 : 0;
        return filled;
    }


    InformationPanel panel;
    PanelState state;
};

TEST_F(InformationPanelTest, OnAnEightHundredDisplayTheStripSpansFrom24To776)
{
    EXPECT_DOUBLE_EQ(panel.specialMoveBarX, 24.0);
    EXPECT_DOUBLE_EQ(panel.carrierBarX + InformationPanel::kBarLength, 776.0);
    EXPECT_DOUBLE_EQ(panel.scoreBarX + 50.0, 400.0);
    EXPECT_DOUBLE_EQ(panel.displayY, 24.0);
    EXPECT_DOUBLE_EQ(panel.barY, 14.0);
    EXPECT_DOUBLE_EQ(panel.bossDisplayY, 576.0);
    // A strip sprite missing leaves the panel off rather than drawing through a null sheet.
    InformationPanel broken;
    ASSERT_TRUE(spriteManager.DeleteSprites(53024, 53024));
    EXPECT_FALSE(broken.SetUp(kWidth, kHeight));
    broken.Draw(state, 0.0, 0.0);
}

TEST_F(InformationPanelTest, GaugesFillByTheirFractions)
{
    struct Case {
        double special, fuel, shield, components, carrier;
    };
    const Case cases[] = {{1.0, 1.0, 1.0, 1.0, 1.0}, {0.0, 0.5, 0.25, 0.75, 0.4}, {0.3, 0.0, 0.9, 0.0, 0.0}};
    for (const Case& c : cases) {
        state.specialMove = c.special;
        state.fuelFraction = c.fuel;
        state.shieldFraction = c.shield;
        state.componentsFraction = c.components;
        state.carrierFraction = c.carrier;
        DrawPanel();
        const std::pair<double, double> bars[] = {{panel.specialMoveBarX, c.special}, {panel.fuelBarX, c.fuel},
            {panel.shieldsBarX, c.shield}, {panel.componentsBarX, c.components}, {panel.carrierBarX, c.carrier}};
        for (const auto& [x, f] : bars)
            EXPECT_NEAR(FilledLength(x), std::min(100 * f, 60.0), 1.0) << x;
    }
}

TEST_F(InformationPanelTest, LowLevelsFlashInTheLitHalfOfEachBlink)
{
    struct Case {
        double fuel;
        double flash;
        bool lit;
    };
    // 0.19 flashes in the lit half, 0.21 never; the flash is red when empty, yellow at 0.2.
    const Case cases[] = {{0.19, 0.7, true}, {0.19, 0.3, false}, {0.21, 0.7, false}, {0.0, 0.7, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fuel);
        state.fuelFraction = c.fuel;
        DrawPanel(c.flash);
        const auto tail = ReadPixel(static_cast<int32_t>(panel.fuelBarX + 60), static_cast<int32_t>(panel.barY + 8));
        EXPECT_EQ(tail[0] > 200, c.lit);
        if (c.lit)
            EXPECT_NEAR(tail[1], 255 * 5 * c.fuel, 4);
    }
}

TEST_F(InformationPanelTest, ThePlaneGaugesShowTheReserveUpToTen)
{
    state.planesAvailable = 12;
    state.planeCount = 2;
    state.planeFuel[0] = 1.0;
    state.planeShield[0] = 0.0; // full tank, no shield: a full red gauge
    state.planeFuel[1] = 0.5;
    state.planeShield[1] = 1.0; // half a tank, full shield: green, half full
    DrawPanel();
    const int32_t y1 = static_cast<int32_t>(panel.planeY1);
    const auto red = ReadPixel(static_cast<int32_t>(panel.planesBarX + 4), y1 + 8);
    EXPECT_GT(red[0], 240);
    EXPECT_LT(red[1], 20);
    const auto greenLow = ReadPixel(static_cast<int32_t>(panel.planesBarX + 9 + 4), y1 + 3);
    const auto greenHigh = ReadPixel(static_cast<int32_t>(panel.planesBarX + 9 + 4), y1 + 8);
    EXPECT_NEAR(greenLow[1], 128, 10) << "a green fill at alpha 0.5";
    EXPECT_LT(greenHigh[1], 30) << "above the fuel line only the strip shows";
    // Slots without a plane of their own are solid green (the last ones lie under the count's text).
    for (uint32_t slot = 2; slot < 8; ++slot)
        EXPECT_TRUE(Green(panel.planesBarX + 9 * slot + 4, y1 + 5)) << slot;
}

TEST_F(InformationPanelTest, TheNearestBossShowsItsHealthAtTheTop)
{
    state.bossShown = true;
    state.bossFraction = 0.5;
    std::strcpy(state.bossName, "Iron Duke");
    DrawPanel();
    const int32_t y = static_cast<int32_t>(panel.bossBarY + 8);
    EXPECT_GT(ReadPixel(static_cast<int32_t>(panel.bossBarX + 100), y)[0], 200);
    EXPECT_LT(ReadPixel(static_cast<int32_t>(panel.bossBarX + 140), y)[0], 60);
    state.bossShown = false;
    DrawPanel();
    EXPECT_LT(ReadPixel(static_cast<int32_t>(panel.bossBarX + 100), y)[0], 20);
}

TEST_F(InformationPanelTest, TheDamageFlashFadesOverTwoSeconds)
{
    damageDisplay = DamageDisplay{.active = true, .startTime = 10.0, .severity = 1.5};
    DrawPanel(0.0, 10.0);
    EXPECT_NEAR(panel.damageDisplayRemaining, 0.75, 1e-9);
    const auto first = ReadPixel(400, 300);
    EXPECT_NEAR(first[0], 191, 4);
    DrawPanel(0.0, 11.0);
    EXPECT_NEAR(panel.damageDisplayRemaining, 0.375, 1e-9);
    DrawPanel(0.0, 12.01);
    EXPECT_FALSE(damageDisplay.active);
    EXPECT_LT(ReadPixel(400, 300)[0], 5);
}

} // namespace
