// One goody: its start from a record, fade-in, drift and wander, edge turns, push and return, hits and collection.
#include "player/Goody.h"

#include "audio/SoundEffects.h"
#include "display/SpriteImage.h"
#include "effects/Collisions.h"
#include "foundation/MStringLocalizer.h"
#include "foundation/RandomNumber.h"
#include "foundation/Trigonometry.h"
#include "foundation/VideoTimer.h"
#include "player/PickupConnections.h"
#include "player/PickupMotion.h"
#include "weapons/WeaponsServices.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

using namespace pickupmotion;

// These buffers are shared by all goodies and filled once by Initialize; 64 is the size passed
// when they are filled.
char Goody::goodyFireString[64] = {};
char Goody::goodyDestructionString[64] = {};
char Goody::goodyPushToCarrierString[64] = {};
bool Goody::goodyStringsInitialized = false;

namespace {

// Used when the record's collected message is blank after trimming.
constexpr const char* kCollectedDefault = "Goody collected !";
// Character indices for StartVixEntry: the pilot voices collection, the warning character voices
// damage and destruction.
constexpr uint32_t kPilotCharacter = 0;
constexpr uint32_t kWarningCharacter = 2;

// The text between its blanks, localised into `destination` (always terminated); false when nothing is left.
bool LocalizeTrimmed(const char* text, size_t textSize, char* destination, uint32_t size)
{
    // The destination is emptied first, so a false return leaves an empty string.
    destination[0] = 0;
    // The text may have no terminator within textSize, so memchr bounds it. Seven bytes "  Hi   "
    // give first 2 and length 4, so the key is "Hi".
    const char* end = static_cast<const char*>(memchr(text, 0, textSize));
    size_t length = end != nullptr ? static_cast<size_t>(end - text) : textSize;
    size_t first = 0;
    while (first < length && text[first] == ' ')
        ++first;
    while (length > first && text[length - 1] == ' ')
        --length;
    if (length == first)
        return false;
    // The key is zero-filled and holds at most kTextSize-1 characters, so it is always terminated.
    char key[GoodyPropertiesResource::kTextSize] = {};
    const size_t kept = std::min(length - first, sizeof(key) - 1);
    memcpy(key, text + first, kept);
    MStringLocalizer* localizer = MStringLocalizer::stringLocalizer;
    // With no localizer, or no entry for the key, the trimmed key itself is copied.
    if (localizer == nullptr || !localizer->CopyLocalizedString(key, destination, size))
        snprintf(destination, size, "%s", key);
    return true;
}

// Plays a sound at no position that is never cut off; it does nothing while there are no sound
// effects.
void PlayUnplacedSound(uint32_t categoryIndex)
{
    if (SoundEffects::soundEffects != nullptr)
        (void)SoundEffects::soundEffects->PlaySound(categoryIndex, SoundEffectsPriority::NeverCutOff, nullptr, 0.0, nullptr);
}

} // namespace

// Initialize returns false with initialized left false when the video timer or collisions are
// missing; the shared strings are localised only on the first success.
bool Goody::Initialize()
{
    initialized = false;
    active = false;
    videoTimer = VideoTimer::videoTimer;
    collisions = Collisions::collisions;
    if (videoTimer == nullptr || collisions == nullptr)
        return false;
    if (!goodyStringsInitialized) {
        // strlen+1 counts the terminator, so memchr finds the string's end.
        const auto localize = [](const char* key, char* destination) {
            (void)LocalizeTrimmed(key, strlen(key) + 1, destination, 64);
        };
        localize("Don't fire at the goodies !", goodyFireString);
        localize("Goody destroyed !", goodyDestructionString);
        localize("Push goody back to the carrier !", goodyPushToCarrierString);
        goodyStringsInitialized = true;
    }
    initialized = true;
    return true;
}

// Returns false only for a missing record or timer; the reload's result is ignored.
bool Goody::StartGoody(const GoodyPropertiesResource* record, const GoodyImages* newImages, double startX,
    double startY, double startHeight, uint32_t newResourceIndex, bool awayFromPlayer)
{
    if (record == nullptr || videoTimer == nullptr)
        return false;
    x = static_cast<float>(startX);
    y = static_cast<float>(startY);
    height = static_cast<float>(startHeight);
    state = kActive;
    active = true;
    destroyed = false;
    returnsAfterFade = false;
    resourceIndex = newResourceIndex;
    (void)ReloadGoodyProperties(record, newImages, awayFromPlayer);
    // This overrides the reload's fadedIn=true, so a fresh start begins the jittering fade-in with
    // fraction 1 at the current time.
    fadedIn = false;
    fadeInStart = static_cast<float>(videoTimer->gameTime);
    fadeInFraction = 1.0f;
    jitterX = jitterY = 0.0f;
    return true;
}

