// The play screen's overlays: the placards' timelines, the missile warning's slide and blink and the static; the
// message rows, timing and pool limit; the radar's geometry and its icons by read-back; the off-screen indicator's
// edges and nearest targets.
#include "InterfaceTestSupport.h"
#include "LogCapture.h"
#include "SpriteTestSupport.h"

#include "AudioTestSupport.h"

#include "audio/SoundCategoryManager.h"
#include "audio/SoundEffectManager.h"
#include "audio/SoundEffects.h"
#include "display/DisplayControl.h"
#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "display/TextRenderer.h"
#include "foundation/MFile.h"
#include "foundation/RandomNumber.h"
#include "foundation/VideoTimer.h"
#include "interface/HudItems.h"
#include "interface/ItemIndicator.h"
#include "interface/MessageList.h"
#include "interface/Radar.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

// The game area's size in pixels; the GL context opens at this size, and the message rows and
// indicator edges are fractions and offsets of it.
constexpr double kWidth = 1024.0;
constexpr double kHeight = 768.0;

// The game area the overlays lay themselves out for, put back afterwards.
class GameArea {
public:
    // Saves the global display pointer and the displayControl object's sizes, then points the
    // global at that object with the test's size.
    GameArea()
        : savedPointer(DisplayControl::displayControl), savedWidth(displayControl.gameWidth),
          savedHeight(displayControl.gameHeight)
    {
        DisplayControl::displayControl = &displayControl;
        displayControl.gameWidth = static_cast<uint32_t>(kWidth);
        displayControl.gameHeight = static_cast<uint32_t>(kHeight);
    }
    // Puts the sizes back before the pointer, the reverse of the constructor, so the next test
    // sees the display state from before.
    ~GameArea()
    {
        displayControl.gameWidth = savedWidth;
        displayControl.gameHeight = savedHeight;
        DisplayControl::displayControl = savedPointer;
    }

private:
    DisplayControl* savedPointer;
    uint32_t savedWidth, savedHeight;
};

// Base fixture: a GL context of the game area's size, the test fonts, a fixed-step timer at game
// time 100 and a seeded random generator, so random choices such as the static's frames repeat
// from run to run.
class OverlayTest : public interfacetest::GLContextTest {
protected:
    void SetUp() override
    {
        OpenContext(static_cast<int32_t>(kWidth), static_cast<int32_t>(kHeight));
        ASSERT_TRUE(interfacetest::LoadTestFonts());
        videoTimer.ResetTiming(VideoTimer::VideoTimerMode::FixedStep);
        // The tests below measure from 100: t0, and the message end times taken from 100.0.
        videoTimer.gameTime = 100.0;
        RandomNumber::Seed(7);
    }
    // Each added sprite is deleted before the fonts are unloaded and the context closed; a failed
    // delete, as for a sprite a test already removed, is ignored.
    void TearDown() override
    {
        for (uint32_t id : added)
            (void)spriteManager.DeleteSprites(id, id);
        interfacetest::UnloadTestFonts();
        GLContextTest::TearDown();
    }
    // The id is recorded before loading, so TearDown also asks to delete a sheet that failed;
    // returns the manager's image or null.
    SpriteImage* Sheet(uint32_t id, uint32_t width, uint32_t height, std::array<uint8_t, 4> colour)
    {
        added.push_back(id);
        return spritetest::AddSolidSheet(spriteManager, id, width, height, colour);
    }
    // Advances time only; callers run the update under test afterwards. The step counts below take
    // 100 steps as one second.
    static void Step()
    {
        videoTimer.gameTime += videoTimer.fixedStep;
    }

    // A member, so the game area is set before SetUp opens the context and put back only after
    // TearDown.
    GameArea area;
    std::vector<uint32_t> added;
};

// ---- HUD placards ------------------------------------------------------------------------------------------------

class HudItemsTest : public OverlayTest {
protected:
    // Green sheets 56000 to 56002, 43 red placards 54000 to 54042 and three more sheets, then an
    // audio setup with one voice category and one effect for the lines to play.
    void SetUp() override
    {
        OverlayTest::SetUp();
        for (uint32_t id = 56000; id <= 56002; ++id)
            ASSERT_NE(Sheet(id, 96, 96, {40, 200, 40, 255}), nullptr);
        for (uint32_t id = 54000; id <= 54042; ++id)
            ASSERT_NE(Sheet(id, 96, 96, {200, 40, 40, 255}), nullptr);
        ASSERT_NE(Sheet(53005, 256, 64, {255, 255, 0, 255}), nullptr);
        ASSERT_NE(Sheet(53009, 104, 104, {128, 128, 128, 255}), nullptr);
        ASSERT_NE(Sheet(53028, 256, 48, {0, 0, 255, 255}), nullptr);
        // One category whose only effect lasts a second.
        AudioRecordWriter::SoundEffect effect;
        // The effect belongs to category 1000, the category record below.
        effect.categoryIDs[0] = 1000;
        // Both records are written in host byte order, and the last argument tells the container
        // whether that order is big-endian.
        audiotest::Container container({{"SCAT", 1000, "voice", AudioRecordWriter::SoundCategoryRecord({1, 1, 1},
                                             MFile::hostEndianness)},
                                           {"SEFF", 20000, "line", audiotest::ConstantEffect(1000, 44100, effect,
                                                                        MFile::hostEndianness)}},
            MFile::hostEndianness == MFile::kBigEndian);
        // Managers first, categories read before effects, then the player sorts effects 20000 to
        // 21000 into their categories; the line's duration below comes from this single effect.
        ASSERT_TRUE(categories.Initialize());
        ASSERT_TRUE(effects.Initialize());
        ASSERT_TRUE(categories.ReadSoundCategoryResources(container.File()));
        ASSERT_TRUE(effects.ReadSoundEffectResources(container.File(), 20000, 21000, nullptr));
        ASSERT_TRUE(player.Initialize());
        ASSERT_TRUE(player.CategorizeSoundEffects(20000, 21000));
        hud = HudItems();
        // Only three sheet ids are passed; the missing-placard test shows Initialize also looks up
        // the 54000 placards.
        ASSERT_TRUE(hud.Initialize(56000, 53005, 53009, 53028));
    }

    // Declared before the managers, so these helpers are built before them and destroyed after
    // them.
    audiotest::AudioSettings settings;
    audiotest::ManualMixer mixer;
    SoundCategoryManager categories;
    SoundEffectManager effects;
    SoundEffects player;
    HudItems hud;
};

