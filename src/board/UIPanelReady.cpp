/*
 * Runs the phase between two waves: the player buys blocks, opens the bonus box earned by the last
 * wave's kills, and starts the next wave. Show receives the board and puts the overlay into its
 * ready look; UpdateWindow then keeps the buttons in step with SP and placed blocks. Opening the
 * box and starting the battle are routines with waits in them, so isOpeningBonusBox, m_starting
 * and the board's isCreatingBlock keep their clicks from overlapping.
 */
#include "board/UIPanelReady.h"

#include <cmath>
#include <string>

#include "battle/GBlock.h"
#include "battle/GamePlay.h"
#include "board/GBlockBoard.h"
#include "board/UIPanelGame.h"
#include "core/define/GameDefine.h"
#include "core/player/PlayerValues.h"
#include "core/tables/BalanceFormulas.h"
#include "core/tables/WeaponCatalog.h"
#include "frame/FrameLink.h"
#include "platform/engine/Node.h"
#include "platform/engine/Random.h"
#include "platform/widgets/Label.h"

namespace {

// The box always pays out in this many SP objects; only the worth of each varies.
constexpr int kBonusCoins = 20;
// The tutorial's step on this screen.
constexpr int kTutorialReadyStart = 20;

// Round half to even in single precision, as the SP bonus is worked out.
int RoundHalfEven(float v) {
    // Relies on the default floating-point rounding mode: 2.5 becomes 2 and 3.5 becomes 4.
    return static_cast<int>(std::nearbyint(v));
}

}  // namespace

// The board is not carried over; a clone gets its own through Show.
UIPanelReady::UIPanelReady(const UIPanelReady& o)
    : UIPanelBasic(o),
      m_btnStart(o.m_btnStart),
      m_btnCreateBlock(o.m_btnCreateBlock),
      m_btnClearBonusBox(o.m_btnClearBonusBox),
      m_strCostOfSP(o.m_strCostOfSP),
      m_btnConfirmPlatBatch(o.m_btnConfirmPlatBatch),
      m_btnConfirmPlatCancel(o.m_btnConfirmPlatCancel),
      m_objectConfirmPlatConfirm(o.m_objectConfirmPlatConfirm),
      m_strBattlePower(o.m_strBattlePower) {}

UIPanelReady::~UIPanelReady() {
    if (s_instance == this) s_instance = nullptr;
}

void UIPanelReady::OnCloned(const engine::CloneMap& map) {
    UIPanelBasic::OnCloned(map);
    for (engine::Node** n : {&m_btnStart, &m_btnCreateBlock, &m_btnClearBonusBox, &m_btnConfirmPlatBatch,
                             &m_btnConfirmPlatCancel, &m_objectConfirmPlatConfirm})
        map.RemapInPlace(*n);
    RemapComponent(map, m_strCostOfSP);
    RemapComponent(map, m_strBattlePower);
}

void UIPanelReady::OnCreate() {
    UIPanelBasic::OnCreate();
    using GameDefine::Define;
    Define::AddClickEventListener(m_btnStart, [this](engine::Node*) { onClickStart(); });
    Define::AddClickEventListener(m_btnCreateBlock, [this](engine::Node*) { onClickCreateBlock(); });
    Define::AddClickEventListener(m_btnClearBonusBox, [this](engine::Node*) { onClickClearBonusBox(); });
    Define::AddClickEventListener(m_btnConfirmPlatBatch,
                                  [this](engine::Node*) { onClickConfirmPlatBatch(); });
    Define::AddClickEventListener(m_btnConfirmPlatCancel,
                                  [this](engine::Node*) { onClickConfirmPlatCancel(); });
}

void UIPanelReady::OnStart() {
    s_instance = this;
}

void UIPanelReady::OnEnable() {
    s_instance = this;
    // The first repeat comes after half a second; Show calls UpdateWindow itself so that the
    // buttons are right before then.
    m_repeat = InvokeRepeating([this] { UpdateWindow(); }, 0.5f, 0.5f);
}

void UIPanelReady::OnDisable() {
    CancelAllInvokes();
}

