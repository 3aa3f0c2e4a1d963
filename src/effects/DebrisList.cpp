// The debris pool: start-up, the record conversion, cluster and single starts and the three draw passes.
#include "effects/DebrisList.h"

#include "effects/DebrisManager.h"

#include "display/SpriteImage.h"
#include "foundation/Logger.h"
#include "foundation/SingletonPointer.h"
#include "foundation/PoolInitialization.h"
#include "foundation/RandomNumber.h"
#include "foundation/VideoTimer.h"

#include <GL/gl.h>

namespace {

// Records give elevation, spin rate, spin acceleration, headings and jitter in degrees, and this
// factor turns them into radians as they are converted or used. For example, 90 degrees becomes
// about 1.5708.
constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;

// Each call uses one draw from RandomNumber::Fraction. For example, Between(200, 300) with a
// fraction of 0.25 gives 225. If minimum is larger than maximum, the result still lands between
// the two ends.
double Between(double minimum, double maximum)
{
    return minimum + (maximum - minimum) * RandomNumber::Fraction();
}

} // namespace

DebrisList debrisList;
// This static pointer is constant-initialized to null before the global `debrisList` is
// constructed, so the constructor's assignment is not overwritten afterwards.
DebrisList* DebrisList::debrisList = nullptr;

// Each new instance remembers the current global pointer and then takes its place, so nested
// instances form a stack.
DebrisList::DebrisList()
    : previousInstance(debrisList)
{
    debrisList = this;
}

// The pointer is handed back only if this instance is still the current one. An instance destroyed
// out of order leaves the global pointer alone.
DebrisList::~DebrisList()
{
    if (debrisList == this)
        debrisList = previousInstance;
}

bool DebrisList::InitializeDebris()
{
    LOG_FUNCTION();
    // The flag is cleared first, so any early return leaves IsReady false until the whole start-up
    // succeeds.
    initialized = false;
    // Both singletons are cached before any pool memory is taken. A missing VideoTimer or
    // DebrisManager fails start-up with no slots allocated.
    if (!CacheSingletonPointer(videoTimer, VideoTimer::videoTimer, "VideoTimer"))
        return LOG_FAILURE(false);
    if (!CacheSingletonPointer(debrisManager, DebrisManager::debrisManager, "DebrisManager"))
        return LOG_FAILURE(false);
    // One node more than the count it holds: the pool keeps one as the end of its search.
    static constexpr PoolTexts kTexts {"Could not allocate space for %lld debris.",
        "Could not initialize the debris list object.", "There was an error allocating debris %lld.",
        "Debris list allocation and initialization was successful."};
    if (!InitializePoolSlots(*this, kCapacity + 1, kCapacity, kTexts))
        return LOG_FAILURE(false);
    initialized = true;
    LOG_RETURN(true);
}

// Each call makes fresh draws, so two pieces from one record differ in speed, elevation, start
// delay and spin. Every flag is true only when the record value is exactly 1, so a stored 2 reads
// as false.
void DebrisList::SetDebrisProperties(DebrisProperties* p, const DebrisPropertiesResource* record, SpriteImage* glowImage)
{
    p->speed = Between(record->minimumSpeed, record->maximumSpeed);
    p->elevation = Between(record->minimumElevation, record->maximumElevation) * kDegreesToRadians;
    p->flightTime = record->flightTime;
    p->fadeTime = record->fadeTime;
    p->startDelay = Between(record->minimumStartDelay, record->maximumStartDelay);
    // A percentage becomes a fraction here: an end speed of 25 percent gives 0.25.
    p->endSpeedFraction = record->endSpeedPercent * 0.01;
    p->gravity = record->gravity;
    p->inheritVelocity = record->inheritVelocity == 1;
    p->inheritVelocityFraction = record->inheritVelocityPercent * 0.01;
    p->useDrag = record->useDrag == 1;
    p->drag = record->drag;
    p->useSpin = record->useSpin == 1;
    p->spinRate = Between(record->minimumSpinRate, record->maximumSpinRate) * kDegreesToRadians;
    p->spinAcceleration = record->spinAcceleration * kDegreesToRadians;
    // The short-circuit means Crank is drawn only when randomSpinDirection is 1, so that setting
    // changes how many random numbers each piece uses. Rate and acceleration flip sign together,
    // so the spin keeps speeding up in its own direction.
    if (record->randomSpinDirection == 1 && RandomNumber::Crank() < 0x80000000u) {
        p->spinRate = -p->spinRate;
        p->spinAcceleration = -p->spinAcceleration;
    }
    p->tintFromSourceImage = record->tintFromSourceImage == 1;
    p->additiveBlending = record->additiveBlending == 1;
    p->usePrimaryParticle = record->usePrimaryParticle == 1;
    p->primaryParticleID = record->primaryParticleID;
    p->primaryParticleIndex = record->primaryParticleIndex;
    p->primaryParticleCount = record->primaryParticleCount;
    p->useSecondaryParticle = record->useSecondaryParticle == 1;
    p->secondaryParticleID = record->secondaryParticleID;
    p->secondaryParticleIndex = record->secondaryParticleIndex;
    p->secondaryParticleCount = record->secondaryParticleCount;
    p->useFlightParticle = record->useFlightParticle == 1;
    p->flightParticleID = record->flightParticleID;
    p->flightParticleIndex = record->flightParticleIndex;
    p->flightParticleRate = record->flightParticleRate;
    p->useGlow = record->useGlow == 1;
    p->glowImageID = record->glowImageID;
    // The glow image comes from the caller, which takes it from the manager's side table, not from
    // the record. It may be null.
    p->glowImage = glowImage;
    p->glowRed = record->glowRed;
    p->glowGreen = record->glowGreen;
    p->glowBlue = record->glowBlue;
    p->randomFrame = record->randomFrame == 1;
    p->minimumScatter = record->minimumScatter;
    p->maximumScatter = record->maximumScatter;
}

