/*
 * Loads the stages and their rewards, refuses stages the battle could not play, and draws enemies
 * by weight. Each row is parsed from its named fields, checked by Unplayable and only then stored
 * under its id, while rewards stay in a list read by position. Checks against the enemy table wait
 * until WhyBattleCannotStart, so loading the stages does not depend on the enemies. The draws keep
 * their state inside the stage row, which is why GetStageRow hands out a mutable reference.
 */
#include "core/tables/StageTable.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "core/tables/EnemyTable.h"
#include "core/tables/TableText.h"

namespace {
constexpr const char* kStageTable = "Data/StageTable";
constexpr const char* kStageReward = "Data/StageReward";

// The pairs (enemy id, weight) are added only while the draw holds none, so later picks reuse the
// entries. A change to the pairs therefore has no effect while the draw still holds earlier ones.
int32_t Pick(WeightedRandomTable& draw, const std::vector<ValuePair>& pairs) {
    if (draw.WeightedCount() == 0)
        for (const auto& p : pairs)
            draw.WeightedAdd(p.first.GetValue(), static_cast<float>(p.second.GetValue()));
    return draw.WeightedPick(100.0f);
}

// Unknown fields are ignored and absent ones keep their defaults; Unplayable then catches the gaps
// in wave, mobCnt and mobs.
StageRow ReadStage(const TableXmlRow& row) {
    StageRow s;
    for (const auto& [field, text] : row) {
        if (field == "Id")
            s.Id = TableXml::ToInt(field, text);
        else if (field == "wave")
            s.wave = TableXml::ToInt(field, text);
        else if (field == "mobCnt")
            s.mobCnt = ParseUtil::ParseIntArray(text, ',');
        else if (field == "mobs")
            ParseUtil::ParsePairs(text, '_', s.mobs);
        else if (field == "boss")
            ParseUtil::ParsePairs(text, '_', s.boss);
        else if (field == "rateHp")
            s.rateHp = ParseUtil::ParseIntArray(text, ',');
        else if (field == "rateSpd")
            s.rateSpd = ParseUtil::ParseIntArray(text, ',');
        else if (field == "gold")
            s.gold.SetValue(TableXml::ToInt(field, text));
        else if (field == "stone")
            s.stone.SetValue(TableXml::ToInt(field, text));
        else if (field == "wrd")
            s.wrd = TableXml::ToInt(field, text);
    }
    return s;
}

// Why the battle could not play the stage, or empty. A wave without kills to make would never end,
// and the pacing tables have no entries past kMaxWaves.
std::string Unplayable(const StageRow& s) {
    if (s.wave < 1) return fmt::format("wave count {} is below 1", s.wave);
    if (s.wave > StageTable::kMaxWaves)
        return fmt::format("wave count {} is above the {} waves the battle paces", s.wave,
                           StageTable::kMaxWaves);
    // Waves are counted from 1 in the message: three waves with mobCnt 10,0,5 report wave 2.
    for (int w = 0; w < s.wave; ++w)
        if (s.mobCnt.GetAt(w) <= 0) return fmt::format("wave {} has no enemies (mobCnt)", w + 1);
    // One positive weight is enough, so entries with weight 0 may stand in the list. The boss list
    // is not required here.
    const bool anyMob =
        std::any_of(s.mobs.begin(), s.mobs.end(), [](const ValuePair& p) { return p.second.GetValue() > 0; });
    if (!anyMob) return "no ordinary enemy with a weight above 0 (mobs)";
    return {};
}

// Text of nothing but blanks and line breaks also counts as empty and never reaches the XML
// reader. Reader errors get the resource name in front, so the message tells which table failed.
std::vector<TableXmlRow> ReadRowsOf(const std::string& text, const char* resource) {
    // An empty file is a table without rows.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return {};
    try {
        return TableXml::ReadRows(text);
    } catch (const TableError& e) {
        throw TableError(fmt::format("{}: {}", resource, e.what()));
    }
}
}  // namespace

int StageRow::GetTotalMobCount() const {
    int total = 0;
    for (int i = 0; i < mobCnt.Length(); ++i) total += mobCnt.GetAt(i);
    return total;
}

