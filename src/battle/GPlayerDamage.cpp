// How the hero takes damage: the real-time hit window, dodge, reductions, death or revive; melee contact
// hits on entry and every second while touching; the shield; the red flash; the end of the death clip.
#include <algorithm>

#include "battle/BattleRelays.h"
#include "battle/GEnemy.h"
#include "battle/GPlayer.h"
#include "battle/GamePlay.h"
#include "core/define/GameDefine.h"
#include "core/tables/BalanceFormulas.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Node.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"

namespace {

// A gameplay draw in [0, 100): the dodge roll never reaches 100.
float DrawBelowHundred() {
    // The shift drops the low 40 bits of the draw, and 16777216 is 2^24. The 24 bits left fit a
    // float exactly, so none is rounded up to 2^24; the largest, 16777215, gives about 99.99999.
    return static_cast<float>(engine::Random::Gameplay().Next() >> 40) * (100.0f / 16777216.0f);
}

}  // namespace

// Returns 0 when the hit is ignored, -1 when dodged, 1 when taken (also when a revive follows) and
// 2 when it kills. `damage` is changed in place, so the caller can show the amount really taken.
int GPlayer::SetDamage(GObject* attacker, int64_t& damage) {
    if (healthPoint() <= 0 || !GetNode()->ActiveInHierarchy()) return 0;
    GamePlay* play = GamePlay::get();
    if (!play || !play->IsInBattleMode()) return 0;
    const double now = GetWorld().GetTime().realtimeSinceStartup;
    // An ignored hit does not restart the window: after a hit at 10.0 s, one at 10.4 is dropped
    // and one at 10.5 counts. The time is stored before the dodge roll, so a dodge opens the
    // window too.
    if (now - lastHitTime < 0.5) return 0;
    const int raise = PlayerValues::GetValue(5003);
    // Whole-number arithmetic, rounded down: a raise of 25 on 130 damage adds 32, giving 162.
    if (raise > 0) damage += raise * damage / 100;
    lastHitTime = now;
    if (damage <= 0) damage = 1;
    const float dodge = PlayerValues::GetDodgeChance();
    // The first test spares the random draw when there is no dodge chance; a chance of 100 beats
    // every draw.
    if (dodge > 0 && dodge > DrawBelowHundred()) {
        play->CreateGame2DEffectOnceObject("EffMiss", GetNode(), BalanceFormulas::vectorZero,
                                           BalanceFormulas::vectorOne);
        play->battleLog.Record(BattleEvent::HeroHit, attacker ? attacker->m_idnr : 0, 0, 0, -1);
        return -1;
    }
    if (attacker) {
        int flat = 0;
        const int pr = PlayerValues::GetRangedDamageReduction(flat);
        const int pm = PlayerValues::GetMeleeDamageReduction(flat);
        auto* enemy = dynamic_cast<GEnemy*>(attacker);
        const bool ranged =
            enemy ? enemy->GetAttackType() == 1 : attacker->m_cltType == ObjectKind::Projectile;
        // The flat part comes off for both kinds of attack and only the percentage depends on
        // range. Order matters: 50 damage with flat 10 and 20 percent gives 40, then 32; percent
        // first would give 30.
        if (flat > 0) damage = std::max<int64_t>(1, damage - flat);
        const int p = ranged ? pr : pm;
        if (p > 0) damage -= static_cast<int64_t>(p * damage * 0.01);
    }
    if (damage <= 0) damage = 1;
    SetHealthPoint(healthPoint() - static_cast<int32_t>(damage));
    int result = 1;
    if (healthPoint() <= 0) {
        SetHealthPoint(0);
        // A revive leaves `result` at 1, so the log and the caller see an ordinary hit, not a
        // death.
        if (reviveCount.GetValue() >= 1) {
            Revive();
        } else {
            GameDefine::Define::get()->PlayWaveForSceond("HeroDie", 0.1f);
            lifeState = -1;
            action = 2;
            if (m_anim) {
                m_anim->SetInteger("action", 2);
                lastSentAction = 2;
            }
            StopMoving();
            HideGauge();
            result = 2;
        }
    }
    play->battleLog.Record(BattleEvent::HeroHit, attacker ? attacker->m_idnr : 0, 0, damage, result);
    StartFlash({1, 0, 0, 1}, 0.2f);
    return result;
}