bool Goody::ReloadGoodyProperties(const GoodyPropertiesResource* record, const GoodyImages* newImages,
    bool awayFromPlayer)
{
    properties = *record;
    // Without images, both sprites have no image and radius ends up 0.
    images = newImages != nullptr ? *newImages : GoodyImages {};
    const double now = videoTimer != nullptr ? videoTimer->gameTime : 0.0;
    speed = static_cast<float>(Between(properties.speedMinimum, properties.speedMaximum));
    if (awayFromPlayer) {
        double px = 0.0;
        double py = 0.0;
        (void)PickupConnections::ControlledPlanePosition(&px, &py);
        // atan2 measures from +x, and kPi/2 minus it gives a heading from +y with x from the sine,
        // as Move uses. A goody due east of the plane gets heading π/2 and moves in +x, away; then
        // up to ±π/4 is added.
        heading = static_cast<float>(kPi / 2.0 - std::atan2(y - py, x - px) + Between(-kPi / 4.0, kPi / 4.0));
    } else {
        heading = static_cast<float>(RandomNumber::Angle());
    }
    turnRate = 0.0f;
    targetHeading = heading;
    fadeFraction = 0.0f;
    sinHeading = static_cast<float>(std::sin(heading));
    cosHeading = static_cast<float>(std::cos(heading));
    DrawSpin(properties.spins, properties.spinRateMinimum, properties.spinRateMaximum, properties.spinDirectionRandom,
        &angle, &spinRate);
    DrawSpin(properties.haloSpins, properties.haloSpinRateMinimum, properties.haloSpinRateMaximum,
        properties.haloSpinDirectionRandom, &haloAngle, &haloSpinRate);
    flightParticleAccumulator = 0.0f;
    if (StartSprite(sprite, images.image, height, x, y, properties.randomStartFrame == 1))
        sprite.angle = angle;
    if (StartSprite(haloSprite, images.haloImage, height, x, y, properties.randomStartFrame == 1))
        haloSprite.angle = haloAngle;
    haloScale = 1.0f;
    haloPulsePhase = 0.0f;
    // The rate is in radians per second, so the phase completes a full turn each period; a period
    // of zero or less gives rate 0.
    haloPulseRate = properties.haloPulsePeriod > 0.0f ? static_cast<float>(kFullTurn / properties.haloPulsePeriod) : 0.0f;
    nextTurnTime = 0.0f;
    const uint32_t hits = properties.hitCount;
    // hitCount is clamped to INT32_MAX so signed hitsLeft can drop to -1 in DamageGoody.
    hitsLeft = static_cast<int32_t>(std::min<uint32_t>(hits, INT32_MAX));
    flashPhase = 0.0f;
    radius = images.image != nullptr ? static_cast<float>(images.image->radius) : 0.0f;
    radiusSquared = radius * radius;
    if (!LocalizeTrimmed(properties.collectedMessage, sizeof(properties.collectedMessage), collectedText,
            sizeof(collectedText)))
        snprintf(collectedText, sizeof(collectedText), "%s", kCollectedDefault);
    // A blank activation message turns activation off by clearing its used flag and text.
    if (!LocalizeTrimmed(properties.activationMessage, sizeof(properties.activationMessage), activationText,
            sizeof(activationText))) {
        properties.activationMessageUsed = 0;
        activationText[0] = 0;
    }
    nextMessageTime = 0.0f;
    // A reload alone starts no fade-in jitter; only StartGoody turns the fade-in on.
    fadedIn = true;
    fadeInStart = static_cast<float>(now);
    fadeInFraction = 0.0f;
    jitterX = jitterY = 0.0f;
    pushed = false;
    pushSpeed = 0.0f;
    returnVelocityX = returnVelocityY = 0.0f;
    returnEnabled = false;
    returning = false;
    arrived = false;
    pushMessageShown = false;
    pushCount = 0;
    lastPushTime = 0.0;
    std::fill(std::begin(trailUsed), std::end(trailUsed), false);
    // The radii are squared once so ReturnToCarrier compares distances without a square root.
    attractionRadiusSquared = properties.returnAttractionRadius * properties.returnAttractionRadius;
    arrivalRadiusSquared = properties.returnArrivalRadius * properties.returnArrivalRadius;
    return true;
}

