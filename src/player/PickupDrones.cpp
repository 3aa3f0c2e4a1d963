// Goodies and teleporters described to the drone player.
#include "player/PickupDrones.h"

#include "audio/SoundLoops.h"
#include "player/GoodyList.h"
#include "player/TeleporterList.h"

namespace {

// It fills the drone player's description from the members that goodies and teleporters both have.
// The element's state becomes the mode, and the drone counts as in use only when loopingSoundUsed
// is 1.
template <typename Element>
DroneSourceFamily::Object Describe(const Element& element)
{
    DroneSourceFamily::Object object;
    object.active = element.active;
    object.mode = element.state;
    object.x = element.x;
    object.y = element.y;
    object.slot = element.slotIndex;
    object.droneInUse = element.properties.loopingSoundUsed == 1;
    object.category = element.properties.loopingSoundIndex;
    return object;
}

template <typename List>
bool PoolSetUp(const List* list)
{
    return list != nullptr && list->IsReady();
}

template <typename List>
void VisitPool(const List* list, DroneSourceFamily::Visitor visitor, void* context)
{
    if (!PoolSetUp(list))
        return;
    // The walk follows the pool's linked nodes and stops early as soon as the visitor returns
    // false.
    for (const auto* node = list->Head(); node != nullptr; node = node->Next()) {
        if (!visitor(context, Describe(node->element)))
            return;
    }
}

template <typename List>
bool PoolSlot(const List* list, uint32_t slot, DroneSourceFamily::Object* object)
{
    // A pool that is not set up, or has no slots, yields false and leaves *object untouched.
    if (!PoolSetUp(list) || list->Allocated() == 0)
        return false;
    // A slot past the end is clamped to the last slot. For example, with 20 slots allocated, slot
    // 25 reads slot 19.
    const auto index = static_cast<uint16_t>(slot < list->Allocated() ? slot : list->Allocated() - 1);
    *object = Describe(*list->GetObject(index));
    return true;
}

// These two objects live at namespace scope for the whole run, because their addresses are handed
// to the drone player.
GoodyDrones goodyDrones;
TeleporterDrones teleporterDrones;

} // namespace

bool GoodyDrones::IsSetUp() const
{
    return PoolSetUp(GoodyList::goodyList);
}

void GoodyDrones::VisitActiveObjects(Visitor visitor, void* context) const
{
    VisitPool(GoodyList::goodyList, visitor, context);
}

bool GoodyDrones::GetObjectInSlot(uint32_t slot, Object* object) const
{
    return PoolSlot(GoodyList::goodyList, slot, object);
}

bool TeleporterDrones::IsSetUp() const
{
    return PoolSetUp(TeleporterList::teleporterList);
}

void TeleporterDrones::VisitActiveObjects(Visitor visitor, void* context) const
{
    VisitPool(TeleporterList::teleporterList, visitor, context);
}

bool TeleporterDrones::GetObjectInSlot(uint32_t slot, Object* object) const
{
    return PoolSlot(TeleporterList::teleporterList, slot, object);
}

void RegisterPickupDrones()
{
    // Without a drone player nothing is registered. The results of both registrations are ignored.
    if (SoundLoops::soundLoops == nullptr)
        return;
    (void)SoundLoops::soundLoops->RegisterSourceFamily(SoundLoopsSourceType::Goody, &goodyDrones);
    (void)SoundLoops::soundLoops->RegisterSourceFamily(SoundLoopsSourceType::Teleporter, &teleporterDrones);
}
