// The map, effects and weapons families registered with play.
#include "game/CoreFamilies.h"

#include "game/FrameDraw.h"
#include "game/PlayFamilies.h"
#include "game/PlayWeaponsField.h"
#include "game/ShotContacts.h"

#include "audio/SoundLoops.h"
#include "effects/CloudList.h"
#include "effects/DebrisList.h"
#include "effects/DistortionList.h"
#include "effects/ParticleList.h"
#include "effects/WeatherEffects.h"
#include "interface/FaderList.h"
#include "map/AirBarrierLayer.h"
#include "map/BackgroundLayer.h"
#include "map/BossLayer.h"
#include "map/AmbientSoundLayer.h"
#include "map/ExtraLayer.h"
#include "map/GroundUnitLayer.h"
#include "map/MapManager.h"
#include "map/ParticleLayer.h"
#include "map/TileLayer.h"
#include "map/TypeLayer.h"
#include "shell/GameControl.h"
#include "shell/GameGlobals.h"
#include "shell/General.h"
#include "weapons/MissileTargeting.h"
#include "weapons/ProjectileList.h"

namespace {

// Background complexity: 0 draws all three lattices, 1 the bottom and middle, 2 the bottom alone.
uint32_t BackgroundComplexity()
{
    // Without a General object every lattice is drawn.
    return General::general != nullptr ? General::general->backgroundComplexity : 0;
}

// Extracts the level's map properties into the layer globals first; when there is no map manager
// or the extraction fails, no layer is processed and the level starts with whatever the layers
// held. Otherwise each initialized layer is processed in a fixed sequence: backgrounds, tiles,
// extras, ground units, barriers, types, particles, bosses, then ambient sounds.
void StartLevelMap()
{
    const GameLevel& level = GameControl::gameControl->gameLevel;
    const uint32_t mapIndex = level.Record().mapIndex;
    MapManager* maps = MapManager::mapManager;
    if (maps == nullptr || !maps->ExtractMapProperties(mapIndex, MapLayers::Globals()))
        return;
    BackgroundLayer* backgrounds[] = {&backgroundLayer0, &backgroundLayer1, &backgroundLayer2};
    for (BackgroundLayer* layer : backgrounds) {
        if (layer->IsInitialized())
            layer->ProcessBackgroundLayer(0, 0, 0, 0);
    }
    if (tileLayer.IsInitialized())
        tileLayer.ProcessTileLayer(0, 0, 0, 0);
    if (extraLayer.IsInitialized())
        extraLayer.ProcessExtraLayer();
    if (groundUnitLayer.IsInitialized())
        groundUnitLayer.ProcessGroundUnitLayer();
    if (airBarrierLayer.IsInitialized())
        airBarrierLayer.ProcessAirBarrierLayer();
    if (typeLayer.IsInitialized())
        typeLayer.ProcessTypeLayer(0, 0, 0, 0);
    if (particleLayer.IsInitialized())
        particleLayer.ProcessParticleLayer();
    if (bossLayer.IsInitialized())
        bossLayer.ProcessBossLayer();
    if (ambientSoundLayer.IsInitialized())
        ambientSoundLayer.ProcessAmbientSoundLayer();
}

// One hook serves two draw places: the tiles place draws only the tile layer, and any other place
// draws the backgrounds. Nothing is drawn outside the body pass.
void DrawMapLayers(PlayDrawPlace place, PlayDrawPass pass, const PlayView& v)
{
    if (pass != PlayDrawPass::Body)
        return;
    if (place == PlayDrawPlace::tiles) {
        if (tileLayer.IsInitialized())
            tileLayer.DrawTileLayer(v.layers);
        return;
    }
    // Worked: complexity 1 draws lattices 0 and 1; complexity 2, or any value above 2, draws
    // lattice 0 alone.
    const uint32_t complexity = BackgroundComplexity();
    if (backgroundLayer0.IsInitialized())
        backgroundLayer0.DrawBackgroundLayer(v.layers);
    if (complexity <= 1 && backgroundLayer1.IsInitialized())
        backgroundLayer1.DrawBackgroundLayer(v.layers);
    if (complexity == 0 && backgroundLayer2.IsInitialized())
        backgroundLayer2.DrawBackgroundLayer(v.layers);
}

// Extras have a shadow and a body; the glow pass draws nothing for them.
void DrawMapDecorations(PlayDrawPlace, PlayDrawPass pass, const PlayView& v)
{
    if (!extraLayer.IsInitialized())
        return;
    if (pass == PlayDrawPass::Shadow)
        extraLayer.DrawExtraLayerShadow(v.layers);
    else if (pass == PlayDrawPass::Body)
        extraLayer.DrawExtraLayer(v.layers);
}

void UpdateMapDecorations()
{
    if (extraLayer.IsInitialized())
        extraLayer.Update();
}

void UpdateMapEmitters()
{
    if (particleLayer.IsInitialized())
        particleLayer.Update();
}

void DrawParticles(PlayDrawPlace, PlayDrawPass pass, const PlayView&)
{
    if (pass == PlayDrawPass::Body)
        particleList.DrawParticles();
}

// Unlike the other families, debris draws in every pass: shadows, glows, and the bodies for any
// other pass.
void DrawDebris(PlayDrawPlace, PlayDrawPass pass, const PlayView&)
{
    if (pass == PlayDrawPass::Shadow)
        debrisList.DrawDebrisShadows();
    else if (pass == PlayDrawPass::Glow)
        debrisList.DrawDebrisGlows();
    else
        debrisList.DrawDebris();
}

void DrawClouds(PlayDrawPlace, PlayDrawPass pass, const PlayView&)
{
    if (pass == PlayDrawPass::Body)
        cloudList.DrawClouds();
}

// Copies each level cloud entry's index and count into fixed arrays and passes how many kinds are
// filled. The kind count is clamped to kCloudSlots: a level listing 7 kinds with 4 slots passes 4
// and drops the rest. Slots past the count stay zero.
void StartLevelClouds()
{
    const GameLevel& level = GameControl::gameControl->gameLevel;
    uint32_t indexes[GameLevelPropertiesResource::kCloudSlots] = {};
    uint32_t counts[GameLevelPropertiesResource::kCloudSlots] = {};
    const uint32_t kinds = level.clouds.number < GameLevelPropertiesResource::kCloudSlots
        ? level.clouds.number
        : GameLevelPropertiesResource::kCloudSlots;
    for (uint32_t kind = 0; kind < kinds; ++kind) {
        indexes[kind] = level.clouds.entries[kind].index;
        counts[kind] = level.clouds.entries[kind].count;
    }
    cloudList.StartLevelClouds(indexes, counts, kinds);
}

// The ground-distortions place and every other place pass opposite flag pairs to the same draw
// call; only the body pass draws.
void DrawDistortions(PlayDrawPlace place, PlayDrawPass pass, const PlayView& v)
{
    if (pass != PlayDrawPass::Body)
        return;
    if (place == PlayDrawPlace::groundDistortions)
        distortionList.DrawDistortions(v.screenScale, false, true);
    else
        distortionList.DrawDistortions(v.screenScale, true, false);
}

// With weather off the effect is switched off rather than left running from the previous level.
// Otherwise it is set up from the level's fields and the game area's size, and it starts only when
// the setup succeeds.
void StartLevelWeather()
{
    const GameLevel& level = GameControl::gameControl->gameLevel;
    if (!level.weatherOn) {
        weatherEffects.TurnOff();
        return;
    }
    if (weatherEffects.SetUpWeatherEffect(level.weatherFirstSpriteID, static_cast<int32_t>(level.weatherImageCount),
            level.weatherFlag, level.weatherIntensityLevel, level.weatherIntensityVariation,
            level.weatherIntensityTime, level.weatherImageScaling, level.weatherAnimationRate,
            static_cast<double>(gameAreaWidth), static_cast<double>(gameAreaHeight)))
        weatherEffects.StartWeatherEffects();
}

// The weather follows the shipX and shipY globals as well as the view's display point and
// background offsets.
void DrawWeather(PlayDrawPlace, PlayDrawPass pass, const PlayView& v)
{
    if (pass == PlayDrawPass::Body)
        weatherEffects.Draw(shipX, shipY, v.displayX, v.displayY, v.backgroundXOffset, v.backgroundYOffset,
                            v.screenScale);
}

void EmptyProjectiles()
{
    projectileList.PrepareForLevel();
}

// The projectile list gets the play weapons field at each level start, after its pool has been
// emptied.
void StartLevelProjectiles()
{
    projectileList.SetField(&playWeaponsField);
}

void DrawProjectiles(PlayDrawPlace, PlayDrawPass pass, const PlayView&)
{
    if (pass == PlayDrawPass::Body)
        projectileList.Draw();
}

} // namespace

