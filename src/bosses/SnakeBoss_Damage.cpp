// A snake boss struck part by part: its targets for homing shots, the shot and plane tests against the circles of
// its live parts, the damage booked on the part nearest the hit, and its death in bursts with goodies.
#include "bosses/SnakeBoss.h"

#include "audio/SoundEffects.h"
#include "bosses/SnakeBossManager.h"
#include "effects/DistortionList.h"
#include "foundation/RandomNumber.h"
#include "ground/UnitParts.h"
#include "weapons/WeaponsServices.h"

#include <algorithm>
#include <cmath>

namespace {

using weaponsservices::kNone;
using weaponsservices::kPi;

// A feature counts as on only when its flag is exactly 1 and its index is not kNone; any other
// flag value, such as 2, leaves it off.
bool Usable(uint32_t on, uint32_t index)
{
    return on == 1 && index != kNone;
}

// The velocity defaults to zero, so explosions started through here stay where they begin; nothing
// starts when the flag or index rules it out.
void Explode(uint32_t on, uint32_t index, SpriteImage* image, double x, double y, double height, double vx = 0.0,
    double vy = 0.0)
{
    if (Usable(on, index))
        weaponsservices::StartExplosion(index, image, x, y, height, vx, vy);
}

// Plays through the global SoundEffects object at NeverCutOff priority, unlike the impact sound,
// which goes through PlayLocalizedSound with the hit point; does nothing when that object is null,
// and the returned result is dropped.
void PlayUnplaced(uint32_t on, uint32_t index)
{
    if (Usable(on, index) && SoundEffects::soundEffects != nullptr)
        (void)SoundEffects::soundEffects->PlaySound(index, SoundEffectsPriority::NeverCutOff, nullptr, 0.0, nullptr);
}

// What a target number names: a part (kind, unit) or a tentacle (side, slot).
struct TargetRef {
    // Both flags false means the number names nothing. For a tentacle, kind Tail picks the tail
    // side and the default Head the head side, and index is the slot; for a Unit part, index is
    // the unit number.
    bool isPart = false;
    bool isTentacle = false;
    SnakeBoss::PartKind kind = SnakeBoss::PartKind::Head;
    uint32_t index = 0;
};

} // namespace

namespace {

// Tests run from the highest range down, so each branch takes only the numbers the earlier ones
// left: tail tentacles, head tentacles, the tail, the units, then 0 for the head. With
// targetFirstUnit 1, targetTail 4, targetFirstHeadTentacle 5, targetFirstTailTentacle 8 and
// targetCount 11, number 3 names unit 2, 4 the tail, 6 head tentacle slot 1 and 9 tail tentacle
// slot 1; 11 and above name nothing.
TargetRef Resolve(const SnakeBoss& boss, uint32_t t)
{
    TargetRef ref;
    if (t >= boss.targetCount)
        return ref;
    if (t >= boss.targetFirstTailTentacle) {
        ref.isTentacle = true;
        ref.kind = SnakeBoss::PartKind::Tail;
        // A number past the last tail slot is held to slot kSlots - 1.
        ref.index = std::min<uint32_t>(t - boss.targetFirstTailTentacle, SnakeBoss::kSlots - 1);
    } else if (t >= boss.targetFirstHeadTentacle) {
        ref.isTentacle = true;
        ref.index = t - boss.targetFirstHeadTentacle;
    } else if (t == boss.targetTail) {
        ref.isPart = true;
        ref.kind = SnakeBoss::PartKind::Tail;
    } else if (t >= boss.targetFirstUnit && boss.UnitCount() != 0) {
        ref.isPart = true;
        ref.kind = SnakeBoss::PartKind::Unit;
        ref.index = t - boss.targetFirstUnit;
    } else if (t == 0) {
        ref.isPart = true;
    }
    return ref;
}

const Tentacle& TentacleOf(const SnakeBoss& boss, const TargetRef& ref)
{
    return ref.kind == SnakeBoss::PartKind::Tail ? boss.tailTentacles[ref.index] : boss.headTentacles[ref.index];
}

} // namespace

