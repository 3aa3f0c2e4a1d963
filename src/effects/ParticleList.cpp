// The particle pool: start-up, the start contract, the random draws of a particle's values and the draw pass.
#include "effects/ParticleList.h"

#include "effects/ParticleManager.h"

#include "display/SpriteImage.h"
#include "foundation/Logger.h"
#include "foundation/SingletonPointer.h"
#include "foundation/PoolInitialization.h"
#include "foundation/RandomNumber.h"
#include "foundation/VideoTimer.h"

#include <GL/gl.h>

namespace {

// Record angles are in degrees. Only the direction and the rotation rate are converted with this.
// The gust directions are copied still in degrees.
constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;

// One uniform value between minimum and maximum, always using exactly one random number, even when
// the bounds are equal, so the draw sequence does not depend on the record's values. The
// difference is taken in double, and reversed bounds work too: minimum 2, maximum 6 and a fraction
// of 0.25 give 3, while minimum 6, maximum 2 give 5.
double Draw(float minimum, float maximum)
{
    return minimum + (static_cast<double>(maximum) - minimum) * RandomNumber::Fraction();
}

} // namespace

ParticleList particleList;
// Constant-initialised before any dynamic initialisation, so the global's constructor above can
// set it without the pointer being reset afterwards.
ParticleList* ParticleList::particleList = nullptr;

// Each new instance becomes the current one and remembers the one it displaced.
ParticleList::ParticleList()
    : previousInstance(particleList)
{
    particleList = this;
}

ParticleList::~ParticleList()
{
    // Only the current instance hands the pointer back, so destroying a displaced instance leaves
    // the current one registered.
    if (particleList == this)
        particleList = previousInstance;
}

bool ParticleList::InitializeParticles()
{
    LOG_FUNCTION();
    // Cleared first so that a failed re-initialisation leaves the pool refusing starts and draws.
    initialized = false;
    if (!CacheSingletonPointer(videoTimer, VideoTimer::videoTimer, "VideoTimer"))
        return LOG_FAILURE(false);
    if (!CacheSingletonPointer(particleManager, ParticleManager::particleManager, "ParticleManager"))
        return LOG_FAILURE(false);
    // One node more than the count it holds: the pool keeps one as the end of its search.
    static constexpr PoolTexts kTexts {"Could not allocate space for %lld particles.",
        "Could not initialize the particle list object.", "There was an error allocating particle %lld.",
        "Particle list allocation and initialization was successful."};
    if (!InitializePoolSlots(*this, kCapacity + 1, kCapacity, kTexts))
        return LOG_FAILURE(false);
    (void)SetSearchSteps(kProbeStep, kAdvance);
    initialized = true;
    LOG_RETURN(true);
}

// Fails before initialisation, for an index with no record, and for an image that is missing or
// not loaded. Once the list is initialised, both out-parameters are written even when the result
// is false.
bool ParticleList::StartableRecord(uint32_t particleIndex, const ParticlePropertiesResource** record,
                                   SpriteImage** image) const
{
    if (!initialized || particleManager == nullptr)
        return false;
    *record = particleManager->GetRecord(particleIndex);
    *image = particleManager->GetImage(particleIndex);
    return *record != nullptr && *image != nullptr && (*image)->initialized;
}

void ParticleList::StartOne(const ParticlePropertiesResource* record, SpriteImage* image, double x, double y,
                            double sourceVelocityX, double sourceVelocityY)
{
    // A null slot means the pool is full, and the particle is dropped without a log line. The slot
    // is taken before any value is drawn, so a particle that finds no slot uses no random numbers.
    Particle* particle = AppendNewObject();
    if (particle == nullptr)
        return;
    // These properties live only for this call on the stack, so any pointer to them kept past
    // StartParticle would dangle.
    ParticleProperties properties;
    SetParticleProperties(&properties, record);
    particle->StartParticle(image, &properties, x, y, sourceVelocityX, sourceVelocityY);
}

void ParticleList::StartParticle(uint32_t particleIndex, double x, double y, double sourceVelocityX,
                                 double sourceVelocityY)
{
    const ParticlePropertiesResource* record = nullptr;
    SpriteImage* image = nullptr;
    if (StartableRecord(particleIndex, &record, &image))
        StartOne(record, image, x, y, sourceVelocityX, sourceVelocityY);
}

void ParticleList::StartParticleCluster(uint32_t particleIndex, uint32_t count, double x, double y,
                                        double sourceVelocityX, double sourceVelocityY)
{
    const ParticlePropertiesResource* record = nullptr;
    SpriteImage* image = nullptr;
    // The record and image are looked up once for the whole cluster. Each of the count particles
    // still draws its own values. A count of 0 starts nothing, and a pool that fills partway
    // simply skips the rest one by one.
    if (!StartableRecord(particleIndex, &record, &image))
        return;
    for (uint32_t particle = 0; particle < count; ++particle)
        StartOne(record, image, x, y, sourceVelocityX, sourceVelocityY);
}

bool ParticleList::IndexOfResourceID(uint32_t particleResourceID, uint32_t* index) const
{
    // A missing manager and an unknown ID both log the same line and return false.
    if (particleManager != nullptr && particleManager->GetResourceIndex(particleResourceID, index))
        return true;
    LOG_VALUE("Could not get particle resource index from resource %lld.", particleResourceID);
    return false;
}