// Drones only update and draw nothing; the Register result is discarded, as it is for every family
// in this file.
void RegisterDroneFamily()
{
    // Its place among the families (after the faders, before the item indicator) puts the drones' volumes after
    // every object and the listener have moved in the frame.
    PlayFamily drones;
    drones.id = PlayFamilyId::drones;
    drones.update = [] {
        if (SoundLoops::soundLoops != nullptr)
            SoundLoops::soundLoops->Update();
    };
    (void)PlayFamilies::Register(drones);
}

// Families register in this sequence: map layers, decorations, emitters, particles, debris,
// clouds, distortions, weather, faders, drones, then projectiles. The drone family's own comment
// relies on the faders coming before it.
void RegisterCoreFamilies()
{
    PlayFamily map;
    map.id = PlayFamilyId::mapLayers;
    map.startLevel = StartLevelMap;
    map.draw = DrawMapLayers;
    (void)PlayFamilies::Register(map);

    PlayFamily decorations;
    decorations.id = PlayFamilyId::mapDecorations;
    decorations.update = UpdateMapDecorations;
    decorations.draw = DrawMapDecorations;
    (void)PlayFamilies::Register(decorations);

    PlayFamily emitters;
    emitters.id = PlayFamilyId::mapEmitters;
    emitters.update = UpdateMapEmitters;
    (void)PlayFamilies::Register(emitters);

    PlayFamily particles;
    particles.id = PlayFamilyId::particles;
    particles.emptyPool = [] { particleList.RemoveAllParticles(); };
    // Particles are removed at once both between levels and when the scenario is freed, so both
    // hooks share one lambda; debris handles the two cases differently.
    particles.removeAll = particles.emptyPool;
    particles.update = [] { particleList.UpdateParticles(); };
    particles.draw = DrawParticles;
    particles.count = [] { return static_cast<uint32_t>(particleList.ActiveCount()); };
    (void)PlayFamilies::Register(particles);

    PlayFamily debris;
    debris.id = PlayFamilyId::debris;
    // Between levels the pieces fade out over the next level's start; a freed scenario takes them at once.
    debris.emptyPool = [] { debrisList.FadeAllDebris(); };
    debris.removeAll = [] { debrisList.RemoveAllDebris(); };
    debris.update = [] { debrisList.UpdateDebris(); };
    debris.draw = DrawDebris;
    debris.count = [] { return static_cast<uint32_t>(debrisList.ActiveCount()); };
    (void)PlayFamilies::Register(debris);

    PlayFamily clouds;
    clouds.id = PlayFamilyId::clouds;
    clouds.emptyPool = [] { cloudList.RemoveAllClouds(); };
    // Clouds, like particles, clear at once in both cases; startLevel then fills them again from
    // the level's cloud entries.
    clouds.removeAll = clouds.emptyPool;
    clouds.startLevel = StartLevelClouds;
    clouds.update = [] { cloudList.UpdateClouds(); };
    clouds.draw = DrawClouds;
    clouds.count = [] { return static_cast<uint32_t>(cloudList.ActiveCount()); };
    (void)PlayFamilies::Register(clouds);

    PlayFamily distortions;
    distortions.id = PlayFamilyId::distortions;
    distortions.emptyPool = [] { distortionList.ClearDistortions(); };
    distortions.removeAll = distortions.emptyPool;
    // Distortions update against the global screenScale, not the view's, because update hooks take
    // no view.
    distortions.update = [] { distortionList.UpdateDistortions(screenScale); };
    distortions.draw = DrawDistortions;
    distortions.count = [] { return static_cast<uint32_t>(distortionList.ActiveCount()); };
    (void)PlayFamilies::Register(distortions);

    PlayFamily weather;
    weather.id = PlayFamilyId::weather;
    weather.startLevel = StartLevelWeather;
    weather.update = [] { weatherEffects.Update(); };
    weather.draw = DrawWeather;
    (void)PlayFamilies::Register(weather);

    PlayFamily faders;
    faders.id = PlayFamilyId::faders;
    // Both fader hooks check for a fader list first, so the family stays harmless before one
    // exists.
    faders.update = [] {
        if (FaderList::faderList != nullptr)
            FaderList::faderList->Update();
    };
    faders.draw = [](PlayDrawPlace, PlayDrawPass pass, const PlayView&) {
        if (pass == PlayDrawPass::Body && FaderList::faderList != nullptr)
            FaderList::faderList->DrawFaders();
    };
    (void)PlayFamilies::Register(faders);
    RegisterDroneFamily();

    PlayFamily projectiles;
    projectiles.id = PlayFamilyId::projectiles;
    projectiles.emptyPool = EmptyProjectiles;
    projectiles.removeAll = [] { projectileList.RemoveAll(); };
    projectiles.startLevel = StartLevelProjectiles;
    // Only projectiles register a targeting hook here; it uses the missile targeting update.
    projectiles.updateTargeting = UpdateProjectileTargetting;
    projectiles.update = [] { projectileList.Update(); };
    projectiles.draw = DrawProjectiles;
    projectiles.count = [] { return projectileList.ActiveCount(); };
    (void)PlayFamilies::Register(projectiles);
    // Shot contacts are registered right after the projectile family they concern.
    RegisterShotContacts();
}
