/*
 * Loads the weapons and their upgrade costs once, in the constructor, and then answers look-ups
 * and draws from them without changing them. GradeOfId ties the parts together: it chooses the
 * list a base weapon is drawn from and the grade stored with the weapon. The player's levels and
 * pieces are indexed by a weapon's `index` field, not by its id, so changes to the collection go
 * through the weapon's row first. AddWeaponCopies does not rebuild the collection bonus; that
 * takes a separate call to RecomputeWeaponBonuses.
 */
#include "core/tables/WeaponCatalog.h"

#include <fmt/format.h>

#include "core/player/CollectionDataAccess.h"
#include "core/tables/CsvCells.h"
#include "core/tables/MissionBook.h"
#include "core/tables/TableText.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace {
constexpr const char* kWeaponTable = "Data/WeaponTable";
constexpr const char* kUpgradeGold = "Data/UpgradeGoldCSV";
// Advanced once per grade-3 weapon given.
constexpr int kTopGradeMission = 1610;

// Fields with other names are ignored, and a repeated field takes its last value. Integer fields
// throw when malformed, while decimals and list entries read as 0, so the size checks below count
// coefficients but do not judge them.
WeaponInfo ReadWeapon(const TableXmlRow& row) {
    WeaponInfo w;
    for (const auto& [field, text] : row) {
        if (field == "Id")
            w.Id = TableXml::ToInt(field, text);
        else if (field == "index")
            w.index = TableXml::ToInt(field, text);
        else if (field == "type")
            w.type = TableXml::ToInt(field, text);
        else if (field == "att")
            w.att = ParseUtil::ParseDoubleList(text, ',');
        else if (field == "spd")
            w.spd = ParseUtil::GetFloat(std::string_view(text));
        else if (field == "range")
            w.range = ParseUtil::GetFloat(std::string_view(text));
        else if (field == "knockback")
            w.knockback = ParseUtil::GetFloat(std::string_view(text));
        else if (field == "ability")
            w.ability = TableXml::ToInt(field, text);
        else if (field == "bonusType")
            w.bonusType = TableXml::ToInt(field, text);
        else if (field == "bonusPoint")
            w.bonusPoint = ParseUtil::ParseFloatList(text, ',');
    }
    // The level formulas read two and three coefficients; a shorter list would read past its end.
    if (w.att.size() < 2) throw TableError("att needs 2 coefficients");
    if (w.bonusPoint.size() < 3) throw TableError("bonusPoint needs 3 coefficients");
    return w;
}
}  // namespace

WeaponCatalog::WeaponCatalog() {
    LoadWeapons();
    LoadUpgradeGold();
}

WeaponCatalog& WeaponCatalog::Instance() {
    return TableInstance<WeaponCatalog>::Get();
}

// Every id maps to 0 to 3, however small or large, so LoadWeapons can index gradeIds_ with the
// result unchecked.
int32_t WeaponCatalog::GradeOfId(int32_t weaponId) {
    if (weaponId < 2300) return 0;
    if (weaponId < 2500) return 1;
    if (weaponId < 2700) return 2;
    return 3;
}

void WeaponCatalog::LoadWeapons() {
    // Kept outside the try below because a TableError from here already starts with the table's
    // path.
    auto text = LoadTableText(kWeaponTable);
    if (!text) return;
    std::vector<TableXmlRow> rows;
    try {
        rows = TableXml::ReadRows(*text);
    } catch (const TableError& e) {
        throw TableError(fmt::format("{}: {}", kWeaponTable, e.what()));
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        WeaponInfo w;
        try {
            w = ReadWeapon(rows[i]);
        } catch (const TableError& e) {
            throw TableError(fmt::format("{}: row {}: {}", kWeaponTable, i + 1, e.what()));
        }
        // Copied out because `w` is moved into the map before the id is needed again. The grade is
        // likewise set before the move, so that the stored row carries it.
        const int32_t id = w.Id;
        const int32_t grade = GradeOfId(id);
        w.grade.SetValue(grade);
        if (!weapons_.emplace(id, std::move(w)).second)
            throw TableError(fmt::format("{}: weapon {} is listed twice", kWeaponTable, id));
        // Only base weapons can be drawn: 2310 joins the list of grade 1, while 2311 is found by
        // id only. Duplicate ids have thrown by now, so a list holds no id twice.
        if (id % 10 == 0) gradeIds_[grade].push_back(id);
    }
}

void WeaponCatalog::LoadUpgradeGold() {
    auto text = LoadTableText(kUpgradeGold);
    if (!text) return;
    const CsvGrid grid = TextTableHolder::ParseCsvGrid(*text);
    // Column 0 is not read; the cost for grade g is in column g + 1. Each line adds one entry to
    // every grade, so the lists stay equally long and entry 0 is the cost of leaving level 1.
    for (int line = TextTableHolder::FirstDataLine(); line <= TextTableHolder::LastDataLine(grid); ++line)
        for (int g = 0; g < kGradeCount; ++g)
            upgradeGold_[g].push_back(ReadUnsignedCell(grid, g + 1, line, kUpgradeGold));
}