// The checks run in order: list ready, resource present, record present, image present, image
// initialized. An unready list returns null without logging. The glow image is never checked, and
// both out-parameters are already written when the image checks fail.
const DebrisPropertiesResource* DebrisList::StartableRecord(uint32_t debrisIndex, SpriteImage** image,
                                                            SpriteImage** glowImage) const
{
    if (!initialized || debrisManager == nullptr)
        return nullptr;
    if (debrisManager->GetResource(debrisIndex) == nullptr) {
        LOG_MESSAGE("The resource pointer was NULL.");
        return nullptr;
    }
    const DebrisPropertiesResource* record = debrisManager->GetRecord(debrisIndex);
    if (record == nullptr) {
        LOG_MESSAGE("The resource data pointer was NULL.");
        return nullptr;
    }
    *image = debrisManager->GetImage(debrisIndex);
    *glowImage = debrisManager->GetGlowImage(debrisIndex);
    if (*image == nullptr) {
        LOG_MESSAGE("The sprite image pointer was NULL.");
        return nullptr;
    }
    if (!(*image)->initialized) {
        LOG_MESSAGE("The sprite image was not valid.");
        return nullptr;
    }
    return record;
}

bool DebrisList::StartDebrisCluster(uint32_t debrisIndex, SpriteImage* sourceImage, uint32_t count, double x, double y,
                                    double height, double velocityX, double velocityY)
{
    LOG_FUNCTION();
    SpriteImage* image = nullptr;
    SpriteImage* glowImage = nullptr;
    const DebrisPropertiesResource* record = StartableRecord(debrisIndex, &image, &glowImage);
    if (record == nullptr)
        return LOG_FAILURE(false);
    // The arc runs from the record's minimum to its maximum heading, in radians.
    const double arc = (static_cast<double>(record->maximumHeading) - record->minimumHeading) * kDegreesToRadians;
    // For several pieces the arc is split evenly, while the count-1 value goes unused because that
    // case draws its own heading. The count-0 branch keeps the division from dividing by zero.
    const double step = count == 1 ? arc : (count > 0 ? arc / count : arc);
    // The start sits a random fraction of a step before the minimum, and each piece adds one step
    // before use. For example, with 0 to 360 degrees, 4 pieces and a fraction of 0.5, the step is
    // 90 degrees and the headings are 45, 135, 225 and 315. This draw is made even when count is
    // 0.
    double a = record->minimumHeading * kDegreesToRadians - step * RandomNumber::Fraction();
    const double jitter = record->headingJitter * kDegreesToRadians;
    if (count == 0)
        LOG_RETURN(true);
    bool allStarted = true;
    for (uint32_t piece = 0; piece < count; ++piece) {
        double baseHeading = 0.0;
        if (count == 1) {
            // A lone piece takes a uniform heading across the whole range instead of a stepped
            // one.
            baseHeading = Between(record->minimumHeading, record->maximumHeading) * kDegreesToRadians;
        } else {
            a += step;
            baseHeading = a;
        }
        // For each piece the jitter fraction is drawn before the property draws. Scaled by 2j-1,
        // it moves the heading by up to headingJitter either way; the default 15 gives about ±15
        // degrees.
        const double j = RandomNumber::Fraction();
        Debris* debris = AppendNewObject();
        // A full pool returns at once. Pieces already started keep flying, and the rest of the
        // cluster is dropped.
        if (debris == nullptr) {
            LOG_MESSAGE("A new debris could not be started.");
            return LOG_FAILURE(false);
        }
        // The properties are rebuilt for every piece so that each one gets its own random draws.
        DebrisProperties properties;
        SetDebrisProperties(&properties, record, glowImage);
        if (!debris->StartDebris(image, sourceImage, &properties, x, y, baseHeading + jitter * (2.0 * j - 1.0), height,
                velocityX, velocityY))
            allStarted = false;
    }
    if (!allStarted) {
        LOG_MESSAGE("One or more debris could not be started.");
        return LOG_FAILURE(false);
    }
    LOG_RETURN(true);
}

