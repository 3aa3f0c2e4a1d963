// The interface sound library: loading, categories by runs of IDs, picking and playing.
#include "audio/AudioManager.h"

#include "audio/AudioVolumeLevels.h"
#include "audio/SoundEffects.h"
#include "audio/SoundPick.h"
#include "foundation/Logger.h"
#include "foundation/MResource.h"
#include "foundation/MResourceFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

namespace {

constexpr uint32_t kSdfxType = MResource::MakeType("SDFX");

} // namespace

// The global instance; its constructor makes it the current one.
AudioManager audioManager;
AudioManager* AudioManager::audioManager = nullptr;

AudioManager::AudioManager()
    : previousInstance(audioManager)
{
    // The newest instance becomes current, and the one it replaced is kept for the destructor to
    // restore.
    audioManager = this;
}

AudioManager::~AudioManager()
{
    initialized = false;
    active = false;
    // Restores the previous instance only if this one is still current, so an instance destroyed
    // out of order leaves the pointer alone.
    if (audioManager == this)
        audioManager = previousInstance;
}

bool AudioManager::Initialize()
{
    LOG_FUNCTION();
    // A second Initialize fails instead of replacing the sound array.
    if (initialized) {
        LOG_MESSAGE("The audio manager object is already initialized.");
        return LOG_FAILURE(false);
    }
    volumeLevels = AudioVolumeLevels::audioVolumeLevels;
    if (volumeLevels == nullptr) {
        LOG_MESSAGE("The General singleton pointer was NULL.");
        return LOG_FAILURE(false);
    }
    soundEffects = SoundEffects::soundEffects;
    if (soundEffects == nullptr) {
        LOG_MESSAGE("The SoundEffects singleton pointer was NULL.");
        return LOG_FAILURE(false);
    }
    // One empty slot per possible sound, up to capacity; nothrow new gives null on failure, which
    // is checked next.
    sounds.reset(new (std::nothrow) std::unique_ptr<MAudioResource>[capacity]);
    if (sounds == nullptr) {
        LOG_VALUE("Could not allocate space for %lld pointers to MAudioResource objects.", capacity);
        return LOG_FAILURE(false);
    }
    numberSounds = 0;
    initialized = true;
    active = true;
    LOG_RETURN(true);
}

// needSounds adds the demand that at least one sound is loaded, as category and removal calls
// need.
bool AudioManager::Usable(bool needSounds) const
{
    if (!initialized) {
        LOG_MESSAGE("The audio manager is not initialized yet.");
        return false;
    }
    if (sounds == nullptr) {
        LOG_MESSAGE("The resource array has not been allocated yet.");
        return false;
    }
    if (needSounds && numberSounds == 0) {
        LOG_MESSAGE("There are no resources in the list.");
        return false;
    }
    return true;
}

bool AudioManager::AddAudioResourcesFromFile(MResourceFile* file, uint32_t firstID, uint32_t lastID)
{
    LOG_FUNCTION();
    if (!Usable(false))
        return LOG_FAILURE(false);
    if (file == nullptr) {
        LOG_MESSAGE("The resource file pointer is NULL.");
        return LOG_FAILURE(false);
    }
    if (!file->IsOpen()) {
        LOG_MESSAGE("The resource file is not initialized.");
        return LOG_FAILURE(false);
    }
    // A result of 0 means no resource in the range, and the loop then does not run.
    const uint32_t largest = file->GetLargestResourceIDInRange(kSdfxType, firstID, lastID);
    // Walks every ID from firstID to the largest present, skipping gaps; a sound that fails to
    // load is skipped and the call still succeeds.
    for (uint32_t id = firstID; largest != 0 && id <= largest; ++id) {
        if (!file->ResourceExists(kSdfxType, id))
            continue;
        // The MResource is destroyed at the end of each pass, so AddResource must not keep the
        // pointer.
        std::unique_ptr<MResource> resource(file->GetResource(kSdfxType, id));
        if (resource != nullptr)
            (void)AddResource(resource.get());
    }
    // Forces the categories to be rebuilt on the next use.
    categoriesIdentified = false;
    LOG_RETURN(true);
}

