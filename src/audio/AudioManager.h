// The interface sound library: the menus' and screens' sounds from "Sounds.kstv", grouped into categories.
#pragma once

#include "audio/AudioCategory.h"
#include "audio/MAudioResource.h"

#include <cstdint>
#include <memory>

class AudioVolumeLevels;
class MResource;
class MResourceFile;
class SoundEffects;

// The global `audioManager`. Owns up to 10000 sounds ('SDFX' resources made into MAudioResource objects), kept
// in ascending ID order, and the categories built from them: each run of consecutive IDs is one category, the
// first run category 0 (a click), the next 1 (a typed character), 2 (the pointer onto another control), 3 (the
// mass fade-in), and so on. A sound that fails to parse is left out, so it splits its run. PlaySound picks one
// sound of a category without quick repeats and plays it through the effect channels. Refusals are logged and
// answered with false, 0 or null. Main thread only.
class AudioManager {
public:
    static constexpr uint32_t kCapacity = 10000;
    static constexpr uint32_t kFirstSoundID = 1000;
    static constexpr uint32_t kLastSoundID = 2500;

    AudioManager();
    ~AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    // Once: takes the volume levels and the effect channels, allocates the list, sets initialised and active.
    [[nodiscard]] bool Initialize();
    // Every 'SDFX' resource of the file with an ID in [firstID, lastID]; single failures are only logged.
    bool AddAudioResourcesFromFile(MResourceFile* file, uint32_t firstID, uint32_t lastID);
    bool AddResource(const MResource* resource);
    // Inserts in ID order, taking the sound over on success; refuses a duplicate ID and a full list.
    bool AddAudioResourceSorted(MAudioResource* sound);
    // The name keeps the old spelling.
    bool IndentifyAudioCategories();
    bool SetAudioCategoryType(uint32_t categoryIndex, AudioCategoryType type);

    // Plays a sound of the category at the level of its type; nothing while the library is not active.
    void PlaySound(uint32_t categoryIndex, double* durationOut);
    // The next sound of the category: its header, with its list index and duration; null when refused.
    const SoundHeader* PickRandomSound(uint32_t categoryIndex, uint32_t* soundIndexOut, double* durationOut);

    // Editor side and queries.
    bool AddAudioResource(MAudioResource* sound);
    bool DeleteAudioResource(uint32_t id, bool destroy);
    bool DeleteAudioResources(uint32_t firstID, uint32_t lastID);
    bool AddAudioResourcesToResourceFile(MResourceFile* file);
    [[nodiscard]] MAudioResource* GetAudioResource(uint32_t index) const;
    [[nodiscard]] bool AudioResourceExists(uint32_t id) const;
    [[nodiscard]] bool GetAudioResourceIndex(uint32_t id, uint32_t* indexOut) const;
    [[nodiscard]] uint32_t GetSmallestAudioResourceID() const;
    [[nodiscard]] uint32_t GetLargestAudioResourceID() const;
    [[nodiscard]] uint32_t GetLargestAudioResourceIDInRange(uint32_t firstID, uint32_t lastID) const;
    [[nodiscard]] uint32_t GetAudioResourceIndexInRange(uint32_t id, uint32_t firstID, uint32_t lastID) const;
    [[nodiscard]] uint32_t GetNumberAudioCategories();
    bool SetCategoryActive(uint32_t categoryIndex, bool active);
    [[nodiscard]] bool GetCategoryActive(uint32_t categoryIndex);
    bool SetCategoryAudioLevel(uint32_t categoryIndex, double level);
    [[nodiscard]] double GetCategoryAudioLevel(uint32_t categoryIndex);
    void SetCategoryTypeAudioLevel(AudioCategoryType type, double level);
    void SetDefaultCategoryTypeAudioLevel(AudioCategoryType type, double level);
    [[nodiscard]] AudioCategoryType GetAudioCategoryType(uint32_t categoryIndex);
    [[nodiscard]] double GetSoundDuration(uint32_t index) const;

    [[nodiscard]] bool IsInitialized() const { return initialized; }
    [[nodiscard]] bool IsActive() const { return active; }
    // The program's shut-down clears it; PlaySound then does nothing.
    void SetActive(bool on) { active = on; }
    [[nodiscard]] uint32_t GetNumberSounds() const { return numberSounds; }

    static AudioManager* audioManager;

private:
    // The shared refusals: not initialised, no list, and (when asked) no sounds.
    [[nodiscard]] bool Usable(bool needSounds) const;
    // Usable with sounds, categories identified and the index in range: the category, else null (logged).
    [[nodiscard]] AudioCategory* Category(uint32_t categoryIndex);
    void RemoveAt(uint32_t index, bool destroy);

    AudioVolumeLevels* volumeLevels = nullptr;
    SoundEffects* soundEffects = nullptr;
    bool initialized = false;
    bool active = false;
    uint32_t numberSounds = 0;
    uint32_t capacity = kCapacity;
    std::unique_ptr<std::unique_ptr<MAudioResource>[]> sounds;
    bool categoriesIdentified = false;
    uint32_t numberCategories = 0;
    std::unique_ptr<AudioCategory[]> categories;
    AudioManager* previousInstance = nullptr;
};

extern AudioManager audioManager;
