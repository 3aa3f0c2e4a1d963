// The connection check of the started program with play installed: every hook connected after start-up, and one
// installation taken from a table named as the one gap until it is back.
#include "screens/ConnectionCheck.h"

#include "effects/Collisions.h"
#include "game/CombatFamilies.h"
#include "game/PlayFamilies.h"
#include "platform/MWindow.h"
#include "shell/SavedGameManager.h"
#include "weapons/MissileTargeting.h"

#include "LogCapture.h"
#include "StartedProgram.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The gaps the check logged, each as "Not connected: ...".
std::vector<std::string> LoggedGaps(const std::string& log)
{
    std::vector<std::string> gaps;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t at = line.find("Not connected: ");
        if (at != std::string::npos)
            gaps.push_back(line.substr(at));
    }
    return gaps;
}

// A hook whose owner offers no way to read it or to install it again: its installation as it stands now, put back
// later through the slot the check reads, or taken away there.
class SlotHold {
public:
    SlotHold(std::span<const HookSlot> list, const char* name)
    {
        for (const HookSlot& slot : list) {
            if (std::strcmp(slot.name, name) == 0)
                address = const_cast<void*>(slot.address);
        }
        if (address != nullptr)
            std::memcpy(&held, address, sizeof held);
    }
    [[nodiscard]] bool Found() const { return address != nullptr; }
    void Take() const { std::memset(address, 0, sizeof held); }
    void PutBack() const { std::memcpy(address, &held, sizeof held); }

private:
    void* address = nullptr;
    uintptr_t held = 0;
};

TEST(ConnectionCheck, OneInstallationTakenFromATableIsNamedAsTheOneGapUntilItIsBack)
{
    ASSERT_TRUE(flowtest::StartProgram());
    ASSERT_EQ(ConnectionCheck::Unconnected(ConnectionCheck::Point::StartUp), std::vector<std::string>{});

    const SlotHold windowHook(MWindow::HookList(), "eventReceived");
    const SlotHold airBarrierTargets(MissileTargets::HookList(), "sources[airBarriers]");
    ASSERT_TRUE(windowHook.Found() && airBarrierTargets.Found());
    const auto fleetReader = SavedGameManager::fleetReader;
    const auto controlledPlane = MissileTargets::controlledPlane;
    const PlayFamily weather = *PlayFamilies::Find(PlayFamilyId::weather);
    const CombatFamily goodies = *CombatFamilies::Find(Collisions::kGoody);
    struct Case {
        const char* gap;
        std::function<void()> take;
        std::function<void()> putBack;
    };
    const Case cases[] = {
        {"MWindow.eventReceived", [&] { windowHook.Take(); }, [&] { windowHook.PutBack(); }},
        {"SavedGameManager.fleetReader", [] { SavedGameManager::fleetReader = nullptr; },
            [&] { SavedGameManager::fleetReader = fleetReader; }},
        {"MissileTargets.controlledPlane", [] { MissileTargets::controlledPlane = nullptr; },
            [&] { MissileTargets::controlledPlane = controlledPlane; }},
        {"MissileTargets.sources[airBarriers]", [&] { MissileTargets::Unregister(MissileTargetRank::airBarriers); },
            [&] { airBarrierTargets.PutBack(); }},
        {"PlayFamilies.weather", [] { PlayFamilies::Unregister(PlayFamilyId::weather); },
            [&] { ASSERT_TRUE(PlayFamilies::Register(weather)); }},
        {"CombatFamilies.goody", [] { CombatFamilies::Unregister(Collisions::kGoody); },
            [&] { ASSERT_TRUE(CombatFamilies::Register(Collisions::kGoody, goodies)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        c.take();
        {
            LogCapture log;
            ASSERT_TRUE(log.IsCapturing());
            EXPECT_EQ(ConnectionCheck::Run(ConnectionCheck::Point::StartUp), 1u);
            EXPECT_EQ(LoggedGaps(log.Text()), std::vector<std::string>{std::string("Not connected: ") + c.gap + "."});
        }
        c.putBack();
        EXPECT_EQ(ConnectionCheck::Unconnected(ConnectionCheck::Point::StartUp), std::vector<std::string>{});
    }
}

} // namespace