bool DebrisList::StartDebris(uint32_t debrisIndex, SpriteImage* sourceImage, double x, double y, double heading,
                             double height, double velocityX, double velocityY, Debris** debrisOut)
{
    LOG_FUNCTION();
    // The out-parameter is cleared first so that it is null on every failure after this point. It
    // is set only once the piece has started.
    if (debrisOut != nullptr)
        *debrisOut = nullptr;
    SpriteImage* image = nullptr;
    SpriteImage* glowImage = nullptr;
    const DebrisPropertiesResource* record = StartableRecord(debrisIndex, &image, &glowImage);
    if (record == nullptr)
        return LOG_FAILURE(false);
    Debris* debris = AppendNewObject();
    if (debris == nullptr) {
        LOG_MESSAGE("A new debris could not be started.");
        return LOG_FAILURE(false);
    }
    DebrisProperties properties;
    SetDebrisProperties(&properties, record, glowImage);
    // The heading is passed through as given, with no jitter and no degree conversion, unlike the
    // cluster's headings.
    if (!debris->StartDebris(image, sourceImage, &properties, x, y, heading, height, velocityX, velocityY)) {
        LOG_MESSAGE("The debris could not be started.");
        return LOG_FAILURE(false);
    }
    if (debrisOut != nullptr)
        *debrisOut = debris;
    LOG_MESSAGE("The debris was started successfully.");
    LOG_RETURN(true);
}

bool DebrisList::StartDebrisWithResourceID(uint32_t resourceID, SpriteImage* sourceImage, double x, double y,
                                           double heading, double height, double velocityX, double velocityY,
                                           Debris** debris)
{
    uint32_t index = 0;
    // Without a cached manager, meaning InitializeDebris has not succeeded, the lookup is skipped
    // and the start fails.
    if (debrisManager == nullptr || !debrisManager->GetResourceIndex(resourceID, &index)) {
        LOG_VALUE("Could not get debris resource index from resource %lld.", resourceID);
        return false;
    }
    return StartDebris(index, sourceImage, x, y, heading, height, velocityX, velocityY, debris);
}

bool DebrisList::StartDebrisClusterWithResourceID(uint32_t resourceID, SpriteImage* sourceImage, uint32_t count,
                                                  double x, double y, double height, double velocityX, double velocityY)
{
    uint32_t index = 0;
    if (debrisManager == nullptr || !debrisManager->GetResourceIndex(resourceID, &index)) {
        LOG_VALUE("Could not get debris resource index from resource %lld.", resourceID);
        return false;
    }
    return StartDebrisCluster(index, sourceImage, count, x, y, height, velocityX, velocityY);
}

void DebrisList::DrawDebrisShadows()
{
    // Blending is enabled once for the whole pass and left on when it returns. Each piece's draw
    // decides for itself whether it shows.
    glEnable(GL_BLEND);
    for (const Node* node = Head(); node != nullptr; node = node->Next())
        node->element.DrawShadow();
}

void DebrisList::DrawDebrisGlows()
{
    glEnable(GL_BLEND);
    for (const Node* node = Head(); node != nullptr; node = node->Next())
        node->element.DrawGlow();
}

void DebrisList::DrawDebris()
{
    glEnable(GL_BLEND);
    for (Node* node = Head(); node != nullptr; node = node->Next())
        node->element.Draw();
}

void DebrisList::FadeAllDebris()
{
    // Slots are visited by index over every allocated slot, not by walking the active list, so
    // BeginFade is called on each slot whatever its state. The uint16_t counter covers the 501
    // nodes.
    for (uint16_t slot = 0; slot < Allocated(); ++slot)
        GetObject(slot)->BeginFade();
    // One update afterwards applies the new fade state before the next frame.
    Update();
}

void DebrisList::RemoveAllDebris()
{
    // Slots are released without a final Update, so no landing bursts or particles are emitted.
    DeactivateAll();
}
