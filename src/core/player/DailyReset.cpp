// The time-driven rules of the player store: the daily reset at 00:00 UTC, stamina regeneration and
// the six daily shop offers kept as AES text in the stored settings "U01" to "U06".
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "core/player/PlayerValues.h"
#include "core/save/SaveDataManager.h"
#include "core/tables/StaticTables.h"
#include "core/tables/WeaponCatalog.h"
#include "core/tables/WeaponSummonTables.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/OutsideText.h"
#include "platform/engine/Random.h"
#include "platform/engine/Settings.h"
#include "platform/engine/TextFormat.h"

namespace {

using GameDefine::Define;

// The game clock as a packed moment.
int64_t Now() {
    return Define::GetCurrentTime().ToBinary();
}

constexpr int kGold = 1001;
constexpr int kGems = 1002;

std::string OfferKey(int slot) {
    return "U0" + std::to_string(slot);
}

// r in [a, b).
int Draw(int a, int b) {
    return engine::Random::Gameplay().Range(a, b);
}

// The coin of the weapon box row of the player's summon level. A level the table lacks (a save
// without "C9" leaves it 0) must not stop the daily reset, which runs every second until it
// completes, so it counts as no coin.
int32_t BoxCoin(int32_t level) {
    const LevelRewardTable& box = WeaponSummonTables::GetInstance().GetBoxTable();
    if (!box.HasRow(level)) {
        engine::LogWarning("daily offers: no weapon box row for summon level {}; free gold offer of 1",
                           level);
        return 0;
    }
    return box.GetRow(level).GetCoin();
}

// One field of an offer as a decimal integer: a JSON integer, or a text of decimal digits.
std::optional<int> OfferField(const nlohmann::json& offer, const char* name) {
    auto it = offer.find(name);
    if (it == offer.end()) return std::nullopt;
    if (it->is_number_integer()) {
        const int64_t v = it->get<int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
        return static_cast<int>(v);
    }
    if (it->is_string()) return engine::ParseInt32(it->get<std::string>());
    return std::nullopt;
}

}  // namespace

void PlayerValues::RunPeriodicCheck() {
    CheckDailyReset();
    RegenerateStamina();
}

void PlayerValues::CheckDailyReset() {
    using PC = PlayerCounters;
    if (PC::lastDailyReset != 0 && !Define::IsLaterDayOfCurrentTime(PC::lastDailyReset)) return;
    SaveDataManager& save = SaveDataManager::GetInstance();
    PC::staminaRefillCounts.Clear();
    save.SaveField("E9");
    GenerateDailyOffers();
    PC::quickBattleCounts.Clear();
    save.SaveField("F7");
    PC::shopRefreshCounts.Clear();
    save.SaveField("E8");
    PC::questProgress.Clear();
    PC::questClaimed.Clear();
    save.SaveFields({"F2", "F3"});
    PC::lastDailyReset = Now();
    save.SaveField("D1");
}

void PlayerValues::RegenerateStamina() {
    using PC = PlayerCounters;
    const int32_t maxStamina = StaticTables::MaxStamina.GetValue();
    if (PC::GetStamina() >= maxStamina) return;
    const int64_t now = Now();
    if (PC::staminaRegenStart == 0) {
        PC::staminaRegenStart = now;
        return;
    }
    const int32_t interval = StaticTables::StaminaRegenSeconds.GetValue();
    const int32_t elapsed = Define::GetDeltaTime(now, PC::staminaRegenStart);
    if (elapsed < 0) {
        // A start in the future (the clock was set forward, then back) would hold regeneration for
        // as long: count again from now, saved with the next point as a fresh start is.
        PC::staminaRegenStart = now;
        return;
    }
    const int32_t n = elapsed / interval;
    if (n <= 0) return;
    PC::SetStamina(static_cast<int32_t>(std::min<int64_t>(int64_t{PC::GetStamina()} + n, maxStamina)));
    PC::staminaRegenStart += int64_t{n} * interval * engine::kTicksPerSecond;
    if (PC::GetStamina() >= maxStamina) PC::staminaRegenStart = 0;
    SaveDataManager::GetInstance().SaveFields({"A3", "D3"});
}