// The fade runs for properties.fadeTime from now; Update ends it once gameTime reaches fadeEnd.
void Goody::FadeFrom(double now)
{
    fadeStart = static_cast<float>(now);
    fadeEnd = static_cast<float>(now + properties.fadeTime);
    fadeFraction = 0.0f;
    state = kFading;
}

void Goody::Update()
{
    if (sprite.image != nullptr)
        sprite.Update();
    // An inactive goody clears active and skips all motion.
    if (state == kInactive) {
        active = false;
        return;
    }
    const double now = videoTimer->gameTime;
    const double dt = videoTimer->GetTimeStep();
    if (state == kFading) {
        // A fade of no length is over at once rather than a division by zero.
        fadeFraction = properties.fadeTime > 0.0f
            ? static_cast<float>(std::min(1.0, (now - fadeStart) / properties.fadeTime))
            : 1.0f;
        if (now >= fadeEnd) {
            // After a test collection the goody becomes active again when the fade ends instead of
            // going inactive.
            if (returnsAfterFade) {
                state = kActive;
                returnsAfterFade = false;
            } else {
                state = kInactive;
            }
        }
    } else if (state == kActive) {
        // Only active goodies register with collisions, so a fading goody cannot be hit or
        // collected.
        collisions->AddLargeUnit(x, y, radius, slotIndex, kCollisionFlag);
        if (!fadedIn) {
            // The fraction falls from 1 to 0 over kFadeInTime and scales the jitter, so halfway
            // through it is 0.5. The first negative value ends the fade-in.
            fadeInFraction = static_cast<float>(1.0 - (now - fadeInStart) / kFadeInTime);
            if (fadeInFraction >= 0.0f) {
                jitterX = static_cast<float>(fadeInFraction * Between(-kFadeInJitter, kFadeInJitter));
                jitterY = static_cast<float>(fadeInFraction * Between(-kFadeInJitter, kFadeInJitter));
            } else {
                fadedIn = true;
                fadeInFraction = 0.0f;
                jitterX = jitterY = 0.0f;
            }
        }
    }
    if (properties.wanders == 1)
        WanderStep({&heading, &targetHeading, &turnRate, &nextTurnTime, properties.turnAngleMinimum,
                       properties.turnAngleMaximum, properties.turnRateMinimum, properties.turnRateMaximum,
                       properties.turnIntervalMinimum, properties.turnIntervalMaximum, properties.turnsInstantly == 1},
            now, dt);
    // Sine and cosine are taken after wandering, so Move and the edge turn use this frame's
    // heading.
    sinHeading = static_cast<float>(std::sin(heading));
    cosHeading = static_cast<float>(std::cos(heading));
    Move(dt);
    TurnAtEdges();
    if (properties.spins == 1)
        angle = static_cast<float>(IntoTurn(angle + dt * spinRate));
    ReturnToCarrier();
    // Jitter moves only the drawn sprite during fade-in; the goody's own position stays put.
    sprite.x = fadedIn ? x : x + jitterX;
    sprite.y = fadedIn ? y : y + jitterY;
    sprite.angle = angle;
    UpdateHalo(dt);
    if (properties.flightParticleUsed == 1 && state == kActive) {
        // Fractions carry over between frames. At rate 2.5 and dt 0.5 the accumulator reaches
        // 1.25, so one particle starts and 0.25 is kept.
        flightParticleAccumulator = static_cast<float>(flightParticleAccumulator + dt * properties.flightParticleRate);
        if (flightParticleAccumulator >= 1.0f) {
            const auto count = static_cast<uint32_t>(flightParticleAccumulator);
            weaponsservices::StartParticleCluster(properties.flightParticleIndex, count, sprite.x, sprite.y,
                speed * sinHeading, speed * cosHeading);
            flightParticleAccumulator -= static_cast<float>(count);
        }
    }
    // The fewer hits left, the faster a damaged goody flashes: 4, 2 and 1 times a second.
    double flashRate = 0.0;
    if (hitsLeft == 0)
        flashRate = 4.0 * kFullTurn;
    else if (hitsLeft == 1)
        flashRate = 2.0 * kFullTurn;
    else if (hitsLeft > 1 && static_cast<uint32_t>(hitsLeft) < properties.hitCount)
        flashRate = kFullTurn;
    if (flashRate > 0.0) {
        flashPhase = static_cast<float>(flashPhase + dt * flashRate);
        // The phase goes back to 0 rather than wrapping the remainder.
        if (flashPhase >= kFullTurn)
            flashPhase = 0.0f;
    }
}