TEST_F(HudItemsTest, ALineRunsThroughItsTimelineAndFadesInStepsWithItsVoice)
{
    double duration = -1.0;
    // The duration comes back through the pointer; starting it at -1 shows that it was written.
    hud.StartVixEntry(kHudVixWorried, 0, &duration, 0.0);
    ASSERT_EQ(hud.entryState, HudItems::kStaticRising);
    ASSERT_GT(duration, 0.9);
    // Start time and the sound's length d; each row time below is built from them, so a longer
    // sound shifts every row from talking onwards.
    const double t0 = 100.0, d = duration;
    // Requests while a line runs are dropped, not queued.
    hud.StartEnemyEntry(3, 0, nullptr, 0.0, nullptr, true);
    // entryKind stays at 0: the enemy request left no trace on the running line.
    EXPECT_EQ(hud.entryKind, 0u);

    struct Row {
        double at;
        uint32_t state;
        double placardFade, noiseFade;
    };
    // One sample inside each stage in turn: static rising, face coming in, talking through d,
    // after the line, face going out, settling, idle.
    const Row rows[] = {
        {t0 + 0.25, HudItems::kStaticRising, 1.0, 0.4},
        {t0 + 0.75, HudItems::kFaceIn, 0.5, 0.5},
        {t0 + 1.0 + d / 2.0, HudItems::kTalking, 0.0, 0.8},
        {t0 + 1.05 + d + 0.25, HudItems::kAfterLine, 0.0, 0.8},
        {t0 + 1.55 + d + 0.25, HudItems::kFaceOut, 0.5, 0.5},
        {t0 + 2.05 + d + 1.25, HudItems::kSettling, 1.0, 0.4},
        {t0 + 4.55 + d + 0.5, HudItems::kIdle, 1.0, 0.8},
    };
    std::printf("| time after start | entry state | placard fade | noise fade |\n");
    for (const Row& row : rows) {
        // Steps until the row's time is reached; the 1e-9 absorbs the rounding that summing many
        // steps builds up.
        while (videoTimer.gameTime < row.at - 1e-9) {
            Step();
            hud.Update();
        }
        SCOPED_TRACE(row.at - t0);
        std::printf("| %.2f | %u | %.2f | %.2f |\n", row.at - t0, hud.entryState, hud.placardFade, hud.noiseFade);
        EXPECT_EQ(hud.entryState, row.state);
        // The 0.03 tolerance allows for a fade sampled up to about one step off its exact time.
        EXPECT_NEAR(hud.placardFade, row.placardFade, 0.03);
        EXPECT_NEAR(hud.noiseFade, row.noiseFade, 0.03);
    }
    // Idle again: a new line is taken, this time an enemy's mad face.
    hud.StartEnemyEntry(0, 0, nullptr, 0.0, nullptr, false);
    EXPECT_EQ(hud.entryState, HudItems::kStaticRising);
    EXPECT_EQ(hud.enemyImage, hud.enemyMad[0]);
}

TEST_F(HudItemsTest, AFaceThatCannotTalkStaysOnItsOnlyFrame)
{
    // One-frame placards (the generated enemy heads of static characters) never step past frame 0.
    hud.StartEnemyEntry(12, 0, nullptr, 0.0, nullptr, true);
    ASSERT_EQ(hud.entryState, HudItems::kStaticRising);
    // 210 steps are 2.1 s, long enough to reach kAfterLine, while the frame is checked at each
    // step.
    for (int step = 0; step < 210; ++step) {
        Step();
        hud.Update();
        ASSERT_EQ(hud.enemyFrame, 0u);
    }
    EXPECT_EQ(hud.entryState, HudItems::kAfterLine);
}

TEST_F(HudItemsTest, ASoundThatDoesNotPlayCancelsTheLine)
{
    hud.StartVixEntry(kHudVixNormal, 7, nullptr, 0.0);
    EXPECT_EQ(hud.entryState, HudItems::kIdle);
}

TEST_F(HudItemsTest, TheMissileWarningSlidesInTurnsAroundWithoutAJumpAndRestsBelowTheBossDisplay)
{
    // hiddenY and shownY sit 32 above and below the top edge.
    const double h = 32.0;
    EXPECT_DOUBLE_EQ(hud.hiddenY, kHeight + h);
    EXPECT_DOUBLE_EQ(hud.shownY, kHeight - h);
    std::printf("| time | missile state | y |\n");
    hud.StartMissileEntry();
    // Steps 0 to 80, 0.8 s; at step 40, 0.4 s, the warning is halfway, and by the end it rests at
    // shownY.
    for (int step = 0; step <= 80; ++step) {
        if (step % 20 == 0)
            std::printf("| %.2f | %u | %.1f |\n", step * 0.01, hud.missileState, hud.missileY);
        if (step == 40)
            EXPECT_NEAR(hud.missileY, (hud.hiddenY + hud.shownY) / 2.0, 0.5);
        Step();
        hud.Update();
    }
    EXPECT_EQ(hud.missileState, HudItems::kMissileShown);
    EXPECT_DOUBLE_EQ(hud.missileY, hud.shownY);
    // A second entry while shown changes nothing.
    hud.StartMissileEntry();
    EXPECT_EQ(hud.missileState, HudItems::kMissileShown);

    // Leaving, turned back after 0.3 s: from there it goes up again along the same curve, with no jump.
    hud.StartMissileExit();
    // 30 steps, 0.3 s into the exit, then the entry is asked for again mid-slide.
    for (int step = 0; step < 30; ++step) {
        Step();
        hud.Update();
    }
    const double before = hud.missileY;
    hud.StartMissileEntry();
    Step();
    hud.Update();
    // One step later it is within 3 units of where it turned, and lower, moving back toward
    // shownY.
    EXPECT_NEAR(hud.missileY, before, 3.0);
    EXPECT_LT(hud.missileY, before) << "heading down again";
    for (int step = 0; step < 100; ++step) {
        Step();
        hud.Update();
    }
    EXPECT_DOUBLE_EQ(hud.missileY, hud.shownY);

    // Gone, then shown with the boss's health display at the top: it comes to rest just below it.
    hud.StartMissileExit();
    for (int step = 0; step < 100; ++step) {
        Step();
        hud.Update();
    }
    EXPECT_EQ(hud.missileState, HudItems::kMissileHidden);
    // With the boss display up, the rest position is 48 lower: 768 − 32 − 48 = 688.
    hud.bossDisplayShown = true;
    hud.StartMissileEntry();
    for (int step = 0; step < 100; ++step) {
        Step();
        hud.Update();
    }
    EXPECT_DOUBLE_EQ(hud.missileY, kHeight - h - 48.0);
}

TEST_F(HudItemsTest, TheWarningBlinksOpaqueForAFractionOfAThirdOfASecond)
{
    hud.StartMissileEntry();
    // lit counts steps inside the blink window, changes counts switches between inside and
    // outside.
    uint32_t lit = 0, changes = 0;
    // Starting as true makes a first step outside the window count as a switch.
    bool previous = true;
    for (int step = 0; step < 350; ++step) {
        const bool inside = videoTimer.gameTime >= hud.blinkStart && videoTimer.gameTime < hud.blinkEnd;
        lit += inside ? 1 : 0;
        changes += inside != previous ? 1 : 0;
        previous = inside;
        Step();
        hud.Update();
    }
    // 3.5 s of a 0.15 s flash every 0.35 s.
    EXPECT_NEAR(lit, 150u, 12u);
    // Two switches per flash give 20.
    EXPECT_NEAR(changes, 20u, 2u);
}

