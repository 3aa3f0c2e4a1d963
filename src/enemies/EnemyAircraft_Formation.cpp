// The enemy aircraft's formations: founding, joining, the hand-down of the leader's state along the chain, the
// member's steering to its slot and the break-ups.
#include "enemies/EnemyAircraft.h"

#include "enemies/FormationDefinitions.h"
#include "foundation/RandomNumber.h"
#include "weapons/WeaponsServices.h"

#include <algorithm>
#include <cmath>

using namespace enemyflight;

namespace {

// Speed, heading and the four turn values of a handed-down state.
void SteeringFromState(const double state[8], double steering[6])
{
    // The handed-down state holds x, y, speed, heading and four turn values. The steering takes
    // entries 2 to 7.
    for (uint32_t i = 0; i < 6; ++i)
        steering[i] = state[i + 2];
}

} // namespace

void EnemyAircraft::SetFormationLeader()
{
    // The slot count starts at 1 for the leader itself, and the leader is its own `leadAircraft`.
    // The formation row is chosen at random.
    isFormationLeader = isInFormation = true;
    formationIndex = RandomNumber::IntegerBelow(FormationDefinitions::kCount) % FormationDefinitions::kCount;
    formationSlotCount = 1;
    isFormationFull = false;
    previousAircraft = nextAircraft = lastAircraft = nullptr;
    leadAircraft = this;
    leaderDeltaX = leaderDeltaY = formationSpeed = 0.0;
    std::fill(std::begin(leaderState), std::end(leaderState), 0.0);
    std::fill(std::begin(formationSteering), std::end(formationSteering), 0.0);
    behavior = Cruise;
}

void EnemyAircraft::AddAircraftToFormation(EnemyAircraft* member)
{
    if (member == nullptr || member == this || !isFormationLeader || isFormationFull)
        return;
    const FormationDefinitions::Formation& row = FormationDefinitions::Row(formationIndex);
    const uint32_t c = formationSlotCount;
    // Slot 0 belongs to the leader. With `row.count` 4, members take points 1, 2 and 3, and the
    // third marks the formation full.
    if (c >= static_cast<uint32_t>(row.count)) {
        isFormationFull = true;
        return;
    }
    // Slot offsets are in units of the leader's bounding radius.
    const double slotX = row.points[c][0] * boundingRadius;
    const double slotY = row.points[c][1] * boundingRadius;
    formationSlotCount = c + 1;
    if (formationSlotCount >= static_cast<uint32_t>(row.count))
        isFormationFull = true;

    member->isFormationLeader = false;
    member->isInFormation = true;
    member->previousAircraft = member->nextAircraft = member->lastAircraft = nullptr;
    member->leadAircraft = this;
    member->behavior = FormationMember;
    // Members are appended at the tail. The first member links straight to the leader.
    if (lastAircraft != nullptr) {
        lastAircraft->nextAircraft = member;
        member->previousAircraft = lastAircraft;
    } else {
        nextAircraft = member;
        member->previousAircraft = this;
    }
    lastAircraft = member;
    member->leaderDeltaX = slotX;
    member->leaderDeltaY = slotY;
    // The member starts from a copy of the leader's `leaderState` and takes its speed from entry
    // 2.
    std::copy(std::begin(leaderState), std::end(leaderState), member->leaderState);
    SteeringFromState(member->leaderState, member->formationSteering);
    member->formationSpeed = member->leaderState[2];
    // Placed at random within eight of its own bounding radii of the leader, not on its slot. The
    // steering brings it in.
    const double spread = 8.0 * member->boundingRadius;
    const double offsetX = RandomNumber::Range(-spread, spread);
    const double offsetY = RandomNumber::Range(-spread, spread);
    member->x = x + offsetX;
    member->y = y + offsetY;
}

// The leader writes its live state to the aircraft behind it, and every member passes on what it
// received. Each member therefore steers by the leader's state, not by the one ahead.
void EnemyAircraft::HandDownFormationState()
{
    if (!isInFormation)
        return;
    EnemyAircraft* next = nextAircraft;
    if (next == nullptr) {
        // A leader with nobody behind it breaks the formation.
        if (isFormationLeader && leadAircraft == this)
            BreakFormation();
        return;
    }
    if (isFormationLeader) {
        const double own[8] = {x, y, speed, heading, maximumTurnRate, angularAcceleration, turnRampTime,
            turnBrakingAngle};
        std::copy(std::begin(own), std::end(own), next->leaderState);
    } else {
        std::copy(std::begin(leaderState), std::end(leaderState), next->leaderState);
    }
    // A zero `formationSpeed` marks a member that has not yet been given steering. It is seeded
    // once, here.
    if (next->formationSpeed == 0.0) {
        SteeringFromState(next->leaderState, next->formationSteering);
        next->formationSpeed = next->leaderState[2];
    }
}