// Expects at least one revive left, which SetDamage has checked. The killing hit has already set
// lastHitTime, so the revived hero ignores hits for the next 0.5 s.
void GPlayer::Revive() {
    GameDefine::Define::get()->PlayWave("Revive00");
    reviveCount.SetValue(reviveCount.GetValue() - 1);
    SetHealthPoint(healthPointMax());
    lifeState = 1;
    action = 0;
    if (m_anim) {
        m_anim->SetInteger("action", 0);
        lastSentAction = 0;
    }
    if (hpGauge) {
        hpGauge->GetNode()->SetActive(true);
        hpGauge->Initialize(this);
    }
    if (GamePlay* play = GamePlay::get())
        play->CreateGame2DEffectOnceObject("EffRevival", GetNode()->Position(), GetNode(), 1);
}

void GPlayer::OnTriggerEnter(engine::Collider& other) {
    GamePlay* play = GamePlay::get();
    if (!play || !play->IsInBattleMode() || healthPoint() <= 0) return;
    // A shield charge swallows the whole entry: no damage is dealt and no contact record is made,
    // so no hit each second follows from it.
    if (shieldTriggers > 0) {
        --shieldTriggers;
        return;
    }
    if (!other.CompareTag("Enemy")) return;
    if (GEnemy* enemy = other.GetNode()->GetComponent<GEnemy>()) {
        TakeContactHit(enemy);
        AddContact(enemy);
    }
}

void GPlayer::TakeContactHit(GEnemy* enemy) {
    int64_t damage = enemy->attPoint();
    const int r = SetDamage(enemy, damage);
    GameDefine::Define::get()->PlayWave("HeroDamage");
    if (r >= 0)
        if (GamePlay* play = GamePlay::get())
            play->CreateDamageFont(2, GameDefine::Define::ToExpAlphabet(double(damage), false),
                                   damageTextPosition(), 1);
}

void GPlayer::AddContact(GEnemy* enemy) {
    // Enemies with an attack type above 0 hit on entry only. One already listed keeps its running
    // timer; a second record would make it hit twice as often.
    if (enemy->GetAttackType() > 0) return;
    for (const ContactRecord& c : contacts)
        if (c.idnr == enemy->m_idnr) return;
    contacts.push_back({enemy->HandleAs<GEnemy>(), enemy->m_idnr, 0});
}

void GPlayer::UpdateContacts(float dt) {
    // The index moves on only when the record stays, because erasing shifts the next one into its
    // place.
    for (size_t i = 0; i < contacts.size();) {
        GEnemy* enemy = contacts[i].enemy.Get();
        if (!enemy || !enemy->GetNode()->ActiveInHierarchy()) {
            contacts.erase(contacts.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        contacts[i].timer += dt;
        if (contacts[i].timer < 1) {
            ++i;
            continue;
        }
        contacts[i].timer = 0;
        // Touch is tested only when the second is up, so an enemy that left and came back
        // meanwhile still hits. If two enemies fall due in the same frame, SetDamage's window lets
        // only the first one through.
        const bool touching = m_collider && enemy->m_collider &&
                              engine::Physics::Of(GetWorld()).IsTouching(*m_collider, *enemy->m_collider);
        if (!touching) {
            contacts.erase(contacts.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        TakeContactHit(enemy);
        ++i;
    }
}

// Changes the visible effect only; the charges are counted in shieldTriggers. Level 2 takes
// "EffShield02" from the pool, after the former effect is switched off.
void GPlayer::CreateShield(int level) {
    if (shieldEffect) shieldEffect->SetActive(false);
    GamePlay* play = GamePlay::get();
    if (!play) return;
    shieldEffect = play->CreateObjectOfPool("EffShield0" + std::to_string(level), GetNode());
    if (shieldEffect) {
        shieldEffect->SetParent(GetNode(), false);
        shieldEffect->SetLocalPosition({0, 0, 0});
    }
}

void GPlayer::OnFlash(bool on) {
    if (GamePlay* play = GamePlay::get())
        if (play->m_redOfScreenDamage) play->m_redOfScreenDamage->SetActive(on);
}

void GPlayer::onAnimDie() {
    if (GamePlay* play = GamePlay::get()) play->ShowGameResult(false);
}
