// The credits screen.
#include "screens/CreditsScreen.h"

#include "screens/MenuScreen.h"

#include "display/ApplicationTexts.h"
#include "display/OpenGLUtilities.h"
#include "foundation/Logger.h"
#include "foundation/VideoTimer.h"
#include "game/GameLoop.h"
#include "interface/FlyingTextList.h"
#include "interface/Interface.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstring>

namespace {

// Builds the credits page as flying texts and walks a highlight cursor down its section lines.
// CreditsScreenStart clears earlier flying texts, starts one text per title and name through
// CreditsScreenStartText, and places the cursor from the same page rectangle. Each frame advances
// and draws the cursor, handles Back, then updates and draws the texts over the controls. The
// colour tables filled at start are indexed by each section's colour step. The cursor's line
// spacing matches the sections' row offsets.
constexpr int16_t kBackControl = 0;
constexpr int16_t kPageControl = 3;
// One colour per step; the sections use steps 0 to 10.
constexpr int32_t kColourSteps = 12;
// Seconds between the starts of successive texts.
constexpr double kTextDelay = 0.07;
constexpr double kPi = 3.14159265358979323846;

double headRedColor[kColourSteps];
double headGreenColor[kColourSteps];
double headBlueColor[kColourSteps];
double nameRedColor[kColourSteps];
double nameGreenColor[kColourSteps];
double nameBlueColor[kColourSteps];

CreditsCursor cursor;

// Offsets are 34 apart, the cursor's kSpacing, except Music at 357 = 306 + 34 + 17, which leaves
// room for Voice Talent's second row.
struct Section {
    const char* title;
    int32_t colourStep;
    double rowOffset; // below the first row
    int32_t names;
};
// The names of a section run along its row; "Voice Talent" has a fifth name under its first column, and the thanks
// are lines down the first column.
constexpr Section kSections[] = {
    {"Executive Producers", 0, 0, 2},
    {"Project Lead", 1, 34, 1},
    {"Lead Coder", 1, 68, 1},
    {"Additional Code", 2, 102, 2},
    {"Lead Artist", 3, 136, 1},
    {"Artwork", 4, 170, 4},
    {"Game Design", 5, 204, 3},
    {"Sound Design", 6, 238, 2},
    {"Windows Code", 7, 272, 1},
    {"Voice Talent", 8, 306, 5},
    {"Music", 9, 357, 2},
    {"Special Thanks", 10, 391, ApplicationTexts::kCreditThanksCount},
};
// The drop from one row of names to the next, and the extra drop the cursor takes on reaching the
// Music line.
constexpr double kUnderRow = 17.0;

// The names, one a line, split in place in `text`; the number found, at most `capacity`.
size_t CreditNames(char* text, size_t size, const char** names, size_t capacity)
{
    (void)ApplicationTexts::CopyText(ApplicationTexts::kCreditNamesID, text, size);
    size_t count = 0;
    char* line = text;
    // The copy's result is ignored. The split stops at the end of the text, at capacity, or after
    // a last line with no '\r'; an empty line also ends it, so "A\r\rB" yields only "A".
    while (*line != 0 && count < capacity) {
        names[count++] = line;
        char* end = std::strchr(line, '\r');
        if (end == nullptr)
            break;
        *end = 0;
        line = end + 1;
    }
    return count;
}

void FillColours()
{
    // Over steps 0 to 11, titles go from red 0.5 to 1.0 with full green, and names from blue 1.0
    // to 0.5 with full green; step 5 gives a title red of 0.5 + 2.5/11, about 0.73.
    for (int32_t k = 0; k < kColourSteps; ++k) {
        headRedColor[k] = 0.5 + 0.5 * k / 11.0;
        headGreenColor[k] = 1.0;
        headBlueColor[k] = 0.0;
        nameRedColor[k] = 0.0;
        nameGreenColor[k] = 1.0;
        nameBlueColor[k] = 1.0 - 0.5 * k / 11.0;
    }
}

// A missing text is skipped; the page is built on without it.
void StartText(const char* text, double x, double y, TextRendererFontType font, int32_t step, bool title, int32_t order)
{
    FlyingTextList* list = FlyingTextList::flyingTextList;
    if (list == nullptr || text == nullptr || text[0] == 0)
        return;
    const double red = title ? headRedColor[step] : nameRedColor[step];
    const double green = title ? headGreenColor[step] : nameGreenColor[step];
    // Each text starts kTextDelay times its order later, so order 10 starts 0.7 s after order 0.
    const double blue = title ? headBlueColor[step] : nameBlueColor[step];
    (void)list->StartFlyingText(kFlyingTextSpringIn, text, x, y, font, kJustifyLeft, red, green, blue, 0.0, 1.0, 2.0,
        kTextDelay * order);
}

void DrawQuad(double x0, double y0, double x1, double y1, double alpha)
{
    glColor4d(0.0, 1.0, 0.0, alpha);
    glBegin(GL_QUADS);
    glVertex2d(x0, y0);
    glVertex2d(x1, y0);
    glVertex2d(x1, y1);
    glVertex2d(x0, y1);
    glEnd();
}

void DrawCursor()
{
    // Texturing is turned off and blending made additive for the green quads. The usual blend,
    // texturing and a white colour are restored afterwards, so later drawing is not tinted.
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // The bar spans from half a spacing before startX to half a spacing after endX, and from
    // downSize below y to upSize above it.
    if (cursor.barFading)
        DrawQuad(cursor.startX - CreditsCursor::kSpacing / 2.0, cursor.y - cursor.downSize,
            cursor.endX + CreditsCursor::kSpacing / 2.0, cursor.y + cursor.upSize, cursor.barAmount);
    // The cursor itself is a 24-unit square centred on its position.
    DrawQuad(cursor.x - 12.0, cursor.y - 12.0, cursor.x + 12.0, cursor.y + 12.0, cursor.transparency);
    glColor4d(1.0, 1.0, 1.0, 1.0);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
}

double Now()
{
    // Without a video timer the time reads 0, so the sweep and the bar fade stay where they are.
    return VideoTimer::videoTimer != nullptr ? VideoTimer::videoTimer->gameTime : 0.0;
}

} // namespace