// Not const, because the first pick fills mobDraw_ from mobs.
int32_t StageRow::PickMob() {
    return Pick(mobDraw_, mobs);
}

int32_t StageRow::PickBoss() {
    return Pick(bossDraw_, boss);
}

StageTable::StageTable() {
    LoadStages();
    LoadRewards();
}

StageTable& StageTable::GetInstance() {
    return TableInstance<StageTable>::Get();
}

void StageTable::LoadStages() {
    auto text = LoadTableText(kStageTable);
    if (!text) return;
    const auto rows = ReadRowsOf(*text, kStageTable);
    for (size_t i = 0; i < rows.size(); ++i) {
        StageRow s;
        try {
            s = ReadStage(rows[i]);
        } catch (const TableError& e) {
            throw TableError(fmt::format("{}: row {}: {}", kStageTable, i + 1, e.what()));
        }
        // Runs outside the try block: the id is known by now, so the message names the stage and
        // not the row number.
        if (std::string why = Unplayable(s); !why.empty())
            throw TableError(fmt::format("{}: stage {} cannot be played: {}", kStageTable, s.Id, why));
        const int32_t id = s.Id;
        // emplace does not overwrite, so a repeated id shows up as a failed insert and stops the
        // load.
        if (!stages_.emplace(id, std::move(s)).second)
            throw TableError(fmt::format("{}: stage {} is listed twice", kStageTable, id));
    }
}

void StageTable::LoadRewards() {
    auto text = LoadTableText(kStageReward);
    if (!text) return;
    const auto rows = ReadRowsOf(*text, kStageReward);
    for (size_t i = 0; i < rows.size(); ++i) {
        // A fresh record for each row, so an absent field gets its default and not the value of
        // the row before.
        StageRewardRow r;
        try {
            for (const auto& [field, value] : rows[i]) {
                if (field == "Id")
                    r.Id = TableXml::ToInt(field, value);
                else if (field == "stage")
                    r.SetStage(TableXml::ToInt(field, value));
                else if (field == "rtype")
                    r.SetRewardType(TableXml::ToInt(field, value));
                else if (field == "rcount")
                    r.SetRewardCount(TableXml::ToInt(field, value));
            }
        } catch (const TableError& e) {
            throw TableError(fmt::format("{}: row {}: {}", kStageReward, i + 1, e.what()));
        }
        // File order is the position GetStageReward takes; the Id field is not used as a key, and
        // repeated ids are accepted.
        rewards_.push_back(std::move(r));
    }
}

StageRow& StageTable::GetStageRow(int32_t stageId) {
    auto it = stages_.find(stageId);
    if (it == stages_.end()) throw std::out_of_range(fmt::format("{}: no stage {}", kStageTable, stageId));
    return it->second;
}

// The empty text means the battle can start. An unknown stage is reported as text here, whereas
// GetStageRow throws.
std::string StageTable::WhyBattleCannotStart(int32_t stageId) const {
    auto it = stages_.find(stageId);
    if (it == stages_.end()) return fmt::format("{} has no stage {}", kStageTable, stageId);
    const std::map<int, EnemyInfo>& enemies = EnemyTable::GetInstance().Rows();
    // Ordinary enemies are checked before bosses, and the first unknown one is reported. Entries
    // with weight 0 or below are passed over, so they may name an enemy the table lacks.
    for (const auto* list : {&it->second.mobs, &it->second.boss})
        for (const ValuePair& p : *list)
            if (p.second.GetValue() > 0 && !enemies.count(p.first.GetValue()))
                return fmt::format("Data/EnemyTable has no enemy {} of stage {}", p.first.GetValue(),
                                   stageId);
    return {};
}

const StageRewardRow& StageTable::GetStageReward(int position) const {
    // Valid positions run from 0 to the count minus 1; with 5 rewards, position 5 throws.
    if (position < 0 || position >= GetStageRewardCount())
        throw std::out_of_range(
            fmt::format("{}: no reward at position {} of {}", kStageReward, position, GetStageRewardCount()));
    return rewards_[position];
}