bool AudioManager::AddResource(const MResource* resource)
{
    LOG_FUNCTION();
    if (!Usable(false) || resource == nullptr)
        return LOG_FAILURE(false);
    const uint32_t id = resource->GetResourceID();
    // Checked before building the sound, so a duplicate ID costs no parsing;
    // AddAudioResourceSorted checks again for direct callers.
    if (AudioResourceExists(id)) {
        LOG_VALUE("Trying to load another resource with resource ID %lld.", id);
        return LOG_FAILURE(false);
    }
    LOG_VALUE("Adding audio resource with ID %lld.", id);
    auto sound = std::unique_ptr<MAudioResource>(new (std::nothrow) MAudioResource());
    if (sound == nullptr) {
        LOG_VALUE("There was a problem creating a new audio resource for resource ID %lld.", id);
        return LOG_FAILURE(false);
    }
    if (!sound->InitializeFromResource(resource)) {
        LOG_VALUE("There was a problem creating an audio resource from resource with ID %lld.", id);
        return LOG_FAILURE(false);
    }
    // On failure the unique_ptr still owns the sound and frees it; on success the array owns it,
    // so ownership is released here.
    if (!AddAudioResourceSorted(sound.get()))
        return LOG_FAILURE(false);
    (void)sound.release();
    LOG_VALUE("Added new audio resource with ID %lld.", id);
    LOG_RETURN(true);
}

bool AudioManager::AddAudioResourceSorted(MAudioResource* sound)
{
    if (!Usable(false) || sound == nullptr)
        return false;
    // The array is fixed at capacity, so a full list refuses new sounds.
    if (numberSounds >= capacity) {
        LOG_VALUE("Too many audio resources exist, the limit of %lld has been exceeded.", capacity);
        return false;
    }
    const uint32_t id = sound->GetResourceID();
    if (AudioResourceExists(id)) {
        LOG_VALUE("Trying to load another resource with resource ID %lld.", id);
        return false;
    }
    // After the last sound whose ID is not larger.
    uint32_t place = numberSounds;
    while (place > 0 && sounds[place - 1]->GetResourceID() > id)
        --place;
    for (uint32_t i = numberSounds; i > place; --i)
        sounds[i] = std::move(sounds[i - 1]);
    sounds[place].reset(sound);
    ++numberSounds;
    categoriesIdentified = false;
    return true;
}

// Two passes over the sorted sounds: the first counts runs of consecutive IDs, the second fills
// them; IDs 100, 101, 102, 200, 201 give category 0 starting at index 0 with 3 sounds and category
// 1 starting at index 3 with 2.
bool AudioManager::IndentifyAudioCategories()
{
    LOG_FUNCTION();
    if (!Usable(true))
        return LOG_FAILURE(false);
    if (categoriesIdentified) {
        LOG_MESSAGE("The categorization has already been performed.");
        LOG_RETURN(true);
    }
    // Rebuilding discards the old categories, so every category's active flag, level, type and
    // pick history return to their defaults.
    categories.reset();
    numberCategories = 0;
    uint32_t count = 0;
    uint32_t previousID = 0;
    char line[128];
    for (uint32_t index = 0; index < numberSounds; ++index) {
        const uint32_t id = sounds[index]->GetResourceID();
        if (index == 0 || id > previousID + 1)
            ++count;
        previousID = id;
        snprintf(line, sizeof(line), "YABBA: Category %2u: Audio resource %5u", count - 1, id);
        LOG_MESSAGE(line);
    }
    categories.reset(new (std::nothrow) AudioCategory[count > 0 ? count : 1]);
    if (categories == nullptr) {
        LOG_VALUE("Could not allocate memory for an array of %lld categories.", count);
        return LOG_FAILURE(false);
    }
    numberCategories = count;
    uint32_t current = 0;
    for (uint32_t index = 0; index < numberSounds; ++index) {
        const uint32_t id = sounds[index]->GetResourceID();
        LOG_VALUE("Looking at resource index %4lld.", index);
        LOG_VALUE("                       ID %4lld.", id);
        if (index == 0 || id > previousID + 1) {
            LOG_VALUE("  Resource %lld is more than one larger than previous resource.", id);
            // The first sound opens category 0; each later gap opens the next category.
            current = index == 0 ? 0 : current + 1;
            categories[current].startIndex = index;
            categories[current].firstID = id;
            categories[current].numberSounds = 1;
        } else {
            LOG_VALUE("  Resource %lld is within same category as before.", id);
            ++categories[current].numberSounds;
        }
        previousID = id;
    }
    categoriesIdentified = true;
    for (uint32_t k = 0; k < count; ++k) {
        const AudioCategory& category = categories[k];
        snprintf(line, sizeof(line), "Category %3u:    Start index = %3u    IDs = %4u-%4u    Number resources = %2u", k,
            category.startIndex, category.firstID, category.firstID + category.numberSounds - 1, category.numberSounds);
        LOG_MESSAGE(line);
    }
    LOG_RETURN(true);
}

