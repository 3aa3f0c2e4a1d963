// The overlays' share of play: their places in the frame update and draw, the level start's radar and panel
// layout, the stage machine's overlay hooks, and the families' marks gathered for the radar, panel and indicator.
#include "game/HudFamilies.h"

#include "game/InformationPanel.h"
#include "game/PlaneOverlays.h"
#include "game/PlayConnections.h"
#include "game/PlayFamilies.h"
#include "game/PlayStageWorld.h"

#include "display/SpriteManager.h"
#include "effects/Collisions.h"
#include "foundation/VideoTimer.h"
#include "interface/HudItems.h"
#include "interface/ItemIndicator.h"
#include "interface/MessageList.h"
#include "interface/Radar.h"
#include "player/PlayerAircraftList.h"
#include "shell/Billboard.h"
#include "shell/GameControl.h"
#include "shell/GameGlobals.h"
#include "weapons/MissileTargeting.h"

namespace {

constexpr uint32_t kRadarIconSheetID = 53006;
constexpr uint32_t kFirstRadarMapID = 60000;
constexpr uint32_t kIndicatorArrowID = 53000;

// The radar draws in this order, later marks over earlier ones; the plane comes last.
constexpr PlayFamilyId kRadarOrder[] = {PlayFamilyId::carrier, PlayFamilyId::airBarriers, PlayFamilyId::groundUnits,
    PlayFamilyId::teleporters, PlayFamilyId::enemyHelicopters, PlayFamilyId::enemyAircraft, PlayFamilyId::enemyRogues,
    PlayFamilyId::bosses, PlayFamilyId::groundBosses, PlayFamilyId::snakeBosses, PlayFamilyId::goodies,
    PlayFamilyId::player};
// The boss display prefers the first found of equal distances in this order.
constexpr PlayFamilyId kBossOrder[] = {PlayFamilyId::groundBosses, PlayFamilyId::enemyRogues,
    PlayFamilyId::snakeBosses, PlayFamilyId::bosses};

void GatherRadarMarks(MapMarks& marks)
{
    for (PlayFamilyId id : kRadarOrder)
        PlayFamilies::Marks(id, marks);
}

void GatherBossMarks(MapMarks& marks)
{
    for (PlayFamilyId id : kBossOrder)
        PlayFamilies::Marks(id, marks);
}

double Now()
{
    return VideoTimer::videoTimer->gameTime;
}

// The level start: the radar over the level's field and map picture, the panel laid out for the game area.
void StartLevelHud()
{
    const Collisions& field = *Collisions::collisions;
    const GameControl& game = *GameControl::gameControl;
    const uint32_t mapIndex = game.levelProperties != nullptr ? game.levelProperties->mapIndex : 0;
    (void)Radar::radar->Initialize(kRadarIconSheetID, displayAreaWidth, displayAreaHeight, panelWidth, panelWidth,
        field.fieldMinX, field.fieldMaxX, field.fieldMinY, field.fieldMaxY, kFirstRadarMapID + mapIndex);
    Radar::radar->SetLevelText(game.currentLevel >= 0 ? static_cast<uint32_t>(game.currentLevel) : 0,
        game.GetGameLevelName());
    Radar::radar->warpPointShown = false;
    (void)InformationPanel::informationPanel->SetUp(displayAreaWidth, displayAreaHeight);
}

void UpdateHud()
{
    // The stage machine reveals the warp point; the radar and the indicator show it from then on.
    Radar::radar->warpPointShown = playStageWorld.warpPointShown;
    Radar::radar->warpPointX = playStageWorld.warpPointX;
    Radar::radar->warpPointY = playStageWorld.warpPointY;
    ItemIndicator::itemIndicator->warpPointEnabled = playStageWorld.warpPointShown;
    ItemIndicator::itemIndicator->warpPointX = playStageWorld.warpPointX;
    ItemIndicator::itemIndicator->warpPointY = playStageWorld.warpPointY;
    HudItems::hudItems->Update();
}

void DrawPanel()
{
    InformationPanel& panel = *InformationPanel::informationPanel;
    panel.Draw(panel.ReadGame(GatherBossMarks), Now(), VideoTimer::videoTimer->GetTimeStep());
}

bool PlayerPosition(double* x, double* y)
{
    const PlayerAircraft* plane = playerAircraftList.GetControlledAircraft();
    if (plane == nullptr)
        return false;
    *x = plane->x;
    *y = plane->y;
    return true;
}

// The labels keep clear of the radar in its corner and of the information panel along the bottom; the messages beside
// the radar keep clear of it too.
void CoverIndicatorAreas()
{
    ItemIndicator& indicator = *ItemIndicator::itemIndicator;
    indicator.numberCoveredAreas = 0;
    const Radar& radar = *Radar::radar;
    if (radar.right > radar.left) {
        double left = 0.0, bottom = 0.0;
        radar.DrawnCorner(&left, &bottom);
        indicator.coveredAreas[indicator.numberCoveredAreas++] = {left - 4.0, bottom - 4.0,
            static_cast<double>(displayAreaWidth), static_cast<double>(displayAreaHeight)};
        MessageList::messageList->SetCoveredCorner(left - 4.0, bottom - 4.0);
    }
    const double panel = InformationPanel::informationPanel->Height();
    if (panel > 0.0)
        indicator.coveredAreas[indicator.numberCoveredAreas++] = {0.0, 0.0, static_cast<double>(displayAreaWidth),
            panel};
}

void StartIndicator()
{
    SpriteManager* store = SpriteManager::spriteManager;
    (void)ItemIndicator::itemIndicator->StartIndicator(
        store != nullptr ? store->GetSpriteFromResourceID(kIndicatorArrowID) : nullptr);
}

} // namespace

