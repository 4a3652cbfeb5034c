/*
 * Moves the player counters between memory and the encrypted settings entries. One table ties each
 * key to its counter: saving looks up the row, turns the counter into text, encrypts it and writes
 * the entry, and loading runs the same path backwards. Queued saves end in the same SaveField once
 * their time is up. LoadAllSaveData has to come before any saving, because a save writes whatever
 * the counters hold at that moment over the stored entry.
 */
#include "core/save/SaveDataManager.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "core/player/PlayerStoreAccess.h"
#include "core/player/PlayerValues.h"
#include "core/tables/TableText.h"
#include "core/tables/WeaponCatalog.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"

namespace {

using PC = PlayerCounters;

// How a key's counter turns into its text and back.
enum class Kind { Long, Int, IntArray, LongArray };

// The kind decides which pointers are set: Long and Int rows carry the getter and setter, array
// rows carry only the pointer to their array. Code that uses a row switches on the kind first, as
// the other pointers are null.
struct Field {
    std::string_view key;
    Kind kind;
    int64_t (*getLong)() = nullptr;  // Long and Int
    void (*setLong)(int64_t) = nullptr;
    ProtectedIntArray* intArray = nullptr;
    ProtectedLongArray* longArray = nullptr;
};

// Play time is saved as whole seconds, cut toward zero.
int64_t PlayTimeSeconds() {
    const double t = PC::totalPlayTime;
    // Converting NaN, an infinity or a value beyond the integer range is undefined in C++, so a
    // play time that is not finite is saved as 0. A time of 12.9 is saved as 12.
    if (!std::isfinite(t)) return 0;
    return static_cast<int64_t>(t);
}

int32_t ToInt32(int64_t v) {
    return static_cast<int32_t>(v);
}

// Rows are found by key, so their order is free and differs from the load order in kAllKeys. A new
// counter needs its key in kAllKeys, a row here and a higher kKeyCount. A forgotten row still
// compiles, as the array fills up with an empty-key row, and the new key is then silently neither
// saved nor loaded.
const std::array<Field, SaveDataManager::kKeyCount>& Fields() {
    static const std::array<Field, SaveDataManager::kKeyCount> fields = {{
        {"A0", Kind::Long, [] { return PC::GetGold(); }, [](int64_t v) { PC::SetGold(v); }},
        {"A1", Kind::Int, [] { return int64_t{PC::GetGems()}; }, [](int64_t v) { PC::SetGems(ToInt32(v)); }},
        {"A2", Kind::Int, [] { return int64_t{PC::GetSummonStones()}; },
         [](int64_t v) { PC::SetSummonStones(ToInt32(v)); }},
        {"A3", Kind::Int, [] { return int64_t{PC::GetStamina()}; },
         [](int64_t v) { PC::SetStamina(ToInt32(v)); }},
        {"A4", Kind::Int, [] { return int64_t{PC::GetArtifactPieces()}; },
         [](int64_t v) { PC::SetArtifactPieces(ToInt32(v)); }},
        {"A5", Kind::Int, [] { return int64_t{PC::GetArtifactEssence()}; },
         [](int64_t v) { PC::SetArtifactEssence(ToInt32(v)); }},
        {"C4", Kind::Long, [] { return PlayTimeSeconds(); },
         [](int64_t v) { PC::totalPlayTime = static_cast<double>(v); }},
        {"C5", Kind::Long, [] { return PC::reservedC5; }, [](int64_t v) { PC::reservedC5 = v; }},
        {"C8", Kind::Int, [] { return int64_t{PC::deckIndex}; },
         [](int64_t v) { PC::deckIndex = ToInt32(v); }},
        {"C9", Kind::Int, [] { return int64_t{PC::GetSummonLevel()}; },
         [](int64_t v) { PC::SetSummonLevel(ToInt32(v)); }},
        {"D0", Kind::Int, [] { return int64_t{PC::GetSummonExp()}; },
         [](int64_t v) { PC::SetSummonExp(ToInt32(v)); }},
        {"D1", Kind::Long, [] { return PC::lastDailyReset; }, [](int64_t v) { PC::lastDailyReset = v; }},
        {"D2", Kind::Long, [] { return PC::reservedD2; }, [](int64_t v) { PC::reservedD2 = v; }},
        {"D3", Kind::Long, [] { return PC::staminaRegenStart; },
         [](int64_t v) { PC::staminaRegenStart = v; }},
        {"D4", Kind::Int, [] { return int64_t{PC::GetStageProgress()}; },
         [](int64_t v) { PC::SetStageProgress(ToInt32(v)); }},
        {"D5", Kind::Int, [] { return int64_t{PC::GetFrontierWave()}; },
         [](int64_t v) { PC::SetFrontierWave(ToInt32(v)); }},
        {"E5", Kind::IntArray, nullptr, nullptr, &PC::deckSlots},
        {"E6", Kind::IntArray, nullptr, nullptr, &PC::weaponLevels},
        {"E7", Kind::IntArray, nullptr, nullptr, &PC::weaponPieces},
        {"E8", Kind::IntArray, nullptr, nullptr, &PC::shopRefreshCounts},
        {"E9", Kind::IntArray, nullptr, nullptr, &PC::staminaRefillCounts},
        {"F0", Kind::LongArray, nullptr, nullptr, nullptr, &PC::attendance},
        {"F1", Kind::IntArray, nullptr, nullptr, &PC::stageRewardClaimed},
        {"F2", Kind::IntArray, nullptr, nullptr, &PC::questProgress},
        {"F3", Kind::IntArray, nullptr, nullptr, &PC::questClaimed},
        {"F4", Kind::IntArray, nullptr, nullptr, &PC::missionProgress},
        {"F5", Kind::IntArray, nullptr, nullptr, &PC::missionClaimedSteps},
        {"F6", Kind::IntArray, nullptr, nullptr, &PC::potentialLevels},
        {"F7", Kind::IntArray, nullptr, nullptr, &PC::quickBattleCounts},
        {"F8", Kind::IntArray, nullptr, nullptr, &PC::packagePurchases},
        {"F9", Kind::IntArray, nullptr, nullptr, &PC::artifactLevels},
        {"G0", Kind::IntArray, nullptr, nullptr, &PC::artifactCopies},
    }};
    return fields;
}

// The table is static, so the returned pointer stays valid; null means the key is unknown.
const Field* FindField(std::string_view key) {
    for (const Field& f : Fields())
        if (f.key == key) return &f;
    return nullptr;
}

// Numbers become decimal text, such as "1500", and arrays a JSON list, such as "[1,0,3]". Even an
// array without slots gives "[]", so each kind yields some text.
std::string TextOf(const Field& f) {
    switch (f.kind) {
        case Kind::Long:
        case Kind::Int:
            return std::to_string(f.getLong());
        case Kind::IntArray:
            return f.intArray->ToJson();
        case Kind::LongArray:
            return f.longArray->ToJson();
    }
    return {};
}

std::unique_ptr<SaveDataManager>& Slot() {
    static std::unique_ptr<SaveDataManager> instance;
    return instance;
}

}  // namespace

