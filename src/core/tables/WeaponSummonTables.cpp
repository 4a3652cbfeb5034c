/*
 * Loads the weapon box tables and turns one bought box into a reward list and then into player
 * data. BuildSummonReward checks the kind, has DrawSummonReward fill the list from the row of the
 * player's summon level, and only then adds gold and weapon copies, saves and tells the handler.
 * The draw itself changes no player data, though it does advance the gameplay random stream.
 */
#include "core/tables/WeaponSummonTables.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "core/player/CollectionDataAccess.h"
#include "core/tables/BalanceFormulas.h"
#include "core/tables/TableText.h"
#include "core/tables/WeaponCatalog.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace {
constexpr int kGoldItem = 1001;

// A function-local static is built on first use, so the handler can be set without regard to the
// order in which globals are initialised.
WeaponSummonTables::BoxOpenedHandler& Handler() {
    static WeaponSummonTables::BoxOpenedHandler handler;
    return handler;
}

// Merges repeated ids into their first entry, so two draws of one weapon give a single entry with
// amount 2 and the list keeps its order.
void AddTo(RewardList& list, int32_t id, int32_t amount) {
    for (auto& entry : list)
        if (entry.first == id) {
            entry.second += amount;
            return;
        }
    list.emplace_back(id, amount);
}
}  // namespace

WeaponSummonTables::WeaponSummonTables() {
    boxInfo_ = std::make_unique<LevelRewardTable>("Data/WeaponBoxInfo");
    for (int k = 0; k < kBoxKinds; ++k)
        summons_[k] = std::make_unique<LevelRewardTable>(fmt::format("Data/WeaponSummon{:02}", k + 1));
}

WeaponSummonTables& WeaponSummonTables::GetInstance() {
    return TableInstance<WeaponSummonTables>::Get();
}

const ProtectedStatRecord& WeaponSummonTables::GetBoxRow(int32_t level) const {
    return boxInfo_->GetRow(level);
}

const LevelRewardTable& WeaponSummonTables::GetSummonTable(int kind) const {
    // The array has no bounds check of its own, so the kind must be tested before it is used as an
    // index.
    if (kind < 0 || kind >= kBoxKinds) throw std::out_of_range(fmt::format("no weapon box kind {}", kind));
    return *summons_[kind];
}

const ProtectedStatRecord& WeaponSummonTables::GetSummonRow(int kind, int32_t level) const {
    return GetSummonTable(kind).GetRow(level);
}

int WeaponSummonTables::GetBoxSummonPoolSize(int grade, int count) {
    return BalanceFormulas::GetBoxSummonPoolIndex(std::clamp(grade, 0, 3), count);
}

RewardList WeaponSummonTables::DrawSummonReward(int kind, int32_t level) const {
    const ProtectedStatRecord& row = GetSummonRow(kind, level);
    int counts[4] = {row.GetBox01(), row.GetBox02(), row.GetBox03(), 0};
    RewardList rewards;
    rewards.emplace_back(kGoldItem, static_cast<int32_t>(CollectionData().ApplyGoldBonus(row.GetCoin())));
    auto& random = engine::Random::Gameplay();
    // The grade-3 roll comes before the weapon picks on the same random stream, so moving it would
    // change what a given stream draws. With prob 25, the rolls 0 to 24 out of 0 to 999 win, a
    // chance of 2.5%.
    if (random.Range(0, 1000) < row.GetProb()) counts[3] = 1;
    const WeaponCatalog& catalog = WeaponCatalog::Instance();
    for (int grade = 0; grade < 4; ++grade) {
        // The pool size is at least 1 even for a count of 0, so an empty pool means that the grade
        // has no weapons, not that no copies were due.
        const auto pool = catalog.PickDistinctWeaponIds(grade, GetBoxSummonPoolSize(grade, counts[grade]));
        if (pool.empty()) break;
        for (int i = 0; i < counts[grade]; ++i) {
            // Copies are drawn with replacement, so one weapon can come up several times. A pool
            // of one skips the roll and uses up no random number.
            const int32_t id =
                pool.size() == 1 ? pool[0] : pool[random.Range(0, static_cast<int>(pool.size()))];
            AddTo(rewards, id, 1);
        }
    }
    return rewards;
}

void WeaponSummonTables::BuildSummonReward(int kind) {
    if (kind < 0 || kind >= kBoxKinds) {
        engine::LogError("weapon box: no box kind {}", kind);
        return;
    }
    CollectionDataAccess& player = CollectionData();
    const RewardList rewards = DrawSummonReward(kind, player.GetSummonLevel());
    const WeaponCatalog& catalog = WeaponCatalog::Instance();
    for (const auto& [id, amount] : rewards) {
        if (id == kGoldItem)
            player.SetGold(player.AddClamped(amount));
        else if (id >= WeaponCatalog::kFirstWeaponId)
            catalog.AddWeaponCopies(id, amount);
    }
    // Saved once after the whole list has been given, and before the handler is called.
    player.SaveFields({"A0", "E6", "E7"});
    if (!rewards.empty() && Handler()) Handler()(kind + 1, rewards);
}

void WeaponSummonTables::SetBoxOpenedHandler(BoxOpenedHandler handler) {
    Handler() = std::move(handler);
}