const WeaponInfo* WeaponCatalog::GetWeaponInfo(int32_t weaponId) const {
    auto it = weapons_.find(weaponId);
    return it == weapons_.end() ? nullptr : &it->second;
}

// A valid grade without weapons gives an empty list, not null, so callers must check for both
// before drawing.
const std::vector<int32_t>* WeaponCatalog::GetGradeWeaponIds(int32_t grade) const {
    if (grade < 0 || grade >= kGradeCount) return nullptr;
    return &gradeIds_[grade];
}

std::vector<int32_t> WeaponCatalog::PickDistinctWeaponIds(int32_t grade, int count) const {
    std::vector<int32_t> picked;
    const std::vector<int32_t>* ids = GetGradeWeaponIds(grade);
    if (!ids) return picked;
    // Drawn ids are removed from this copy, which keeps the picks different and leaves the
    // catalog's own list intact.
    std::vector<int32_t> left = *ids;
    auto& random = engine::Random::Gameplay();
    for (int i = 0; i < count && !left.empty(); ++i) {
        // Relies on Range leaving out its upper bound; the loop condition makes sure there is at
        // least one id left.
        const int at = random.Range(0, static_cast<int>(left.size()));
        picked.push_back(left[at]);
        left.erase(left.begin() + at);
    }
    return picked;
}

int32_t WeaponCatalog::GetRandomBaseWeapon(int32_t grade) const {
    const std::vector<int32_t>* ids = GetGradeWeaponIds(grade);
    if (!ids) return kFirstWeaponId;
    if (ids->empty()) {
        engine::LogError("weapon catalog: no base weapon of grade {} to draw", grade);
        return kFirstWeaponId;
    }
    return (*ids)[engine::Random::Gameplay().Range(0, static_cast<int>(ids->size()))];
}

bool WeaponCatalog::IsEquipped(int32_t weaponId) const {
    CollectionDataAccess& player = CollectionData();
    const ProtectedIntArray& slots = player.deckSlots();
    // Decks lie one after another, five slots each: deck index 2 covers slots 10 to 14.
    const int first = 5 * player.GetDeckIndex();
    for (int i = first; i < first + 5; ++i)
        if (slots.GetAt(i) == weaponId) return true;
    return false;
}

int64_t WeaponCatalog::GetUpgradeGold(int32_t grade, int32_t level) const {
    if (grade < 0 || grade >= kGradeCount) return 0;
    const auto& costs = upgradeGold_[grade];
    // With 20 cost rows, level 19 reads entry 18 and level 20 already gives 0. A result of 0
    // therefore means there is no cost to look up, not necessarily a free upgrade.
    if (level < 1 || level >= static_cast<int32_t>(costs.size())) return 0;
    return costs[level - 1];
}

void WeaponCatalog::AddWeaponCopies(int32_t weaponId, int count) const {
    const WeaponInfo* info = GetWeaponInfo(weaponId);
    if (!info) {
        engine::LogError("weapon catalog: cannot give copies of unknown weapon {}", weaponId);
        return;
    }
    CollectionDataAccess& player = CollectionData();
    ProtectedIntArray& levels = player.weaponLevels();
    // Level 0 means not owned. Three copies of such a weapon give level 1 and 2 pieces; if it is
    // already owned, all 3 become pieces. try_emplace leaves an existing mark as it is.
    if (levels.GetAt(info->index) == 0) {
        player.newWeaponMarks().try_emplace(weaponId, 1);
        levels.SetAt(info->index, 1);
        --count;
    }
    if (count > 0) player.weaponPieces().AddAt(info->index, count);
    // Progress is 1 per call, whatever the number of copies.
    if (info->GetGrade() > 2) MissionBook::GetInstance().AddMissionProgress(kTopGradeMission, 1, false);
}

void WeaponCatalog::RecomputeWeaponBonuses() const {
    CollectionDataAccess& player = CollectionData();
    ProtectedIntArray& bonus = player.collectionBonus();
    // The loop below adds to the slots, so without clearing first a second call would count every
    // weapon twice.
    bonus.Clear();
    const ProtectedIntArray& levels = player.weaponLevels();
    for (const auto& [id, w] : weapons_) {
        const int level = levels.GetAt(w.index);
        if (level < 1) continue;
        const float value = w.GetBonus(level);
        // The cast drops fractions weapon by weapon, before summing: 0.125 becomes 12, and two
        // such weapons of one bonus type give 24, not 25.
        if (value > 0.0f) bonus.AddAt(w.bonusType, static_cast<int32_t>(value * 100.0f));
    }
}