SaveDataManager& SaveDataManager::GetInstance() {
    auto& slot = Slot();
    // The constructor is private, which rules out std::make_unique.
    if (!slot) slot.reset(new SaveDataManager());
    return *slot;
}

void SaveDataManager::ResetInstance() {
    // References obtained from GetInstance dangle after this. The counters live outside the
    // instance and keep their values, but the next instance starts with isLoaded false, so
    // LoadAllSaveData reads the entries again.
    Slot().reset();
}

bool SaveDataManager::IsSaveKey(std::string_view key) {
    return FindField(key) != nullptr;
}

void SaveDataManager::SaveField(std::string_view key) {
    const Field* field = FindField(key);
    if (!field) return;
    const std::string text = TextOf(*field);
    if (text.empty()) return;
    std::string cipher = GameDefine::Define::AES_Encrypt(text);
    if (cipher.empty()) {
        // Writing "" would replace the last good entry with one that loads as nothing.
        engine::LogError("save: key {} could not be encrypted; the stored entry was kept", key);
        return;
    }
    engine::StoredSettings::Global().SetString(key, cipher);
}

void SaveDataManager::SaveFields(std::span<const std::string_view> keys) {
    for (std::string_view key : keys) SaveField(key);
}

void SaveDataManager::SaveAllFields() {
    SaveFields(kAllKeys);
    engine::StoredSettings::Global().Save();
}

