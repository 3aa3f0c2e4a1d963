// The message pool: start-up, row choice, the number pop-ups, and the per-frame update and draw.
#include "interface/MessageList.h"

#include "display/DisplayControl.h"
#include "display/TextRenderer.h"
#include "foundation/Logger.h"
#include "foundation/RandomNumber.h"
#include "foundation/SingletonPointer.h"
#include "foundation/VideoTimer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace {

// Indexed by MessageType in the enum's order: green, cyan, yellow, red. StartMessage maps any
// other type to 0, green.
constexpr double kMessageColours[4][3] = {
    {0.3, 1.0, 0.3},
    {0.3, 1.0, 1.0},
    {1.0, 1.0, 0.3},
    {1.0, 0.3, 0.3},
};
constexpr double kMessageSpeed = 20.0;
constexpr double kCentreLimit = 1e-9;
// Half a line of the large message font, for what a message row covers.
constexpr double kCoveredHalfHeight = 24.0;

} // namespace

MessageList messageList;
MessageList* MessageList::messageList = &::messageList;

MessageList::MessageList() = default;

bool MessageList::Initialize()
{
    LOG_FUNCTION();
    initialized = false;
    if (!CacheSingletonPointer(videoTimer, VideoTimer::videoTimer, "VideoTimer")
        || !CacheSingletonPointer(textRenderer, TextRenderer::textRenderer, "TextRenderer"))
        return LOG_FAILURE(false);
    // The pool keeps one slot free, so it holds one more than may be shown.
    if (!Allocate(kMessages + 1) || !LinkedObjectList<Message>::Initialize())
        return LOG_FAILURE(false);
    // Every slot, the spare included, is initialised here; one failure fails the whole list.
    for (uint16_t slot = 0; slot < Allocated(); ++slot) {
        if (!GetObject(slot)->Initialize())
            return LOG_FAILURE(false);
    }
    for (double& end : rowEndTimes)
        end = 0.0;
    initialized = true;
    LOG_RETURN(true);
}

// The first free row in search order wins, free meaning its last message ended before now. The
// search runs rows 0 to 7, or with secondFlag 7 down to 1. At now = 10 with row ends {12, 9, …},
// row 1 is taken. With none free, the row ending last is reused. If no row has a positive end time
// and none is free, row 0 comes back, under secondFlag too.
uint32_t MessageList::ChooseRow(bool secondFlag, double now) const
{
    uint32_t latest = secondFlag ? kRows - 1 : 0;
    bool anyLatest = false;
    for (uint32_t n = 0; n < (secondFlag ? kRows - 1 : kRows); ++n) {
        const uint32_t row = secondFlag ? kRows - 1 - n : n;
        if (rowEndTimes[row] < now)
            return row;
        if (rowEndTimes[row] > 0.0 && (!anyLatest || rowEndTimes[row] > rowEndTimes[latest])) {
            latest = row;
            anyLatest = true;
        }
    }
    return anyLatest ? latest : 0;
}

void MessageList::StartMessage(const char* text, MessageType type, double x, double y, double, bool,
    bool secondFlag)
{
    if (!initialized || text == nullptr)
        return;
    // Counting active messages against 32 leaves the 33rd slot spare.
    if (ActiveCount() >= kMessages) {
        LOG_TEXT("Message \"%s\" could not be started.", text);
        return;
    }
    Message* message = AppendNewObject();
    if (message == nullptr) {
        LOG_TEXT("Message \"%s\" could not be started.", text);
        return;
    }
    const double W = DisplayControl::displayControl != nullptr ? DisplayControl::displayControl->gameWidth : 0.0;
    const double H = DisplayControl::displayControl != nullptr ? DisplayControl::displayControl->gameHeight : 0.0;
    const double now = videoTimer->gameTime;
    const uint32_t row = ChooseRow(secondFlag, now);
    // Not-a-number compares false, so it goes to a row like any placed message.
    const bool centred = x <= kCentreLimit && y <= kCentreLimit;
    const double height = centred ? kCentreHeight : kRowHeights[secondFlag ? 1 : 0][row];
    const uint32_t colour = type < 4 ? type : 0;
    double end = 0.0;
    double anchorX = W / 2.0;
    const double halfWidth = textRenderer->GetStringWidth(text, kMegaFont, -1) / 2.0;
    // Only a row whose line reaches the radar's bottom and whose text would pass its left edge
    // moves. With W 1600, left edge 1200 and half-width 500, the anchor becomes max(min(800, 500),
    // 700) = 700, ending at 1200. A half-width of 700 gives 700, and keeping the left end at 0
    // wins over the right.
    if (coveredLeft > 0.0 && height * H + kCoveredHalfHeight > coveredBottom && anchorX + halfWidth > coveredLeft)
        anchorX = std::max(std::min(W / 2.0, halfWidth), coveredLeft - halfWidth);
    message->StartMessage(text, kMegaFont, anchorX, height * H, kMessageColours[colour][0],
        kMessageColours[colour][1], kMessageColours[colour][2], kMessageSpeed, 0.0, false, &end);
    // A slot whose Message failed its own Initialize stays inactive; it goes back to the pool and
    // no row is marked.
    if (!message->active) {
        (void)ReleaseObject(message);
        return;
    }
    // The row stays busy until the last letter fades, even for a centred message.
    rowEndTimes[row] = end;
    LOG_TEXT("Message \"%s\" started successfully.", text);
}

void MessageList::StartNumberMessage(double x, double y, int64_t points)
{
    char text[32];
    // 32 bytes hold any int64, which is at most 20 characters with the sign.
    std::snprintf(text, sizeof text, "%" PRId64, points);
    const double angle = RandomNumber::Fraction() * RandomNumber::kFullTurn;
    // x and y only decide centre against row: points at both coordinates ≤ 1e-9 go to the centre.
    StartMessage(text, kMessageCyan, x, y, angle, false, false);
}

void MessageList::DrawStaticText(double x, double y, const char* text)
{
    // Drawn at once through DrawTextString, outside the message batch.
    if (initialized && text != nullptr)
        textRenderer->DrawTextString(text, kLargeFont, x, y, kPlayFieldCoordinates, kJustifyCenter, 1.0, 1.0, 1.0,
            0.0, 1.0);
}

void MessageList::UpdateMessages()
{
    if (initialized)
        Update();
}

void MessageList::DrawMessages()
{
    if (!initialized || Head() == nullptr)
        return;
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Each message adds its letters in list order, later messages over earlier ones, and the
    // single Flush after the loop sends them all.
    for (Node* node = Head(); node != nullptr; node = node->Next())
        node->element.Draw(batch);
    batch.Flush();
}

void MessageList::SetCoveredCorner(double left, double bottom)
{
    coveredLeft = left;
    coveredBottom = bottom;
}

void MessageList::ClearMessages()
{
    if (!initialized)
        return;
    // With every end time at 0, the next message takes the first row of its search once the clock
    // is past 0: row 0, or row 7 with secondFlag.
    DeactivateAll();
    for (double& end : rowEndTimes)
        end = 0.0;
}