void PlayerValues::GenerateDailyOffers() {
    const int32_t level = PlayerCounters::GetSummonLevel();
    const WeaponCatalog& catalog = WeaponCatalog::Instance();
    auto offer = [&](int slot, int grade, int minCount, int maxCountExcluded) {
        const int weapon = catalog.GetRandomBaseWeapon(grade);
        WriteWeaponOffer(slot, weapon, Draw(minCount, maxCountExcluded));
    };
    auto grade0 = [&](int slot) { offer(slot, 0, 10, 31); };
    auto grade1 = [&](int slot) { offer(slot, 1, 5, 11); };
    auto grade2 = [&](int slot) { offer(slot, 2, 1, 6); };

    // Slot 1: the day's free gold or gems.
    if (Draw(0, 100) >= 50) {
        WriteShopOffer(OfferKey(1), kGems, Draw(10, 31), 0, 0, 0);
    } else {
        const int32_t coin = BoxCoin(level);
        WriteShopOffer(OfferKey(1), kGold, coin < 3 ? 1 : coin / 3, 0, 0, 0);
    }
    grade0(2);
    grade0(3);

    if (level < 3) {
        grade0(4);
    } else if (level == 3) {
        if (Draw(0, 100) >= 50)
            grade1(4);
        else
            grade0(4);
    } else {
        grade1(4);
    }

    if (level < 3) {
        if (Draw(0, 100) < 50)
            grade1(5);
        else
            grade0(5);
    } else if (level == 3) {
        grade1(5);
    } else {
        if (Draw(0, 100) < 50)
            grade2(5);
        else
            grade1(5);
    }

    if (level < 3) {
        grade1(6);
    } else if (level == 3) {
        grade2(6);
    } else {
        if (Draw(0, 100) < 66)
            grade2(6);
        else
            WriteWeaponOffer(6, catalog.GetRandomBaseWeapon(3), 1);
    }
}

void PlayerValues::WriteWeaponOffer(int slot, int weaponId, int count) {
    const WeaponInfo* info = WeaponCatalog::Instance().GetWeaponInfo(weaponId);
    const int grade = info ? info->GetGrade() : -1;
    int currency = 0;
    int price = 0;
    switch (grade) {
        case 0:
            currency = kGold;
            price = count * 10;
            break;
        case 1:
            currency = kGold;
            price = count * 100;
            break;
        case 2:
            if (Draw(0, 100) < 50) {
                currency = kGold;
                price = count * 1000;
            } else {
                currency = kGems;
                price = count * 50;
            }
            break;
        case 3:
            if (Draw(0, 100) < 50) {
                currency = kGold;
                price = count * 40000;
            } else {
                currency = kGems;
                price = count * 2000;
            }
            break;
        default:
            break;
    }
    WriteShopOffer(OfferKey(slot), weaponId, count, currency, price, 0);
}

void PlayerValues::WriteShopOffer(std::string_view key, int itemId, int amount, int priceCurrency, int price,
                                  int bought) {
    nlohmann::ordered_json offer;
    offer["a1"] = itemId;
    offer["a2"] = amount;
    offer["a3"] = price;
    offer["a4"] = priceCurrency;
    offer["a5"] = bought;
    const std::string cipher = GameDefine::Define::AES_Encrypt(offer.dump());
    if (cipher.empty()) {
        engine::LogError("daily offers: offer {} could not be encrypted; the stored one was kept", key);
        return;
    }
    engine::StoredSettings::Global().SetString(key, cipher);
}

void PlayerValues::ReadShopOffer(std::string_view key, int& itemId, int& amount, int& priceCurrency,
                                 int& price, int& bought) {
    auto& settings = engine::StoredSettings::Global();
    if (!settings.HasKey(key)) return;
    const std::string stored = settings.GetString(key);
    if (stored.empty()) return;
    const nlohmann::json offer = engine::ParseOutsideJson(GameDefine::Define::AES_Decrypt(stored));
    if (!offer.is_object()) return;
    // In field order; the first bad field ends the read.
    struct Target {
        const char* name;
        int* out;
    };
    for (Target t : {Target{"a1", &itemId}, Target{"a2", &amount}, Target{"a3", &price},
                     Target{"a4", &priceCurrency}, Target{"a5", &bought}}) {
        const std::optional<int> v = OfferField(offer, t.name);
        if (!v) return;
        *t.out = *v;
    }
}
