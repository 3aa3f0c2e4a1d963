// The briefing before every level: the level's own resources loaded behind a progress bar, then the mission, the
// scrolling objectives, the spotted enemies, the talking portrait and the animated map, with the ways on.
#pragma once

#include "screens/BriefingMap.h"

#include <cstdint>

class SpriteImage;

// Mode 3, dialog 12000. The screen keeps its state in the globals below (read by the tests) from one visit to
// the next. Main thread only.
void BriefingScreenStart();
void BriefingScreenSetUp();
void BriefingScreen();
void BriefingScreenEnd();
// Appends one enemy type (an aircraft or a helicopter record index) to the spotted enemies.
void BriefingScreenAddUnit(bool aircraft, uint32_t resourceIndex);

// One enemy type of the ticker.
struct SpottedEnemy {
    uint8_t kind = 0; // 1 aircraft, 0 helicopter
    SpriteImage* body = nullptr;
    SpriteImage* rotors[2] = {};
    double x = 0.0, y = 0.0, verticalSpeed = 0.0;
    double rotorX[2] = {}, rotorY[2] = {};
    double rotorOffsetX[2] = {}, rotorOffsetY[2] = {};
    double lowestY = 0.0, highestY = 0.0;
    double size = 0.0, fade = 0.0;
    double angle = 0.0, turnRate = 0.0;
    double rotorAngle[2] = {}, rotorRate[2] = {}; // rates in degrees per second
    char label[256] = {};
};

struct BriefingState {
    static constexpr uint32_t kMostSpotted = 64;
    char titleTextString[256] = {};
    char missionTextString[256] = {};
    char objectivesTitleString[256] = {};
    char enemiesTitleString[256] = {};
    bool haveObjectiveText = false;
    int32_t numberObjectiveLines = 0;
    double objectiveScrollFraction = 0.0, objectiveScrollRate = 0.0;
    double objectivesBlockTextX = 0.0, objectivesBlockTextY = 0.0;
    double objectivesBlockTextWidth = 0.0, objectivesBlockTextHeight = 0.0;
    double enemiesAreaX = 0.0, enemiesAreaY = 0.0, enemiesAreaWidth = 0.0, enemiesAreaHeight = 0.0;
    bool briefingAudioPlaying = false, briefingAudioFading = false, briefingAudioPreloaded = false;
    uint32_t briefingAudioResourceIndex = 99999999;
    uint32_t briefingAudioReadID = 99999999; // a voice this screen read itself, deleted when it leaves
    int16_t briefingAudioChannel = -1;
    double briefingAudioFadeStart = 0.0;
    double vixTalkingStartTime = 0.0, vixTalkingEndTime = 0.0;
    uint16_t vixTalkingFrame = 0;
    bool vixTalkingBlinking = false;
    SpottedEnemy spottedEnemies[kMostSpotted];
    uint32_t numberSpottedEnemies = 0;
    double spottedEnemiesTotalWidth = 0.0;
    bool spottedEnemiesScroll = false;
    double spottedEnemiesStartTime = 0.0, spottedEnemiesEndTime = 0.0, spottedEnemiesCurrentDistance = 0.0;
    bool incrementalLoadingRequired = false;
    uint32_t incrementalNumberResources = 0, incrementalNumberLoaded = 0;
    uint32_t incrementalCurrentLevelIndex = 0, incrementalCurrentResourceIndex = 0;
    BriefingMap map;
};
extern BriefingState briefing;