// Tentacles need both the present flag for their side and slot and their own active flag. Parts
// fail while hitBlocked is set; the head and tail also need their sprite ready, while units always
// count as existing. Every part needs health above zero and its alive flag.
bool SnakeBoss::IsTargetActive(uint32_t target) const
{
    const TargetRef ref = Resolve(*this, target);
    if (ref.isTentacle)
        return tentaclePresent[ref.kind == PartKind::Tail ? 1 : 0][ref.index] && TentacleOf(*this, ref).active;
    if (!ref.isPart || hitBlocked)
        return false;
    const SnakeBossUnit& part = Part(ref.kind, ref.index);
    const bool exists = ref.kind == PartKind::Head ? headSpriteReady
        : ref.kind == PartKind::Tail               ? tailSpriteReady
                                                   : true;
    return exists && part.health > 0.0f && part.alive;
}

// Unlike IsTargetActive, the pointer watches only the alive or active flag, not health, sprites or
// hitBlocked. ReleaseTargets clears the alive flags it points at, which is how a shot holding a
// part sees it go. Returns nullptr when the number names nothing.
const bool* SnakeBoss::GetIsActivePointer(uint32_t target) const
{
    const TargetRef ref = Resolve(*this, target);
    if (ref.isTentacle)
        return &TentacleOf(*this, ref).active;
    return ref.isPart ? &Part(ref.kind, ref.index).alive : nullptr;
}

// The pointer is into this boss's own fields, so reading it later gives the tip or centre as moved
// since; nullptr when the number names nothing.
const double* SnakeBoss::GetXPointer(uint32_t target) const
{
    const TargetRef ref = Resolve(*this, target);
    if (ref.isTentacle)
        return &TentacleOf(*this, ref).tipX;
    return ref.isPart ? &Part(ref.kind, ref.index).centreX : nullptr;
}

const double* SnakeBoss::GetYPointer(uint32_t target) const
{
    const TargetRef ref = Resolve(*this, target);
    if (ref.isTentacle)
        return &TentacleOf(*this, ref).tipY;
    return ref.isPart ? &Part(ref.kind, ref.index).centreY : nullptr;
}

// A tentacle without a tip sprite gets a fixed radius of 32; a number naming nothing gets 0.
double SnakeBoss::GetRadius(uint32_t target) const
{
    const TargetRef ref = Resolve(*this, target);
    if (ref.isTentacle) {
        const Tentacle& tentacle = TentacleOf(*this, ref);
        return tentacle.hasTipSprite ? tentacle.tipRadius : 32.0;
    }
    if (!ref.isPart)
        return 0.0;
    return ref.kind == PartKind::Head ? headRadius : ref.kind == PartKind::Tail ? tailRadius : unitRadius;
}

// Unlike GetXPointer, a tentacle whose present flag is off reads 0.0, as does a number naming
// nothing.
double SnakeBoss::GetTargetX(uint32_t target) const
{
    const TargetRef ref = Resolve(*this, target);
    if (ref.isTentacle)
        return tentaclePresent[ref.kind == PartKind::Tail ? 1 : 0][ref.index] ? TentacleOf(*this, ref).tipX : 0.0;
    return ref.isPart ? Part(ref.kind, ref.index).centreX : 0.0;
}

double SnakeBoss::GetTargetY(uint32_t target) const
{
    const TargetRef ref = Resolve(*this, target);
    if (ref.isTentacle)
        return tentaclePresent[ref.kind == PartKind::Tail ? 1 : 0][ref.index] ? TentacleOf(*this, ref).tipY : 0.0;
    return ref.isPart ? Part(ref.kind, ref.index).centreY : 0.0;
}

// A circle counts only when its index is below both its record's count and kMostCounted and its
// used flag is exactly 1. A unit number at or past UnitCount, or a refused circle, returns false
// and leaves px and py unwritten.
bool SnakeBoss::CirclePlace(PartKind kind, uint32_t unit, uint32_t i, double* px, double* py) const
{
    if (kind == PartKind::Unit && unit >= UnitCount())
        return false;
    // Generic, so one body serves both the head's circle record and the type the units and tail
    // share.
    const auto place = [&](const auto& circles) {
        if (i >= std::min(circles.count, circles.kMostCounted) || circles.used[i] != 1)
            return false;
        PartPoint(Part(kind, unit), circles.x[i], circles.y[i], px, py);
        return true;
    };
    return kind == PartKind::Head ? place(properties.headCircle)
        : kind == PartKind::Tail  ? place(properties.tailCircle)
                                  : place(properties.unitCircle);
}