std::string SaveDataManager::LoadText(std::string_view key) const {
    auto& settings = engine::StoredSettings::Global();
    if (!settings.HasKey(key)) return {};
    return GameDefine::Define::AES_Decrypt(settings.GetString(key));
}

int64_t SaveDataManager::LoadLong(std::string_view key) const {
    if (!engine::StoredSettings::Global().HasKey(key)) return 0;
    return ParseUtil::GetLong(LoadText(key));
}

int32_t SaveDataManager::LoadInt(std::string_view key) const {
    if (!engine::StoredSettings::Global().HasKey(key)) return 0;
    return ParseUtil::GetInt(LoadText(key));
}

void SaveDataManager::LoadField(std::string_view key) {
    const Field* field = FindField(key);
    auto& settings = engine::StoredSettings::Global();
    if (!field || !settings.HasKey(key)) return;
    const std::string stored = settings.GetString(key);
    const std::string text = GameDefine::Define::AES_Decrypt(stored);
    // Empty text counts as a failed decryption only when something was stored, so both strings are
    // needed here.
    if (text.empty() && !stored.empty()) {
        // A damaged entry or one written under another key: applying it would zero the counter
        // (an empty array text clears every slot), so the value in memory stands.
        engine::LogWarning("save: key {} does not decrypt; its value was not loaded", key);
        return;
    }
    switch (field->kind) {
        case Kind::Long:
            field->setLong(ParseUtil::GetLong(text));
            break;
        case Kind::Int:
            // The setter takes 64 bits for both number kinds; an Int row's setter narrows the
            // value back to 32.
            field->setLong(ParseUtil::GetInt(text));
            break;
        case Kind::IntArray:
            field->intArray->FromJson(text);
            break;
        case Kind::LongArray:
            field->longArray->LoadFromJson(text);
            break;
    }
}

void SaveDataManager::LoadFields(std::span<const std::string_view> keys) {
    for (std::string_view key : keys) LoadField(key);
}

void SaveDataManager::LoadAllSaveData() {
    if (isLoaded) return;
    // Set before the work starts, so a call made from within one of the steps below returns at
    // once instead of loading again.
    isLoaded = true;
    InstallPlayerStoreAccess();
    LoadFields(kAllKeys);
    // The bonuses and the player values are set up after the loads, so that they start from the
    // loaded counters and not from the defaults.
    WeaponCatalog::Instance().RecomputeWeaponBonuses();
    PlayerValues::Initialize();
}

// Only the key is queued, not the value: the entry gets what the counter holds when the time runs
// out, including changes made in between. The key is copied into a string, so the caller's text
// need not outlive the call. A delay of 0 or less is due at the first tick that reaches it.
void SaveDataManager::QueueSave(std::string_view key, float seconds) {
    pendingSaves.push_back(SaveKeyPair{std::string(key), seconds});
}

void SaveDataManager::TickQueuedSaves(float dt) {
    // With a dt of 0.2 and A0 at 0.5, A1 at 0.1 and A2 at 0.1, this tick lowers A0 to 0.3 and
    // writes A1. A2 is not reached and keeps its 0.1, so it is written on the next tick, when A0
    // drops to 0.1.
    for (size_t i = 0; i < pendingSaves.size(); ++i) {
        const float left = pendingSaves[i].seconds - dt;
        if (left <= 0.0f) {
            // The key is moved out first because erase destroys the entry. Returning after the
            // save also means the index is not used again once the later entries have shifted
            // down.
            const std::string key = std::move(pendingSaves[i].key);
            pendingSaves.erase(pendingSaves.begin() + static_cast<std::ptrdiff_t>(i));
            SaveField(key);
            return;
        }
        pendingSaves[i].seconds = left;
    }
}