TEST_F(HudItemsTest, TheStaticChangesFrameAtItsOwnRateAndNeverShowsOneTwice)
{
    // Eight frames at 20 a second, set directly so the count below does not depend on a sheet.
    hud.noiseFrameCount = 8;
    hud.noiseFrameRate = 20.0;
    std::printf("| step | noise frame |\n");
    uint32_t changes = 0, previous = hud.noiseFrame;
    // 200 steps are 2 s, so 40 changes; since no frame repeats the one before, every new frame
    // counts as a change.
    for (int step = 1; step <= 200; ++step) {
        Step();
        hud.Update();
        if (step <= 30 && step % 5 == 0)
            std::printf("| %d | %u |\n", step, hud.noiseFrame);
        // Frames stay within the eight set above.
        ASSERT_LT(hud.noiseFrame, 8u);
        if (hud.noiseFrame != previous)
            ++changes;
        previous = hud.noiseFrame;
    }
    // Twenty new frames a second, each different from the one before.
    EXPECT_NEAR(changes, 40u, 1u);
}

TEST_F(HudItemsTest, AMissingPlacardLeavesTheHudOff)
{
    // Removing one of the 43 placards makes a new HudItems fail; TearDown's later delete of 54017
    // fails and is ignored.
    ASSERT_TRUE(spriteManager.DeleteSprites(54017, 54017));
    LogCapture log;
    HudItems broken;
    EXPECT_FALSE(broken.Initialize(56000, 53005, 53009, 53028));
    EXPECT_TRUE(log.Contains("Could not get the enemy placard image 54017."));
    broken.StartVixEntry(kHudVixNormal, 0, nullptr, 0.0);
    // After a failed Initialize the HudItems stays kUninitialized and ignores line requests.
    EXPECT_EQ(broken.entryState, HudItems::kUninitialized);
}

// ---- Messages ----------------------------------------------------------------------------------------------------

class MessageListTest : public OverlayTest {
protected:
    // messageList is global and keeps its messages across tests, so TearDown clears them before
    // the base teardown.
    void SetUp() override
    {
        OverlayTest::SetUp();
        ASSERT_TRUE(messageList.Initialize());
    }
    void TearDown() override
    {
        messageList.ClearMessages();
        OverlayTest::TearDown();
    }
    // The newest message is at the list's tail, so Last walks from Head; the list must hold at
    // least one message.
    static const Message& Last()
    {
        const MessageList::Node* node = messageList.Head();
        while (node->Next() != nullptr)
            node = node->Next();
        return node->element;
    }
};