namespace {

// Every enabled circle of every live part, head first, then the units, then the tail; `visit` returns true to stop.
// The places are CirclePlace's, with each part's heading turned once for all its circles: every shot near the boss
// runs this.
template <typename Visit>
bool EachLiveCircle(const SnakeBoss& boss, Visit visit)
{
    // The sine and cosine of the part's heading are taken once and shared by all its enabled
    // circles.
    const auto part = [&](const SnakeBossUnit& unit, const auto& circles) {
        const uint32_t count = std::min(circles.count, circles.kMostCounted);
        const double s = std::sin(unit.heading);
        const double c = std::cos(unit.heading);
        for (uint32_t i = 0; i < count; ++i) {
            if (circles.used[i] != 1)
                continue;
            double cx = 0.0;
            double cy = 0.0;
            SnakeBoss::TurnedPoint(unit, s, c, circles.x[i], circles.y[i], &cx, &cy);
            // The radius is widened to double before squaring, so the product is formed in double.
            if (visit(unit, cx, cy, static_cast<double>(circles.radius[i]) * circles.radius[i]))
                return true;
        }
        return false;
    };
    // Visiting order is head, units by index, then tail; the first visit returning true ends the
    // walk, so later circles are never tested.
    if (boss.head.alive && part(boss.head, boss.properties.headCircle))
        return true;
    const uint32_t units = boss.UnitCount();
    for (uint32_t u = 0; u < units; ++u) {
        if (boss.units[u].alive && part(boss.units[u], boss.properties.unitCircle))
            return true;
    }
    return boss.tail.alive && part(boss.tail, boss.properties.tailCircle);
}

} // namespace

// Reports the first enabled circle in visiting order that holds the point, not the nearest one; a
// point exactly on the rim counts. Each output pointer may be null and is written only on a hit.
bool SnakeBoss::IsColliding(double px, double py, double* hitX, double* hitY, double* hitRadiusSquared) const
{
    if (!active || !IsLiveMode() || hitBlocked)
        return false;
    return EachLiveCircle(*this, [&](const SnakeBossUnit&, double cx, double cy, double radiusSq) {
        if (radiusSq < (px - cx) * (px - cx) + (py - cy) * (py - cy))
            return false;
        if (hitX != nullptr)
            *hitX = cx;
        if (hitY != nullptr)
            *hitY = cy;
        if (hitRadiusSquared != nullptr)
            *hitRadiusSquared = radiusSq;
        return true;
    });
}

// The extra is added to the squared radius, not the radius: a circle of radius 10 with extra 44
// reaches distance 12. Unlike IsColliding, this test still runs while hitBlocked is set.
bool SnakeBoss::IsShipColliding(double px, double py, double extra, double* hitX, double* hitY, double* hitValue,
    double* sideHeading) const
{
    if (!active || !IsLiveMode())
        return false;
    return EachLiveCircle(*this, [&](const SnakeBossUnit& part, double cx, double cy, double radiusSq) {
        if (radiusSq + extra < (px - cx) * (px - cx) + (py - cy) * (py - cy))
            return false;
        if (hitX != nullptr)
            *hitX = cx;
        if (hitY != nullptr)
            *hitY = cy;
        if (hitValue != nullptr)
            *hitValue = radiusSq + extra;
        if (sideHeading != nullptr) {
            // The bearing from the part's centre to the point uses the same convention as
            // headings, and its folded offset from the heading says which flank was touched. With
            // heading 0 and the point at bearing pi/2, side is pi/2 and sideHeading becomes pi/2;
            // an offset of exactly zero counts as the positive flank.
            const double bearing = kPi / 2.0 - std::atan2(py - part.centreY, px - part.centreX);
            const double side = weaponsservices::FoldAngle(bearing - part.heading);
            *sideHeading = part.heading + (side >= 0.0 ? kPi / 2.0 : -kPi / 2.0);
        }
        return true;
    });
}