void CreditsCursor::Start(double left, double right, double top, double now)
{
    startX = left - 2.0;
    endX = right + 8.0;
    firstY = top - 7.0;
    x = startX;
    y = firstY;
    line = 0;
    phase = 0;
    blinkPhase = 0.0;
    // The first line waits kInitialBlinks + 10 blinks; each later line waits kInitialBlinks.
    remainingBlinks = kInitialBlinks + 10;
    lastTime = now;
    transparency = 0.0;
    barFading = false;
    upSize = kSpacing / 2.0;
    downSize = kSpacing / 2.0;
}

void CreditsCursor::Advance(double now, double step)
{
    const auto blink = [&](double at) {
        x = at;
        // blinkPhase gains kBlinkRate per second, so one blink lasts 1/6 s: the first line's 12
        // blinks take about 2 s, and a later line's 2 blinks about 0.33 s.
        blinkPhase += step * kBlinkRate;
        if (blinkPhase >= 1.0) {
            blinkPhase = 0.0;
            --remainingBlinks;
        }
        if (remainingBlinks >= 1)
            transparency = 0.5 - 0.2 * (std::sin(2.0 * kPi * blinkPhase) + 1.0);
        return remainingBlinks < 1;
    };
    // Any phase other than 0 and 1 runs the end blink.
    switch (phase) {
    case 0:
        if (blink(startX)) {
            phase = 1;
            lastTime = now;
            transparency = 0.5;
            barFading = true;
            barFadeStart = now;
        }
        break;
    case 1: {
        // The sweep is linear over kMoveTime from the moment the start blinks ended, and t is kept
        // from going below 0.
        const double t = (now - lastTime) / kMoveTime;
        if (t >= 1.0) {
            remainingBlinks = kFinalBlinks;
            phase = 2;
            lastTime = now;
            transparency = 0.5;
            x = endX;
        } else {
            x = startX + (endX - startX) * std::max(t, 0.0);
        }
        break;
    }
    default:
        if (blink(endX)) {
            remainingBlinks = kInitialBlinks;
            phase = 0;
            lastTime = now;
            transparency = 0.5;
            x = startX;
            ++line;
            y -= kSpacing;
            if (line == kLastLine)
                y -= kUnderRow;
            if (line > kLastLine) {
                line = 0;
                y = firstY;
            }
        }
        break;
    }
    if (barFading) {
        // The bar fades from 0.3 to 0 over kBarFadeTime after the sweep starts; 0.5 s in, it is
        // 0.15.
        barAmount = 0.3 * (1.0 - (now - barFadeStart) / kBarFadeTime);
        if (now - barFadeStart > kBarFadeTime)
            barFading = false;
    }
    upSize = kSpacing / 2.0;
    // On the Voice Talent line the bar reaches a full spacing below y, covering its second row of
    // names.
    downSize = line == kTallLine ? kSpacing : kSpacing / 2.0;
}

