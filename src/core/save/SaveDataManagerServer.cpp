// The whole save that travels to the back end and back: every saved counter and the stored daily
// offers in one JSON document. Applying one is all or nothing: the document is read into a staging
// copy first, and the stores change only when every part of it is valid.
#include <array>
#include <cmath>
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "core/save/SaveDataManager.h"
#include "core/tables/TableText.h"
#include "core/tables/WeaponCatalog.h"
#include "platform/engine/Log.h"
#include "platform/engine/OutsideText.h"
#include "platform/engine/Settings.h"
#include "platform/engine/TextFormat.h"

namespace {

using PC = PlayerCounters;
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// One single counter of "number": its key, how it reads, how it is put in place.
struct NumberField {
    // This is the member name inside "number". BuildSaveJson writes under it and ParseServerSave
    // looks it up, so renaming one makes that counter read as missing, and therefore as 0, in
    // saves already written.
    std::string_view key;
    // Chooses the parser during staging: ParseInt64 when true, ParseInt32 when false. It must
    // match the width the setter casts to. With false, 3000000000 is refused in staging, so it
    // never reaches a static_cast<int32_t> that would change it.
    bool isLong;
    int64_t (*get)();
    void (*set)(int64_t);
};

// The fraction is dropped, so 12.9 is saved as 12. Converting NaN or an infinity to an integer is
// undefined in C++, so those are saved as 0.
int64_t PlayTimeSeconds() {
    const double t = PC::totalPlayTime;
    return std::isfinite(t) ? static_cast<int64_t>(t) : 0;
}

// In the document's order.
const std::array<NumberField, 16>& NumberFields() {
    // ParseServerSave stages the values in an array of the same 16 slots and commits by position,
    // so both sizes must change together. An entry left out of the list would hold null function
    // pointers, and BuildSaveJson would call one.
    static const std::array<NumberField, 16> fields = {{
        {"D4", false, [] { return int64_t{PC::GetStageProgress()}; },
         [](int64_t v) { PC::SetStageProgress(static_cast<int32_t>(v)); }},
        {"D5", false, [] { return int64_t{PC::GetFrontierWave()}; },
         [](int64_t v) { PC::SetFrontierWave(static_cast<int32_t>(v)); }},
        {"C4", true, [] { return PlayTimeSeconds(); },
         [](int64_t v) { PC::totalPlayTime = static_cast<double>(v); }},
        {"C5", true, [] { return PC::reservedC5; }, [](int64_t v) { PC::reservedC5 = v; }},
        {"A0", true, [] { return PC::GetGold(); }, [](int64_t v) { PC::SetGold(v); }},
        {"A1", false, [] { return int64_t{PC::GetGems()}; },
         [](int64_t v) { PC::SetGems(static_cast<int32_t>(v)); }},
        {"A2", false, [] { return int64_t{PC::GetSummonStones()}; },
         [](int64_t v) { PC::SetSummonStones(static_cast<int32_t>(v)); }},
        {"A3", false, [] { return int64_t{PC::GetStamina()}; },
         [](int64_t v) { PC::SetStamina(static_cast<int32_t>(v)); }},
        {"A4", false, [] { return int64_t{PC::GetArtifactPieces()}; },
         [](int64_t v) { PC::SetArtifactPieces(static_cast<int32_t>(v)); }},
        {"A5", false, [] { return int64_t{PC::GetArtifactEssence()}; },
         [](int64_t v) { PC::SetArtifactEssence(static_cast<int32_t>(v)); }},
        {"C8", false, [] { return int64_t{PC::deckIndex}; },
         [](int64_t v) { PC::deckIndex = static_cast<int>(v); }},
        {"C9", false, [] { return int64_t{PC::GetSummonLevel()}; },
         [](int64_t v) { PC::SetSummonLevel(static_cast<int32_t>(v)); }},
        {"D0", false, [] { return int64_t{PC::GetSummonExp()}; },
         [](int64_t v) { PC::SetSummonExp(static_cast<int32_t>(v)); }},
        {"D1", true, [] { return PC::lastDailyReset; }, [](int64_t v) { PC::lastDailyReset = v; }},
        {"D2", true, [] { return PC::reservedD2; }, [](int64_t v) { PC::reservedD2 = v; }},
        {"D3", true, [] { return PC::staminaRegenStart; }, [](int64_t v) { PC::staminaRegenStart = v; }},
    }};
    return fields;
}

// The pointer refers to the live static array and owns nothing. Staging uses it only for the
// length; the contents are replaced in the commit part.
struct IntArrayField {
    std::string_view key;
    ProtectedIntArray* array;
};

// "array" in order; "F0" (the long array) is handled beside them.
const std::array<IntArrayField, 10>& ArrayFields() {
    static const std::array<IntArrayField, 10> fields = {{
        {"E5", &PC::deckSlots},
        {"E6", &PC::weaponLevels},
        {"E7", &PC::weaponPieces},
        {"E8", &PC::shopRefreshCounts},
        {"E9", &PC::staminaRefillCounts},
        {"F1", &PC::stageRewardClaimed},
        {"F2", &PC::questProgress},
        {"F3", &PC::questClaimed},
        {"F4", &PC::missionProgress},
        {"F5", &PC::missionClaimedSteps},
    }};
    return fields;
}

// These arrays travel in the "dream" object instead of "array". Moving a key from one list to the
// other changes the document's layout, and older documents would then load that array as absent.
const std::array<IntArrayField, 5>& DreamFields() {
    static const std::array<IntArrayField, 5> fields = {{
        {"F6", &PC::potentialLevels},
        {"F7", &PC::quickBattleCounts},
        {"F8", &PC::packagePurchases},
        {"F9", &PC::artifactLevels},
        {"G0", &PC::artifactCopies},
    }};
    return fields;
}

// The same key names the offer in the "shop" object and in the stored settings. Slots run from 1
// to 6, giving U01 to U06.
std::string ShopKey(int slot) {
    return "U0" + std::to_string(slot);
}

// The text of an array member as the array reader takes it; nullopt when the member is absent.
std::optional<std::string> MemberText(const Json& object, std::string_view key) {
    auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    // A member that is present but has no text form becomes an empty text, so callers can still
    // tell it from an absent one, which gives nullopt.
    return ParseUtil::TextForm(*it).value_or(std::string());
}

// Whether the array reader accepts the member: absent (the array is zeroed) or a list text it applies.
template <class Array>
bool ArrayMemberValid(const Json& object, std::string_view key, int length) {
    // The trial runs on a throwaway array of the live array's length, through the same kind of
    // reader, so a bad list is found while the player's data is still untouched.
    auto text = MemberText(object, key);
    if (!text) return true;
    Array staging(length);
    return staging.FromJson(std::optional<std::string_view>(*text));
}

// The result points into doc and is valid only while doc lives. An absent member and one of
// another type both give null, so the caller refuses either in the same way.
const Json* ObjectMember(const Json& doc, std::string_view key) {
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_object()) return nullptr;
    return &*it;
}

}  // namespace

