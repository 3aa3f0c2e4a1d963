// An in-game message: the letters' layout, their flight in and out, the ghosts and the drawing.
#include "interface/Message.h"

#include "display/TextRenderer.h"
#include "foundation/RandomNumber.h"
#include "foundation/VideoTimer.h"

#include <cmath>
#include <cstring>
#include <numbers>

// Sets up one pool slot: state 2 and inactive until StartMessage, and a slot missing its clock or
// text renderer stays uninitialised, so StartMessage ignores it.
bool Message::Initialize()
{
    initialized = false;
    active = false;
    state = 2;
    videoTimer = VideoTimer::videoTimer;
    textRenderer = TextRenderer::textRenderer;
    if (videoTimer == nullptr || textRenderer == nullptr)
        return false;
    endTime = 0.0;
    initialized = true;
    return true;
}

void Message::StartMessage(const char* newText, TextRendererFontType newFont, double x, double y, double newRed,
    double newGreen, double newBlue, double newSpeed, double newAngle, bool, double* endTimeOut)
{
    if (!initialized || newText == nullptr)
        return;
    const double t0 = videoTimer->gameTime;
    // strncpy leaves a 256-character source unterminated, so the extra byte at index kTextSize
    // closes the string.
    std::strncpy(text, newText, kTextSize);
    text[kTextSize] = '\0';
    length = static_cast<uint32_t>(std::strlen(text));
    active = true;
    anchorX = x;
    anchorY = y;
    red = newRed;
    green = newGreen;
    blue = newBlue;
    font = newFont;
    speed = newSpeed;
    angle = newAngle;
    speedX = speed * std::sin(angle);
    speedY = speed * std::cos(angle);
    // A fallback only: each pass of the letter loop overwrites endTime with that letter's fadeEnd.
    // Empty text ends 4 s after t0, and n letters end at t0 + 4 + 0.025·(n − 1) + 0.5.
    endTime = t0 + kHoldTime;
    pulsePhase = 0.0;

    // Each letter's centre: half of its own width and half of the one before it past the previous centre.
    const double total = textRenderer->GetStringWidth(text, font, -1);
    double offset = 0.0;
    double previousWidth = 0.0;
    // sin(π/2) is 1 and cos(π/2) is about 6e-17, so every letter starts 500 units right of its
    // home and level with it.
    const double flyX = kFlyDistance * std::sin(std::numbers::pi / 2.0);
    const double flyY = kFlyDistance * std::cos(std::numbers::pi / 2.0);
    for (uint32_t k = 0; k < length; ++k) {
        const char one[2] = {text[k], '\0'};
        const double width = textRenderer->GetStringWidth(one, font, 1);
        if (k > 0)
            offset += (previousWidth + width) / 2.0;
        previousWidth = width;
        Letter& letter = letters[k];
        // Two letters 10 and 20 wide (total 30): the first gets offset 0 and home −15, the second
        // offset 15 and home 0.
        letter.homeX = -total / 2.0 + offset;
        letter.homeY = 0.0;
        letter.flyOffsetX = flyX;
        letter.flyOffsetY = flyY;
        // Letter 10 flies from t0 + 0.2 to t0 + 0.7. The letters leave 0.025 s apart after the
        // hold and fade between 0.1 and 0.5 s after leaving.
        letter.flyStart = t0 + kFlyStagger * k;
        letter.flyEnd = letter.flyStart + kFlyTime;
        letter.flyRate = 1.0 / kFlyTime;
        letter.flyPending = true;
        letter.offsetX = letter.homeX + flyX;
        letter.offsetY = letter.homeY + flyY;
        letter.fade = 1.0;
        letter.shown = false;
        letter.leaveTime = t0 + kHoldTime + kLeaveStagger * k;
        letter.velocityX = kLeaveSpeed;
        letter.velocityY = 0.0;
        letter.fadeStart = letter.leaveTime + 0.1;
        letter.fadeEnd = letter.leaveTime + 0.5;
        endTime = letter.fadeEnd;

        Ghost& ghost = ghosts[k];
        ghost.active = true;
        ghost.started = false;
        // Each ghost appears within 0.1 s of its letter landing, at 80 to 90% of each colour
        // channel.
        ghost.startTime = static_cast<float>(letter.flyEnd + RandomNumber::Range(-0.1, 0.1));
        ghost.red = static_cast<float>(RandomNumber::Range(0.8, 0.9) * red);
        ghost.green = static_cast<float>(RandomNumber::Range(0.8, 0.9) * green);
        ghost.blue = static_cast<float>(RandomNumber::Range(0.8, 0.9) * blue);
        ghost.fade = 0.5F;
        ghost.fadeRate = static_cast<float>(RandomNumber::Range(0.25, 0.5));
        ghost.x = static_cast<float>(letter.homeX);
        ghost.y = static_cast<float>(letter.homeY);
        ghost.fallSpeed = 0.0F;
        ghost.gravity = static_cast<float>(RandomNumber::Range(224.0, 256.0));
    }
    for (uint32_t k = length; k < kTextSize; ++k) {
        ghosts[k].active = false;
        letters[k].shown = false;
    }
    state = 0;
    if (endTimeOut != nullptr)
        *endTimeOut = endTime;
}

