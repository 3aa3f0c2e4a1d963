// The controlled player aircraft as the carrier drives it.
#pragma once

#include "foundation/HookSlot.h"
#include "player/CarrierPlane.h"

class PlayerAircraft;

// Binds the carrier's view of a plane to the pool's controlled aircraft; Install points
// CarrierConnections::controlledPlane at it. Holds no state beyond the plane it is bound to. Main thread only.
class PlayerAircraftCarrierPlane : public CarrierPlane {
public:
    // The carrier's plane becomes the pool's controlled aircraft, or none while there is none.
    static void Install();
    // The view of the controlled aircraft, or null.
    static CarrierPlane* ControlledPlane();

    // Starts a plane's invincibility for `seconds` (0: its record's time); Install points it at the plane's own
    // rule, and tests of the carrier alone may leave it out.
    static inline void (*startInvincibility)(PlayerAircraft& plane, double seconds) = nullptr;

    [[nodiscard]] bool CanBeCarried() const override;
    [[nodiscard]] double X() const override;
    [[nodiscard]] double Y() const override;
    [[nodiscard]] double Heading() const override;
    [[nodiscard]] double CruiseSpeed() const override;
    [[nodiscard]] double ThrustFactor() const override;
    [[nodiscard]] double BaseHeight() const override;
    [[nodiscard]] bool TouchdownVoice(uint32_t* categoryIndex) const override;
    void SetPose(double x, double y, double heading) override;
    void SetHeight(double height) override;
    void SetAutomaticControl(bool automatic) override;
    void SetCarrierFade(double fade) override;
    void SetSmokeSuppressed(bool suppressed) override;
    void StartInvincibility(double seconds) override;

    PlayerAircraft* plane = nullptr;
};

// The list the connection check walks.
inline constexpr HookSlot kCarrierPlaneHookList[] = {
    KESTROVA_STATIC_HOOK(PlayerAircraftCarrierPlane, startInvincibility),
};
