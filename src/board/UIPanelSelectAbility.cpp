/*
 * Draws up to three distinct abilities for the player to pick from while the battle is paused.
 * Show builds the candidate list, draws from it and fills one content cell per offered id. A click
 * on a cell applies its ability through GamePlay, announces it on UIPanelGame and then closes the
 * screen that owns the cell. Both ways out of Show's pause, an empty draw and onClickExit, resume
 * through GamePlay.
 */
#include "board/UIPanelSelectAbility.h"

#include "battle/GamePlay.h"
#include "board/UIPanelGame.h"
#include "board/UISlotAbility.h"
#include "core/define/GameDefine.h"
#include "core/define/TextureManager.h"
#include "core/tables/AbilityTable.h"
#include "platform/engine/Node.h"
#include "platform/engine/Random.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"

namespace {
constexpr size_t kChoices = 3;
}

// abilityId is not copied: a copy has no ability to apply until Initialize gives it one.
UIPanelSelectAbilityContent::UIPanelSelectAbilityContent(const UIPanelSelectAbilityContent& o)
    : Component(o),
      m_strAbilityName(o.m_strAbilityName),
      m_strAbilityDesc(o.m_strAbilityDesc),
      m_sprAbilityIcon(o.m_sprAbilityIcon) {}

void UIPanelSelectAbilityContent::OnCloned(const engine::CloneMap& map) {
    RemapComponent(map, m_strAbilityName);
    RemapComponent(map, m_strAbilityDesc);
    RemapComponent(map, m_sprAbilityIcon);
}

void UIPanelSelectAbilityContent::OnStart() {
    GameDefine::Define::AddClickEventListener(GetNode(), [this](engine::Node*) { onClickAbility(); });
}

// The id names both the texts and the icon, so 12 loads "Texture/StageAbility/12". abilityId is
// set even when the icon cannot be, so the click still applies the right ability.
void UIPanelSelectAbilityContent::Initialize(int id) {
    const std::string n = std::to_string(id);
    SetAbilityTexts(id, m_strAbilityName, m_strAbilityDesc);
    if (m_sprAbilityIcon)
        if (TextureManager* tm = TextureManager::get())
            tm->SetUITexture(m_sprAbilityIcon, "Texture/StageAbility/" + n);
    abilityId = id;
}

void UIPanelSelectAbilityContent::onClickAbility() {
    if (auto* d = GameDefine::Define::get()) d->PlayWave("TakeSkill");
    if (GamePlay* play = GamePlay::get()) play->ApplyAbility(abilityId);
    if (UIPanelGame* game = UIPanelGame::get()) game->EnableObtainAbilityWindow(abilityId);
    // The cell holds no pointer to its screen, so it climbs the parents to the nearest one. Its
    // onClickExit resumes the battle, hence the call comes after the ability has been applied.
    for (engine::Node* n = GetNode()->Parent(); n; n = n->Parent())
        if (auto* screen = n->GetComponent<UIPanelSelectAbility>()) {
            screen->onClickExit(GetNode());
            break;
        }
}

void UIPanelSelectAbility::OnCloned(const engine::CloneMap& map) {
    UIPanelBasic::OnCloned(map);
    for (UIPanelSelectAbilityContent*& c : m_content) RemapComponent(map, c);
}

void UIPanelSelectAbility::Show() {
    if (GameBasic* scene = GameBasic::Instance()) scene->SetGamePause(true, 1);
    GamePlay* play = GamePlay::get();
    AbilityTable& table = AbilityTable::GetInstance();
    // Only abilities below their maximum can be drawn; fewer than three are all offered.
    std::vector<int> candidates;
    // Without a running GamePlay no levels are known, and every drawable ability is a candidate.
    for (int id : table.GetDrawableAbilities())
        if (!play || play->GetAbilityLv(id) < table.GetRow(id).GetMaxLevel()) candidates.push_back(id);
    m_offered.clear();
    while (m_offered.size() < kChoices && !candidates.empty()) {
        // Erasing each drawn id prevents repeats: with 5 candidates the upper bound is 5, then 4,
        // then 3.
        const int i = engine::Random::Gameplay().Range(0, static_cast<int>(candidates.size()));
        m_offered.push_back(candidates[static_cast<size_t>(i)]);
        candidates.erase(candidates.begin() + i);
    }
    if (m_offered.empty()) {
        // Nothing left to take: the battle goes on.
        if (play) play->SetGamePause(false, 1);
        return;
    }
    // Cells without an offer are hidden: with two abilities left, the third cell goes inactive.
    for (size_t i = 0; i < kChoices && i < m_content.size(); ++i) {
        if (!m_content[i]) continue;
        m_content[i]->GetNode()->SetActive(i < m_offered.size());
        if (i < m_offered.size()) m_content[i]->Initialize(m_offered[i]);
    }
    UIPanelBasic::Show();
}

void UIPanelSelectAbility::onClickExit(engine::Node*) {
    PlaySound("Button00");
    OnOut(false);
    if (GamePlay* play = GamePlay::get()) play->SetGamePause(false, 1);
}