void Message::Update()
{
    if (!active)
        return;
    const double now = videoTimer->gameTime;
    const double step = videoTimer->GetTimeStep();
    if (now > endTime) {
        active = false;
        return;
    }
    for (uint32_t k = 0; k < length; ++k) {
        Letter& letter = letters[k];
        // Fade rises from 0 at fadeStart to 1 at fadeEnd, 0.4 s later, when the letter is hidden;
        // the movement below still runs in the same frame.
        if (now >= letter.fadeEnd) {
            letter.shown = false;
            letter.fade = 1.0;
        } else if (now >= letter.fadeStart) {
            letter.fade = (now - letter.fadeStart) / (letter.fadeEnd - letter.fadeStart);
        }
        if (now >= letter.leaveTime) {
            letter.offsetX += step * letter.velocityX;
            letter.offsetY += step * letter.velocityY;
        } else if (now >= letter.flyStart) {
            if (now <= letter.flyEnd) {
                letter.shown = true;
                // p runs from 0 to 1 over the flight: at p = 0.5 the letter is 250 units right of
                // home with fade 0.5.
                const double p = (now - letter.flyStart) * letter.flyRate;
                letter.offsetX = letter.homeX + (1.0 - p) * letter.flyOffsetX;
                letter.offsetY = letter.homeY + (1.0 - p) * letter.flyOffsetY;
                letter.fade = 1.0 - p;
            } else if (letter.flyPending) {
                letter.offsetX = letter.homeX;
                letter.offsetY = letter.homeY;
                letter.flyPending = false;
            } else {
                letter.fade = 0.0;
            }
        }
        Ghost& ghost = ghosts[k];
        // A started ghost's fade climbs from 0.5 at 0.25 to 0.5 per second, so it lives 1 to 2 s.
        // Its fall speed grows by gravity each second, and y drops because y points up.
        if (ghost.active && !ghost.started) {
            if (now > ghost.startTime)
                ghost.started = true;
        } else if (ghost.active) {
            ghost.fade += static_cast<float>(step) * ghost.fadeRate;
            if (ghost.fade >= 1.0F) {
                ghost.active = false;
            } else {
                ghost.fallSpeed += static_cast<float>(step) * ghost.gravity;
                ghost.y -= static_cast<float>(step) * ghost.fallSpeed;
            }
        }
    }
    // Four pulses a second; one subtraction keeps the phase within (0, 1] for steps up to a
    // quarter second.
    pulsePhase += step * 4.0;
    if (pulsePhase > 1.0)
        pulsePhase -= 1.0;
}

void Message::Draw(SpriteQuadBatch& batch) const
{
    if (!active)
        return;
    const double c = std::cos(2.0 * std::numbers::pi * pulsePhase);
    const double glow = 0.25 * (c + 1.0);
    for (uint32_t k = 0; k < length; ++k) {
        const Letter& letter = letters[k];
        if (!letter.shown)
            continue;
        const char one[2] = {text[k], '\0'};
        const Ghost& ghost = ghosts[k];
        // For each letter the ghost is added first, then a grey shadow 3 units right and 3 down,
        // then the letter itself on top.
        if (ghost.active && ghost.started)
            textRenderer->AddTextString(batch, one, font, anchorX + ghost.x, anchorY + ghost.y, kScreenCoordinates,
                kJustifyCenter, ghost.red, ghost.green, ghost.blue, ghost.fade, 1.0);
        textRenderer->AddTextString(batch, one, font, anchorX + letter.offsetX + 3.0, anchorY + letter.offsetY - 3.0,
            kScreenCoordinates, kJustifyCenter, 0.5, 0.5, 0.5, 1.0 - glow, 1.0);
        // glow swings between 0 and 0.5 with the pulse. The value fade + (1 − fade)·glow is 1
        // while fade is 1 and equals glow once fade is 0, so a resting letter pulses.
        textRenderer->AddTextString(batch, one, font, anchorX + letter.offsetX, anchorY + letter.offsetY,
            kScreenCoordinates, kJustifyCenter, red, green, blue, letter.fade + (1.0 - letter.fade) * glow, 1.0);
    }
}