void UIPanelReady::Show(GBlockBoard* b) {
    board = b;
    // A box routine cut off by the last wave's start would leave the create button dead for good.
    isOpeningBonusBox = false;
    m_starting = false;
    GamePlay* play = GamePlay::get();
    if (board) {
        board->GetNode()->SetActive(true);
        board->Initialize();
        // The box is offered only if the last wave left kills to pay for. This has to come before
        // UpdateWindow, which keeps the create button off while the box is shown.
        if (m_btnClearBonusBox) m_btnClearBonusBox->SetActive(play && !play->killedMob.empty());
        UpdateWindow();
    }
    if (m_objectConfirmPlatConfirm) m_objectConfirmPlatConfirm->SetActive(false);
    if (UIPanelGame* game = UIPanelGame::get()) game->SettingBattle(false);
    OnIn();
}

int UIPanelReady::GetBattleBlocksCount() const {
    return board ? board->GetBattleBlocksCount() : 0;
}

// Button states are set only when they change. They can lag by up to half a second, so the click
// handlers test their blocking conditions again.
void UIPanelReady::UpdateWindow() {
    GamePlay* play = GamePlay::get();
    if (!play) return;
    const int price = BalanceFormulas::GetBlockCreateCost(play->GetCreateBlockCount());
    const bool boxShown = m_btnClearBonusBox && m_btnClearBonusBox->ActiveSelf();
    const bool canCreate = play->GetTotalSP() >= price && !boxShown;
    if (m_btnCreateBlock && GameDefine::Define::isButtonEnable(m_btnCreateBlock) != canCreate)
        GameDefine::Define::SetButtonEnable(m_btnCreateBlock, canCreate, true);
    // The tutorial's ready step asks for two placed blocks.
    const int needMoreThan = FrameLink::Get().GetRunningTutorialStep() == kTutorialReadyStart ? 1 : 0;
    const bool canStart = board && board->GetBattleBlocksCount() > needMoreThan;
    if (m_btnStart && GameDefine::Define::isButtonEnable(m_btnStart) != canStart)
        GameDefine::Define::SetButtonEnable(m_btnStart, canStart, true);
    if (m_strCostOfSP) m_strCostOfSP->SetText(std::to_string(price));
}

// Shows or hides the confirm buttons and nothing more; the decision itself goes to the board from
// the two click handlers at the end.
void UIPanelReady::EnableConfirmPlatMode(bool on) {
    if (m_objectConfirmPlatConfirm) m_objectConfirmPlatConfirm->SetActive(on);
}

bool UIPanelReady::isActivityConfirmPlatMode() const {
    return m_objectConfirmPlatConfirm && m_objectConfirmPlatConfirm->ActiveSelf();
}

void UIPanelReady::onClickCreateBlock() {
    const bool boxShown = m_btnClearBonusBox && m_btnClearBonusBox->ActiveSelf();
    if (!board || boxShown || isOpeningBonusBox || board->isCreatingBlock || m_starting) return;
    PlaySound("Pong");
    board->CreateRandomBlocks(false);
}

void UIPanelReady::onClickClearBonusBox() {
    GamePlay* play = GamePlay::get();
    if (!play || !m_btnClearBonusBox) return;
    // Taken while the box is still in place. The box sits in the UI and the coins fly in the game
    // scene, hence the conversion.
    const engine::Vec3 p = play->ConvertUIPositionToGamePosition(m_btnClearBonusBox->Position());
    if (play->killedMob.empty()) return;
    PlaySound("OpenSP");
    // The routine takes the kill list by value, so its sum doesn't depend on what happens to
    // killedMob during the waits.
    StartRoutine(OpenBonusBoxRoutine(play->killedMob, p));
    m_btnClearBonusBox->SetActive(false);
    play->CreateGame2DEffectOnceObject("EffBossDie", p, nullptr, 1);
}

