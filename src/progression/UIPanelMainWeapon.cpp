/*
 * Paints the weapon tab from shared player state: the deck picked by PlayerCounters::deckIndex, a
 * grid of catalogue weapons and three stat lines. Show builds the grid when there are no cells yet
 * and otherwise refreshes it, then fills the deck slots before the base class shows the panel. A
 * deck press changes deckIndex first and then repaints both parts, since the slots are read
 * through it. The stat lines run on their own timer, apart from these repaints.
 */
#include "progression/UIPanelMainWeapon.h"

#include <cmath>

#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "core/player/PlayerValues.h"
#include "core/save/SaveDataManager.h"
#include "core/tables/WeaponCatalog.h"
#include "platform/engine/TextFormat.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/LocalText.h"
#include "platform/widgets/Table.h"
#include "frame/ToggleButton.h"
#include "progression/UISlotWeapon.h"

// weaponCells is not copied, so the copy's first Show finds it empty and builds its own cells. The
// copied pointers still name the original's widgets until OnCloned remaps them.
UIPanelMainWeapon::UIPanelMainWeapon(const UIPanelMainWeapon& o)
    : UIPanelBasic(o),
      m_tableContent(o.m_tableContent),
      m_table(o.m_table),
      m_btnTabDeck(o.m_btnTabDeck),
      m_slotWeapon(o.m_slotWeapon),
      m_strStat(o.m_strStat) {}

void UIPanelMainWeapon::OnCreate() {
    UIPanelBasic::OnCreate();
    auto self = HandleAs<UIPanelMainWeapon>();
    for (ToggleButton* tab : m_btnTabDeck)
        if (tab)
            GameDefine::Define::AddPressEventListener(tab->GetNode(),
                                                      [self](engine::Node* button, bool pressed) {
                                                          // The listener holds a handle instead of this, so a
                                                          // press that arrives after the screen is gone does
                                                          // nothing.
                                                          if (UIPanelMainWeapon* screen = self.Get())
                                                              screen->OnPressDeck(button, pressed);
                                                      });
}

void UIPanelMainWeapon::OnEnable() {
    InvokeRepeating([this] { UpdateLabel(); }, 0, 1);
}

void UIPanelMainWeapon::OnCloned(const engine::CloneMap& map) {
    UIPanelBasic::OnCloned(map);
    RemapComponent(map, m_tableContent);
    RemapComponent(map, m_table);
    for (ToggleButton*& tab : m_btnTabDeck) RemapComponent(map, tab);
    for (UISlotWeapon*& slot : m_slotWeapon) RemapComponent(map, slot);
    for (widgets::Label*& line : m_strStat) RemapComponent(map, line);
}

// Runs only while weaponCells is empty. Cells are stored by grade and then in the catalogue's id
// order, and that is the order GetSlotContent indexes.
void UIPanelMainWeapon::BuildCollection() {
    if (!m_tableContent) return;
    const WeaponCatalog& catalog = WeaponCatalog::Instance();
    engine::Node* parent = m_table ? m_table->GetNode() : m_tableContent->GetNode()->Parent();
    for (int grade = 0; grade < WeaponCatalog::kGradeCount; ++grade) {
        const std::vector<int32_t>* ids = catalog.GetGradeWeaponIds(grade);
        if (!ids) continue;
        for (int32_t id : *ids) {
            UISlotWeapon* cell = m_tableContent;
            // The first weapon takes the template cell itself; later ones clone it. By then the
            // template already shows a weapon, so each clone must be initialized with its own id
            // below.
            if (!weaponCells.empty()) {
                engine::Node* copy = GetWorld().Clone(*m_tableContent->GetNode(), parent);
                cell = copy->GetComponent<UISlotWeapon>();
                if (!cell) return;
            }
            engine::Node* node = cell->GetNode();
            // The table orders its cells by name.
            node->SetName(engine::Format("{0:D3}", id));
            node->SetParent(parent, false);
            node->SetLocalScale({1, 1, 1});
            node->SetLocalPosition({0, 0, 0});
            weaponCells.push_back(cell);
            cell->InitializeWithWeapon(id);
        }
    }
    if (m_table) m_table->Reposition();
}

