// The whole-level pilot.
#include "Autopilot.h"

#include "enemies/EnemyAircraftList.h"
#include "enemies/EnemyHelicopterList.h"
#include "enemies/EnemyRogueList.h"
#include "game/LevelStageMachine.h"
#include "player/Carrier.h"
#include "player/Goody.h"
#include "player/GoodyList.h"
#include "player/PlayerAircraft.h"
#include "player/PlayerAircraftList.h"
#include "shell/GameControl.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kPi = 3.141592653589793;
// Within this angle of the bearing the plane flies straight rather than weaving about it.
constexpr double kDeadBand = 0.04;
// The fire cone and reach, and the cone kept clear of components (a component takes three hits).
constexpr double kFireCone = 0.2;
constexpr double kFireReach = 520.0;
constexpr double kSpareCone = 0.4;
constexpr double kSpareReach = 320.0;
// An enemy nearer than this is fought before anything but the landing.
constexpr double kDefenceReach = 380.0;
// Below this share of a full tank the plane goes home to land.
constexpr double kLowFuel = 0.25;
// Steps of trying one end of the deck before the other.
constexpr uint64_t kLandingTry = 2500;

struct Point {
    double x = 0.0, y = 0.0;
};

double Wrap(double angle)
{
    while (angle > kPi)
        angle -= 2.0 * kPi;
    while (angle <= -kPi)
        angle += 2.0 * kPi;
    return angle;
}

// Headings run clockwise from +y: the bearing of a point seen from another.
double Bearing(Point from, Point to)
{
    return std::atan2(to.x - from.x, to.y - from.y);
}

double Distance(Point a, Point b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The approach to `goal` along `direction` (a unit vector): a point behind the goal on that line, nearer it the
// nearer the plane is, so the plane curves in and crosses the goal heading along the line.
Point Approach(Point plane, Point goal, Point direction, double reach)
{
    const double back = std::min(0.7 * Distance(plane, goal), reach);
    return {goal.x - direction.x * back, goal.y - direction.y * back};
}

template <typename List, typename Visit>
void EachActive(List* list, Visit visit)
{
    if (list == nullptr || !list->IsInitialized())
        return;
    for (uint16_t slot = 0; slot < list->Allocated(); ++slot) {
        auto* object = list->GetObject(slot);
        if (object != nullptr && object->active)
            visit(*object);
    }
}

// Every enemy in the air that can be shot: aircraft, helicopters and rogues in flight.
template <typename Visit>
void EachEnemy(Visit visit)
{
    EachActive(EnemyAircraftList::enemyAircraftList, [&](const EnemyAircraft& unit) {
        if (unit.mode == EnemyAircraft::Flying)
            visit(Point {unit.x, unit.y});
    });
    EachActive(EnemyHelicopterList::enemyHelicopterList, [&](const EnemyHelicopter& unit) {
        if (unit.mode == 1)
            visit(Point {unit.x, unit.y});
    });
    EachActive(EnemyRogueList::enemyRogueList, [&](const EnemyRogue& unit) {
        if (unit.mode == 1)
            visit(Point {unit.x, unit.y});
    });
}

// Components still loose on the field (not yet drawn home by the carrier).
template <typename Visit>
void EachLooseComponent(Visit visit)
{
    EachActive(GoodyList::goodyList, [&](const Goody& goody) {
        if (goody.state == Goody::kActive && goody.properties.timeMachineComponent == 1 && !goody.returning)
            visit(Point {goody.x, goody.y});
    });
}

} // namespace