void RegisterHudFamilies()
{
    PlaneOverlays::Connect();
    // A landing opens the hangar only once the placards have finished talking.
    PlayConnections::overlays.hudIdle = [] { return HudItems::hudItems == nullptr || HudItems::hudItems->IsIdle(); };
    // A homing missile locking on the plane slides the warning in; the last one gone slides it out.
    MissileTargets::missileWarning = [](bool incoming) {
        if (HudItems::hudItems == nullptr)
            return;
        if (incoming)
            HudItems::hudItems->StartMissileEntry();
        else
            HudItems::hudItems->StartMissileExit();
    };
    PlayFamily messages;
    messages.id = PlayFamilyId::messages;
    messages.emptyPool = [] { MessageList::messageList->ClearMessages(); };
    messages.removeAll = messages.emptyPool;
    messages.update = [] { MessageList::messageList->UpdateMessages(); };
    messages.draw = [](PlayDrawPlace, PlayDrawPass pass, const PlayView&) {
        if (pass == PlayDrawPass::Body)
            MessageList::messageList->DrawMessages();
    };
    messages.count = [] { return static_cast<uint32_t>(MessageList::messageList->ActiveCount()); };
    (void)PlayFamilies::Register(messages);

    PlayFamily indicator;
    indicator.id = PlayFamilyId::itemIndicator;
    indicator.startLevel = StartIndicator;
    indicator.update = [] {
        CoverIndicatorAreas();
        ItemIndicator::itemIndicator->Update();
    };
    indicator.draw = [](PlayDrawPlace, PlayDrawPass pass, const PlayView&) {
        if (pass == PlayDrawPass::Body)
            ItemIndicator::itemIndicator->Draw();
    };
    (void)PlayFamilies::Register(indicator);

    PlayFamily hud;
    hud.id = PlayFamilyId::hud;
    hud.startLevel = StartLevelHud;
    hud.update = UpdateHud;
    hud.draw = [](PlayDrawPlace, PlayDrawPass pass, const PlayView&) {
        if (pass == PlayDrawPass::Body)
            DrawPanel();
    };
    (void)PlayFamilies::Register(hud);

    PlayFamily billboardFamily;
    billboardFamily.id = PlayFamilyId::billboard;
    billboardFamily.emptyPool = [] { Billboard::billboard->Stop(); };
    billboardFamily.removeAll = billboardFamily.emptyPool;
    billboardFamily.update = [] { Billboard::billboard->Update(); };
    billboardFamily.draw = [](PlayDrawPlace, PlayDrawPass pass, const PlayView&) {
        if (pass == PlayDrawPass::Body)
            Billboard::billboard->Draw();
    };
    (void)PlayFamilies::Register(billboardFamily);

    Radar::gatherer = GatherRadarMarks;
    ItemIndicator::gatherer = GatherRadarMarks;
    ItemIndicator::playerPosition = PlayerPosition;
    // The bomb sights show while a ground unit or ground boss the indicator follows is on screen.
    ItemIndicator::setGroundTarget = [](bool near) {
        PlayerAircraft* plane = playerAircraftList.GetControlledAircraft();
        if (plane != nullptr)
            plane->bombSightsShown = near;
    };
    Billboard::startInvincibility = [](double seconds) {
        PlayerAircraft* plane = playerAircraftList.GetControlledAircraft();
        if (plane != nullptr)
            plane->StartInvincibility(seconds);
    };
    PlayOverlayHooks& overlays = PlayConnections::overlays;
    overlays.billboardIdle = [] { return Billboard::billboard->IsIdle(); };
    overlays.startBillboard = [](uint32_t event, double delay) { Billboard::billboard->StartBillboardEntry(event, delay); };
    overlays.showMessage = [](const char* text, uint32_t type, double x, double y, double angle, bool first,
                              bool second) {
        MessageList::messageList->StartMessage(text, static_cast<MessageType>(type), x, y, angle, first, second);
    };
    overlays.showNumber = [](double x, double y, uint32_t number) {
        MessageList::messageList->StartNumberMessage(x, y, number);
    };
    overlays.setIndicatorMode = [](uint32_t mode) {
        ItemIndicator::itemIndicator->pulseKind = mode;
        ItemIndicator::itemIndicator->pulsePhase = 0.0;
    };
}