void CreditsScreenStartText()
{
    LOG_FUNCTION();
    FillColours();
    ControlRectangle page;
    GetDialogControlRectangle(kPageControl, &page);
    // Four equal name columns follow the title column: on a page 620 wide, w = 100 and the columns
    // start at left + 160, 284, 408 and 532.
    const double w = (page.right - page.left - 120.0) / 5.0;
    const double hx = page.left + 12.0;
    double columns[4];
    columns[0] = hx + w + 48.0;
    for (int32_t column = 1; column < 4; ++column)
        columns[column] = columns[column - 1] + w + 24.0;
    const double y0 = page.top - 8.5;
    constexpr size_t kNameCount = ApplicationTexts::kCreditNameCount + ApplicationTexts::kCreditThanksCount;
    static char text[4096];
    const char* names[kNameCount] = {};
    // Names are taken in order across the sections, so the thanks get the names left after the
    // other sections.
    const size_t found = CreditNames(text, sizeof(text), names, kNameCount);
    size_t nextName = 0;
    int32_t order = 0;
    for (const Section& section : kSections) {
        const double row = y0 - section.rowOffset;
        StartText(section.title, hx, row + 4.0, kLargeFont, section.colourStep, true, order++);
        const bool thanks = &section == &kSections[std::size(kSections) - 1];
        for (int32_t name = 0; name < section.names; ++name, ++nextName) {
            double x = columns[name % 4];
            // Names wrap to a new row every four, so Voice Talent's fifth name goes under the
            // first column, 17 lower.
            double y = row - kUnderRow * (name / 4);
            if (thanks) {
                x = columns[0];
                y = row - kUnderRow * name;
            }
            // A missing name still uses up its order, so the later texts keep their timing.
            StartText(nextName < found ? names[nextName] : nullptr, x, y, kMediumFont, section.colourStep, false,
                order++);
        }
    }
    LOG_EXIT();
}

void CreditsScreenStart()
{
    LOG_FUNCTION();
    isFading = false;
    FlyingTextList* list = FlyingTextList::flyingTextList;
    if (list != nullptr) {
        // Earlier flying texts are cleared and the list is updated before the page's texts are
        // started.
        list->ClearFlyingTexts();
        list->Update();
    }
    CreditsScreenStartText();
    StartMenuBackground(kBackgroundFlyover, 0);
    SetDefaultOkayButton(kBackControl);
    ControlRectangle page;
    GetDialogControlRectangle(kPageControl, &page);
    cursor.Start(page.left, page.right, page.top, Now());
    LOG_EXIT();
}

void CreditsScreen()
{
    BeginMenuScreenFrame();
    const double step = VideoTimer::videoTimer != nullptr ? VideoTimer::videoTimer->GetTimeStep() : 0.0;
    // The cursor is drawn before the controls and the flying texts after them, so the texts lie on
    // top.
    cursor.Advance(Now(), step);
    DrawCursor();
    const int16_t activated = UpdateDialogControls(nullptr, nullptr);
    if (HandleMenuScreenLeaving() && activated == kBackControl)
        LeaveMenuScreen(kMainMode);
    FlyingTextList* list = FlyingTextList::flyingTextList;
    if (list != nullptr && list->IsFlyingTextListInitialized()) {
        list->Update();
        list->DrawFlyingTexts();
    }
    EndMenuScreenFrame();
}

const CreditsCursor& GetCreditsCursor()
{
    return cursor;
}

void CreditsScreenEnd()
{
}