// Returns true only when the summed health of all parts reaches zero and PreDestroy has run;
// otherwise the boss goes to Hit mode and an impact explosion starts at the given point.
bool SnakeBoss::DamageSnakeBoss(double damage, double px, double py)
{
    if (!active || !IsLiveMode() || hitBlocked)
        return false;
    // The part owning the nearest circle, dead or alive; a tie goes to the later circle.
    double best = 1.0e12;
    PartKind hitKind = PartKind::Head;
    uint32_t hitUnit = 0;
    bool found = false;
    const auto consider = [&](PartKind kind, uint32_t unit, uint32_t circles) {
        for (uint32_t i = 0; i < circles; ++i) {
            double cx = 0.0;
            double cy = 0.0;
            if (!CirclePlace(kind, unit, i, &cx, &cy))
                continue;
            const double d = (px - cx) * (px - cx) + (py - cy) * (py - cy);
            if (d <= best) {
                best = d;
                hitKind = kind;
                hitUnit = unit;
                found = true;
            }
        }
    };
    // The head is searched over its own slot count, and the units and tail over the shared one;
    // CirclePlace drops slots that are unused or beyond the record's count.
    consider(PartKind::Head, 0, SnakeBossHeadCircles::kSlots);
    for (uint32_t u = 0; u < UnitCount(); ++u)
        consider(PartKind::Unit, u, SnakeBossPartCircles::kSlots);
    consider(PartKind::Tail, 0, SnakeBossPartCircles::kSlots);
    if (found) {
        SnakeBossUnit& part = Part(hitKind, hitUnit);
        // Health never goes below zero, and a part at zero loses its alive flag, which releases
        // shots holding it.
        part.health = std::max(0.0f, static_cast<float>(part.health - damage));
        if (part.health <= 0.0f)
            part.alive = false;
        const float* thresholds = turretThreshold[static_cast<uint32_t>(hitKind)];
        for (uint32_t j = 0; j < kSlots; ++j) {
            // Each present turret not yet destroyed goes once the part's health is at or below its
            // threshold: with threshold 50 and health 60, damage 15 leaves 45 and destroys it. The
            // turretDestroyed flag keeps a turret from being destroyed twice.
            if (part.turretPresent[j] && !part.turretDestroyed[j] && thresholds[j] >= part.health) {
                part.turrets[j].Destroy();
                part.turretDestroyed[j] = true;
            }
        }
        // Smoke starts on the first hit that finds a particle list and stays on; later hits change
        // neither the particle nor its place.
        if (damageParticleCount != 0 && !part.smoking) {
            part.smoking = true;
            part.smokeParticle = damageParticleList[RandomNumber::IntegerBelow(damageParticleCount) % damageParticleCount];
            const double dx = px - part.centreX;
            const double dy = py - part.centreY;
            const double c = std::cos(part.heading);
            const double s = std::sin(part.heading);
            // The hit's offset from the centre is turned by the heading into the place it would
            // have at heading 0: with heading pi/2 and a hit 10 to +x of the centre, smokeX is 0
            // and smokeY is 10.
            part.smokeX = dx * c - dy * s;
            part.smokeY = dx * s + dy * c;
        }
    }
    // Summed afresh even when no circle was found, so the total always matches the parts.
    health = head.health + tail.health;
    for (uint32_t u = 0; u < UnitCount(); ++u)
        health += units[u].health;
    if (health <= 0.0f) {
        PreDestroy();
        return true;
    }
    mode = Hit;
    StartImpactExplosion(px, py);
    return false;
}

// Uses the unit image whatever part was hit; the sound plays only when the explosion itself is on,
// and at the hit point.
void SnakeBoss::StartImpactExplosion(double px, double py) const
{
    if (!Usable(properties.impactExplosionOn, properties.impactExplosionIndex))
        return;
    weaponsservices::StartExplosion(properties.impactExplosionIndex, PartImage(PartKind::Unit), px, py, effectHeight,
        0.0, 0.0);
    if (Usable(properties.impactSoundOn, properties.impactSoundIndex))
        weaponsservices::PlayLocalizedSound(properties.impactSoundIndex, px, py);
}

SpriteImage* SnakeBoss::PartImage(PartKind kind) const
{
    if (images == nullptr)
        return nullptr;
    return kind == PartKind::Head ? images->head : kind == PartKind::Tail ? images->tail : images->unit;
}

// Clears every element of units, not only the first UnitCount, so no unit stays targetable.
void SnakeBoss::ReleaseTargets()
{
    head.alive = tail.alive = false;
    for (SnakeBossUnit& unit : units)
        unit.alive = false;
}

// Covers both sides and every slot, whether used or not.
void SnakeBoss::EndTentacles()
{
    for (Tentacle* group : {headTentacles, tailTentacles}) {
        for (uint32_t j = 0; j < kSlots; ++j) {
            group[j].state = Tentacle::kEnded;
            group[j].active = false;
        }
    }
}

