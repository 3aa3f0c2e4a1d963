// The search for missile targets over every family that offers them.
#include "weapons/MissileTargeting.h"

#include "weapons/Projectile.h"
#include "weapons/ProjectileList.h"

// One slot per rank, null while no family is registered; FindNearest visits them in rank order.
MissileTargetSource MissileTargets::sources[static_cast<uint32_t>(MissileTargetRank::count)] = {};

namespace {

// The projectile kind value that marks a missile, the same `kind == 2` that Projectile switches
// on.
constexpr uint32_t kMissileKind = 2;
// Larger than any squared distance a missile can acquire.
constexpr double kNoCandidate = 1.0e12;

// The state threaded through every source as the `void*` context, so one search spans all families
// without allocation.
struct Search {
    const Projectile* missile = nullptr;
    double best = kNoCandidate;
    bool found = false;
    MissileTargetCandidate candidate;
};

// The visitor handed to each source. It keeps the candidate with the smallest squared distance
// that the missile accepts. The strict `<` keeps the first of two equal distances, which gives the
// rank order its tie rule.
void Consider(void* context, const MissileTargetCandidate& candidate)
{
    Search& search = *static_cast<Search*>(context);
    double distance = 0.0;
    if (!search.missile->IsTargetAcquireable(candidate.testX, candidate.testY, &distance))
        return;
    if (distance < search.best) {
        search.best = distance;
        search.candidate = candidate;
        search.found = true;
    }
}

} // namespace

bool MissileTargets::Register(MissileTargetRank rank, MissileTargetSource source)
{
    const auto index = static_cast<uint32_t>(rank);
    // An out-of-range rank or a rank that is already taken is refused, and the existing source
    // stays.
    if (index >= static_cast<uint32_t>(MissileTargetRank::count) || sources[index] != nullptr)
        return false;
    sources[index] = source;
    return true;
}

void MissileTargets::Unregister(MissileTargetRank rank)
{
    const auto index = static_cast<uint32_t>(rank);
    if (index < static_cast<uint32_t>(MissileTargetRank::count))
        sources[index] = nullptr;
}

// Both hooks are reset along with every source.
void MissileTargets::Clear()
{
    for (MissileTargetSource& source : sources)
        source = nullptr;
    controlledPlane = nullptr;
    missileWarning = nullptr;
}

bool MissileTargets::FindNearest(const Projectile& missile, MissileTargetCandidate* best)
{
    Search search;
    search.missile = &missile;
    // Null slots are skipped; every registered source adds its candidates to the same search.
    for (MissileTargetSource source : sources) {
        if (source != nullptr)
            source(&search, Consider);
    }
    // `*best` is written only when some candidate was accepted and is otherwise left as it was.
    if (search.found)
        *best = search.candidate;
    return search.found;
}

std::span<const HookSlot> MissileTargets::HookList()
{
// Builds a slot named like "sources[enemyAircraft]" that points at that rank's entry in `sources`.
#define KESTROVA_TARGET_SOURCE(rank) HookSlot{"sources[" #rank "]", &sources[static_cast<uint32_t>(MissileTargetRank::rank)]}
    static constexpr HookSlot list[] = {
        KESTROVA_STATIC_HOOK(MissileTargets, controlledPlane),
        KESTROVA_STATIC_HOOK(MissileTargets, missileWarning),
        KESTROVA_TARGET_SOURCE(enemyAircraft),
        KESTROVA_TARGET_SOURCE(enemyHelicopters),
        KESTROVA_TARGET_SOURCE(enemyRogues),
        KESTROVA_TARGET_SOURCE(airBosses),
        KESTROVA_TARGET_SOURCE(groundBossTurrets),
        KESTROVA_TARGET_SOURCE(snakeBossTargets),
        KESTROVA_TARGET_SOURCE(airBarriers),
    };
#undef KESTROVA_TARGET_SOURCE
    // Fails the build when a rank is added to the enum without a line here.
    static_assert(std::size(list) == 2 + std::size(sources), "every rank's source is in the list");
    return list;
}

void UpdateProjectileTargetting()
{
    ProjectileList* list = ProjectileList::projectileList;
    bool incomingMissile = false;
    // With no list, or a list that is not initialized, the loop is skipped and the warning below
    // still receives false.
    if (list != nullptr && list->IsInitialized()) {
        const uint16_t used = list->ObjectCount();
        for (uint16_t index = 0; index < used; ++index) {
            Projectile* missile = list->GetProjectile(index);
            if (missile == nullptr || !missile->active)
                continue;
            // Missiles that are locked or ending, and every non-missile, take this branch. Only
            // enemy missiles among them raise the warning; an enemy missile still searching for a
            // target does not.
            if (!missile->IsNewTargetNeeded()) {
                if (missile->kind == kMissileKind
                    && (missile->owner == ProjectileOwner::EnemyFlier || missile->owner == ProjectileOwner::EnemyGround))
                    incomingMissile = true;
                continue;
            }
            MissileTargetCandidate target;
            // Any missile not owned by the player can only lock on the controlled plane, and the
            // plane is passed with a radius of 0.
            if (missile->owner != ProjectileOwner::Player) {
                if (MissileTargets::controlledPlane != nullptr && MissileTargets::controlledPlane(&target)
                    && missile->IsTargetAcquireable(target.testX, target.testY, nullptr))
                    missile->NewTargetAcquired(MissileTargetType::PlayerAircraft, target.active, target.acquireable,
                                               target.x, target.y, 0.0);
                continue;
            }
            // The player's missile takes the nearest acceptable target across all families.
            if (MissileTargets::FindNearest(*missile, &target))
                missile->NewTargetAcquired(MissileTargetType::Enemy, target.active, target.acquireable, target.x,
                                           target.y, target.radius);
        }
    }
    // Called once per pass whatever was found, so the warning clears as soon as no enemy missile
    // is in flight.
    if (MissileTargets::missileWarning != nullptr)
        MissileTargets::missileWarning(incomingMissile);
}