void ParticleList::StartParticleWithResourceID(uint32_t particleResourceID, double x, double y,
                                               double sourceVelocityX, double sourceVelocityY)
{
    uint32_t index = 0;
    if (IndexOfResourceID(particleResourceID, &index))
        StartParticle(index, x, y, sourceVelocityX, sourceVelocityY);
}

void ParticleList::StartParticleClusterWithResourceID(uint32_t particleResourceID, uint32_t count, double x, double y,
                                                      double sourceVelocityX, double sourceVelocityY)
{
    uint32_t index = 0;
    if (IndexOfResourceID(particleResourceID, &index))
        StartParticleCluster(index, count, x, y, sourceVelocityX, sourceVelocityY);
}

void ParticleList::SetParticleProperties(ParticleProperties* p, const ParticlePropertiesResource* record)
{
    p->speed = Draw(record->speedMinimum, record->speedMaximum);
    p->endSpeed = Draw(record->endSpeedMinimum, record->endSpeedMaximum);
    p->lifetime = Draw(record->lifetimeMinimum, record->lifetimeMaximum);
    p->offset = Draw(record->offsetMinimum, record->offsetMaximum);
    p->direction = Draw(record->directionMinimum, record->directionMaximum) * kDegreesToRadians;
    p->delay = Draw(record->delayMinimum, record->delayMaximum);
    // Only rotating records use a random number here. For a non-rotating record every later draw
    // shifts one place earlier in the sequence.
    p->initialAngle = record->rotates == 1 ? RandomNumber::Angle() : 0.0;

    // Any value other than 1 draws all eight channels independently, start then end.
    if (record->randomChannels != 1) {
        for (int channel = 0; channel < 4; ++channel)
            p->startColor[channel] = Draw(record->startColorMinimum[channel], record->startColorMaximum[channel]);
        for (int channel = 0; channel < 4; ++channel)
            p->endColor[channel] = Draw(record->endColorMinimum[channel], record->endColorMaximum[channel]);
    } else {
        // k names the channels that vary: red, green, blue, red and green, green and blue, red and blue.
        static constexpr bool kVaries[6][3] = {
            {true, false, false}, {false, true, false}, {false, false, true},
            {true, true, false}, {false, true, true}, {true, false, true}};
        // Picks one row of the table. Channels the row leaves out take their minimum without a
        // draw, and alpha always draws. For example, row 3 (red and green) uses seven random
        // numbers: the pick, red and green start, red and green end, then alpha start and end.
        const uint32_t k = RandomNumber::IntegerBelow(6);
        for (int channel = 0; channel < 3; ++channel)
            p->startColor[channel] = kVaries[k][channel]
                ? Draw(record->startColorMinimum[channel], record->startColorMaximum[channel])
                : record->startColorMinimum[channel];
        for (int channel = 0; channel < 3; ++channel)
            p->endColor[channel] = kVaries[k][channel]
                ? Draw(record->endColorMinimum[channel], record->endColorMaximum[channel])
                : record->endColorMinimum[channel];
        p->startColor[3] = Draw(record->startColorMinimum[3], record->startColorMaximum[3]);
        p->endColor[3] = Draw(record->endColorMinimum[3], record->endColorMaximum[3]);
    }
    // Drawn even for records that do not rotate, which keeps the count of draws before it
    // unchanged.
    p->rotationRate = Draw(record->rotationRateMinimum, record->rotationRateMaximum) * kDegreesToRadians;
    // Records with a random rotation direction use one more number, and flip the sign when it lies
    // below 0x80000000. Other records use none here.
    if (record->randomRotationDirection == 1 && RandomNumber::Crank() < 0x80000000u)
        p->rotationRate = -p->rotationRate;

    p->relativeToSource = record->relativeToSource;
    p->randomSide = record->randomSide;
    p->gustsEnabled = record->gustsEnabled;
    p->colorCurve = record->colorCurve;
    p->alphaCurve = record->alphaCurve;
    p->scaleCurve = record->scaleCurve;
    p->animationMode = record->animationMode;
    // Only the value 1 turns these four flags on; any other value becomes 0. The other flags above
    // are copied as stored.
    p->inheritSourceVelocity = record->inheritSourceVelocity == 1 ? 1 : 0;
    p->dragEnabled = record->dragEnabled == 1 ? 1 : 0;
    p->additive = record->additive == 1 ? 1 : 0;
    p->rotates = record->rotates == 1 ? 1 : 0;
    p->inheritFraction = record->inheritFraction;
    p->drag = record->drag;
    p->gustStrengthMinimum = record->gustStrengthMinimum;
    p->gustStrengthMaximum = record->gustStrengthMaximum;
    p->gustInterval = record->gustInterval;
    p->gustDirectionMinimum = record->gustDirectionMinimum;
    p->gustDirectionMaximum = record->gustDirectionMaximum;
    p->startScale = record->startScale;
    p->endScale = record->endScale;
}

void ParticleList::DrawParticles()
{
    if (!initialized || Head() == nullptr)
        return;
    // Set once for the whole pass. Modulate makes each quad's colour tint its texture, and each
    // particle supplies its own blend function through the batch.
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Walks oldest first, so newer particles are drawn over older ones. Slots that are not active
    // are skipped.
    for (const Node* node = Head(); node != nullptr; node = node->Next())
        if (node->element.active)
            node->element.Draw(batch);
    // Sends whatever quads the batch still holds, so the last run of particles is drawn this
    // frame.
    batch.Flush();
}

void ParticleList::RemoveAllParticles()
{
    DeactivateAll();
}