engine::Routine UIPanelReady::OpenBonusBoxRoutine(std::vector<int> killed, engine::Vec3 position) {
    isOpeningBonusBox = true;
    int base = 0;
    // Each kill pays one of two base amounts: entry 1 for ids from kBossKind up, entry 0 for the
    // rest.
    for (int id : killed) base += BalanceFormulas::killSPBase.GetAt(id >= GamePlay::kBossKind ? 1 : 0);
    // A percentage, added up from the rank rates of the placed blocks and the player's own SP
    // bonus. A rank missing from the table adds nothing.
    float bonus = 0;
    if (board)
        for (const GBlock* b : board->battleWeapons)
            if (b && b->Kind() <= 2005) {
                auto it = BalanceFormulas::rankSPRate.find(b->rank());
                if (it != BalanceFormulas::rankSPRate.end()) bonus += it->second;
            }
    bonus += static_cast<float>(PlayerValues::GetSPBonus());
    // With a base of 150 and a bonus of 12, 150 * 12 * 0.01 = 18 is added, which makes 168.
    if (bonus > 0) base += RoundHalfEven(bonus * static_cast<float>(base) * 0.01f);
    // Whole-number share per coin: 168 / 20 gives 8. Below 20 the division would give 0, so each
    // coin is then worth 1.
    const int perCoin = base >= kBonusCoins ? base / kBonusCoins : 1;
    for (int i = 0; i < kBonusCoins; ++i) {
        co_await engine::WaitSeconds{0.05f};
        // Fetched anew after each wait, as the battle scene may have ended in the meantime.
        GamePlay* play = GamePlay::get();
        if (!play) co_return;
        engine::Random& r = engine::Random::Gameplay();
        const float dx = r.Range(-0.5f, 0.5f), dy = r.Range(-0.5f, 0.5f);
        play->CreateSPObject(position + engine::Vec3{dx, dy, 0}, perCoin);
    }
    if (auto* d = GameDefine::Define::get()) d->PlayWave("TakeSP");
    co_await engine::WaitSeconds{1};
    // Lowered only after the last coin has had a second to land. No wait lies between this and the
    // free batch, so no click can slip in between.
    isOpeningBonusBox = false;
    if (board) board->CreateRandomBlocks(true);
}

void UIPanelReady::onClickStart() {
    // A start while the box opens or a batch slides in would pay for blocks the wave never gets.
    if (!board || isOpeningBonusBox || board->isCreatingBlock || m_starting) return;
    // A block a second finger holds goes back to its cell, so the wave takes it.
    board->CancelDrag();
    // Checked after CancelDrag, because the block given back may be the only one on the board.
    if (board->GetBattleBlocksCount() < 1) return;
    PlaySound("Button00");
    // Raised before the routine's wait, so neither a second start nor a new batch gets in during
    // it.
    m_starting = true;
    StartRoutine(StartBattleRoutine());
}

// Needs a board, which onClickStart has checked. Turns leftover blocks into SP, refreshes the
// average damage table, waits, then hands the placed blocks to the battle.
engine::Routine UIPanelReady::StartBattleRoutine() {
    const int converted = board->ConvertUnplacedBlocksToSP();
    // Average damage per weapon type, for the kinds the table keeps.
    constexpr int kTypes = 13;
    // Wide sums, so that adding up large damage values doesn't overflow before the division.
    int64_t sums[kTypes] = {};
    int counts[kTypes] = {};
    for (const GBlock* b : board->battleWeapons) {
        const WeaponInfo* info = b ? WeaponCatalog::Instance().GetWeaponInfo(b->Kind()) : nullptr;
        if (!info) continue;
        const int type = static_cast<int>(info->GetWeaponType());
        if (type < 0 || type >= kTypes) continue;
        // Only fills the reference parameter; what comes back in it is not read here.
        int crit = -1;
        sums[type] += PlayerValues::GetBlockDamage(b, crit);
        ++counts[type];
    }
    // Averages are cut to whole numbers: 100 and 151 give 125. A type with no placed block keeps
    // its earlier entry, and the check also prevents a division by zero.
    for (int t = 0; t < kTypes; ++t)
        if (counts[t] > 0)
            BalanceFormulas::weaponKindAverageDamage.SetAt(t, static_cast<int>(sums[t] / counts[t]));
    // The longer wait applies only when blocks were converted to SP.
    co_await engine::WaitSeconds{converted > 0 ? 1.5f : 0.1f};
    m_starting = false;
    GamePlay* play = GamePlay::get();
    if (!play) co_return;
    // Old enemies go and the weapons are in place before the state changes, so the battle begins
    // with both settled. SettingBattle comes last and applies the chosen speed.
    play->ClearAllEnemies();
    play->SetBattleWeapons(board->battleWeapons);
    play->SetGameState(GameState::Battle);
    if (UIPanelGame* game = UIPanelGame::get()) game->SettingBattle(true);
    board->isCreatingBlock = false;
}

void UIPanelReady::onClickConfirmPlatBatch() {
    PlaySound("Button00");
    // Confirm and cancel take the same path and differ only in the flag; the board opens the cells
    // or drops the request.
    if (board) board->EnableConfirmPlatMode(true);
}

void UIPanelReady::onClickConfirmPlatCancel() {
    PlaySound("Button00");
    if (board) board->EnableConfirmPlatMode(false);
}
