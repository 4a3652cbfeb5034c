// The hero's set-up for each wave, its frame order, movement, regeneration and power indicator.
#include "battle/GPlayer.h"

#include <cmath>

#include "battle/BattleRelays.h"
#include "battle/GBlock.h"
#include "battle/GProjectile.h"
#include "battle/GamePlay.h"
#include "battle/TouchInput.h"
#include "battle/UITouchPad.h"
#include "core/define/GameDefine.h"
#include "core/tables/BalanceFormulas.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"

GPlayer::GPlayer() {
    m_cltType = ObjectKind::Player;
}

// Only the base parts and the move speed are copied; pad listener, weapons and gauge start empty,
// so a copy does not share them with its source.
GPlayer::GPlayer(const GPlayer& o) : GClient(o), HeroStats(o), m_moveSpeed(o.m_moveSpeed) {}

void GPlayer::OnCreate() {
    GClient::OnCreate();
    instance = this;
    PlayerValues::hero = this;
    body = GetNode()->GetComponent<engine::Body>();
    weaponIdByKind.assign(kWeaponKinds, 0);
    contacts.reserve(64);
    m_allWeapons.reserve(32);
    LoadAbilityTimes();
}

void GPlayer::OnStart() {
    GClient::OnStart();
    ListenToPad(UITouchPad::ScreenPad());
}

// Can be called every frame: the same pad or a null one changes nothing. A new pad replaces the
// old listener, so input never arrives from two pads.
void GPlayer::ListenToPad(UITouchPad* pad) {
    if (!pad || pad == m_pad) return;
    if (m_pad && m_padListener) m_pad->OnTouchPadInput.Remove(m_padListener);
    m_pad = pad;
    m_padListener = pad->OnTouchPadInput.Add([this](engine::Vec2 d, float s) { OnPadInput(d, s); });
}

void GPlayer::OnDestroy() {
    GClient::OnDestroy();
    // The listener captures this, so it must be removed before the hero is gone.
    if (m_pad && m_padListener) m_pad->OnTouchPadInput.Remove(m_padListener);
    m_pad = nullptr;
    // The shared pointers are cleared only if they still name this hero; another one may have
    // taken them over.
    if (instance == this) instance = nullptr;
    if (PlayerValues::hero == this) PlayerValues::hero = nullptr;
}

void GPlayer::OnDisable() {
    GClient::OnDisable();
    // A flash cut off by hiding the hero ends with it.
    if (m_flashLeft > 0) EndFlash();
    HideGauge();
}

void GPlayer::HideGauge() {
    if (hpGauge) hpGauge->GetNode()->SetActive(false);
    hpGauge = nullptr;
}

// Sets the hero up for a wave. Old weapons are hidden while the list still names them, and only
// then is it cleared and refilled by CreateWeapons.
void GPlayer::InitializePlayer(const std::vector<int>& weaponIds, const std::vector<int>& ranks, int wave) {
    GetNode()->SetPosition({0, 0, 0});
    action = 0;
    for (GBlock* b : m_allWeapons)
        if (b) b->GetNode()->SetActive(false);
    DestroyOrbits();
    InitializeMaterials();
    m_allWeapons.clear();
    // Starts close to the one-second mark, so the first power check comes about 0.1 s into the
    // battle.
    powerTimer = 0.9f;
    if (powerEffect) powerEffect->SetActive(false);
    daggerAngle = greatSwordAngle = 0;
    for (auto& [kind, timer] : abilityTimer) {
        timer = 0;
        abilityActive[kind] = false;
    }
    SetHealthPointMax(PlayerValues::GetMaxHealth());
    // Health is refilled only for the first wave; later waves start with what was left.
    if (wave <= 1) SetHealthPoint(healthPointMax());
    CreateWeapons(weaponIds, ranks);
    GamePlay* play = GamePlay::get();
    if (play) hpGauge = UIGaugeHP::Create(*play, "UIHPGaugeHero", this);
    weaponIdByKind.assign(kWeaponKinds, 0);
    for (GBlock* b : m_allWeapons) {
        // The cast turns a negative type into a huge index, so the single range test below rejects
        // it as well. If two weapons share a type, the later one wins.
        const auto k = static_cast<size_t>(b->m_weaponType);
        if (k < weaponIdByKind.size()) weaponIdByKind[k] = b->m_kind;
    }
}

void GPlayer::OnFrame() {
    if (GameDefine::Define::isPause || !GameDefine::Define::isAppReady) return;
    const float dt = GetWorld().GetTime().smoothDeltaTime;
    // The flash ticks before the battle check, so it can finish outside a battle.
    TickFlash(GetWorld().GetTime().deltaTime);
    GamePlay* play = GamePlay::get();
    if (!play || !play->IsInBattleMode()) return;
    Trace("touch");
    // Touch comes before the action, so the animation is chosen from this frame's velocity.
    UpdateTouchMove();
    Trace("action");
    UpdateAction();
    Trace("regen");
    UpdateRegeneration(dt);
    Trace("abilities");
    UpdateSignatureAbilities(dt);
    Trace("contacts");
    UpdateContacts(dt);
    Trace("gauge");
    if (hpGauge) hpGauge->Follow(*play);
    Trace("power");
    powerTimer += dt;
    if (powerTimer >= 1) {
        powerTimer = 0;
        UpdatePowerEffect();
    }
}

bool GPlayer::isLeftDirection() const {
    const engine::Node* animated = m_anim ? m_anim->GetNode() : GetNode();
    // Matches Face, which sets 0 for left and 180 for right.
    return animated->LocalEuler().y < 180;
}