// Each message must take the expected row, a fraction of the height (0.92 × 768 = 706.56), and
// stay centred across.
TEST_F(MessageListTest, MessagesFillTheRowsInOrderAndTheCentreStillBooksOne)
{
    struct Case {
        const char* text;
        double x, y;
        bool second;
        double anchorY;
    };
    // Each text longer than the last, so the rows end later and later.
    const std::vector<Case> cases = {
        {"A", 1.0, 1.0, false, 0.92}, {"BB", 5.0, 5.0, false, 0.84}, {"CCC", 5.0, 5.0, false, 0.76},
        {"DDDD", 5.0, 5.0, false, 0.68}, {"EEEEE", 5.0, 5.0, false, 0.32}, {"FFFFFF", 5.0, 5.0, false, 0.24},
        {"GGGGGGG", 5.0, 5.0, false, 0.16}, {"HHHHHHHH", 0.0, 0.0, false, 0.6},
        // Every row taken: the one whose message ends last (the centred eighth's row 7, then row 6); not a
        // number counts as placed.
        {"I", 5.0, 5.0, false, 0.08}, {"J", std::nan(""), 0.0, false, 0.16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        messageList.StartMessage(c.text, kMessageGreen, c.x, c.y, 0.0, false, false);
        // The expected row fraction times kHeight.
        EXPECT_DOUBLE_EQ(Last().anchorY, c.anchorY * kHeight);
        EXPECT_DOUBLE_EQ(Last().anchorX, kWidth / 2.0);
    }
    // After the ten messages, the next row chosen from the first table is row 5.
    EXPECT_EQ(messageList.ChooseRow(false, videoTimer.gameTime), 5u);
}

TEST_F(MessageListTest, AMessageBesideTheRadarMovesLeftOfItAndTheOthersStayCentred)
{
    const char* wide = "Enemy aircraft appearing";
    // Half the message's drawn width in the mega font.
    const double half = TextRenderer::textRenderer->GetStringWidth(wide, kMegaFont, -1) / 2.0;
    ASSERT_GT(half, 40.0);
    // Centred, the message would run halfway under the radar.
    const double radarLeft = kWidth / 2.0 + half / 2.0;
    // The radar covers the top 150 units, down to 618: rows 0.92 × 768 = 706.56 and 0.84 × 768 =
    // 645.12 are beside it, 0.76 × 768 = 583.68 below.
    const double radarBottom = kHeight - 150.0;
    messageList.SetCoveredCorner(radarLeft, radarBottom);
    // Rows 0.92 and 0.84 lie beside the radar, 0.76 below it; the centre is far below.
    messageList.StartMessage(wide, kMessageGreen, 5.0, 5.0, 0.0, false, false);
    // The moved message ends at or left of the radar and still starts on screen.
    EXPECT_LE(Last().anchorX + half, radarLeft);
    EXPECT_GE(Last().anchorX - half, 0.0);
    messageList.StartMessage("H", kMessageGreen, 5.0, 5.0, 0.0, false, false);
    EXPECT_DOUBLE_EQ(Last().anchorX, kWidth / 2.0) << "a short message clears the radar where it is";
    messageList.StartMessage(wide, kMessageGreen, 5.0, 5.0, 0.0, false, false);
    // The two rows beside the radar are taken, so the third message goes to the first row below
    // and stays centred.
    EXPECT_DOUBLE_EQ(Last().anchorY, 0.76 * kHeight);
    EXPECT_DOUBLE_EQ(Last().anchorX, kWidth / 2.0) << "below the radar";
    // The list is global, so the covered corner is cleared for later tests.
    messageList.SetCoveredCorner(0.0, 0.0);
}

TEST_F(MessageListTest, TheSecondTableIsSearchedFromTheBottomAndLeavesTheTopRowAlone)
{
    // Seven messages with the last argument true, which selects the second table.
    for (uint32_t n = 0; n < 7; ++n)
        messageList.StartMessage("Kill", kMessageRed, 5.0, 5.0, 0.0, false, true);
    // Placed from the bottom row up; the 0.92 row is not used.
    const double expected[] = {0.24, 0.32, 0.40, 0.60, 0.68, 0.76, 0.84};
    uint32_t k = 0;
    for (const MessageList::Node* node = messageList.Head(); node != nullptr; node = node->Next(), ++k)
        EXPECT_DOUBLE_EQ(node->element.anchorY, expected[k] * kHeight) << k;
    // With all seven taken, ChooseRow for the second table returns 7.
    EXPECT_EQ(messageList.ChooseRow(true, videoTimer.gameTime), 7u);
}

TEST_F(MessageListTest, ATwelveLetterMessageFliesInLeavesAndEndsOnTime)
{
    // A twelve-letter message; its end time is the last letter's leave time plus 0.5: 4.775 −
    // 4.275.
    messageList.StartMessage("TWELVE CHARS", kMessageYellow, 1.0, 1.0, 0.0, false, false);
    const Message& message = Last();
    ASSERT_EQ(message.length, 12u);
    // Times are measured from the start at game time 100.
    EXPECT_NEAR(message.endTime - 100.0, 4.775, 1e-9);
    EXPECT_NEAR(message.letters[11].flyEnd - 100.0, 0.72, 1e-9);
    EXPECT_NEAR(message.letters[11].leaveTime - 100.0, 4.275, 1e-9);
    // The yellow colour: full red, blue at 0.3.
    EXPECT_DOUBLE_EQ(message.red, 1.0);
    EXPECT_DOUBLE_EQ(message.blue, 0.3);
    // The first letter's middle at half the text's width left of the anchor, the others each further right.
    EXPECT_DOUBLE_EQ(message.letters[0].homeX, -TextRenderer::textRenderer->GetStringWidth("TWELVE CHARS", kMegaFont, -1) / 2.0);
    for (uint32_t k = 1; k < 12; ++k)
        EXPECT_GT(message.letters[k].homeX, message.letters[k - 1].homeX);
    // 73 steps, 0.73 s, pass the last letter's arrival at 0.72 s, so every letter sits at home.
    for (int step = 0; step < 73; ++step) {
        Step();
        messageList.UpdateMessages();
    }
    for (uint32_t k = 0; k < 12; ++k) {
        EXPECT_DOUBLE_EQ(message.letters[k].offsetX, message.letters[k].homeX) << k;
        EXPECT_TRUE(message.letters[k].shown);
    }
    // Up to 104.77, just short of the end at 104.775: still active, but its letters are leaving.
    while (videoTimer.gameTime < 104.77) {
        Step();
        messageList.UpdateMessages();
    }
    EXPECT_EQ(messageList.ActiveCount(), 1u);
    EXPECT_LT(message.letters[0].offsetX, message.letters[0].homeX - 500.0) << "slid off to the left";
    // Two more steps pass the end time; after the two updates no message is active.
    Step();
    Step();
    messageList.UpdateMessages();
    messageList.UpdateMessages();
    EXPECT_EQ(messageList.ActiveCount(), 0u);
}

// Fills every slot, then asks for one more.
TEST_F(MessageListTest, AFullPoolDropsTheMessageAndKeepsTheRows)
{
    for (uint32_t n = 0; n < MessageList::kMessages; ++n)
        messageList.StartMessage("Hold", kMessageGreen, 1.0, 1.0, 0.0, false, false);
    EXPECT_EQ(messageList.ActiveCount(), MessageList::kMessages);
    // The row end times before the dropped request.
    double rows[MessageList::kRows];
    std::copy(std::begin(messageList.rowEndTimes), std::end(messageList.rowEndTimes), rows);
    LogCapture log;
    messageList.StartNumberMessage(10.0, 10.0, 250);
    EXPECT_EQ(messageList.ActiveCount(), MessageList::kMessages);
    EXPECT_TRUE(log.Contains("Message \"250\" could not be started."));
    // The dropped message must book no row: the end times are unchanged.
    EXPECT_TRUE(std::equal(std::begin(rows), std::end(rows), std::begin(messageList.rowEndTimes)));
}

TEST_F(MessageListTest, LettersAndGhostsAreDrawnInTheMessageColour)
{
    // After 100 steps, one second, the red message's letters are home.
    messageList.StartMessage("WW", kMessageRed, 1.0, 1.0, 0.0, false, false);
    for (int step = 0; step < 100; ++step) {
        Step();
        messageList.UpdateMessages();
    }
    Clear(0.0, 0.0, 0.0);
    ResetProjection();
    messageList.DrawMessages();
    // The test fonts draw squares: the letters' middle at the top row shows red.
    const Message& message = Last();
    // The first letter's centre, 4 pixels up from the anchor line.
    const auto pixel = ReadPixel(static_cast<int32_t>(message.anchorX + message.letters[0].offsetX),
        static_cast<int32_t>(message.anchorY + 4.0));
    // Red must exceed green and blue by more than 30.
    EXPECT_GT(pixel[0], pixel[1] + 30);
    EXPECT_GT(pixel[0], pixel[2] + 30);
}

// The list draws every letter, shadow and ghost of its messages as one batch; the picture must be the one the
// three string draws per letter gave, in the same order, colours and fades. A one-pixel slip of a single shadow is
// seen, so the comparison would catch a wrong corner, colour or order.
TEST_F(MessageListTest, LettersDrawnTogetherLookAsWhenDrawnOneByOne)
{
    TextRenderer& text = *TextRenderer::textRenderer;
    // Draws a message the per-letter way: for each shown letter, its ghost if active and started,
    // a grey shadow 3 right and 3 down, then the letter. glow = 0.25 (cos 2π pulsePhase + 1) runs
    // from 0 to 0.5; at phase 0 the shadow's fade is 0.5, and a letter with fade 0.2 draws at 0.2
    // + 0.8 × 0.5 = 0.6. slippedLetter moves that letter's shadow one pixel right.
    const auto oneByOne = [&text](const Message& message, int slippedLetter) {
        const double glow = 0.25 * (std::cos(2.0 * std::numbers::pi * message.pulsePhase) + 1.0);
        for (uint32_t k = 0; k < message.length; ++k) {
            const Message::Letter& letter = message.letters[k];
            if (!letter.shown)
                continue;
            const char one[2] = {message.text[k], '\0'};
            const Message::Ghost& ghost = message.ghosts[k];
            if (ghost.active && ghost.started)
                text.DrawTextString(one, message.font, message.anchorX + ghost.x, message.anchorY + ghost.y,
                    kScreenCoordinates, kJustifyCenter, ghost.red, ghost.green, ghost.blue, ghost.fade, 1.0);
            const double slip = static_cast<int>(k) == slippedLetter ? 1.0 : 0.0;
            text.DrawTextString(one, message.font, message.anchorX + letter.offsetX + 3.0 + slip,
                message.anchorY + letter.offsetY - 3.0, kScreenCoordinates, kJustifyCenter, 0.5, 0.5, 0.5, 1.0 - glow,
                1.0);
            text.DrawTextString(one, message.font, message.anchorX + letter.offsetX, message.anchorY + letter.offsetY,
                kScreenCoordinates, kJustifyCenter, message.red, message.green, message.blue,
                letter.fade + (1.0 - letter.fade) * glow, 1.0);
        }
    };
    // Reads back the whole frame as RGBA bytes.
    const auto frame = [] {
        std::vector<uint8_t> pixels(static_cast<size_t>(kWidth * kHeight) * 4);
        glReadPixels(0, 0, static_cast<GLsizei>(kWidth), static_cast<GLsizei>(kHeight), GL_RGBA, GL_UNSIGNED_BYTE,
            pixels.data());
        return pixels;
    };
    // Messages of every colour at different points of their lives: letters flying in and fading, ghosts falling
    // over their neighbours, and a pulse between its ends.
    const char* texts[] = {"WAVE 3", "1250", "Kill!", "CARRIER HIT", "500"};
    // Five messages, their type cycling through four by active count, started 14 steps (0.14 s)
    // apart so each is at a different age.
    for (const char* line : texts) {
        messageList.StartMessage(line, static_cast<MessageType>(messageList.ActiveCount() % 4), 5.0, 5.0, 0.0, false,
            false);
        for (int step = 0; step < 14; ++step) {
            Step();
            messageList.UpdateMessages();
        }
    }
    // More than three shown ghosts are needed for the comparison to cover ghosts.
    int ghostsShown = 0;
    for (const MessageList::Node* node = messageList.Head(); node != nullptr; node = node->Next())
        for (uint32_t k = 0; k < node->element.length; ++k)
            ghostsShown += node->element.ghosts[k].active && node->element.ghosts[k].started ? 1 : 0;
    ASSERT_GT(ghostsShown, 3);

    ResetProjection();
    // A clear colour unlike the letters; the batch frame's bottom-left red and green later stand
    // for this background.
    Clear(0.1, 0.2, 0.3);
    messageList.DrawMessages();
    const std::vector<uint8_t> together = frame();
    // Redraws one by one, slipping a letter only on the head message; changed counts pixels whose
    // red or green differs from the background pixel, differing counts pixels whose RGB differs
    // from the batch frame at all.
    const auto countDiffering = [&](int slippedLetter) {
        Clear(0.1, 0.2, 0.3);
        for (const MessageList::Node* node = messageList.Head(); node != nullptr; node = node->Next())
            oneByOne(node->element, node == messageList.Head() ? slippedLetter : -1);
        const std::vector<uint8_t> apart = frame();
        int changed = 0;
        int differing = 0;
        for (size_t at = 0; at < apart.size(); at += 4) {
            changed += apart[at] != together[0] || apart[at + 1] != together[1] ? 1 : 0;
            differing += std::equal(apart.begin() + at, apart.begin() + at + 3, together.begin() + at) ? 0 : 1;
        }
        return std::pair {changed, differing};
    };
    const auto [changed, differing] = countDiffering(-1);
    EXPECT_GT(changed, 2000) << "the letters cover a good part of the rows";
    EXPECT_EQ(differing, 0) << differing << " of " << changed << " covered pixels differ";
    // Letter 1 of the head message slipped by a pixel: at least one pixel must differ.
    EXPECT_GT(countDiffering(1).second, 0) << "a shadow one pixel off is seen";
}

// ---- Radar -------------------------------------------------------------------------------------------------------

// An icon sheet of 64 frames of 8 x 8 pixels, frame k filled with a colour that names it.
std::array<uint8_t, 4> FrameColour(uint32_t frame)
{
    // Red 4k, green 255 − 4k, blue 200, so frames 0 to 63 have distinct reds from 0 to 252; frame
    // 10 is (40, 215, 200).
    return {static_cast<uint8_t>(frame * 4), static_cast<uint8_t>(255 - frame * 4), 200, 255};
}

// Pixel (x, y) belongs to frame (y / 8) × 8 + x / 8, so (20, 9) lies in frame 10. The image is
// released once the manager holds it; on failure the unique_ptr frees it and null is returned.
SpriteImage* AddIconSheet(SpriteManager& sprites, uint32_t id)
{
    spritetest::Sheet sheet;
    sheet.width = 64;
    sheet.height = 64;
    sheet.across = 8;
    sheet.down = 8;
    sheet.lastFrame = 63;
    sheet.pixels.resize(64 * 64 * 4);
    for (uint32_t y = 0; y < 64; ++y) {
        for (uint32_t x = 0; x < 64; ++x) {
            const auto colour = FrameColour((y / 8) * 8 + x / 8);
            std::copy(colour.begin(), colour.end(), sheet.pixels.begin() + (y * 64 + x) * 4);
        }
    }
    const std::vector<uint8_t> block = spritetest::BuildBlock(sheet);
    auto image = std::make_unique<SpriteImage>();
    EXPECT_TRUE(image->InitializeFromMemory(block.data(), static_cast<uint32_t>(block.size())));
    image->resourceID = id;
    if (!sprites.InitializeNewSpriteFromPointer(image.get()))
        return nullptr;
    return image.release();
}

// A point mark uses frame as its icon and ignores radius; a circle passes frame as the circle base
// and radius in map units.
struct PlacedMark {
    bool circle;
    uint32_t frame; // icon frame, or circle base
    double x, y, radius;
};
// Global because the gatherer is a plain function with only MapMarks& to fill; tests set it and
// TearDown clears it.
std::vector<PlacedMark> placedScene;

void GatherPlacedScene(MapMarks& marks)
{
    for (const PlacedMark& mark : placedScene) {
        if (mark.circle)
            marks.Circle(mark.frame, mark.x, mark.y, mark.radius);
        else
            marks.Point(mark.frame, mark.x, mark.y);
    }
}

// Adds the icon sheet under the id TearDown deletes and points the radar's gatherer at the placed
// scene.
class RadarTest : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        added.push_back(53006);
        ASSERT_NE(AddIconSheet(spriteManager, 53006), nullptr);
        Radar::gatherer = GatherPlacedScene;
    }
    void TearDown() override
    {
        // The static hook and the global scene are reset, so no later test draws these marks.
        Radar::gatherer = nullptr;
        placedScene.clear();
        OverlayTest::TearDown();
    }
    // The frame whose colour the pixel shows; -1 for none.
    int32_t FrameAt(double x, double y) const
    {
        const auto pixel = ReadPixel(static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y)));
        for (uint32_t frame = 0; frame < 64; ++frame) {
            const auto colour = FrameColour(frame);
            if (std::abs(pixel[0] - colour[0]) <= 2 && std::abs(pixel[1] - colour[1]) <= 2 && pixel[2] > 190)
                return static_cast<int32_t>(frame);
        }
        return -1;
    }
    Radar radar;
};