// Builds the four objects that ParseServerSave requires. The ordered JSON type keeps insertion
// order, so the order of the field lists is the order in the text. Player data is only read here.
std::string SaveDataManager::BuildSaveJson() const {
    OrderedJson doc = OrderedJson::object();
    OrderedJson number = OrderedJson::object();
    for (const NumberField& f : NumberFields()) number[std::string(f.key)] = f.get();
    doc["number"] = std::move(number);

    OrderedJson array = OrderedJson::object();
    for (const IntArrayField& f : ArrayFields()) {
        array[std::string(f.key)] = f.array->ToJson();
        if (f.key == "E9") array["F0"] = PC::attendance.ToJson();  // F0 sits between E9 and F1
    }
    doc["array"] = std::move(array);

    OrderedJson dream = OrderedJson::object();
    for (const IntArrayField& f : DreamFields()) dream[std::string(f.key)] = f.array->ToJson();
    doc["dream"] = std::move(dream);

    OrderedJson shop = OrderedJson::object();
    auto& settings = engine::StoredSettings::Global();
    for (int slot = 1; slot <= 6; ++slot) {
        const std::string key = ShopKey(slot);
        if (!settings.HasKey(key)) continue;
        const std::string stored = settings.GetString(key);
        // Empty text marks a slot without an offer. ParseServerSave can store such a text itself
        // when the incoming offer is empty, so this is a normal state and gets no warning.
        if (stored.empty()) continue;
        // Offers are encrypted in the settings but travel decrypted inside the document.
        // ParseServerSave encrypts them again before storing them. One unreadable offer costs only
        // its own slot, and the rest of the save is still built.
        std::string offer = GameDefine::Define::AES_Decrypt(stored);
        if (offer.empty()) {
            engine::LogWarning("whole save: the stored offer {} does not decrypt and is left out", key);
            continue;
        }
        shop[key] = std::move(offer);
    }
    doc["shop"] = std::move(shop);
    // With the replace handler, bytes that are not valid UTF-8, for instance from a decrypted
    // offer, become the replacement character. The default handler would throw and no save would
    // be produced.
    return doc.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

// Returns 1 when the document is valid, -1 when its "number" object lacks A0, and 0 for any other
// refusal. With apply false it runs the same checks and changes nothing, so a caller can test a
// document first.
int SaveDataManager::ParseServerSave(std::string_view text, bool apply) {
    const Json doc = engine::ParseOutsideJson(text);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::LogWarning("whole save: the document is not a JSON object; nothing applied");
        return 0;
    }
    const Json* number = ObjectMember(doc, "number");
    // This comes before the check for missing parts, so a document with "number" but neither A0
    // nor "array" gives -1, not 0.
    if (number && !number->contains("A0")) {
        engine::LogWarning("whole save: the document has no gold (A0); nothing applied");
        return -1;
    }
    const Json* array = ObjectMember(doc, "array");
    const Json* dream = ObjectMember(doc, "dream");
    const Json* shop = ObjectMember(doc, "shop");
    if (!number || !array || !dream || !shop) {
        engine::LogWarning("whole save: a part (number, array, dream or shop) is missing; nothing applied");
        return 0;
    }

    // ---- staging: every part read and checked before anything changes ----
    std::array<int64_t, 16> numbers{};
    for (size_t i = 0; i < NumberFields().size(); ++i) {
        const NumberField& f = NumberFields()[i];
        // A missing counter reads as 0, as the local save does; one that is there must be a whole
        // number in its range.
        auto member = number->find(f.key);
        // The slot keeps the 0 it was initialised with, and the commit writes that 0 over the
        // player's current value. Only A0 is required to be present.
        if (member == number->end()) continue;
        const auto text = ParseUtil::TextForm(*member);
        std::optional<int64_t> value;
        if (text && f.isLong)
            value = engine::ParseInt64(*text);
        else if (text)
            if (auto v = engine::ParseInt32(*text)) value = *v;
        if (!value) {
            engine::LogWarning("whole save: counter {} is not a whole number in range; nothing applied",
                               f.key);
            return 0;
        }
        numbers[i] = *value;
    }
    for (const IntArrayField& f : ArrayFields()) {
        if (!ArrayMemberValid<ProtectedIntArray>(*array, f.key, f.array->Length())) {
            engine::LogWarning("whole save: array {} is not a list of numbers; nothing applied", f.key);
            return 0;
        }
    }
    if (!ArrayMemberValid<ProtectedLongArray>(*array, "F0", PC::attendance.Length())) {
        engine::LogWarning("whole save: array F0 is not a list of numbers; nothing applied");
        return 0;
    }
    for (const IntArrayField& f : DreamFields()) {
        if (!ArrayMemberValid<ProtectedIntArray>(*dream, f.key, f.array->Length())) {
            engine::LogWarning("whole save: array {} is not a list of numbers; nothing applied", f.key);
            return 0;
        }
    }
    // Each slot has three states: nullopt leaves the stored offer alone, an empty text overwrites
    // it with nothing, and other text is the encrypted offer to store.
    std::array<std::optional<std::string>, 6> offers;
    for (int slot = 1; slot <= 6; ++slot) {
        auto offer = MemberText(*shop, ShopKey(slot));
        if (!offer) continue;
        // Encryption belongs to staging because it can fail. An empty result for a non-empty offer
        // is that failure, and here it can still refuse the whole document.
        std::string cipher = offer->empty() ? std::string() : GameDefine::Define::AES_Encrypt(*offer);
        if (!offer->empty() && cipher.empty()) {
            engine::LogWarning("whole save: offer {} could not be encrypted; nothing applied", ShopKey(slot));
            return 0;
        }
        offers[slot - 1] = std::move(cipher);
    }
    if (!apply) return 1;

    // ---- commit ----
    PC::potentialLevels.Clear();
    for (size_t i = 0; i < NumberFields().size(); ++i) NumberFields()[i].set(numbers[i]);
    for (const IntArrayField& f : ArrayFields()) {
        // The reader gets the same JSON members that passed the trial above. An absent member
        // zeroes its array, so old values do not survive beside the loaded ones.
        ParseUtil::LoadIntArray(*f.array, array, f.key);
        if (f.key == "E9") ParseUtil::LoadLongArray(PC::attendance, array, "F0");
    }
    for (const IntArrayField& f : DreamFields()) ParseUtil::LoadIntArray(*f.array, dream, f.key);
    auto& settings = engine::StoredSettings::Global();
    for (int slot = 1; slot <= 6; ++slot)
        if (offers[slot - 1]) settings.SetString(ShopKey(slot), *offers[slot - 1]);
    // Runs after the counters and arrays are in place, so that what is saved is the new state. The
    // offers were already written to the settings just above.
    SaveAllFields();
    // The collection bonus follows the weapons just loaded, not the ones they replaced.
    try {
        WeaponCatalog::Instance().RecomputeWeaponBonuses();
    } catch (const std::exception& e) {
        // The save is already applied and stored by now, so a failed rebuild is only logged and
        // the result stays 1. Returning 0 would tell the caller that nothing had changed.
        engine::LogError("whole save: the weapon bonus was not rebuilt: {}", e.what());
    }
    return 1;
}