void GPlayer::OnPadInput(engine::Vec2 d, float strength) {
    // A dead hero no longer moves, whatever the pad says.
    if (healthPoint() <= 0) return;
    // Strength up to 0.1 counts as a released pad.
    if (strength > 0.1f)
        MoveByPad(engine::Vec3(d), strength);
    else
        StopMoving();
}

void GPlayer::MoveByPad(engine::Vec3 d, float strength) {
    direction = d;
    // The bonus is a percentage: speed 2 with a bonus of 20 at half strength gives 2 * 1.2 * 0.5 =
    // 1.2.
    const float speed = m_moveSpeed * (1 + PlayerValues::GetMoveSpeedBonus() / 100.0f) * strength;
    SetVelocity(d * speed);
    Face(d);
    if (body) body->SetVelocity(velocity().xy());
}

void GPlayer::MoveToward(engine::Vec3 d) {
    const float speed = m_moveSpeed * (1 + PlayerValues::GetMoveSpeedBonus() / 100.0f);
    SetVelocity(d * speed);
    Face(d);
    if (body) body->SetVelocity(velocity().xy());
}

void GPlayer::Face(engine::Vec3 d) {
    // A nearly vertical direction keeps the current facing, so the hero does not flicker between
    // left and right; x = 0.05 turns nothing.
    if (std::fabs(d.x) <= 0.1f || !m_anim) return;
    engine::Node* animated = m_anim->GetNode();
    engine::Vec3 e = animated->LocalEuler();
    e.y = d.x < 0 ? 0.0f : 180.0f;
    animated->SetLocalEuler(e);
}

void GPlayer::StopMoving() {
    SetVelocity({0, 0, 0});
    if (body) body->SetVelocity({0, 0});
}

engine::Vec3 GPlayer::GetCameraCenter() const {
    GamePlay* play = GamePlay::get();
    if (!play || !play->m_camera2d) return {};
    engine::Vec3 p = play->m_camera2d->GetNode()->Position();
    p.z = 0;
    return p;
}

bool GPlayer::HasLiveEnemies() const {
    GamePlay* play = GamePlay::get();
    return play && play->IsInBattleMode() && play->countLiveMob() > 0;
}

void GPlayer::UpdateTouchMove() {
    if (healthPoint() <= 0) return;
    // A pad that appeared after the hero started is listened to from now on; otherwise direct touch
    // would stay off for good while the pad is up and the hero could never move.
    UITouchPad* pad = UITouchPad::ScreenPad();
    ListenToPad(pad);
    // Leaves without stopping the hero, because the velocity then belongs to the pad's listener.
    if (pad && pad->GetNode()->ActiveInHierarchy() && pad->Enabled()) return;
    if (!TouchInput::IsTouching()) {
        StopMoving();
        return;
    }
    GamePlay* play = GamePlay::get();
    engine::Camera* camera = play && play->m_camera2d ? play->m_camera2d : GetWorld().MainCamera();
    if (!camera) return;
    // Both points are put on z = 0, so the camera's depth counts neither in the direction nor in
    // the distance.
    engine::Vec3 t = camera->ScreenToWorldPoint(TouchInput::GetTouchPosition());
    t.z = 0;
    engine::Vec3 here = GetNode()->Position();
    here.z = 0;
    const engine::Vec3 d = GProjectile::Normalize(t - here);
    if (engine::Vec3::Distance(t, here) > 0.5f) MoveToward(d);
}

void GPlayer::UpdateAction() {
    // Action 2 is kept and must be ended elsewhere; otherwise 1 stands for moving and 0 for
    // standing.
    if (action != 2) action = velocity().Length() > 0.1f ? 1 : 0;
    SendAction();
}

void GPlayer::SendAction() {
    // The animator hears only of changes.
    if (m_anim && action != lastSentAction) {
        m_anim->SetInteger("action", action);
        lastSentAction = action;
    }
}

// Every 5 s of battle with enemies listed, the regeneration is added to a carry and only whole
// points are healed. At 0.4 a turn the carry runs 0.4, 0.8, 1.2, so one point is healed after 15 s
// and 0.2 is kept. Without the carry, values below 1 would never heal.
void GPlayer::UpdateRegeneration(float dt) {
    GamePlay* play = GamePlay::get();
    if (!play || play->enemies.empty() || !play->IsInBattleMode()) return;
    regenTimer += dt;
    if (regenTimer < 5) return;
    regenTimer = 0;
    regenCarry += PlayerValues::GetHealthRegen();
    if (regenCarry >= 1) {
        const float whole = std::floor(regenCarry);
        AddedHealthPoint(static_cast<int>(whole));
        regenCarry -= whole;
        play->CreateGame2DEffectOnceObject("EffRecoveryHP", GetNode(), BalanceFormulas::vectorZero,
                                           BalanceFormulas::vectorOne);
    }
}

// Shows one effect for two cases, each needing its own bonus: full health, or a quarter and less.
// Of 200 points, 50 still counts as low and 51 does not.
void GPlayer::UpdatePowerEffect() {
    const bool full = healthPoint() >= healthPointMax() && PlayerValues::GetFullHealthBonus() > 0;
    const bool low = healthPointMax() * 0.25 >= healthPoint() && PlayerValues::GetLowHealthBonus() > 0;
    if (full || low) {
        // Made on first need and then only shown or hidden; if creation fails, the next check a
        // second later tries again.
        if (!powerEffect)
            if (GamePlay* play = GamePlay::get())
                powerEffect = play->CreateGame2DEffectOnceObject(
                    "EffPower", GetNode(), BalanceFormulas::vectorZero, BalanceFormulas::vectorOne);
        if (powerEffect) powerEffect->SetActive(true);
    } else if (powerEffect) {
        powerEffect->SetActive(false);
    }
}