TEST_F(RadarTest, TheMapImageFillsItsCornerByTheMapsShape)
{
    struct Case {
        double displayWidth, mapWidth, mapHeight;
        double scale, left, bottom, centreY;
    };
    // A 128 x 128 map picture: at half size on an 800-wide display; a map twice as wide as tall uses the whole
    // width and the picture's middle band, shifted up by a quarter of its drawn size.
    const Case cases[] = {
        {800.0, 4000.0, 4000.0, 64.0 / 4000.0, 800 - 64 - 4, 768 - 64 - 4, 768 - 32 - 4},
        {1600.0, 4000.0, 4000.0, 128.0 / 4000.0, 1600 - 128 - 4, 768 - 128 - 4, 768 - 64 - 4},
        {1024.0, 8000.0, 4000.0, 0.64 * 128.0 / 8000.0, 1024 - 0.64 * 128 - 4, 768 - 0.64 * 64 - 4,
            768 - 0.64 * 64 + 0.64 * 32 - 4},
    };
    // The size factor in the cases is display width / 1600: 800 gives 0.5, so the picture is 64
    // wide, the scale 64 / 4000 = 0.016 and left 800 − 64 − 4 = 732, a 4-pixel margin from the
    // right and top edges.
    ASSERT_NE(Sheet(60003, 128, 128, {20, 60, 20, 255}), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.displayWidth);
        ASSERT_TRUE(radar.Initialize(53006, c.displayWidth, kHeight, 192, 192, -c.mapWidth / 2, c.mapWidth / 2,
            -c.mapHeight / 2, c.mapHeight / 2, 60003));
        EXPECT_NEAR(radar.scale, c.scale, 1e-12);
        EXPECT_NEAR(radar.left, c.left, 1e-9);
        EXPECT_NEAR(radar.bottom, c.bottom, 1e-9);
        EXPECT_DOUBLE_EQ(radar.right, c.displayWidth - 4);
        EXPECT_DOUBLE_EQ(radar.top, kHeight - 4);
        EXPECT_NEAR(radar.imageCentreY, c.centreY, 1e-9);
    }
    // A map without area shows no radar rather than dividing by it.
    EXPECT_FALSE(radar.Initialize(53006, 1024, 768, 192, 192, 0, 0, 0, 0, 60003));
}

