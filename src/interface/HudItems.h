// The HUD placards: the blinking missile warning at the top and the talking heads with their static in the lower
// left corner.
#pragma once

#include <cstdint>

class DisplayControl;
class SoundEffects;
class SpriteImage;
class SpriteManager;
class TextRenderer;
class VideoTimer;

// The companion's three faces: image = first companion placard ID + value.
enum HudVixType : uint32_t { kHudVixNormal = 0, kHudVixWorried = 1, kHudVixHappy = 2 };
// One of the 32 enemy characters (index into the normal and mad image tables).
using HudEnemyType = uint32_t;

// One global object, `hudItems`. Others only start entries; the placards time themselves from the voice's
// length. Drawn in display units (y up, origin at the lower left). Main thread only.
class HudItems {
public:
    static constexpr uint32_t kEnemyTypes = 32;
    static constexpr uint32_t kVixTypes = 3;
    static const uint32_t kEnemyNormalIDs[kEnemyTypes];
    static const uint32_t kEnemyMadIDs[kEnemyTypes];
    static constexpr double kMissileTravel = 0.8;
    static constexpr double kBlinkLength = 0.15;

    // Entry states: 0 not initialised, 1 idle, 2 static rising, 3 face fading in, 4 talking, 5 after the line,
    // 6 face fading out, 7 static settling.
    enum EntryState : uint32_t { kUninitialized, kIdle, kStaticRising, kFaceIn, kTalking, kAfterLine, kFaceOut, kSettling };
    enum MissileState : uint32_t { kMissileHidden = 0, kMissileEntering = 1, kMissileShown = 2, kMissileLeaving = 4 };

    HudItems();

    // Takes the singletons and every placard image; false (logged) on any missing one.
    [[nodiscard]] bool Initialize(uint32_t firstVixPlacardID, uint32_t missilePlacardID, uint32_t noisePlacardID,
        uint32_t bossDisplaySpriteID);
    void StartMissileEntry();
    void StartMissileExit();
    // Plays the line of sound category `soundIndex` and shows the face for its length; ignored unless idle or
    // settling, or when the sound does not start.
    void StartVixEntry(HudVixType character, uint32_t soundIndex, double* durationOut, double delay);
    void StartEnemyEntry(HudEnemyType enemy, uint32_t soundIndex, double* durationOut, double delay, bool* flag,
        bool normalImage);
    void Update();
    void Draw();
    [[nodiscard]] bool IsIdle() const { return entryState == kIdle || entryState == kSettling; }

    SpriteManager* spriteManager = nullptr;
    VideoTimer* videoTimer = nullptr;
    DisplayControl* displayControl = nullptr;
    SoundEffects* soundEffects = nullptr;
    TextRenderer* textRenderer = nullptr;
    bool initialized = false;
    bool secondFlag = false;
    uint32_t firstVixPlacardID = 0, missilePlacardID = 0, noisePlacardID = 0;
    SpriteImage* vixPlacards[kVixTypes] = {};
    SpriteImage* missilePlacard = nullptr;
    SpriteImage* enemyNormal[kEnemyTypes] = {};
    SpriteImage* enemyMad[kEnemyTypes] = {};
    SpriteImage* noisePlacard = nullptr;
    double vixCentreX = 0.0, vixCentreY = 0.0, enemyCentreX = 0.0, enemyCentreY = 0.0;
    double missileX = 0.0, missileY = 0.0, hiddenX = 0.0, hiddenY = 0.0, shownX = 0.0, shownY = 0.0;
    double loweredShownY = 0.0, shownYInUse = 0.0, dx = 0.0, dy = 0.0, loweredDy = 0.0, dyInUse = 0.0;
    bool bossDisplayShown = false;
    double bossDisplayHeight = 0.0;
    double noiseCentreX = 0.0, noiseCentreY = 0.0;
    uint32_t entryKind = 0; // 0 companion, 1 enemy
    HudVixType vixType = kHudVixNormal;
    bool vixHasFrames = false;
    uint32_t vixFrameCount = 0, vixFrame = 0;
    double vixNextFrameTime = 0.0, vixDuration = 0.0;
    HudEnemyType enemyType = 0;
    uint32_t enemyFrame = 0;
    double enemyNextFrameTime = 0.0;
    SpriteImage* enemyImage = nullptr;
    bool enemyHasFrames = false;
    uint32_t enemyFrameCount = 0;
    double enemyDuration = 0.0;
    bool* enemyFlag = nullptr;
    uint32_t entryState = kUninitialized;
    uint32_t missileState = kMissileHidden;
    double t[7] = {};
    double missileEntryStart = 0.0, missileEntryEnd = 0.0, missileLeaveStart = 0.0, missileLeaveEnd = 0.0;
    double blinkStart = 0.0, blinkEnd = 0.0;
    double placardFade = 1.0, noiseFade = 0.8;
    double noisePhase = 0.0;
    uint32_t noiseFrame = 0;
    double noiseFrameRate = 0.0;
    uint32_t noiseFrameCount = 0;
    double insetX = 0.0, insetY = 0.0, farX = 0.0, farY = 0.0;

    static HudItems* hudItems;

private:
    bool StartEntry(uint32_t soundIndex, double* durationOut, double delay, SpriteImage* image, double* duration);
    void UpdateMissile(double now);
    void UpdateEntry(double now);
    void AnimateFace(double now);
    void AnimateNoise();
};

extern HudItems hudItems;