void EnemyAircraft::UpdateFormationMember(double, double step)
{
    // With no lead, the member leaves through the leader-break path. If it is its own lead, or the
    // lead is inactive, the chain from here breaks.
    if (leadAircraft == nullptr) {
        BreakFormationLeader(false);
        return;
    }
    if (leadAircraft == this || !leadAircraft->active) {
        BreakFormation();
        return;
    }
    SteeringFromState(leaderState, formationSteering);
    const double referenceX = leaderState[0];
    const double referenceY = leaderState[1];
    const double referenceSpeed = leaderState[2];
    const double referenceHeading = leaderState[3];
    const double c = std::cos(referenceHeading);
    const double s = std::sin(referenceHeading);
    // The slot offset is turned by the reference heading. At heading 0 the slot is simply
    // (reference + delta).
    const double slotX = referenceX + leaderDeltaX * c + leaderDeltaY * s;
    const double slotY = referenceY - leaderDeltaX * s + leaderDeltaY * c;
    targetPointX = slotX;
    targetPointY = slotY;
    // The distance to the slot in the reference frame. A positive `along` means the member is
    // ahead of its slot.
    const double across = c * (x - slotX) - s * (y - slotY);
    const double along = s * (x - slotX) + c * (y - slotY);
    const double d2 = across * across + along * along;
    const double gap = std::fabs(WrapHalfTurn(WrapFullTurn(std::fmod(heading, kFullTurn))
        - WrapFullTurn(std::fmod(referenceHeading, kFullTurn))));
    const double toSlot = Bearing(x, y, slotX, slotY);
    // Speeds up with the squared distance, capped at 1.5×. At 128 units away, d2 = 16384 would
    // give 2×, so the cap of 1.5× applies.
    const double catchUp = std::min(referenceSpeed * (1.0 + d2 / 16384.0), 1.5 * referenceSpeed);
    const auto blend = [&](double w) {
        const double e1 = WrapHalfTurn(toSlot - heading);
        const double e2 = WrapHalfTurn(referenceHeading - heading);
        return heading + w * e1 + (1.0 - w) * e2;
    };
    double wantedSpeed = catchUp;
    // More than 45° off the reference heading, or more than 128 ahead, it heads straight for the
    // slot. Behind the slot, the pull toward it is complete at 32 units. Ahead of it, the pull is
    // complete at 128 units, and it slows toward 0.5× the reference speed.
    if (gap > kPi / 4.0 || along > 128.0) {
        targetBearing = toSlot;
    } else if (along < 0.0) {
        targetBearing = blend(std::min(d2 / 1024.0, 1.0));
    } else {
        targetBearing = blend(std::min(d2 / 16384.0, 1.0));
        wantedSpeed = std::max(referenceSpeed * 0.9 * (1.0 - along / 256.0), 0.5 * referenceSpeed);
    }
    formationTargetSpeed = wantedSpeed;
    // The speed changes by at most `step` × the reference speed per call. A step of 0.1 moves it
    // 10% of the reference speed.
    const double most = step * std::fabs(referenceSpeed);
    formationSpeed += std::clamp(formationTargetSpeed - formationSpeed, -most, most);
}

void EnemyAircraft::BreakFormation()
{
    // Down the chain from here, iteratively: each one left behind breaks the same way.
    EnemyAircraft* current = this;
    // Cuts the link from the aircraft ahead, so the chain ahead ends there.
    if (previousAircraft != nullptr && previousAircraft->nextAircraft == this)
        previousAircraft->nextAircraft = nullptr;
    while (current != nullptr) {
        // An aircraft linked to itself ends the walk.
        EnemyAircraft* behind = current->nextAircraft != current ? current->nextAircraft : nullptr;
        current->isFormationLeader = current->isInFormation = false;
        current->formationSlotCount = 0;
        current->behavior = Cruise;
        current->StartEvasiveManeuver();
        // A member flying faster in formation than its own speed keeps the difference as a push
        // along its heading.
        if (current->formationSpeed > current->speed)
            current->push.Replace(current->formationSpeed - current->speed, current->heading);
        current->previousAircraft = current->nextAircraft = current->leadAircraft = current->lastAircraft = nullptr;
        current = behind;
    }
}