TEST_F(RadarTest, APlacedSceneShowsEveryIconCircleAndTheWarpPointWhereItBelongs)
{
    // No map picture: a 256-unit square for a 4000-unit map at full size.
    ASSERT_TRUE(radar.Initialize(53006, kWidth, kHeight, 192, 192, 0, 4000, 0, 4000, 60099));
    // 0.64 × 256 / 4000 = 0.04096 display units per map unit.
    ASSERT_DOUBLE_EQ(radar.scale, 0.64 * 256.0 / 4000.0);
    // Level index 2 shows as "Level 3".
    radar.SetLevelText(2, "Harbour");
    EXPECT_STREQ(radar.levelText, "Level 3 - Harbour");
    const double s = radar.scale;
    // Circle frames follow the radar diameter 2 s r: the carrier's r = 60 gives 4.9.
    placedScene = {
        {true, MapMarks::kCarrierCircles, 1000, 1000, 60.0},     // 2 s r = 4.9: frame 44
        {false, MapMarks::kGroundUnitIcon, 3000, 1000, 0},
        {false, MapMarks::kEnemyAircraftIcon, 1000, 3000, 0},
        {true, MapMarks::kBossCircles, 3000, 3000, 3.0 / s / 2.0}, // radar diameter 3: frame 19
        {true, MapMarks::kGroundBossCircles, 2000, 3500, 500.0},  // far above 11: the largest, 39
        {false, MapMarks::kEnemyAircraftIcon, 5000, 2000, 0},     // off the map: not drawn
        {false, MapMarks::kPlaneIcon, 2000, 2000, 0},
    };
    radar.warpPointShown = true;
    radar.warpPointX = 500;
    radar.warpPointY = 3500;
    Clear(0.0, 0.0, 0.0);
    ResetProjection();
    radar.Draw();
    (void)SavePicture(testing::TempDir() + "radar-scene.png");
    // Map point to display: x = 1000 lands 40.96 right of left.
    const auto at = [&](double x, double y) { return FrameAt(radar.left + s * x, radar.bottom + s * y); };
    std::printf("| mark | map point | frame seen |\n");
    const struct {
        const char* what;
        double x, y;
        int32_t frame;
    } expected[] = {
        {"carrier circle r 60", 1000, 1000, 44}, {"ground unit", 3000, 1000, 4}, {"enemy aircraft", 1000, 3000, 2},
        {"boss circle, diameter 3", 3000, 3000, 19}, {"ground boss circle r 500", 2000, 3500, 39},
        {"controlled plane", 2000, 2000, 1}, {"warp point", 500, 3500, 13},
    };
    for (const auto& e : expected) {
        std::printf("| %s | %.0f, %.0f | %d |\n", e.what, e.x, e.y, at(e.x, e.y));
        EXPECT_EQ(at(e.x, e.y), e.frame) << e.what;
    }
    // Nothing beyond the rectangle's edge, and the tinted square behind the icons.
    EXPECT_EQ(FrameAt(radar.right + 3.0, radar.bottom + s * 2000), -1);
    // 20 and 100 pixels in is map point (488, 2441), away from every mark, so only the tint shows.
    const auto tint = ReadPixel(static_cast<int32_t>(radar.left + 20), static_cast<int32_t>(radar.bottom + 100));
    EXPECT_LT(tint[0], 10);
    EXPECT_GT(tint[2], 10);
    EXPECT_LT(tint[2], 60);
}

TEST_F(RadarTest, PointIconsSpinOnceEveryFourSecondsAndCirclesByRadius)
{
    // 100 steps, one second.
    ASSERT_TRUE(radar.Initialize(53006, 1024, kHeight, 192, 192, 0, 4000, 0, 4000, 60099));
    for (int step = 0; step < 100; ++step) {
        Step();
        radar.Draw();
    }
    // A quarter turn a second, one full turn in four.
    EXPECT_NEAR(radar.turnAngle, std::numbers::pi / 2.0, 1e-9);
    const double s = radar.scale;
    // Radii in map units: 3 / s is a radar diameter of 6, frame 22; 5.5 / s a diameter of 11,
    // frame 27; 50 / s stays at 27, the largest.
    EXPECT_EQ(radar.CircleFrame(MapMarks::kBossCircles, 3.0 / s), 22u);
    EXPECT_EQ(radar.CircleFrame(MapMarks::kBossCircles, 5.5 / s), 27u);
    EXPECT_EQ(radar.CircleFrame(MapMarks::kBossCircles, 50.0 / s), 27u);
}

