/*
 * Draws one artifact cell from the table row found by idnr and from the shared level and copy
 * counters, and handles its three buttons. The cell caches no progress: Initialize reads the
 * counters afresh, and each click handler checks them again before spending. A handler changes the
 * counters first, then saves, then redraws, so the display follows the stored state. Obtaining and
 * upgrading with copies share AdvanceWithCopies, while the essence path does its own spending and
 * repaints the whole panel. SetIdnr has to come before Initialize, because an id without a row
 * leaves the cell as it was.
 */
#include "progression/UIPanelMainPotentialContent.h"

#include <string>

#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "core/player/PlayerValues.h"
#include "core/save/SaveDataManager.h"
#include "core/tables/ArtifactTable.h"
#include "core/tables/BalanceFormulas.h"
#include "platform/engine/TextFormat.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/LocalText.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/Sprite.h"
#include "frame/GameBasic.h"
#include "progression/GrowthUi.h"
#include "progression/UIPanelMainPotential.h"

namespace {

constexpr int kTwoBonusGrade = 3;

// Counters are keyed by the row's index, not by the id the cell holds.
int LevelOf(const ArtifactRow& row) {
    return PlayerCounters::artifactLevels.GetAt(row.index);
}

int CopiesOf(const ArtifactRow& row) {
    return PlayerCounters::artifactCopies.GetAt(row.index);
}

void PlaySound(std::string_view name) {
    if (GameDefine::Define* define = GameDefine::Define::get()) define->PlayWave(name, false);
}

}  // namespace

// Each listener keeps a handle instead of this and resolves it at the click, so a click whose cell
// no longer resolves is dropped.
void UIPanelMainPotentialContent::OnCreate() {
    auto self = HandleAs<UIPanelMainPotentialContent>();
    auto wire = [&](engine::Node* button, void (UIPanelMainPotentialContent::*handler)(engine::Node*)) {
        GameDefine::Define::AddClickEventListener(button, [self, handler](engine::Node* sender) {
            if (UIPanelMainPotentialContent* cell = self.Get()) (cell->*handler)(sender);
        });
    };
    wire(m_btnObtain, &UIPanelMainPotentialContent::OnClickObtain);
    wire(m_btnUpgrade, &UIPanelMainPotentialContent::OnClickUpgrade);
    wire(m_btnUpgradeOfEssence, &UIPanelMainPotentialContent::OnClickUpgradeOfEssence);
}

// Points the copy at its own widgets instead of those of the cell it was cloned from. A new widget
// pointer must join one of these lists, or the clone would draw into the source cell.
void UIPanelMainPotentialContent::OnCloned(const engine::CloneMap& map) {
    for (engine::Node** node : {&m_btnObtain, &m_btnUpgrade, &m_btnUpgradeOfEssence, &m_btnNotHas, &m_arrow})
        map.RemapInPlace(*node);
    for (widgets::Label** label : {&m_strName, &m_strDesc, &m_strLv, &m_strCount, &m_strCountOfEssence})
        RemapComponent(map, *label);
    for (widgets::Sprite** sprite : {&m_portrait, &m_backLv, &m_progressCount}) RemapComponent(map, *sprite);
}

const ArtifactRow* UIPanelMainPotentialContent::Row() const {
    return ArtifactTable::GetInstance().GetRow(idnr);
}

// Value per copy times missing copies: at 10 essence a copy, 8 needed and 3 held, the price is 50.
// Both callers first make sure copies are short, which keeps the missing count above zero.
int UIPanelMainPotentialContent::EssencePrice(const ArtifactRow& row, int level, int copies) {
    return BalanceFormulas::GetArtifactEssenceValue(row.GetRare()) *
           (BalanceFormulas::GetArtifactPiecesNeeded(level) - copies);
}

void UIPanelMainPotentialContent::Initialize() {
    const ArtifactRow* row = Row();
    if (!row) return;
    const int level = LevelOf(*row);
    const int copies = CopiesOf(*row);
    const int need = BalanceFormulas::GetArtifactPiecesNeeded(level);
    const int maxLevel = row->GetMaxLevel();
    const bool atMax = level >= maxLevel;
    const int rare = row->GetRare();

    if (m_portrait) {
        m_portrait->spriteName = std::to_string(idnr);
        m_portrait->color = level <= 0 ? BalanceFormulas::colorGray : BalanceFormulas::colorWhite;
    }
    growth::SetText(m_strName, widgets::LocalText::GetText("ArtifactName" + std::to_string(idnr)));
    if (m_backLv) m_backLv->spriteName = engine::Format("Weapon_Lv{0}", rare);
    const std::string first = growth::FormatN(row->GetValue1(level), 1);
    const std::string desc = "ArtifactDesc" + std::to_string(idnr);
    growth::SetText(m_strDesc,
                    rare >= kTwoBonusGrade
                        ? widgets::LocalText::Format(desc, first, growth::FormatN(row->GetValue2(level), 1))
                        : widgets::LocalText::Format(desc, first));
    growth::SetText(m_strCount, atMax ? std::string("MAX") : engine::Format("{0}/{1}", copies, need));
    const bool ready = copies >= need && level < maxLevel;
    if (m_progressCount) {
        // The need <= 0 test also prevents a division by zero. With 3 of 4 copies the bar is at
        // 0.75; at the maximum level it is empty beside the "MAX" text.
        m_progressCount->SetFillAmount(
            atMax || need <= 0 ? 0.0f : static_cast<float>(copies) / static_cast<float>(need));
        m_progressCount->spriteName = engine::Format("Weapon_Gauge{0}", ready ? 1 : 0);
    }
    growth::SetShown(m_arrow, level > 0 && ready);
    growth::SetText(m_strLv, std::to_string(level));
    // Level 0 shows either the not-owned cover or the obtain button, depending on whether a copy
    // is held. The upgrade buttons need a level above 0, so they never appear together with these.
    growth::SetShown(m_btnNotHas, copies == 0 && level == 0);
    growth::SetShown(m_btnObtain, level == 0 && copies > 0);
    const bool upgradable = level > 0 && level < maxLevel;
    growth::SetShown(m_btnUpgrade, upgradable);
    if (upgradable) GameDefine::Define::SetButtonEnable(m_btnUpgrade, copies >= need, true);

    // Essence is offered only when copies are short and the total covers the whole price. It then
    // replaces the greyed copy button, so this must run after that button was shown above.
    bool byEssence = false;
    if (upgradable && copies < need) {
        const int price = EssencePrice(*row, level, copies);
        if (PlayerCounters::GetArtifactEssence() >= price) {
            byEssence = true;
            growth::SetShown(m_btnUpgrade, false);
            growth::SetText(m_strCountOfEssence, engine::Format("#f {0}", price));
        }
    }
    growth::SetShown(m_btnUpgradeOfEssence, byEssence);
}