// The dying phase runs only when some final explosion is on, since its end is what fires them;
// with none, Destroy follows at once and the mode moves straight to Destroyed. The pilot is
// updated last so it sees zero health and the new mode.
void SnakeBoss::PreDestroy()
{
    mode = Dying;
    health = 0.0f;
    // A homing shot holding any part lets go now, not when the slot is taken by the next snake.
    ReleaseTargets();
    StartInitialDeathExplosion();
    const bool dyingPhase = Usable(properties.headFinalExplosionOn, properties.headFinalExplosionIndex)
        || Usable(properties.unitFinalExplosionOn, properties.unitFinalExplosionIndex)
        || Usable(properties.tailFinalExplosionOn, properties.tailFinalExplosionIndex);
    if (dyingPhase) {
        const double now = weaponsservices::Now();
        dyingStart = now;
        dyingEnd = now + properties.dyingDuration;
        dyingFraction = 0.0;
        // With this start, DyingStep fires its first bursts only once more than 0.2 s have passed.
        nextDyingExplosionTime = now;
        if (DistortionList::distortionList != nullptr)
            (void)DistortionList::distortionList->StartDistortion(properties.dyingDistortion, head.centreX,
                head.centreY, false, nullptr, nullptr, nullptr);
    } else {
        Destroy();
    }
    UpdatePilotInteraction();
}

void SnakeBoss::StartInitialDeathExplosion() const
{
    const SnakeBossPropertiesResource& p = properties;
    Explode(p.headInitialExplosionOn, p.headInitialExplosionIndex, PartImage(PartKind::Head), head.centreX,
        head.centreY, effectHeight);
    // Unit initial explosions need unitExplodeAtCentre; head and tail ones depend only on their
    // own flag and index.
    if (UnitCount() != 0 && unitExplodeAtCentre) {
        for (uint32_t u = 0; u < UnitCount(); ++u)
            Explode(p.unitInitialExplosionOn, p.unitInitialExplosionIndex, PartImage(PartKind::Unit),
                units[u].centreX, units[u].centreY, effectHeight);
    }
    Explode(p.tailInitialExplosionOn, p.tailInitialExplosionIndex, PartImage(PartKind::Tail), tail.centreX,
        tail.centreY, effectHeight);
    PlayUnplaced(p.initialExplosionSoundOn, p.initialExplosionSoundIndex);
}

// Ends in Destroy once the clock passes dyingEnd. dyingFraction runs from 0 to 1 over the
// duration, and Update uses it to sink the flight height and Move to slow the snake outside
// centering: with a duration of 2 s, 0.5 s in gives 0.25. A zero duration gives 1.0 at once.
void SnakeBoss::DyingStep()
{
    const double now = weaponsservices::Now();
    if (now > dyingEnd) {
        Destroy();
        return;
    }
    dyingFraction = properties.dyingDuration > 0.0f ? (now - dyingStart) / properties.dyingDuration : 1.0;
    // Bursts come at most once every 0.2 s, however short the frames.
    if (!(now > nextDyingExplosionTime + 0.2))
        return;
    nextDyingExplosionTime = now + 0.2;
    // Each burst picks one circle at random below the record's capped count; if CirclePlace
    // refuses it, the part's centre is used. Only the index gates the explosion here.
    const auto burst = [this](PartKind kind, uint32_t unit, uint32_t count, uint32_t on, uint32_t index) {
        const SnakeBossUnit& part = Part(kind, unit);
        double bx = part.centreX;
        double by = part.centreY;
        if (count != 0) {
            const uint32_t i = RandomNumber::IntegerBelow(count);
            double cx = 0.0;
            double cy = 0.0;
            if (CirclePlace(kind, unit, i, &cx, &cy)) {
                bx = cx;
                by = cy;
            }
        }
        if (index != kNone)
            weaponsservices::StartExplosion(index, PartImage(kind), bx, by, effectHeight, 0.0, 0.0);
        (void)on;
    };
    const SnakeBossPropertiesResource& p = properties;
    burst(PartKind::Head, 0, std::min(p.headCircle.count, SnakeBossHeadCircles::kMostCounted), p.headDeathExplosionOn,
        p.headDeathExplosionIndex);
    for (uint32_t u = 0; u < UnitCount(); ++u)
        burst(PartKind::Unit, u, std::min(p.unitCircle.count, SnakeBossPartCircles::kMostCounted),
            p.unitDeathExplosionOn, p.unitDeathExplosionIndex);
    burst(PartKind::Tail, 0, std::min(p.tailCircle.count, SnakeBossPartCircles::kMostCounted), p.tailDeathExplosionOn,
        p.tailDeathExplosionIndex);
}