// The icons go down as one batch; the picture must be the one drawing each by itself gave: same frame, turn,
// place, blending and order (later marks over earlier ones). Corners placed on the processor rather than by the
// matrix may move an edge pixel across a sampling point, and no more.
TEST_F(RadarTest, IconsDrawnTogetherLookAsWhenDrawnOneByOne)
{
    ASSERT_TRUE(radar.Initialize(53006, kWidth, kHeight, 192, 192, 0, 4000, 0, 4000, 60099));
    // Spinning icons packed close enough to overlap, circles of several sizes among them, the warp point on top.
    placedScene.clear();
    // A grid shifted row by row so turned neighbours overlap; each k divisible by 5 is a boss
    // circle of radius 20 + 15k (95 for k = 5), the rest use point frames 1 to 13.
    for (uint32_t k = 0; k < 48; ++k) {
        const double x = 300.0 + (k % 8) * 430.0 + (k / 8) * 37.0;
        const double y = 400.0 + (k / 8) * 560.0 + (k % 3) * 90.0;
        if (k % 5 == 0)
            placedScene.push_back({true, MapMarks::kBossCircles, x, y, 20.0 + 15.0 * k});
        else
            placedScene.push_back({false, 1 + k % 13, x, y, 0.0});
    }
    radar.warpPointShown = true;
    radar.warpPointX = 1800;
    radar.warpPointY = 2100;
    const auto frame = [] {
        std::vector<uint8_t> pixels(static_cast<size_t>(kWidth * kHeight) * 4);
        glReadPixels(0, 0, static_cast<GLsizei>(kWidth), static_cast<GLsizei>(kHeight), GL_RGBA, GL_UNSIGNED_BYTE,
            pixels.data());
        return pixels;
    };
    ResetProjection();
    // Both passes start from the same turn angle.
    radar.turnAngle = 0.7;
    Clear(0.0, 0.0, 0.0);
    radar.Draw();
    const std::vector<uint8_t> together = frame();

    // The same frame with the marks left out, then each mark drawn by itself at the turn Draw reached.
    radar.turnAngle = 0.7;
    // Without gatherer and warp point the radar draws only its background, over which the single
    // marks go.
    Radar::gatherer = nullptr;
    radar.warpPointShown = false;
    Clear(0.0, 0.0, 0.0);
    radar.Draw();
    const std::vector<uint8_t> background = frame();
    // Draws one frame at its display point at scale 1, skipping points DisplayPoint rejects.
    const auto drawOne = [this](uint32_t frameIndex, double x, double y, double angle) {
        double px = 0.0, py = 0.0;
        if (radar.DisplayPoint(x, y, &px, &py))
            radar.iconSheet->Draw(px, py, static_cast<uint16_t>(frameIndex), angle, 1.0);
    };
    // Circles unturned, points at the turn angle, in scene order, then the warp point last.
    for (const PlacedMark& mark : placedScene) {
        if (mark.circle)
            drawOne(radar.CircleFrame(mark.frame, mark.radius), mark.x, mark.y, 0.0);
        else
            drawOne(mark.frame, mark.x, mark.y, radar.turnAngle);
    }
    drawOne(MapMarks::kWarpPointIcon, 1800, 2100, radar.turnAngle);
    const std::vector<uint8_t> oneByOne = frame();

    int covered = 0;
    int differing = 0;
    // covered counts pixels the marks changed from the background; differing counts pixels where
    // any channel of the two frames differs by more than 2.
    for (size_t at = 0; at < oneByOne.size(); at += 4) {
        covered += std::equal(oneByOne.begin() + at, oneByOne.begin() + at + 3, background.begin() + at) ? 0 : 1;
        for (size_t channel = 0; channel < 3; ++channel)
            if (std::abs(together[at + channel] - oneByOne[at + channel]) > 2) {
                ++differing;
                break;
            }
    }
    EXPECT_GT(covered, 1500) << "the icons cover a good part of the radar";
    // At most one in 200 covered pixels may differ.
    EXPECT_LE(differing, covered / 200) << differing << " of " << covered << " covered pixels differ";
}

// ---- Off-screen indicator ----------------------------------------------------------------------------------------

struct Candidate {
    uint32_t target;
    double x, y;
    const char* name;
};
// Globals because the indicator's hooks are captureless lambdas; TearDown clears them.
std::vector<Candidate> candidates;
bool groundTargetNear = false;

class ItemIndicatorTest : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        // A white 32 × 32 arrow.
        SpriteImage* arrow = Sheet(53000, 32, 32, {255, 255, 255, 255});
        ASSERT_NE(arrow, nullptr);
        ASSERT_TRUE(indicator.Initialize());
        ASSERT_TRUE(indicator.StartIndicator(arrow));
        ItemIndicator::gatherer = [](MapMarks& marks) {
            for (const Candidate& c : candidates)
                marks.Candidate(c.target, c.x, c.y, c.name);
        };
        // The player always stands at (1000, 1000); candidates are placed as offsets from it.
        ItemIndicator::playerPosition = [](double* x, double* y) {
            *x = 1000.0;
            *y = 1000.0;
            return true;
        };
        ItemIndicator::setGroundTarget = [](bool near) { groundTargetNear = near; };
    }
    void TearDown() override
    {
        ItemIndicator::gatherer = nullptr;
        ItemIndicator::playerPosition = nullptr;
        ItemIndicator::setGroundTarget = nullptr;
        candidates.clear();
        OverlayTest::TearDown();
    }
    void Refresh()
    {
        // 0.051 s, just over a twentieth of a second, so each Refresh lets the records recompute.
        videoTimer.gameTime += 0.051;
        indicator.Update();
    }
    ItemIndicator indicator;
};

TEST_F(ItemIndicatorTest, ArrowsSitOnTheEdgeTowardTheTarget)
{
    struct Case {
        const char* what;
        double dx, dy;
        double arrowX, arrowY;
        TextRendererJustification justification;
    };
    // Arrow limits: half the area less 32 on each side, 480 across and 352 up.
    const double halfW = (kWidth - 64) / 2, halfH = (kHeight - 64) / 2;
    // dx / dy of the target fixes the other coordinate along the edge.
    const Case cases[] = {
        {"straight above", 0, 3000, kWidth / 2, kHeight / 2 + halfH, kJustifyCenter},
        {"right", 1536, 0, kWidth / 2 + halfW, kHeight / 2, kJustifyRight},
        {"below, a little left", -500, -3000, kWidth / 2 - halfH * 500 / 3000, kHeight / 2 - halfH, kJustifyCenter},
        {"left, a little up", -3000, 300, kWidth / 2 - halfW, kHeight / 2 + halfW * 300 / 3000, kJustifyLeft},
    };
    // "Below, a little left" puts the arrow at x = 512 − 352 × 500 / 3000 ≈ 453.3 on the bottom
    // limit 384 − 352 = 32.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double ax = 0, ay = 0, angle = 0, lx = 0, ly = 0;
        TextRendererJustification justification = kJustifyLeft;
        (void)indicator.ComputeIndicatorPosition(1000 + c.dx, 1000 + c.dy, &ax, &ay, &angle, &lx, &ly,
            &justification, false);
        EXPECT_NEAR(ax, c.arrowX, 1e-9);
        EXPECT_NEAR(ay, c.arrowY, 1e-9);
        EXPECT_EQ(justification, c.justification);
    }
}