void Goody::Move(double dt)
{
    // Drift at heading and speed stops only while returning.
    if (!returning) {
        x = static_cast<float>(x + dt * sinHeading * speed);
        y = static_cast<float>(y + dt * cosHeading * speed);
    }
    if (returning) {
        double cx = 0.0;
        double cy = 0.0;
        PickupConnections::CarrierPosition(&cx, &cy);
        // A spring and damper pull toward the carrier: acceleration is 8 times the offset minus 4
        // times the velocity.
        returnVelocityX = static_cast<float>(returnVelocityX + dt * ((cx - x) * 8.0 - returnVelocityX * 4.0));
        returnVelocityY = static_cast<float>(returnVelocityY + dt * ((cy - y) * 8.0 - returnVelocityY * 4.0));
        x = static_cast<float>(x + dt * returnVelocityX);
        y = static_cast<float>(y + dt * returnVelocityY);
        // A trail point is added once the goody is more than 4 units from the newest one on either
        // axis. Entries shift down, and the oldest is dropped.
        if (std::fabs(x - trailX[0]) > 4.0f || std::fabs(y - trailY[0]) > 4.0f) {
            for (int entry = kTrailLength - 1; entry > 0; --entry) {
                trailX[entry] = trailX[entry - 1];
                trailY[entry] = trailY[entry - 1];
                trailUsed[entry] = trailUsed[entry - 1];
            }
            trailX[0] = x;
            trailY[0] = y;
            trailUsed[0] = true;
        }
    } else if (pushed) {
        // Push speed falls by half its starting value each second, so a push lasts two seconds and
        // adds to the drift.
        pushSpeed = static_cast<float>(pushSpeed - dt * pushDeceleration);
        if (pushSpeed > 0.0f) {
            // The share is 1 while the drift heading is unchanged since the push and 0 once it has
            // turned fully around.
            const double share = 0.5 + 0.5 * std::cos(heading - pushStartHeading);
            x = static_cast<float>(x + share * dt * pushSpeed * pushSin);
            y = static_cast<float>(y + share * dt * pushSpeed * pushCos);
        } else {
            pushed = false;
        }
    }
}

void Goody::TurnAtEdges()
{
    const uint32_t beyond = pickupmotion::TurnAtEdges(x, y, sinHeading, cosHeading, &heading, &targetHeading);
    // When the goody is beyond an edge, each push component that still points further out on that
    // axis is flipped.
    if (beyond == 0 || collisions == nullptr)
        return;
    // A push that carries the goody further out is turned back, whatever its drift heading does.
    const Collisions::Boundary& edge = collisions->outerFlightBoundary;
    if ((x > edge.maxX && pushSin > 0.0f) || (x < edge.minX && pushSin < 0.0f))
        pushSin = -pushSin;
    if ((y > edge.maxY && pushCos > 0.0f) || (y < edge.minY && pushCos < 0.0f))
        pushCos = -pushCos;
}

void Goody::ReturnToCarrier()
{
    // Only an active, pushable goody with return enabled is drawn in, and only while the carrier
    // is active.
    if (properties.pushable != 1 || !returnEnabled || state != kActive || !PickupConnections::CarrierActive())
        return;
    double cx = 0.0;
    double cy = 0.0;
    PickupConnections::CarrierPosition(&cx, &cy);
    const double distanceSquared = (cx - x) * (cx - x) + (cy - y) * (cy - y);
    if (returning) {
        // Once returning, only the arrival radius is checked, and it sets arrived.
        if (distanceSquared < arrivalRadiusSquared)
            arrived = true;
    } else if (distanceSquared < attractionRadiusSquared) {
        returning = true;
        // The return velocity starts from the drift plus any remaining push, so the goody does not
        // jump when captured.
        returnVelocityX = speed * sinHeading;
        returnVelocityY = speed * cosHeading;
        if (pushed) {
            returnVelocityX += pushSpeed * pushSin;
            returnVelocityY += pushSpeed * pushCos;
        }
        // The trail starts at the point of capture.
        trailX[0] = x;
        trailY[0] = y;
        trailUsed[0] = true;
    }
}

