// Fuzz target: hostile pilot records (resources 2000 and 2001) through loading, the set getters, input and storing.
#include "shell/Input.h"
#include "shell/ThumbnailManager.h"
#include "shell/UserInfo.h"

#include "foundation/KeyMap.h"
#include "foundation/MPreferences.h"
#include "foundation/MResource.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <sanitizer/asan_interface.h>
#include <span>
#include <string>
#include <unistd.h>
#include <vector>

// Input: byte 0 holds the number of pilot records (low 2 bits, 0 to 3; 9 when bit 6 is set with both low bits),
// whether to cut the last one short (bit 4), to swap the byte order of the records (bit 5) and to store the pilots
// again at the end (bit 7); byte 1 the length of resource 2001 (348 when bit 7 is set, else the byte itself). Bytes 2 to 17
// overwrite the low bytes of the first record's indexes, counts, flags and the general block's pilot index; the
// rest are patches applied to the records, which start as real pilot records: [u8 target][u24 offset][u8
// length][length bytes], target 0 the 2000 data, 1 the 2001 data.
// After loading, the pilot and set indexes must lie within their counts and every getter must answer safely.

namespace {

constexpr uint32_t kPreferenceType = MResource::MakeType("PREF");

void Require(bool condition)
{
    if (!condition)
        abort();
}

UserInformation model {};

bool Setup()
{
    static const bool ready = [] {
        const std::string folder = "/tmp/kestrova-pilot-fuzz-" + std::to_string(getpid());
        std::filesystem::create_directories(folder);
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        if (!preferences.Initialize("kestrova.prefs") || !thumbnailManager.Initialize() || !userInfo.Initialize())
            return false;
        // A real pilot record, as the patches' starting point.
        userInfo.SetUserInformationFromPreferences();
        model = *userInfo.GetSpecificUserInformation(0);
        return true;
    }();
    return ready;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Require(Setup());
    if (size < 2)
        return 0;
    (void)preferences.DeleteResources(0, 0xFFFFFFFF);
    Require(userInfo.Initialize());

    // Nine records, one beyond the most kept, only with the low bits set too: each record is 87 kilobytes, and the
    // more frequent small counts reach the same reader paths at a fraction of the cost.
    const uint32_t records = (data[0] & 0x43) == 0x43 ? 9 : data[0] & 0x03;
    static const UserInformation swappedModel = [] {
        UserInformation copy = model;
        (void)recordLayout<UserInformation>.SwapBytes({reinterpret_cast<uint8_t*>(&copy), sizeof(copy)});
        return copy;
    }();
    // The records are built in one block set up once and lent to the store: a fresh block of this size is fresh
    // pages from the system on every allocation under the sanitizers, and touching those was most of a run. The
    // part past this input's records is poisoned, so a read beyond them is still caught.
    static constexpr size_t kMostBytes = 9 * static_cast<size_t>(UserInformation::kSize);
    static uint8_t* const block = new uint8_t[kMostBytes];
    size_t length = static_cast<size_t>(records) * UserInformation::kSize;
    if ((data[0] & 0x10) != 0 && length > 0)
        length -= 1 + data[1] % 200;
    ASAN_UNPOISON_MEMORY_REGION(block, kMostBytes);
    ASAN_POISON_MEMORY_REGION(block + length, kMostBytes - length);
    const std::span<uint8_t> pilots(block, length);
    const auto* pilot = reinterpret_cast<const uint8_t*>((data[0] & 0x20) != 0 ? &swappedModel : &model);
    for (size_t at = 0; at < length; at += UserInformation::kSize)
        memcpy(pilots.data() + at, pilot, std::min<size_t>(UserInformation::kSize, length - at));
    std::vector<uint8_t> general((data[1] & 0x80) != 0 ? GeneralUserPreferences::kSize : data[1], 0);
    const std::span<uint8_t> generalBytes(general);

    // Offsets in the first record (the last one: in the general block) that steer loading.
    constexpr size_t kSteering[] = {260, 263, 388, 391, 392, 395, 40876, 40879, 40880, 40883, 396, 0, 87528, 36, 40884, 0};
    size_t at = 2;
    for (size_t k = 0; k < std::size(kSteering) && at < size; ++k, ++at) {
        const std::span<uint8_t> target = k + 1 == std::size(kSteering) ? generalBytes : pilots;
        if (kSteering[k] < target.size())
            target[kSteering[k]] = data[at];
    }
    while (at + 5 <= size) {
        const std::span<uint8_t> target = (data[at] & 1) == 0 ? pilots : generalBytes;
        const size_t offset = static_cast<size_t>(data[at + 1]) << 16 | static_cast<size_t>(data[at + 2]) << 8 | data[at + 3];
        const size_t patch = data[at + 4];
        at += 5;
        for (size_t byte = 0; byte < patch && at < size; ++byte, ++at) {
            if (!target.empty())
                target[(offset + byte) % target.size()] = data[at];
        }
    }
    if (length > 0) {
        auto* lent = new MResource;
        if (!lent->CreateResourceOver(kPreferenceType, UserInfo::kUserInformationID, "User Information",
                static_cast<uint32_t>(length), block)
            || !preferences.AddCustomResource(lent))
            delete lent;
    }
    if (!general.empty())
        (void)preferences.AddPreferenceResource(GeneralUserPreferences::kResourceID, "General User Preferences",
            static_cast<uint32_t>(general.size()), general.data());

    userInfo.SetUserInformationFromPreferences();
    const uint32_t count = userInfo.GetNumberUsers();
    Require(count >= 1 && count <= UserInfo::kMaxUsers);
    Require(userInfo.GetCurrentUserIndex() < count);
    for (uint32_t pilot = 0; pilot < count; ++pilot) {
        const UserInformation* record = userInfo.GetSpecificUserInformation(pilot);
        Require(record->character <= 7);
        Require(record->numberKeyboardSets >= 1 && record->numberKeyboardSets <= 8);
        Require(record->currentKeyboardSet < record->numberKeyboardSets);
        Require(record->numberDeviceSets >= 1 && record->numberDeviceSets <= 8);
        Require(record->currentDeviceSet < record->numberDeviceSets);
        Require(strnlen(record->name, sizeof(record->name)) <= UserInformation::kMaxNameLength);
    }
    Require(strlen(userInfo.GetUserName()) <= UserInformation::kMaxNameLength);
    for (uint32_t set = 0; set < 9; ++set) {
        const char* name = userInfo.GetKeyboardControlSetName(set);
        Require((name != nullptr) == (set < 8));
        if (name != nullptr)
            Require(strnlen(name, UserKeyboardControlSet::kNameSize) < UserKeyboardControlSet::kNameSize);
    }
    (void)InstallGameControlSets();
    uint32_t keyMap[kKeyMapWords] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    InputCommands commands;
    FillKeyboardInputCommands(keyMap, keyboardControlSet, &commands);
    FillDeviceInputCommands(deviceControlSet, &commands);
    userInfo.ConsolidateKeyboardControlSets();
    userInfo.ConsolidateDeviceControlSets();
    (void)userInfo.CreateKeyboardControlSet("Fuzz");
    if ((data[0] & 0x80) != 0)
        (void)userInfo.SetPreferencesFromUserInformation();
    // What a run adds it takes away again, so the fuzzer sees no growth to check for leaks.
    (void)preferences.DeleteResources(0, 0xFFFFFFFF);
    return 0;
}