AudioCategory* AudioManager::Category(uint32_t categoryIndex)
{
    if (!Usable(true))
        return nullptr;
    // Categories are built lazily on first use and rebuilt after any add or removal.
    if (!categoriesIdentified && !IndentifyAudioCategories()) {
        LOG_MESSAGE("Could not set up audio categorization.");
        return nullptr;
    }
    if (categoryIndex >= numberCategories) {
        LOG_VALUE("The category %lld given is larger than the total number available.", categoryIndex);
        return nullptr;
    }
    return &categories[categoryIndex];
}

bool AudioManager::SetAudioCategoryType(uint32_t categoryIndex, AudioCategoryType type)
{
    LOG_FUNCTION();
    AudioCategory* category = Category(categoryIndex);
    if (category == nullptr)
        return LOG_FAILURE(false);
    category->type = type;
    LOG_RETURN(true);
}

const SoundHeader* AudioManager::PickRandomSound(uint32_t categoryIndex, uint32_t* soundIndexOut, double* durationOut)
{
    LOG_FUNCTION();
    AudioCategory* category = Category(categoryIndex);
    if (category == nullptr)
        return LOG_FAILURE(nullptr);
    if (!category->active) {
        LOG_VALUE("Category %lld is inactive.", categoryIndex);
        return LOG_FAILURE(nullptr);
    }
    // A level at or below 0 silences the category; a positive level only lets it play.
    if (category->level <= 0.0) {
        LOG_VALUE("Audio volume level has been set at %lld%%.", static_cast<int64_t>(category->level * 100.0));
        return LOG_FAILURE(nullptr);
    }
    const uint32_t n = category->numberSounds;
    uint32_t position = 0;
    // With 2 sounds the picks alternate; the first pick, with no earlier one, is position 0.
    if (n == 2) {
        position = category->lastPick == 0 ? 1 : 0;
        category->lastPick = position;
    } else if (n == 3) {
        // With 3 sounds the picks cycle 0, 1, 2, starting at 0.
        position = category->lastPick == AudioCategory::kNoPick ? 0 : (category->lastPick + 1) % 3;
        category->lastPick = position;
    } else if (n >= 4) {
        // With 4 or more, the two most recent positions are passed in and both are then moved
        // along; with 1 sound the position stays 0.
        position = SoundPick::PickAvoiding(n, category->lastPick, category->previousPick);
        category->previousPick = category->lastPick;
        category->lastPick = position;
    }
    const uint32_t index = category->startIndex + position;
    const MAudioResource* sound = GetAudioResource(index);
    if (sound == nullptr || !sound->IsValid()) {
        LOG_VALUE("Could not get a suitable sound for category %lld.", categoryIndex);
        return LOG_FAILURE(nullptr);
    }
    if (soundIndexOut != nullptr)
        *soundIndexOut = index;
    if (durationOut != nullptr)
        *durationOut = sound->GetSoundDuration();
    LOG_RETURN(sound->GetSoundHeaderPointer());
}

void AudioManager::PlaySound(uint32_t categoryIndex, double* durationOut)
{
    LOG_FUNCTION();
    if (!active)
        LOG_RETURN();
    uint32_t index = 0;
    double duration = 0.0;
    if (PickRandomSound(categoryIndex, &index, &duration) == nullptr)
        LOG_RETURN();
    if (durationOut != nullptr)
        *durationOut = duration;
    // categoryIndex is valid here because PickRandomSound succeeded and checked it through
    // Category.
    const AudioCategoryType type = categories[categoryIndex].type;
    // Vocal categories use the vocal volume and every other type the sound effects volume; the
    // category level does not enter the volume.
    const double level =
        type == AudioCategoryType::Vocal ? volumeLevels->vocalEffectsVolume : volumeLevels->soundEffectsVolume;
    if (soundEffects != nullptr)
        (void)soundEffects->PlayAudioResource(sounds[index].get(), SoundEffectsPriority::NeverCutOff, level, nullptr, 0.0,
            nullptr);
    LOG_EXIT();
}

