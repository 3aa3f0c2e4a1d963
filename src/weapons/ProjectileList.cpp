// The projectile pool: start-up, converting records for a shot, the starters and the per-frame passes.
#include "weapons/ProjectileList.h"

#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "foundation/Logger.h"
#include "foundation/RandomNumber.h"
#include "foundation/VideoTimer.h"
#include "weapons/ProjectileManager.h"
#include "weapons/ProjectileTarget.h"
#include "weapons/WeaponsField.h"
#include "weapons/WeaponsServices.h"

#include <cmath>

using namespace weaponsservices;

ProjectileList projectileList;
ProjectileList* ProjectileList::projectileList = nullptr;
bool ProjectileList::bombAutoDeactivation = false;

// The constructor remembers whichever list was registered before it and makes itself the one
// reached through ProjectileList::projectileList, so nested instances form a stack.
ProjectileList::ProjectileList()
    : previousInstance(projectileList)
{
    projectileList = this;
}

// The previous instance is restored only if this one is still the registered list, so destroying
// an older instance never unregisters a newer one.
ProjectileList::~ProjectileList()
{
    if (projectileList == this)
        projectileList = previousInstance;
}

// The flag is cleared first, so any failure below leaves the list refusing to start, update,
// collide or draw. Start, UpdateTargeting, Update, CollideWithTargets and Draw all check it. The
// three singletons are checked before the pool is allocated, and each slot is then initialized in
// turn.
bool ProjectileList::Initialize()
{
    LOG_FUNCTION();
    initialized = false;
    spriteManager = SpriteManager::spriteManager;
    if (spriteManager == nullptr) {
        LOG_MESSAGE("The SpriteManager singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    if (VideoTimer::videoTimer == nullptr) {
        LOG_MESSAGE("The VideoTimer singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    projectileManager = ProjectileManager::projectileManager;
    if (projectileManager == nullptr) {
        LOG_MESSAGE("The ProjectileManager singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    // The pool gets kPoolSize slots once; nothing later grows it, so when every slot is busy a
    // start simply fails.
    if (!pool.Allocate(kPoolSize)) {
        LOG_VALUE("Could not allocate space for %lld projectiles.", kPoolSize);
        return LOG_FAILURE(false);
    }
    if (!pool.Initialize()) {
        LOG_MESSAGE("Could not initialize the projectile list object.");
        return LOG_FAILURE(false);
    }
    // Projectile::Initialize needs the clock, so it can only fail here if that singleton
    // disappears after the check above.
    for (uint16_t index = 0; index < pool.Allocated(); ++index) {
        Projectile* projectile = pool.GetObject(index);
        if (!projectile->Initialize()) {
            LOG_VALUE("There was an error allocating projectile %lld.", index);
            return LOG_FAILURE(false);
        }
        // Each projectile keeps its own pool index, so code holding only the projectile can find
        // its slot again.
        projectile->slot = index;
    }
    initialized = true;
    LOG_MESSAGE("Projectile list allocation and initialization was successful.");
    LOG_RETURN(true);
}

// The field pointer is a static on WeaponsField, so installing it here replaces it for every user
// of that class, not only this list.
void ProjectileList::SetField(WeaponsField* newField)
{
    WeaponsField::installed = newField;
}

void ProjectileList::PrepareForLevel()
{
    LOG_FUNCTION();
    // Only the shots in the air end: a free slot's last bomb would otherwise land a second time.
    for (uint16_t index = 0; index < pool.Allocated(); ++index) {
        Projectile* projectile = pool.GetObject(index);
        if (projectile->active)
            projectile->Terminate(false);
    }
    pool.Update();
    // Without a sprite manager (Initialize failed or never ran), the shots are still ended, but no
    // images are fetched.
    if (spriteManager == nullptr)
        LOG_RETURN();
    // The shared images are looked up again for every level. Their resource IDs are kept
    // alongside, and a missing sprite leaves a null image.
    const auto fetch = [this](SharedImage& shared, uint32_t id) {
        shared.resourceID = id;
        shared.image = spriteManager->GetSpriteFromResourceID(id);
    };
    fetch(lockBracket, kLockBracketID);
    fetch(impactIndicator, kImpactIndicatorID);
    fetch(lockWarning, kLockWarningID);
    fetch(tracer, kTracerID);
    // The tracer is copied into every slot, free or not, but only when it was found. Otherwise
    // each slot keeps whatever tracer it had before. The other three images are handed out per
    // shot in Start instead.
    if (tracer.image != nullptr) {
        for (uint16_t index = 0; index < pool.Allocated(); ++index) {
            pool.GetObject(index)->tracerImage = tracer.image;
            pool.GetObject(index)->hasTracerImage = true;
        }
    }
    LOG_EXIT();
}

// All slots are deactivated at once; unlike PrepareForLevel, no shot is terminated, so none plays
// its end effects.
void ProjectileList::RemoveAll()
{
    pool.DeactivateAll();
}

// The properties are rebuilt from the record for every shot. Only the fields of the record's kind
// are written, plus the shared ones at the end. Any kind that is not a missile, beam or bomb takes
// the bullet branch.
void ProjectileList::SetProjectileProperties(ProjectileProperties* props, const ProjectilePropertiesResource& record,
    const ProjectileImages& images)
{
    // Only the value 1 counts as set; 0 and every other value read as false.
    const auto flag = [](uint32_t word) { return word == 1; };
    // A random sign: plus when the new state's top bit is set.
    const auto drawSign = []() { return (RandomNumber::Crank() & 0x80000000u) != 0 ? 1.0 : -1.0; };
    props->kind = record.kind;
    switch (record.kind) {
    case ProjectilePropertiesResource::kMissile:
        props->homingMode = record.homingMode;
        props->missileLifetime = record.missileLifetime;
        props->missileSpeed = record.missileSpeed;
        props->missileMaximumSpeed = record.missileMaximumSpeed;
        props->missileAcceleration = record.missileAcceleration;
        props->turnRate = record.turnRate * kDegreesToRadians;
        props->maximumTurnRate = record.maximumTurnRate * kDegreesToRadians;
        props->missileFadeTime = record.missileFadeTime;
        props->acquireHalfAngle = record.acquireHalfAngle;
        // The range is converted to double before it is multiplied, so the square is computed in
        // floating point; a range of 300 gives 90000.
        props->acquireRangeSquared = static_cast<double>(record.acquireRange) * record.acquireRange;
        // Every missile starts with no target type here; Start then gives enemy shots the player's
        // aircraft.
        props->targetType = MissileTargetType::None;
        break;
    case ProjectilePropertiesResource::kBeam:
        props->beamLifetime = record.beamLifetime;
        props->beamSpeed = record.beamSpeed;
        props->beamMaximumSpeed = record.beamMaximumSpeed;
        props->beamAcceleration = record.beamAcceleration;
        props->beamMaximumLength = record.beamMaximumLength;
        props->beamFadeTime = record.beamFadeTime;
        break;
    case ProjectilePropertiesResource::kBomb:
        // A bomb's optional effects are on only when the record enables them and the resource
        // exists: a particle or sound index other than kNone, or a non-null image.
        props->hasSplashParticle = flag(record.splashParticleUsed) && record.splashParticleIndex != kNone;
        props->splashParticleIndex = record.splashParticleIndex;
        props->splashParticleCount = record.splashParticleCount;
        props->bombStartSpeed = record.bombStartSpeed;
        props->bombEndSpeed = record.bombEndSpeed;
        props->bombFallTime = record.bombFallTime;
        props->bombFrameMode = record.bombFrameMode;
        props->blastRadius = record.blastRadius;
        props->hasCrater = flag(record.craterImageUsed) && images.craterImage != nullptr;
        props->craterImage = images.craterImage;
        props->hasSplashImage = flag(record.splashImageUsed) && images.splashImage != nullptr;
        props->splashImage = images.splashImage;
        props->hasSplashSound = flag(record.splashSoundUsed) && record.splashSoundIndex != kNone;
        props->splashSoundIndex = record.splashSoundIndex;
        break;
    default:
        props->bulletLifetime = record.bulletLifetime;
        props->bulletSpeed = record.bulletSpeed;
        props->bulletAcceleration = record.bulletAcceleration;
        props->bulletSideAcceleration = record.bulletSideAcceleration;
        // The sign is drawn again on every call, and Start calls this once per shot, so each shot
        // gets its own side, not one per record.
        if (flag(record.bulletRandomSide))
            props->bulletSideAcceleration *= drawSign();
        props->bulletFadeTime = record.bulletFadeTime;
        props->waveFrequency = record.waveFrequency;
        props->waveAmplitude = record.waveAmplitude;
        props->wavePhase = record.wavePhase;
        props->swayFrequency = record.swayFrequency;
        props->swayAmplitude = record.swayAmplitude;
        props->swayPhase = record.swayPhase;
        props->waveRampTime = record.waveRampTime;
        props->wanderUsed = flag(record.wanderUsed);
        props->wanderAngle = record.wanderAngle * kDegreesToRadians;
        props->wanderInterval = record.wanderInterval;
        props->spinRate = record.spinRate;
        // The random sign is applied while the rate is still in degrees; a rate of 90 with the
        // flag set becomes +90 or -90, then plus or minus π/2 rad.
        if (flag(record.spinRandomDirection))
            props->spinRate *= drawSign();
        props->spinRate *= kDegreesToRadians;
        break;
    }
    // These shared fields are written for every kind, after the kind-specific branch.
    props->hasPrimaryParticle = flag(record.primaryParticleUsed);
    props->primaryParticleIndex = record.primaryParticleIndex;
    props->primaryParticleCount = record.primaryParticleCount;
    props->hasSecondaryParticle = flag(record.secondaryParticleUsed);
    props->secondaryParticleIndex = record.secondaryParticleIndex;
    props->secondaryParticleCount = record.secondaryParticleCount;
    props->hasFlightParticle = flag(record.flightParticleUsed);
    props->flightParticleIndex = record.flightParticleIndex;
    props->flightParticleRate = record.flightParticleRate;
    props->hasGlow = flag(record.glowImageUsed);
    props->glowImage = images.glowImage;
    props->glowRed = record.glowRed;
    props->glowGreen = record.glowGreen;
    props->glowBlue = record.glowBlue;
    props->additiveBlending = flag(record.additiveBlending);
    props->hasDeathSound = flag(record.deathSoundUsed);
    props->deathSoundIndex = record.deathSoundIndex;
    props->lifetimeVariation = record.lifetimeVariation;
    props->headingSpread = record.headingSpread;
    props->passThrough = flag(record.passThrough);
    props->framesFollowLife = flag(record.framesFollowLife);
}

// The resource, its record, its resolved images and an initialized sprite are all checked before a
// slot is taken. On those early failures `out` is left as it was; only the no-free-slot failure
// writes null to it.
bool ProjectileList::Start(uint32_t projectileIndex, const StartArguments& a, Projectile** out)
{
    LOG_FUNCTION();
    const ProjectileManager* manager = projectileManager;
    if (manager == nullptr || manager->GetResource(projectileIndex) == nullptr) {
        LOG_MESSAGE("The resource pointer was NULL.");
        return LOG_FAILURE(false);
    }
    const ProjectilePropertiesResource* record = manager->GetRecord(projectileIndex);
    const ProjectileImages* images = manager->GetResolved(projectileIndex);
    if (record == nullptr || images == nullptr) {
        LOG_MESSAGE("The resource data pointer was NULL.");
        return LOG_FAILURE(false);
    }
    if (images->image == nullptr) {
        LOG_MESSAGE("The sprite image pointer was NULL.");
        return LOG_FAILURE(false);
    }
    if (!images->image->initialized) {
        LOG_MESSAGE("The sprite image was not valid.");
        return LOG_FAILURE(false);
    }
    // GetNextObject hands out a free slot; null means the pool is full or the list never
    // initialized.
    Projectile* projectile = initialized ? pool.GetNextObject() : nullptr;
    if (projectile == nullptr) {
        if (out != nullptr)
            *out = nullptr;
        LOG_MESSAGE("A new projectile could not be started.");
        return LOG_FAILURE(false);
    }
    // The properties live on the stack for this one start; the starter copies what it needs into
    // the projectile.
    ProjectileProperties props;
    SetProjectileProperties(&props, *record, *images);
    // Enemy shots aim their missiles at the player's aircraft; player shots keep None, and targets
    // are found later through UpdateTargeting.
    if (IsEnemyOwner(a.owner))
        props.targetType = MissileTargetType::PlayerAircraft;
    bool started = false;
    switch (a.aim) {
    case Aim::Aimed:
        started = projectile->StartAimedProjectile(images->image, props, a.x, a.y, a.targetX, a.targetY, a.height,
            a.damage, a.velocityX, a.velocityY, a.owner, a.heldFire, a.chargeFactor);
        break;
    case Aim::Predictive:
        started = projectile->StartPredictiveProjectile(images->image, props, a.x, a.y, a.targetX, a.targetY,
            a.targetVelocityX, a.targetVelocityY, a.height, a.damage, a.velocityX, a.velocityY, a.owner, a.heldFire,
            a.chargeFactor);
        break;
    case Aim::Straight:
        started = projectile->StartProjectile(images->image, props, a.x, a.y, a.heading, a.height, a.damage,
            a.velocityX, a.velocityY, a.owner, a.heldFire, a.chargeFactor);
        break;
    }
    // This branch runs only when the starter returns false, and it clears `active` again so the
    // slot is not counted as in use.
    if (!started) {
        // The slot was never in use: a failed sprite start leaves the projectile inactive.
        projectile->active = false;
        LOG_MESSAGE("The projectile could not be started.");
        return LOG_FAILURE(false);
    }
    if (out != nullptr)
        *out = projectile;
    // The shared marker images are handed out only after a successful start, so a failed start
    // never touches them.
    projectile->lockBracketImage = lockBracket.image;
    projectile->impactIndicatorImage = impactIndicator.image;
    projectile->lockWarningImage = lockWarning.image;
    // Only straight starts are affected: aimed and predictive shots never get autoDeactivate from
    // this static switch.
    if (a.aim == Aim::Straight && bombAutoDeactivation)
        projectile->autoDeactivate = true;
    LOG_MESSAGE("The projectile was started successfully.");
    LOG_RETURN(true);
}

// Every wrapper builds its arguments in the order aim, position, heading, aim target, target
// velocity, height, damage, unit velocity, owner, held fire, charge. Fields that this kind of aim
// does not use are zero.
bool ProjectileList::StartProjectile(uint32_t projectileIndex, double x, double y, double heading, double height,
    double damage, double velocityX, double velocityY, Projectile** out, ProjectileOwner owner, bool heldFire,
    double chargeFactor)
{
    return Start(projectileIndex,
        {Aim::Straight, x, y, heading, 0.0, 0.0, 0.0, 0.0, height, damage, velocityX, velocityY, owner, heldFire,
            chargeFactor},
        out);
}

// The heading is passed as 0 because the aimed starter works it out from the target point.
bool ProjectileList::StartAimedProjectile(uint32_t projectileIndex, double x, double y, double targetX,
    double targetY, double height, double damage, double velocityX, double velocityY, Projectile** out,
    ProjectileOwner owner, bool heldFire, double chargeFactor)
{
    return Start(projectileIndex,
        {Aim::Aimed, x, y, 0.0, targetX, targetY, 0.0, 0.0, height, damage, velocityX, velocityY, owner, heldFire,
            chargeFactor},
        out);
}

bool ProjectileList::StartPredictiveProjectile(uint32_t projectileIndex, double x, double y, double targetX,
    double targetY, double targetVelocityX, double targetVelocityY, double height, double damage, double velocityX,
    double velocityY, Projectile** out, ProjectileOwner owner, bool heldFire, double chargeFactor)
{
    return Start(projectileIndex,
        {Aim::Predictive, x, y, 0.0, targetX, targetY, targetVelocityX, targetVelocityY, height, damage, velocityX,
            velocityY, owner, heldFire, chargeFactor},
        out);
}

// The resource ID is turned into a pool index first; an unknown ID fails before any slot is taken,
// and a known one always starts straight.
bool ProjectileList::StartProjectileWithResourceID(uint32_t projectileID, double x, double y, double heading,
    double height, double damage, double velocityX, double velocityY, Projectile** out, ProjectileOwner owner,
    bool heldFire, double chargeFactor)
{
    LOG_FUNCTION();
    uint32_t index = 0;
    if (projectileManager == nullptr || !projectileManager->GetResourceIndex(projectileID, &index)) {
        LOG_VALUE("Could not get projectile resource index from resource %lld.", projectileID);
        return LOG_FAILURE(false);
    }
    LOG_RETURN(StartProjectile(index, x, y, heading, height, damage, velocityX, velocityY, out, owner, heldFire,
        chargeFactor));
}

// Each active projectile that asks for a new target polls every family its owner can hit. The
// lowest score wins, and a tie keeps the family asked first, so connection order matters. With no
// offer, the projectile keeps its current state.
void ProjectileList::UpdateTargeting()
{
    if (!initialized)
        return;
    for (uint16_t index = 0; index < pool.ObjectCount(); ++index) {
        Projectile* missile = pool.GetObject(index);
        if (!missile->active || !missile->IsNewTargetNeeded())
            continue;
        ProjectileTarget::MissileLock best;
        double bestScore = 0.0;
        bool found = false;
        for (uint32_t t = 0; t < targetCount; ++t) {
            if (!targets[t]->IsHitBy(missile->owner))
                continue;
            ProjectileTarget::MissileLock lock;
            double score = 0.0;
            if (targets[t]->OfferMissileTarget(*missile, &lock, &score) && (!found || score < bestScore)) {
                best = lock;
                bestScore = score;
                found = true;
            }
        }
        if (found)
            missile->NewTargetAcquired(best.type, best.alive, best.active, best.x, best.y, best.radius);
    }
}

void ProjectileList::Update()
{
    if (initialized)
        pool.Update();
}

// Damage is always scaled by the shot's charge factor. Spent pass-through shots and immune shots
// are skipped completely.
void ProjectileList::CollideWithTargets()
{
    if (!initialized)
        return;
    for (uint16_t index = 0; index < pool.ObjectCount(); ++index) {
        Projectile* shot = pool.GetObject(index);
        if (!shot->active || shot->spent || shot->immune)
            continue;
        // Kind 4 is handled as a bomb: it acts only once landed, then is terminated without a hit
        // and forced to kEnded whatever the strikes returned, so it lands only once.
        if (shot->kind == 4) {
            if (shot->state != Projectile::kLanded)
                continue;
            // A bomb's blast reaches every family; the rules that it struck mark it.
            for (uint32_t t = 0; t < targetCount; ++t) {
                if (targets[t]->IsHitBy(shot->owner))
                    (void)targets[t]->Strike(*shot, shot->damage * shot->chargeFactor);
            }
            shot->Terminate(false);
            shot->state = Projectile::kEnded;
            continue;
        }
        // Only shots in flight collide; ending bullets, missiles and beams are passed over.
        if (shot->state != Projectile::kInFlight)
            continue;
        // The loop checks again after every family, so a shot that ended, was spent or became
        // immune on a hit is not offered to the families after it.
        for (uint32_t t = 0; t < targetCount && shot->active && !shot->spent && !shot->immune; ++t) {
            if (targets[t]->IsHitBy(shot->owner) && targets[t]->Strike(*shot, shot->damage * shot->chargeFactor))
                shot->Terminate(true);
        }
    }
}

// Three full passes put every shadow under every glow, and every glow under every projectile body.
// Every slot up to ObjectCount is asked to draw, whether active or not.
void ProjectileList::Draw() const
{
    if (!initialized)
        return;
    const uint16_t count = pool.ObjectCount();
    for (uint16_t index = 0; index < count; ++index)
        pool.GetObject(index)->DrawShadow();
    for (uint16_t index = 0; index < count; ++index)
        pool.GetObject(index)->DrawGlow();
    for (uint16_t index = 0; index < count; ++index)
        pool.GetObject(index)->Draw();
}

// A null pointer, a full table (kMaximumTargets) or a family that is already connected is refused
// with false.
bool ProjectileList::ConnectTarget(ProjectileTarget* target)
{
    if (target == nullptr || targetCount >= kMaximumTargets)
        return false;
    for (uint32_t t = 0; t < targetCount; ++t) {
        if (targets[t] == target)
            return false;
    }
    targets[targetCount++] = target;
    return true;
}

// The removed entry is replaced by the last one, so order changes: [A, B, C] without A becomes [C,
// B]. That order decides score ties in UpdateTargeting and which family a shot strikes first. An
// unknown target is ignored.
void ProjectileList::DisconnectTarget(ProjectileTarget* target)
{
    for (uint32_t t = 0; t < targetCount; ++t) {
        if (targets[t] == target) {
            targets[t] = targets[--targetCount];
            targets[targetCount] = nullptr;
            return;
        }
    }
}

// Slots are counted one by one over ObjectCount, looking only at the `active` flag, whatever their
// state.
uint32_t ProjectileList::ActiveCount() const
{
    uint32_t count = 0;
    for (uint16_t index = 0; index < pool.ObjectCount(); ++index)
        count += pool.GetObject(index)->active ? 1 : 0;
    return count;
}