void UIPanelMainWeapon::Show() {
    // BuildCollection already initializes each cell it makes, so a refresh is needed only when the
    // cells existed before.
    if (weaponCells.empty())
        BuildCollection();
    else
        UpdateWindow();
    ToggleButton::Initialize(m_btnTabDeck, PlayerCounters::deckIndex);
    RepaintWindow();
    UIPanelBasic::Show();
}

void UIPanelMainWeapon::UpdateWindow() {
    for (UISlotWeapon* cell : weaponCells)
        if (cell) cell->InitializeWithWeaponAgain();
}

// The decks lie one after another in a single list: slot 3 of deck 2 is entry 2 * 5 + 3 = 13.
void UIPanelMainWeapon::RepaintWindow() {
    for (int i = 0; i < kDeckSize; ++i)
        if (UISlotWeapon* slot = m_slotWeapon[static_cast<size_t>(i)])
            slot->InitializeWithWeapon(
                PlayerCounters::deckSlots.GetAt(PlayerCounters::deckIndex * kDeckSize + i));
}

void UIPanelMainWeapon::UpdateLabel() {
    using widgets::LocalText;
    if (m_strStat[0])
        m_strStat[0]->SetText(engine::Format("◆{0}: +{1}%", LocalText::GetText("AttPoint"),
                                             engine::FormatNumber(PlayerValues::GetAttackBonus(), "N1")));
    if (m_strStat[1]) {
        // The bonus the health formula applies: it rounds the collection's hundredths up.
        const int32_t collection = PlayerValues::collectionBonus.GetAt(1);
        // The two parts are rounded separately: a potential of 12.7 is cut to 12, and a collection
        // value of 250 is 2.5 and rounds up to 3, so the line shows +15. A collection value of
        // zero or less adds nothing.
        const int bonus = static_cast<int>(PlayerValues::GetPotentialValue(kHealthPotential)) +
                          (collection > 0 ? static_cast<int>(std::ceil(collection * 0.01)) : 0);
        m_strStat[1]->SetText(engine::Format("◆{0}: {1}(+{2})", LocalText::GetText("HealthPoint"),
                                             PlayerValues::GetMaxHealth(), bonus));
    }
    if (m_strStat[2]) {
        // Unlike health, nothing is rounded to whole numbers here: a collection value of 250 and a
        // potential of 1.2 give 3.7.
        const double bonus =
            PlayerValues::collectionBonus.GetAt(2) * 0.01 + PlayerValues::GetPotentialValue(kHealPotential);
        m_strStat[2]->SetText(engine::Format("◆{0}: {1}(+{2})", LocalText::GetText("HealPoint"),
                                             engine::FormatNumber(PlayerValues::GetHealthRegen(), ""),
                                             engine::FormatNumber(bonus, "F1")));
    }
}

UISlotWeapon* UIPanelMainWeapon::GetSlotContent(int index) const {
    return index >= 0 && index < static_cast<int>(weaponCells.size())
               ? weaponCells[static_cast<size_t>(index)]
               : nullptr;
}

void UIPanelMainWeapon::OnPressDeck(engine::Node* button, bool pressed) {
    // The listener reports both states of a button; only the change to pressed selects a deck.
    if (!pressed) return;
    for (int i = 0; i < kDeckCount; ++i) {
        ToggleButton* tab = m_btnTabDeck[static_cast<size_t>(i)];
        if (!tab || tab->GetNode() != button) continue;
        PlaySound("Button00");
        PlayerCounters::deckIndex = i;
        SaveDataManager::GetInstance().SaveField("C8");
        RepaintWindow();
        UpdateWindow();
        WeaponCatalog::Instance().RecomputeWeaponBonuses();
        return;
    }
}