bool AudioManager::AddAudioResource(MAudioResource* sound)
{
    LOG_FUNCTION();
    if (sound == nullptr || !AddAudioResourceSorted(sound))
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

void AudioManager::RemoveAt(uint32_t index, bool destroy)
{
    // Takes ownership out, shifts the later sounds down one slot, and leaves the old last slot
    // empty; index must be below numberSounds, which is not checked here.
    std::unique_ptr<MAudioResource> removed = std::move(sounds[index]);
    for (uint32_t i = index; i + 1 < numberSounds; ++i)
        sounds[i] = std::move(sounds[i + 1]);
    --numberSounds;
    categoriesIdentified = false;
    // With destroy false the sound is released without being freed, so the caller must own it
    // elsewhere.
    if (!destroy)
        (void)removed.release();
}

bool AudioManager::DeleteAudioResource(uint32_t id, bool destroy)
{
    LOG_FUNCTION();
    uint32_t index = 0;
    if (!Usable(true) || !GetAudioResourceIndex(id, &index))
        return LOG_FAILURE(false);
    RemoveAt(index, destroy);
    LOG_RETURN(true);
}

bool AudioManager::DeleteAudioResources(uint32_t firstID, uint32_t lastID)
{
    LOG_FUNCTION();
    if (!Usable(false))
        return LOG_FAILURE(false);
    // Goes from the end so each removal shifts only sounds already visited.
    for (uint32_t index = numberSounds; index > 0; --index) {
        const uint32_t id = sounds[index - 1]->GetResourceID();
        if (id >= firstID && id <= lastID)
            RemoveAt(index - 1, true);
    }
    LOG_RETURN(true);
}

bool AudioManager::AddAudioResourcesToResourceFile(MResourceFile* file)
{
    LOG_FUNCTION();
    if (!Usable(false) || file == nullptr)
        return LOG_FAILURE(false);
    // Keeps adding after a failure and reports false if any sound could not be added.
    bool allAdded = true;
    for (uint32_t index = 0; index < numberSounds; ++index) {
        const uint32_t id = sounds[index]->GetResourceID();
        if (id == MAudioResource::kNoResourceID)
            continue;
        // The built resource is freed after AddNewResource, so the file must not keep the pointer.
        std::unique_ptr<MResource> resource(sounds[index]->CreateAudioResource(id, MAudioResource::kDefaultName));
        if (resource == nullptr || !file->AddNewResource(resource.get()))
            allAdded = false;
    }
    if (!allAdded)
        return LOG_FAILURE(false);
    LOG_RETURN(true);
}

MAudioResource* AudioManager::GetAudioResource(uint32_t index) const
{
    if (sounds == nullptr || index >= numberSounds)
        return nullptr;
    return sounds[index].get();
}

bool AudioManager::GetAudioResourceIndex(uint32_t id, uint32_t* indexOut) const
{
    if (sounds == nullptr)
        return false;
    uint32_t low = 0;
    uint32_t high = numberSounds;
    while (low < high) {
        // Binary search over the ascending IDs; low + (high - low) / 2 avoids overflow of low +
        // high.
        const uint32_t middle = low + (high - low) / 2;
        const uint32_t middleID = sounds[middle]->GetResourceID();
        if (middleID == id) {
            if (indexOut != nullptr)
                *indexOut = middle;
            return true;
        }
        if (middleID < id)
            low = middle + 1;
        else
            high = middle;
    }
    return false;
}

bool AudioManager::AudioResourceExists(uint32_t id) const
{
    return GetAudioResourceIndex(id, nullptr);
}

uint32_t AudioManager::GetSmallestAudioResourceID() const
{
    return sounds != nullptr && numberSounds > 0 ? sounds[0]->GetResourceID() : 0;
}

uint32_t AudioManager::GetLargestAudioResourceID() const
{
    return sounds != nullptr && numberSounds > 0 ? sounds[numberSounds - 1]->GetResourceID() : 0;
}

uint32_t AudioManager::GetLargestAudioResourceIDInRange(uint32_t firstID, uint32_t lastID) const
{
    uint32_t largest = 0;
    // The IDs ascend, so the last match is the largest; 0 means no match.
    for (uint32_t index = 0; sounds != nullptr && index < numberSounds; ++index) {
        const uint32_t id = sounds[index]->GetResourceID();
        if (id >= firstID && id <= lastID)
            largest = id;
    }
    return largest;
}

uint32_t AudioManager::GetAudioResourceIndexInRange(uint32_t id, uint32_t firstID, uint32_t lastID) const
{
    // An id at or below firstID always gives 0.
    if (sounds == nullptr || id <= firstID)
        return 0;
    bool anyFromID = false;
    uint32_t before = 0;
    // Counts sounds in firstID up to id, but only if some sound lies in id to lastID; IDs 100,
    // 101, 105 with range 100 to 110 give 2 for id 105 and 0 for id 106.
    for (uint32_t index = 0; index < numberSounds; ++index) {
        const uint32_t soundID = sounds[index]->GetResourceID();
        if (soundID >= firstID && soundID < id)
            ++before;
        if (soundID >= id && soundID <= lastID)
            anyFromID = true;
    }
    return anyFromID ? before : 0;
}

uint32_t AudioManager::GetNumberAudioCategories()
{
    if (!Usable(true))
        return 0;
    if (!categoriesIdentified && !IndentifyAudioCategories()) {
        LOG_MESSAGE("Could not set up audio categorization.");
        return 0;
    }
    return numberCategories;
}

bool AudioManager::SetCategoryActive(uint32_t categoryIndex, bool on)
{
    AudioCategory* category = Category(categoryIndex);
    if (category == nullptr)
        return false;
    category->active = on;
    return true;
}

bool AudioManager::GetCategoryActive(uint32_t categoryIndex)
{
    const AudioCategory* category = Category(categoryIndex);
    return category != nullptr && category->active;
}

bool AudioManager::SetCategoryAudioLevel(uint32_t categoryIndex, double level)
{
    AudioCategory* category = Category(categoryIndex);
    if (category == nullptr)
        return false;
    // NaN becomes 1.0, and other values are clamped to 0 to 2, so 3.5 becomes 2.0 and -1 becomes
    // 0.
    category->level = std::isnan(level) ? 1.0 : std::clamp(level, 0.0, 2.0);
    return true;
}

double AudioManager::GetCategoryAudioLevel(uint32_t categoryIndex)
{
    const AudioCategory* category = Category(categoryIndex);
    return category != nullptr ? category->level : 0.0;
}

void AudioManager::SetCategoryTypeAudioLevel(AudioCategoryType type, double level)
{
    // GetNumberAudioCategories builds the categories if needed, so the array read below is
    // current; a count of 0 changes nothing.
    const uint32_t count = GetNumberAudioCategories();
    for (uint32_t k = 0; k < count; ++k) {
        if (categories[k].type == type)
            (void)SetCategoryAudioLevel(k, level);
    }
}

void AudioManager::SetDefaultCategoryTypeAudioLevel(AudioCategoryType type, double level)
{
    SetCategoryTypeAudioLevel(type, level);
}

AudioCategoryType AudioManager::GetAudioCategoryType(uint32_t categoryIndex)
{
    const AudioCategory* category = Category(categoryIndex);
    // An invalid index reads as SoundEffect, the same as a category whose type was never set.
    return category != nullptr ? category->type : AudioCategoryType::SoundEffect;
}

double AudioManager::GetSoundDuration(uint32_t index) const
{
    if (sounds == nullptr || index >= numberSounds) {
        LOG_VALUE("The audio resource index given was %lld.", index);
        // Guarded so an empty list logs 0 instead of wrapping around below zero.
        LOG_VALUE("The largest resource index is %lld.", numberSounds > 0 ? numberSounds - 1 : 0);
        return 0.0;
    }
    return sounds[index]->GetSoundDuration();
}