// Changes the counters without saving, so the caller has to save. With 7 copies and 5 needed, 2
// stay and the level rises by one.
bool UIPanelMainPotentialContent::AdvanceWithCopies(const ArtifactRow& row) {
    // Read before the level changes, because the need depends on the current level.
    const int need = BalanceFormulas::GetArtifactPiecesNeeded(LevelOf(row));
    if (CopiesOf(row) < need) return false;
    PlaySound("Upgrade00");
    PlayerCounters::artifactCopies.SetAt(row.index, CopiesOf(row) - need);
    PlayerCounters::artifactLevels.SetAt(row.index, LevelOf(row) + 1);
    return true;
}

void UIPanelMainPotentialContent::OnClickObtain(engine::Node* sender) {
    const ArtifactRow* row = Row();
    // AdvanceWithCopies stands last in the condition since it spends: the earlier tests must have
    // passed before it runs.
    if (!row || LevelOf(*row) != 0 || !AdvanceWithCopies(*row)) return;
    SaveDataManager::GetInstance().SaveFields({"G0", "F9"});
    Initialize();
}

void UIPanelMainPotentialContent::OnClickUpgrade(engine::Node* sender) {
    const ArtifactRow* row = Row();
    if (!row || LevelOf(*row) <= 0 || row->IsMaxLevel() || !AdvanceWithCopies(*row)) return;
    // Copies left at the maximum become essence, saved with the level they came with.
    int essence = 0;
    // This second IsMaxLevel call follows the level gain, so it catches the upgrade that has just
    // reached the maximum. With 4 copies left at 10 essence each, 40 is credited.
    if (row->IsMaxLevel() && CopiesOf(*row) > 0)
        essence = CopiesOf(*row) * BalanceFormulas::GetArtifactEssenceValue(row->GetRare());
    if (essence > 0) {
        // The copies were already counted into essence above; clearing them keeps them from being
        // converted twice.
        PlayerCounters::artifactCopies.SetAt(row->index, 0);
        PlayerCounters::SetArtifactEssence(PlayerValues::AddArtifactEssenceClamped(essence));
        SaveDataManager::GetInstance().SaveFields({"G0", "F9", "A5"});
    } else {
        SaveDataManager::GetInstance().SaveFields({"G0", "F9"});
    }
    Initialize();
    if (GameBasic* scene = GameBasic::Instance())
        if (scene->panelFore)
            scene->CreateGame2DEffectOnceObject("UIEffUpgrade", scene->panelFore->GetNode(), {0, 0, 0},
                                                {1, 1, 1});
    // Counters and save are finished by now, so the delayed routine only has the received items
    // left to show.
    if (essence > 0) StartRoutine(ShowConversion(essence));
}

engine::Routine UIPanelMainPotentialContent::ShowConversion(int essence) {
    co_await engine::WaitSeconds{kConversionDelay};
    growth::ShowReceivedItems({{kEssenceItem, essence}});
}

void UIPanelMainPotentialContent::OnClickUpgradeOfEssence(engine::Node* sender) {
    const ArtifactRow* row = Row();
    if (!row) return;
    const int level = LevelOf(*row);
    const int copies = CopiesOf(*row);
    // With enough copies this path refuses, leaving the upgrade to the copy button; it also keeps
    // the price below from reaching zero or less through surplus copies.
    if (level <= 0 || row->IsMaxLevel() || copies >= BalanceFormulas::GetArtifactPiecesNeeded(level)) return;
    const int price = EssencePrice(*row, level, copies);
    if (PlayerCounters::GetArtifactEssence() < price) return;
    PlaySound("Upgrade00");
    // Held copies lowered the price, so they are used up along with the essence.
    PlayerCounters::artifactCopies.SetAt(row->index, 0);
    PlayerCounters::artifactLevels.SetAt(row->index, level + 1);
    PlayerCounters::SetArtifactEssence(PlayerCounters::GetArtifactEssence() - price);
    SaveDataManager::GetInstance().SaveFields({"G0", "F9", "A5"});
    if (GameBasic* scene = GameBasic::Instance()) {
        if (scene->panelFore)
            scene->CreateGame2DEffectOnceObject("UIEffUpgrade", scene->panelFore->GetNode(), {0, 0, 0},
                                                {1, 1, 1});
        // Essence is shared by all cells, so spending it here can change what others can afford.
        // The panel is repainted instead of this cell alone.
        if (auto* screen = dynamic_cast<UIPanelMainPotential*>(
                scene->FindPanel(GameBasic::PanelNameOf<UIPanelMainPotential>())))
            screen->RepaintWindow();
    }
}