// Mode Destroyed lasts one Update, which sets Off; the next Update then ends the tentacles and
// clears active.
void SnakeBoss::Destroy()
{
    mode = Destroyed;
    health = 0.0f;
    ReleaseTargets();
    StartFinalDeathExplosion();
    for (uint32_t side = 0; side < 2; ++side) {
        const SnakeBossTentacleGroup& group = TentacleGroup(side);
        Tentacle* tentacles = Tentacles(side);
        for (uint32_t j = 0; j < kSlots; ++j) {
            // Only used tentacles marked to die with the boss are destroyed; the others remain.
            if (group.used[j] == 1 && tentacleDiesWithBoss[side][j])
                tentacles[j].Destroy();
        }
    }
    if (properties.goodiesOn == 1) {
        GoodyList* goodies = GoodyList::goodyList;
        for (uint32_t g = 0; g < SnakeBossPropertiesResource::kGoodies && goodies != nullptr; ++g) {
            if (properties.goodyUsed[g] != 1)
                continue;
            const uint32_t least = properties.goodyCountMin[g];
            // The count is drawn between the minimum and maximum inclusive: with minimum 2 and
            // maximum 5, the span is 4 and the modulo keeps the draw below it, giving 2 to 5. A
            // span of zero gives exactly the minimum.
            const auto span = static_cast<uint16_t>(properties.goodyCountMax[g] - least + 1);
            const auto drawn = static_cast<uint32_t>(span * RandomNumber::Fraction());
            const uint32_t count = least + (span != 0 ? drawn % span : 0);
            for (uint32_t n = 0; n < count; ++n) {
                // Goodies appear at the snake's driven point x, y, not at the head's centre; the
                // first refusal stops that goody type.
                if (!goodies->StartGoody(properties.goodyIndex[g], x, y, 32.0, true, nullptr))
                    break;
            }
        }
    }
    UpdatePilotInteraction();
    if (DistortionList::distortionList != nullptr)
        (void)DistortionList::distortionList->StartDistortion(properties.deathDistortion, head.centreX, head.centreY,
            false, nullptr, nullptr, nullptr);
}

void SnakeBoss::StartFinalDeathExplosion() const
{
    const SnakeBossPropertiesResource& p = properties;
    // Explosions at circles take the part's velocity, speed along its heading, so they drift on
    // with it; an explosion at the centre stays still.
    const auto atCircles = [this](PartKind kind, uint32_t unit, const auto& circles, bool atCentre, uint32_t index) {
        const SnakeBossUnit& part = Part(kind, unit);
        const double vx = speed * std::sin(part.heading);
        const double vy = speed * std::cos(part.heading);
        if (atCentre) {
            weaponsservices::StartExplosion(index, PartImage(kind), part.centreX, part.centreY, effectHeight, 0.0,
                0.0);
            return;
        }
        // Every slot is checked for its explode flag, whatever the record's count or used flags
        // say.
        for (uint32_t i = 0; i < circles.kSlots; ++i) {
            if (circles.explode[i] != 1)
                continue;
            double cx = 0.0;
            double cy = 0.0;
            PartPoint(part, circles.x[i], circles.y[i], &cx, &cy);
            weaponsservices::StartExplosion(index, PartImage(kind), cx, cy, effectHeight, vx, vy);
        }
    };
    if (Usable(p.headDeathExplosionOn, p.headDeathExplosionIndex))
        atCircles(PartKind::Head, 0, p.headCircle, headExplodeAtCentre, p.headDeathExplosionIndex);
    if (Usable(p.unitDeathExplosionOn, p.unitDeathExplosionIndex)) {
        for (uint32_t u = 0; u < UnitCount(); ++u)
            atCircles(PartKind::Unit, u, p.unitCircle, unitExplodeAtCentre, p.unitDeathExplosionIndex);
    }
    if (Usable(p.tailDeathExplosionOn, p.tailDeathExplosionIndex))
        atCircles(PartKind::Tail, 0, p.tailCircle, tailExplodeAtCentre, p.tailDeathExplosionIndex);
    // Final explosions follow the death ones, one at each part's centre.
    Explode(p.headFinalExplosionOn, p.headFinalExplosionIndex, PartImage(PartKind::Head), head.centreX, head.centreY,
        effectHeight);
    for (uint32_t u = 0; u < UnitCount(); ++u)
        Explode(p.unitFinalExplosionOn, p.unitFinalExplosionIndex, PartImage(PartKind::Unit), units[u].centreX,
            units[u].centreY, effectHeight);
    Explode(p.tailFinalExplosionOn, p.tailFinalExplosionIndex, PartImage(PartKind::Tail), tail.centreX, tail.centreY,
        effectHeight);
    PlayUnplaced(p.finalExplosionSoundOn, p.finalExplosionSoundIndex);
}