void Goody::UpdateHalo(double dt)
{
    if (properties.haloImageUsed != 1)
        return;
    if (haloSprite.image != nullptr)
        haloSprite.Update();
    if (properties.haloSpins == 1)
        haloAngle = static_cast<float>(IntoTurn(haloAngle + dt * haloSpinRate));
    if (properties.haloPulses == 1) {
        haloPulsePhase = static_cast<float>(haloPulsePhase + dt * haloPulseRate);
        if (haloPulsePhase >= kFullTurn)
            haloPulsePhase = static_cast<float>(haloPulsePhase - kFullTurn);
        // The pulse bounds are percentages. With minimum 80, maximum 120 and phase 0, the scale is
        // 120*0.01 = 1.2.
        haloScale = static_cast<float>((properties.haloPulseMinimum
                                           + (properties.haloPulseMaximum - properties.haloPulseMinimum) * 0.5
                                               * (std::cos(haloPulsePhase) + 1.0))
            * 0.01);
    } else {
        haloScale = 1.0f;
    }
    // The halo follows the drawn sprite, jitter included.
    haloSprite.x = sprite.x;
    haloSprite.y = sprite.y;
    haloSprite.angle = haloAngle;
}

void Goody::BounceGoody(double px, double py, double planeHeading, double strength)
{
    // Pushes are ignored while returning and within 0.1 s of the last one.
    if (returning || videoTimer == nullptr)
        return;
    const double now = videoTimer->gameTime;
    if (now - lastPushTime < 0.1)
        return;
    lastPushTime = now;
    // The push hint shows on the first push and again after more than 24 later pushes; the count
    // also rises for pushes rejected below.
    if (!pushMessageShown || pushCount > 24) {
        (void)PickupConnections::StartMessage(goodyPushToCarrierString, PickupConnections::kMessageCyan, x, y,
            RandomNumber::Angle());
        pushMessageShown = true;
        pushCount = 0;
    }
    ++pushCount;
    const double dx = x - px;
    const double dy = y - py;
    // Ahead is the offset projected on the plane's heading; only goodies in front are pushed, and
    // the negated test also rejects NaN.
    const double ahead = dx * Trigonometry::Sin(planeHeading) + dy * Trigonometry::Cos(planeHeading);
    if (!(ahead > 0.0))
        return;
    const double distance = std::sqrt(dx * dx + dy * dy);
    // Ahead/distance is the cosine between the plane heading and the offset, so a goody straight
    // ahead gets the full pushFactor times strength. Distance is nonzero because ahead is
    // positive.
    pushSpeed = static_cast<float>(std::fabs(ahead / distance * properties.pushFactor * strength));
    // The push points from the plane to the goody, in the same heading convention as Move.
    pushHeading = static_cast<float>(kPi / 2.0 - std::atan2(dy, dx));
    pushDeceleration = pushSpeed * 0.5f;
    pushCos = static_cast<float>(Trigonometry::Cos(pushHeading));
    pushSin = static_cast<float>(Trigonometry::Sin(pushHeading));
    pushed = true;
    // Move compares the drift heading against this heading to shrink the push as the goody turns.
    pushStartHeading = heading;
}

void Goody::ShowMessage(const char* text, uint32_t type, double mx, double my, double messageAngle,
    uint32_t character, bool voiceUsed, uint32_t voiceIndex)
{
    const double now = videoTimer->gameTime;
    double duration = 1.0;
    // A voice plays only while the HUD is idle. Its duration, 1 s otherwise, holds off the next
    // message until then.
    if (voiceUsed && PickupConnections::HudIdle())
        PickupConnections::StartVixEntry(character, voiceIndex, &duration, 1.0);
    (void)PickupConnections::StartMessage(text, type, mx, my, messageAngle);
    nextMessageTime = static_cast<float>(now + duration);
}

