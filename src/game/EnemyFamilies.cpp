// The enemy aircraft registered with play, and what they and the carrier learn of each other through the game.
#include "game/EnemyFamilies.h"

#include "game/PlayConnections.h"
#include "game/PlayFamilies.h"

#include "enemies/EnemyAircraftList.h"
#include "enemies/EnemyTargets.h"
#include "player/Carrier.h"
#include "player/CarrierConnections.h"
#include "player/PlayerAircraftList.h"

namespace {

// The controlled plane and the carrier as the enemy flyers see them.
class PlayEnemyTargets final : public EnemyTargets {
public:
    [[nodiscard]] Player GetPlayer() const override
    {
        const PlayerAircraftList* list = PlayerAircraftList::playerAircraftList;
        const PlayerAircraft* plane = list != nullptr ? list->GetControlledAircraft() : nullptr;
        Player player;
        if (plane == nullptr || !plane->active || plane->lost)
            return player;
        player.present = true;
        player.x = plane->x;
        player.y = plane->y;
        player.heading = plane->heading;
        player.velocityX = plane->velocityX;
        player.velocityY = plane->velocityY;
        return player;
    }

    [[nodiscard]] bool GetCarrier(Carrier* target) const override
    {
        if (!carrier.initialized)
            return false;
        target->active = &carrier.active;
        target->x = &carrier.x;
        target->y = &carrier.y;
        target->heading = &carrier.heading;
        target->area[0] = carrier.sizeRadius;
        target->area[1] = carrier.boundsMinX;
        target->area[2] = carrier.boundsMaxX;
        target->area[3] = carrier.boundsMinY;
        target->area[4] = carrier.boundsMaxY;
        return true;
    }
};

PlayEnemyTargets playEnemyTargets;

bool StartAircraft(uint32_t recordIndex, double x, double y, double heading)
{
    EnemyAircraft* started = nullptr;
    return enemyAircraftList.StartEnemyAircraft(recordIndex, x, y, heading, EnemyAircraftList::kStartAltitude,
                                                EnemyTargets::CurrentCarrier(), false, &started)
        && started != nullptr;
}

// The carrier's turrets aim at every active enemy aircraft; helicopters join when their family is connected.
void VisitTargets(void* context, CarrierConnections::TargetVisitor visit)
{
    EnemyAircraftList& list = enemyAircraftList;
    for (EnemyAircraft* aircraft = list.GetFirstActiveObject(); aircraft != nullptr;
         aircraft = list.GetNextActiveObject())
        visit(context, &aircraft->active, &aircraft->x, &aircraft->y);
}

// Aircraft whose record hides them stay off the radar and the indicator.
void AircraftMarks(MapMarks& marks)
{
    for (auto* node = enemyAircraftList.Head(); node != nullptr; node = node->Next()) {
        const EnemyAircraft& aircraft = node->element;
        if (!aircraft.active || aircraft.Properties().spareFlag2 == 1)
            continue;
        marks.Point(MapMarks::kEnemyAircraftIcon, aircraft.x, aircraft.y);
        marks.Candidate(MapMarks::kEnemyTarget, aircraft.x, aircraft.y, nullptr);
    }
}

} // namespace

void RegisterEnemyFamilies()
{
    PlayFamily aircraft;
    aircraft.id = PlayFamilyId::enemyAircraft;
    aircraft.emptyPool = [] { enemyAircraftList.RemoveAllAircraft(); };
    aircraft.update = [] { enemyAircraftList.UpdateAircraft(); };
    aircraft.draw = [](PlayDrawPlace, PlayDrawPass pass, const PlayView&) {
        if (pass == PlayDrawPass::Body)
            enemyAircraftList.DrawAircraft();
    };
    aircraft.count = [] { return static_cast<uint32_t>(enemyAircraftList.ActiveCount()); };
    aircraft.marks = AircraftMarks;
    (void)PlayFamilies::Register(aircraft);

    PlayConnections::enemies.startAircraft = StartAircraft;
    EnemyTargets::installed = &playEnemyTargets;
    CarrierConnections::anyEnemyActive = [] { return enemyAircraftList.ActiveCount() != 0; };
    CarrierConnections::visitTargets = VisitTargets;
}
