// The 13 distortion slots: their textures by detail level, the catalogue of list types, starts, update and draw.
#pragma once

#include "effects/Distortion.h"
#include "foundation/LinkedObjectList.h"

#include <cstdint>

class General;
class VideoTimer;

// The global `distortionList`. Slot 0 takes waves asked for at size 2, slots 1 to 4 size 1, slots 5 to 12 size 0;
// the detail level (0 finest to 3 off) decides the texture each slot is set up with, and so the wave's lifetime.
// A full group, a list type of 0 or above 42, detail 3 and the settings' switch drop a start (false). The slots
// are addressed by index; the pool's active list is not used. Main thread only.
//
// Callers take the list type from their own record:
//   DistortionList::distortionList->StartDistortion(record.deathDistortionType, x, y, false, nullptr, nullptr, nullptr);
class DistortionList : public LinkedObjectList<Distortion> {
public:
    using DistortionListType = uint32_t; // 0 none; 1 to 42 a shape (t - 1) / 3 at size 2, 1, 0 by (t - 1) % 3
    static constexpr uint16_t kSlots = 13;
    static constexpr uint32_t kLastListType = 42;
    static constexpr uint32_t kDetailOff = 3;

    DistortionList();
    ~DistortionList();

    [[nodiscard]] bool Initialize();
    void SetDetail(uint32_t newDetail) { detail = newDetail <= kDetailOff ? newDetail : kDetailOff; }
    [[nodiscard]] uint32_t Detail() const { return detail; }
    // Once, with the OpenGL context current, after the detail was set.
    [[nodiscard]] bool SetUpDistortions();

    bool StartDistortion(DistortionListType listType, double x, double y, bool secondLayer, bool* watchedFlag,
                         double* watchedX, double* watchedY);
    bool StartDistortionOfSize(Distortion::DistortionSize size, Distortion::DistortionType type, double x, double y,
                               bool secondLayer, bool* watchedFlag, double* watchedX, double* watchedY);
    void UpdateDistortions(double screenScale);
    // With the play field's zoom removed from the model-view matrix; each active wave of a chosen layer once.
    void DrawDistortions(double screenScale, bool drawFirstLayer, bool drawSecondLayer);
    // The level start: every wave ends.
    void ClearDistortions();

    [[nodiscard]] bool IsReady() const { return ready; }
    [[nodiscard]] bool IsSetUp() const { return setUp; }

    static DistortionList* distortionList;

private:
    [[nodiscard]] bool SwitchedOff() const;

    bool ready = false;
    bool setUp = false;
    uint32_t detail = 0;
    General* general = nullptr;
    VideoTimer* videoTimer = nullptr;
    DistortionList* previousInstance = nullptr;
};

extern DistortionList distortionList;