void Goody::GoodyCollected()
{
    if (!active || state != kActive || videoTimer == nullptr)
        return;
    const double now = videoTimer->gameTime;
    // Collection clears the return and push state so a reused goody starts fresh.
    returning = false;
    arrived = false;
    pushMessageShown = false;
    pushCount = 0;
    lastPushTime = 0.0;
    const double vx = speed * sinHeading;
    const double vy = speed * cosHeading;
    if (properties.primaryParticleUsed == 1 && properties.primaryParticleCount != 0)
        weaponsservices::StartParticleCluster(properties.primaryParticleIndex, properties.primaryParticleCount, x, y,
            vx, vy);
    if (properties.secondaryParticleUsed == 1 && properties.secondaryParticleCount != 0)
        weaponsservices::StartParticleCluster(properties.secondaryParticleIndex, properties.secondaryParticleCount, x,
            y, vx, vy);
    // Without a fade-out the goody goes inactive at once.
    if (properties.fadesOut == 1)
        FadeFrom(now);
    else
        state = kInactive;
    if (properties.primaryCollectionSoundUsed == 1)
        PlayUnplacedSound(properties.primaryCollectionSoundIndex);
    // The collected message is skipped while an earlier message's time has not passed.
    if (now > nextMessageTime)
        ShowMessage(collectedText, PickupConnections::kMessageGreen, x, y, heading, kPilotCharacter,
            properties.secondaryCollectionSoundUsed == 1, properties.secondaryCollectionSoundIndex);
}

// If collection ended the goody without a fade, it is made active again at once; otherwise the
// fade's end does it.
void Goody::StartTestCollection()
{
    returnsAfterFade = true;
    GoodyCollected();
    if (!active || state == kInactive) {
        active = true;
        state = kActive;
    }
}

bool Goody::DamageGoody(double hx, double hy, bool quiet)
{
    if (!active || state != kActive || videoTimer == nullptr)
        return false;
    // Hits are allowed while hitsLeft stays at 0 or above. With hitCount 2, the hits leave 1, then
    // 0, and the third destroys. Returns true only on destruction.
    --hitsLeft;
    flashPhase = 0.0f;
    if (hitsLeft >= 0) {
        StartGoodyDamage(hx, hy, quiet);
        return false;
    }
    StartGoodyDestruction();
    destroyed = true;
    FadeFrom(videoTimer->gameTime);
    return true;
}

void Goody::StartGoodyDamage(double hx, double hy, bool quiet)
{
    const double now = videoTimer->gameTime;
    if (properties.impactExplosionUsed == 1)
        weaponsservices::StartExplosion(properties.impactExplosionIndex, images.image, hx, hy, height,
            speed * sinHeading, speed * cosHeading);
    if (properties.primaryDamageSoundUsed == 1)
        weaponsservices::PlayLocalizedSound(properties.primaryDamageSoundIndex, x, y);
    // Messages are throttled; a quiet hit pushes the next message time 1 s ahead without showing
    // one.
    if (!(now > nextMessageTime))
        return;
    if (quiet) {
        nextMessageTime = static_cast<float>(now + 1.0);
        return;
    }
    double px = 0.0;
    double py = 0.0;
    (void)PickupConnections::ControlledPlanePosition(&px, &py);
    // The fire warning appears at the controlled plane, not at the goody.
    ShowMessage(goodyFireString, PickupConnections::kMessageYellow, px, py, heading, kWarningCharacter,
        properties.secondaryDamageSoundUsed == 1, properties.secondaryDamageSoundIndex);
}

void Goody::StartGoodyDestruction()
{
    const double now = videoTimer->gameTime;
    if (properties.destructionExplosionUsed == 1)
        weaponsservices::StartExplosion(properties.destructionExplosionIndex, images.image, x, y, height,
            speed * sinHeading, speed * cosHeading);
    if (properties.primaryDestructionSoundUsed == 1)
        weaponsservices::PlayLocalizedSound(properties.primaryDestructionSoundIndex, x, y);
    // The destruction message appears at the goody, under the same throttle.
    if (now > nextMessageTime)
        ShowMessage(goodyDestructionString, PickupConnections::kMessageYellow, x, y, heading, kWarningCharacter,
            properties.secondaryDestructionSoundUsed == 1, properties.secondaryDestructionSoundIndex);
}