TEST_F(ItemIndicatorTest, OnlyTheNearestTargetMoreThanAScreenAwayShowsAndGroundTargetsNearbyAreFlagged)
{
    candidates = {
        {MapMarks::kEnemyTarget, 1000 + 1536, 1000, nullptr},  // one and a half screens right
        {MapMarks::kEnemyTarget, 1000 + 2500, 1000, nullptr},  // farther: not the one
        {MapMarks::kHelicopterTarget, 1000 + 900, 1000 + 600, nullptr}, // within a screen: no arrow
        {MapMarks::kBossTarget, 1000, 1000 - 5000, "Iron Duke"},
        {MapMarks::kGroundUnitTarget, 1000 + 400, 1000, nullptr},
    };
    Refresh();
    // A reference, so later checks read the same record after each refresh.
    const auto& enemy = indicator.records[MapMarks::kEnemyTarget];
    EXPECT_TRUE(enemy.shown);
    EXPECT_EQ(enemy.labelJustification, kJustifyRight);
    // The right limit, 512 + 480 = 992.
    EXPECT_NEAR(enemy.arrowX, kWidth - 32, 1e-9);
    EXPECT_FALSE(indicator.records[MapMarks::kHelicopterTarget].shown);
    EXPECT_TRUE(indicator.records[MapMarks::kBossTarget].shown);
    EXPECT_STREQ(indicator.records[MapMarks::kBossTarget].name, "Iron Duke");
    EXPECT_FALSE(indicator.records[MapMarks::kCarrierTarget].shown);
    // The ground unit 400 away sets the flag through setGroundTarget.
    EXPECT_TRUE(groundTargetNear);

    // The warp point hides as soon as it is on the screen around the player; records refresh 20 times a second.
    indicator.warpPointEnabled = true;
    indicator.warpPointX = 1000 + 400;
    indicator.warpPointY = 1000;
    candidates.clear();
    // Without a time step this Update recomputes nothing.
    indicator.Update();
    EXPECT_TRUE(enemy.shown) << "not yet recomputed";
    // Recomputed: no candidates, the warp point 400 right lies within the half width 512, and no
    // ground target is near.
    Refresh();
    EXPECT_FALSE(enemy.shown);
    EXPECT_FALSE(indicator.records[ItemIndicator::kWarpRecord].shown);
    EXPECT_FALSE(groundTargetNear);
    // 520 > 512, just off the screen, so its arrow shows.
    indicator.warpPointX = 1000 + 520;
    Refresh();
    EXPECT_TRUE(indicator.records[ItemIndicator::kWarpRecord].shown);
}

TEST_F(ItemIndicatorTest, LabelsOfTargetsInOneDirectionStackApartAndKeepOutOfTheCoveredCorners)
{
    // The carrier and a component nearly straight above, their labels centred on the same spot; an enemy up to the
    // right, whose label would sit under the radar in the top-right corner; one below, over the panel's strip.
    candidates = {
        {MapMarks::kCarrierTarget, 1000, 1000 + 3000, nullptr},
        {MapMarks::kComponentTarget, 1000 + 60, 1000 + 3000, nullptr},
        {MapMarks::kEnemyTarget, 1000 + 3000, 1000 + 1300, nullptr},
        {MapMarks::kGoodyTarget, 1000, 1000 - 3000, nullptr},
    };
    // An area 180 × 170 in the top-right corner and a 60-high strip along the bottom.
    const ItemIndicator::CoveredArea radar {kWidth - 180.0, kHeight - 170.0, kWidth, kHeight};
    const ItemIndicator::CoveredArea panel {0.0, 0.0, kWidth, 60.0};
    indicator.coveredAreas[0] = radar;
    indicator.coveredAreas[1] = panel;
    indicator.numberCoveredAreas = 2;
    Refresh();
    struct Box {
        double left, bottom, right, top;
    };
    std::vector<Box> boxes;
    for (uint32_t r : {MapMarks::kCarrierTarget, MapMarks::kComponentTarget, MapMarks::kEnemyTarget,
             MapMarks::kGoodyTarget}) {
        const ItemIndicator::Record& record = indicator.records[r];
        ASSERT_TRUE(record.shown) << r;
        const double w = TextRenderer::textRenderer->GetStringWidth(record.label, kMediumFont, -1);
        ASSERT_GT(w, 0.0);
        // Left edge by justification: centred labels start w / 2 left of labelX, right-justified
        // ones w left of it.
        const double left = record.labelJustification == kJustifyCenter ? record.labelX - w / 2.0
            : record.labelJustification == kJustifyRight                ? record.labelX - w
                                                                         : record.labelX;
        // A box kLabelLineHeight high, centred on labelY.
        boxes.push_back({left, record.labelY - ItemIndicator::kLabelLineHeight / 2.0, left + w,
            record.labelY + ItemIndicator::kLabelLineHeight / 2.0});
    }
    // Strict comparisons, so boxes that only touch along an edge do not overlap.
    const auto overlap = [](const Box& a, double left, double bottom, double right, double top) {
        return a.left < right && left < a.right && a.bottom < top && bottom < a.top;
    };
    for (size_t a = 0; a < boxes.size(); ++a) {
        SCOPED_TRACE(a);
        EXPECT_FALSE(overlap(boxes[a], radar.left, radar.bottom, radar.right, radar.top));
        EXPECT_FALSE(overlap(boxes[a], panel.left, panel.bottom, panel.right, panel.top));
        for (size_t b = a + 1; b < boxes.size(); ++b)
            EXPECT_FALSE(overlap(boxes[a], boxes[b].left, boxes[b].bottom, boxes[b].right, boxes[b].top)) << b;
        EXPECT_GE(boxes[a].bottom, 0.0);
        EXPECT_LE(boxes[a].top, kHeight);
    }
}

TEST_F(ItemIndicatorTest, TheStagesKindPulsesFourTimesASecond)
{
    indicator.pulseKind = 4;
    double low = 1.0, high = 0.0;
    // 25 steps, 0.25 s: at four pulses a second the phase advances 8π a second, one full 2π here.
    for (int step = 0; step < 25; ++step) {
        Step();
        indicator.Update();
        // 0.4 + 0.4 sin spans 0 to 0.8.
        const double strength = 0.4 + 0.4 * std::sin(indicator.pulsePhase);
        low = std::min(low, strength);
        high = std::max(high, strength);
    }
    // Steps of 0.08π sample near sin = −1 at 1.52π (strength about 0.0008) and near 1 at 0.48π,
    // inside the 0.02 tolerance.
    EXPECT_NEAR(low, 0.0, 0.02);
    EXPECT_NEAR(high, 0.8, 0.02);
    // fmod(2π, 2π) is 0: after its full turn the phase is expected back near 0.
    EXPECT_NEAR(indicator.pulsePhase, std::fmod(0.25 * 8.0 * std::numbers::pi, 2.0 * std::numbers::pi), 1e-6);
}

} // namespace