InputCommands Autopilot::Steer()
{
    ++steps;
    InputCommands commands;
    aim = Aim::none;
    const PlayerAircraftList* planes = PlayerAircraftList::playerAircraftList;
    const PlayerAircraft* plane = planes != nullptr ? planes->GetControlledAircraft() : nullptr;
    const Carrier* carrier = Carrier::carrier;
    const uint32_t stage = levelStageMachine.gameLevelMode;
    if (plane == nullptr || !plane->active || plane->mode != PlayerAircraft::kFlying || plane->automaticControl
        || stage >= kWarpStart) {
        ++stepsAiming[static_cast<uint32_t>(aim)];
        return commands;
    }
    const Point me {plane->x, plane->y};
    const double heading = plane->heading;
    const bool carrierUp = carrier != nullptr && carrier->active;
    const Point deck = carrierUp ? Point {carrier->x, carrier->y} : me;
    const GameControl& game = *GameControl::gameControl;

    Point target = deck;
    const bool lowFuel = plane->maximumFuel > 0.0F && plane->fuel < kLowFuel * plane->maximumFuel;
    bool nearestComponentFound = false;
    Point component;
    if (game.componentsCollected < game.gameLevel.componentsRequired) {
        double best = std::numeric_limits<double>::max();
        EachLooseComponent([&](Point at) {
            const double d = Distance(me, at);
            if (d < best) {
                best = d;
                component = at;
                nearestComponentFound = true;
            }
        });
    }
    double nearestEnemy = std::numeric_limits<double>::max();
    Point enemy;
    EachEnemy([&](Point at) {
        const double d = Distance(me, at);
        if (d < nearestEnemy) {
            nearestEnemy = d;
            enemy = at;
        }
    });

    if (carrierUp && (stage >= kLandingCall || (lowFuel && stage < kEscortCall))) {
        // Down the carrier's axis onto the middle of a capture area, led by the carrier's own motion: from astern,
        // and after a long try without a capture (something in the way, a barrier or flak) from ahead, and so on.
        aim = Aim::land;
        if (++landingSteps % kLandingTry == 0)
            fromAhead = !fromAhead;
        const double sign = fromAhead ? -1.0 : 1.0;
        const Point along {sign * carrier->sinHeading, sign * carrier->cosHeading};
        const double wanted = fromAhead ? carrier->heading + kPi : carrier->heading;
        const double middle = fromAhead ? 0.5 * (carrier->frontCaptureNear + carrier->frontCaptureFar)
                                        : 0.5 * (carrier->rearCaptureNear + carrier->rearCaptureFar);
        const double lead = plane->speed > 0.0F ? Distance(me, deck) / plane->speed : 0.0;
        const Point goal {carrier->WorldX(carrier->deckX, middle) + carrier->velocityX * lead,
                          carrier->WorldY(carrier->deckX, middle) + carrier->velocityY * lead};
        const Point outside {goal.x - along.x * 450.0, goal.y - along.y * 450.0};
        // Close to the goal but across the axis, or past it: out and in again rather than circling the goal. Near it
        // and flying the wrong way along the axis (after a launch from the other end, say): on out to where there is
        // room to turn, or the approach point would lie beside the plane and it would circle there.
        const double across = std::fabs(Wrap(heading - wanted));
        const double past = (me.x - goal.x) * along.x + (me.y - goal.y) * along.y;
        const double distance = Distance(me, goal);
        if (distance < 220.0 && across > 0.6 && across < kPi - 0.6)
            target = outside;
        else if (past > 0.0 && past < 220.0 && across < 0.6)
            target = outside;
        else if (distance < 500.0 && across > 0.5 * kPi + 0.3)
            target = {goal.x - along.x * 700.0, goal.y - along.y * 700.0};
        else
            target = Approach(me, goal, along, 500.0);
    } else if (nearestEnemy < kDefenceReach) {
        aim = Aim::enemy;
        target = enemy;
    } else if (nearestComponentFound) {
        // From the far side of the component, straight through it towards the carrier.
        aim = Aim::component;
        const double d = std::max(Distance(component, deck), 1.0);
        const Point home {(deck.x - component.x) / d, (deck.y - component.y) / d};
        target = Approach(me, component, home, 250.0);
    } else if (stage >= kEscortCall && nearestEnemy > 700.0) {
        aim = Aim::escort;
        target = deck;
    } else if (nearestEnemy < std::numeric_limits<double>::max()) {
        aim = Aim::enemy;
        target = enemy;
    } else {
        aim = Aim::carrier;
        target = deck;
    }
    ++stepsAiming[static_cast<uint32_t>(aim)];

    const double off = Wrap(Bearing(me, target) - heading);
    if (off > kDeadBand)
        commands.turn = 1.0;
    else if (off < -kDeadBand)
        commands.turn = -1.0;
    // The afterburner on long legs while the tank allows; never on the way to the deck.
    commands.thrust = aim != Aim::land && !lowFuel && Distance(me, target) > 900.0 ? 1.0 : 0.0;

    bool enemyAhead = false;
    EachEnemy([&](Point at) {
        if (Distance(me, at) < kFireReach && std::fabs(Wrap(Bearing(me, at) - heading)) < kFireCone)
            enemyAhead = true;
    });
    bool componentAhead = false;
    EachActive(GoodyList::goodyList, [&](const Goody& goody) {
        const Point at {goody.x, goody.y};
        if (goody.properties.timeMachineComponent == 1 && Distance(me, at) < kSpareReach
            && std::fabs(Wrap(Bearing(me, at) - heading)) < kSpareCone)
            componentAhead = true;
    });
    // Bursts: the trigger pulled for five steps in ten, as a gun that fires once per pull needs.
    commands.firePrimary = enemyAhead && !componentAhead && aim != Aim::land && steps % 10 < 5;
    return commands;
}