void EnemyAircraft::BreakFormationLeader(bool force)
{
    const uint32_t r = RandomNumber::IntegerBelow(10);
    // One call in ten, or any forced call, breaks the whole formation from its lead.
    if (r == 0 || force) {
        if (leadAircraft != nullptr)
            leadAircraft->BreakFormation();
        else if (!isFormationLeader && previousAircraft != nullptr)
            previousAircraft->BreakFormationLeader(true);
        else
            BreakFormation();
        return;
    }
    // The aircraft behind takes over the rest of the chain. Its followers keep the slots they had, measured from
    // the formation's first leader, so the promoted leader takes nobody more: a newcomer's slot would be measured
    // from the promoted one and fall on its followers.
    const EnemyAircraft* formerLeader = leadAircraft != nullptr ? leadAircraft : this;
    const auto handOver = [formerLeader](EnemyAircraft* next) {
        next->previousAircraft = nullptr;
        if (next->nextAircraft != nullptr) {
            next->isFormationLeader = true;
            next->leadAircraft = next;
            next->formationIndex = formerLeader->formationIndex;
            next->formationSlotCount = formerLeader->formationSlotCount;
            next->isFormationFull = true;
            EnemyAircraft* tail = next;
            // The walk stops at the chain's end, or if it comes back round to the new leader.
            for (EnemyAircraft* behind = next->nextAircraft; behind != nullptr && behind != next;
                 behind = behind->nextAircraft) {
                behind->leadAircraft = next;
                tail = behind;
            }
            next->lastAircraft = tail;
        } else {
            // A single follower has nobody to lead, so it simply leaves.
            next->isInFormation = false;
            next->leadAircraft = nullptr;
        }
        next->behavior = Cruise;
        next->StartEvasiveManeuver();
    };
    // The head of the chain hands the rest on and leaves. With nobody behind, the formation just
    // breaks.
    if (isFormationLeader || previousAircraft == nullptr) {
        if (nextAircraft == nullptr) {
            BreakFormation();
            return;
        }
        handOver(nextAircraft);
        isFormationLeader = false;
        isInFormation = false;
        previousAircraft = nextAircraft = leadAircraft = lastAircraft = nullptr;
        return;
    }
    // A middle member splits the chain: those behind are handed on, and the one ahead becomes the
    // end of the front part.
    EnemyAircraft* ahead = previousAircraft;
    if (nextAircraft != nullptr) {
        handOver(nextAircraft);
        isFormationLeader = false;
        nextAircraft = nullptr;
    } else {
        isFormationLeader = isInFormation = false;
    }
    ahead->nextAircraft = nullptr;
    // A leader left alone stops leading. Otherwise the front part learns its new last aircraft.
    if (ahead->isFormationLeader) {
        ahead->isFormationLeader = false;
        ahead->previousAircraft = nullptr;
    } else {
        ahead->SetLastAircraft(ahead);
    }
    previousAircraft = nullptr;
    isInFormation = false;
    leadAircraft = lastAircraft = nullptr;
}

// Sets the lead for this aircraft and those behind it. The walk stops at the end, at this aircraft
// again, or at the lead itself.
void EnemyAircraft::SetLeadAircraft(EnemyAircraft* lead)
{
    if (lead == this)
        return;
    leadAircraft = lead;
    for (EnemyAircraft* next = nextAircraft; next != nullptr && next != this && next != lead; next = next->nextAircraft)
        next->leadAircraft = lead;
}

// The same walk toward the front, setting `lastAircraft`.
void EnemyAircraft::SetLastAircraft(EnemyAircraft* last)
{
    lastAircraft = last;
    for (EnemyAircraft* previous = previousAircraft; previous != nullptr && previous != this && previous != last;
         previous = previous->previousAircraft)
        previous->lastAircraft = last;
}

// Splices this aircraft out and links its neighbours to each other. Unlike `BreakFormation`, no
// evasive manoeuvre starts and no other member's behaviour changes.
void EnemyAircraft::LeaveFormationQuietly()
{
    if (previousAircraft != nullptr && previousAircraft->nextAircraft == this)
        previousAircraft->nextAircraft = nextAircraft;
    if (nextAircraft != nullptr && nextAircraft->previousAircraft == this)
        nextAircraft->previousAircraft = previousAircraft;
    isFormationLeader = isInFormation = false;
    previousAircraft = nextAircraft = lastAircraft = leadAircraft = nullptr;
}
