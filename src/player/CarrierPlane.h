// The controlled plane as the carrier drives it on its take-off and landing runs.
#pragma once

#include <cstdint>

// The carrier reads the pose and speeds of the plane the pilot flies and, while a run has it under automatic
// control, writes its pose, drawn height, fade and smoke flag. The player aircraft installs the one implementation
// (CarrierConnections::controlledPlane); with none the carrier behaves as the rules say for a missing plane.
// Main thread only.
class CarrierPlane {
public:
    virtual ~CarrierPlane() = default;

    // Flying (mode 1) and in no manoeuvre or strafing: able to take off or be caught.
    [[nodiscard]] virtual bool CanBeCarried() const = 0;
    [[nodiscard]] virtual double X() const = 0;
    [[nodiscard]] virtual double Y() const = 0;
    [[nodiscard]] virtual double Heading() const = 0; // radians in [0, 2 pi)
    [[nodiscard]] virtual double CruiseSpeed() const = 0;
    [[nodiscard]] virtual double ThrustFactor() const = 0;
    [[nodiscard]] virtual double BaseHeight() const = 0;
    // The touchdown voice's sound category index, when the plane has one.
    [[nodiscard]] virtual bool TouchdownVoice(uint32_t* categoryIndex) const = 0;

    virtual void SetPose(double x, double y, double heading) = 0;
    virtual void SetHeight(double height) = 0;
    virtual void SetAutomaticControl(bool automatic) = 0;
    // 1: not yet visible, 0: fully drawn.
    virtual void SetCarrierFade(double fade) = 0;
    virtual void SetSmokeSuppressed(bool suppressed) = 0;
    // 0 for the record's default time.
    virtual void StartInvincibility(double seconds) = 0;
};
