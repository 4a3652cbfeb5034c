/*
 * Drives an enemy from Initialize to its reported death. OnFrame advances it in a fixed order:
 * flash, death report, entry into the game area, gauge, status clocks, attack attempt, then the
 * step of its current state. State changes go through SetState, which also picks the animation and
 * guards the attack cooldown. Shots are fired from the attack animation's start handler, not from
 * the state change. SetDamage marks a death and the next frame step reports it. Large crowds share
 * one per-frame grid to find the neighbours they push away from.
 */
#include "battle/GEnemy.h"

#include <fmt/format.h>
#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "battle/BattleRelays.h"
#include "battle/GProjectile.h"
#include "battle/GProjectileKinds.h"
#include "battle/GamePlay.h"
#include "core/define/GameDefine.h"
#include "core/player/PlayerValues.h"
#include "core/tables/BalanceFormulas.h"
#include "core/tables/EnemyTable.h"
#include "frame/OnceAnimation.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Node.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"

namespace {
constexpr float kFlashSeconds = 0.2f;
constexpr engine::Color kWhite{1, 1, 1, 1};

bool BattleOver(const GamePlay* gp) {
    // Relies on the order of GameState: each state numbered above Battle counts as over. Without a
    // GamePlay the battle does not count as over.
    return gp && gp->battleState > GameState::Battle;
}
}  // namespace

GEnemy::GEnemy(const GEnemy& o)
    : GClient(o),
      m_indexOfAnim(o.m_indexOfAnim),
      m_attackDoubleFireProb(o.m_attackDoubleFireProb),
      m_attackCooldown(o.m_attackCooldown),
      m_attackDoubleTimeInterval(o.m_attackDoubleTimeInterval),
      speed(o.speed),
      attackRange(o.attackRange),
      stunDuration(o.stunDuration) {}

int GEnemy::GetAttackType() const {
    return info ? info->type : 0;
}

float GEnemy::GameTimeNow() const {
    return static_cast<float>(GetWorld().GetTime().time);
}

bool GEnemy::CooldownPassed() const {
    // Initialize sets lastAttackAt to the current time, so a new enemy waits one full cooldown
    // before its first attack.
    return GameTimeNow() - lastAttackAt >= m_attackCooldown;
}

GProjectile* GEnemy::TakeShot(GamePlay& gp, engine::Vec3 origin) const {
    if (!info) return nullptr;
    // The name is built on the stack, so a shot needs no string allocation here. format_to_n
    // writes no terminator, hence the size less one and the explicit zero. Bullet 6 becomes
    // "ShotEnemy06".
    char name[32];
    *fmt::format_to_n(name, sizeof name - 1, "ShotEnemy{:02}", info->bullet).out = '\0';
    engine::Node* shot = gp.CreateObjectOfPool(name, origin, nullptr);
    return shot ? shot->GetComponent<GProjectile>() : nullptr;
}

void GEnemy::SlowShot(GProjectile& shot) {
    const int slow = PlayerValues::GetEnemyShotSlow();
    // A percentage turned into a fraction: 30 becomes 0.3.
    if (slow > 0) shot.SetMoveSlowDown(static_cast<float>(slow) * 0.01f);
}

void GEnemy::OnCreate() {
    GClient::OnCreate();
    // The numbers 0, 1 and 2 are the ones SetState passes to ChangeAnimAction, so the two places
    // must change together.
    AddAnimAction(0, fmt::format("{}Idle", m_indexOfAnim));
    AddAnimAction(1, fmt::format("{}Move", m_indexOfAnim));
    AddAnimAction(2, fmt::format("{}Attack", m_indexOfAnim));
    if (!m_collider) m_collider = GetNode()->GetComponent<engine::Collider>();
}

void GEnemy::OnDisable() {
    GClient::OnDisable();
    for (engine::Node* n :
         {hpGauge ? hpGauge->GetNode() : nullptr, stunEffect ? stunEffect->GetNode() : nullptr,
          doomMark ? doomMark->GetNode() : nullptr})
        if (n) n->SetActive(false);
    // Dropped so that the next life of this enemy does not drive the gauge or effects of the last
    // one.
    hpGauge = nullptr;
    stunEffect = nullptr;
    doomMark = nullptr;
}

// Readies the enemy for a new life, so whatever the last one left behind has to be reset here.
// m_kind must be set beforehand, because it selects the table row. Both rates are percentages
// added on top of the table value: a move of 2 with spdRate 50 gives 3, and 500 health with hpRate
// 20 gives 600.
void GEnemy::Initialize(int idnr, int hpRate, int spdRate, bool rushKind) {
    m_isRushEnemy = rushKind;
    m_idnr = idnr;
    lifeState = 1;
    info = &EnemyTable::GetInstance().GetEnemyInfo(m_kind);
    m_dieSound = info->Die;
    speed = info->move + info->move * static_cast<float>(spdRate) * 0.01f;
    const int32_t h = static_cast<int32_t>(hpRate * info->GetHpp() * 0.01 + info->GetHpp());
    SetHealthPoint(h);
    SetHealthPointMax(h);
    SetAttPoint(info->GetAtt());
    if (info->type != 0) {
        attackRange = 3.2f;
    } else {
        attackRange = isBoss() ? 0.5f : 0.3f;
        // Type 0 has its cooldown overwritten, while the other types keep the one from their
        // template.
        m_attackCooldown = 0.1f;
    }
    isStunned = false;
    stunTimer = 0;
    isDoomed = false;
    doomTimer = 0;
    isKnockedBack = false;
    stateTime = 0;
    lastAttackAt = GameTimeNow();
    // Taken after the spdRate bonus, so the base includes it.
    baseSpeed = speed;
    baseAnimSpeed = m_anim && m_anim->Controller() ? m_anim->speed : 1;
    isSlowed = false;
    slowTimer = 0;
    slowDuration = 0;
    InitializeMaterials();
    // SetState ignores a change to the current state, so an enemy already in Move would not get
    // its animation started; it is started directly instead.
    if (m_currState == ActorState::Move)
        ChangeAnimAction(m_anim, 1);
    else
        SetState(ActorState::Move);
    GamePlay* gp = GamePlay::get();
    // Recorded now so that OnFrame reacts to a later entry: an enemy placed inside the area does
    // not trigger Engage, one placed outside does when it crosses the edge.
    isInArea = gp ? gp->IsObjectInGameArea(this) : true;
    if (gp) hpGauge = UIGaugeHP::Create(*gp, "UIHPGaugeMob", this);
    ClearStun();
}

void GEnemy::OnFrame() {
    if (GameDefine::Define::isPause || !GameDefine::Define::isAppReady) return;
    const float dt = GetWorld().GetTime().smoothDeltaTime;
    TickFlash(dt);
    GamePlay* gp = GamePlay::get();
    // Comes before everything that moves or attacks, so a dying enemy does nothing more in this
    // frame.
    if (ReportDeathIfDue(gp)) return;
    const bool in = !gp || gp->IsObjectInGameArea(this);
    if (in && !isInArea) Engage();
    isInArea = in;
    FollowGauge(gp);
    // Knockback also holds back the status clocks, so a stun does not run down while the enemy is
    // being pushed. The gauge has already been moved and keeps up with it.
    if (isKnockedBack) return;
    UpdateStatusTimers(dt);
    if (isStunned) return;
    TryAttack();
    switch (m_currState) {
        case ActorState::Idle:
            UpdateIdle(dt);
            break;
        case ActorState::Move:
            UpdateMove(dt);
            break;
        case ActorState::Attack:
            UpdateAttack(dt);
            break;
        default:
            break;
    }
}

bool GEnemy::ReportDeathIfDue(GamePlay* gp) {
    if (lifeState >= 0) return false;
    // SetDamage sets -1 and this turns it into 0 before the call, so one death is reported once.
    // Waiting for the frame step also keeps KilledEnemy out of the damage call itself.
    lifeState = 0;
    if (gp) gp->KilledEnemy(this);
    return true;
}

void GEnemy::FollowGauge(GamePlay* gp) {
    if (hpGauge && gp) hpGauge->Follow(*gp);
}

void GEnemy::Engage() {
    GClient* hero = GamePlay::Hero();
    if (!hero) {
        SetState(ActorState::Idle);
        return;
    }
    if (engine::Vec3::Distance(worldPosition(), hero->worldPosition()) <= attackRange) {
        FacePlayer();
        BeginAttack();
    } else {
        SetState(ActorState::Move);
    }
}

void GEnemy::BeginAttack() {
    // Type 1 has an attack state; the others stand in Idle once they are within range. SetState
    // may refuse Attack during the cooldown, and the enemy then stays in its present state.
    SetState(info && info->type == 1 ? ActorState::Attack : ActorState::Idle);
}

void GEnemy::TryAttack() {
    GamePlay* gp = GamePlay::get();
    if (!gp || !gp->IsInBattleMode()) return;
    // Tried on each frame that gets this far, whatever the state, so an idle enemy in range
    // attacks as soon as its cooldown is over. During a running attack SetState sees the same
    // state and changes nothing.
    if (!CooldownPassed()) return;
    GClient* hero = GamePlay::Hero();
    if (!hero) return;
    if (engine::Vec3::Distance(worldPosition(), hero->worldPosition()) <= attackRange) {
        FacePlayer();
        BeginAttack();
    }
}

void GEnemy::SetState(ActorState action, const std::string&, int) {
    // Without this, repeated calls would restart the animation and the state clock.
    if (action == m_currState) return;
    if (action == ActorState::Attack) {
        if (!CooldownPassed()) return;
        m_currState = ActorState::Attack;
        stateTime = 0;
        // The cooldown counts from the start of the attack, not from its shots or its end.
        lastAttackAt = GameTimeNow();
        ChangeAnimAction(m_anim, 2);
        return;
    }
    m_currState = action;
    stateTime = 0;
    // Every state but Move and Attack plays the idle action.
    ChangeAnimAction(m_anim, action == ActorState::Move ? 1 : 0);
}

void GEnemy::FacePlayer() {
    GClient* hero = GamePlay::Hero();
    if (!hero) return;
    engine::Vec3 e = GetNode()->LocalEuler();
    const float y = hero->worldPosition().x > worldPosition().x ? 180.0f : 0.0f;
    // An exact bit comparison that saves writing the rotation each frame. At worst it is too
    // strict: -0.0 and 0.0 differ in their bits, which costs one needless write.
    if (std::bit_cast<uint32_t>(e.y) == std::bit_cast<uint32_t>(y))
        return;  // mostly it faces that way already
    e.y = y;
    GetNode()->SetLocalEuler(e);
}

bool GEnemy::AdvanceIdleClock(float dt, bool& secondTurned) {
    const int before = static_cast<int>(stateTime);
    stateTime += dt;
    // True when the clock passes a whole second, as from 0.98 to 1.01.
    secondTurned = static_cast<int>(stateTime) != before;
    // An enemy does not idle forever: with a cooldown of 0.1 it goes back to Move after 3.1
    // seconds, and UpdateMove then decides afresh.
    if (stateTime < m_attackCooldown + 3) return false;
    SetState(ActorState::Move);
    stateTime = 0;
    return true;
}

void GEnemy::UpdateIdle(float dt) {
    bool secondTurned = false;
    if (AdvanceIdleClock(dt, secondTurned)) return;
    GClient* hero = GamePlay::Hero();
    if (!HeroAlive(hero) || BattleOver(GamePlay::get())) return;
    // The distance is acted on when a second turns, so a hero hovering at the edge of the range
    // does not flip the enemy between Idle and Move every frame.
    if (engine::Vec3::Distance(worldPosition(), hero->worldPosition()) > attackRange && secondTurned)
        SetState(ActorState::Move);
}

void GEnemy::UpdateMove(float dt) {
    GamePlay* gp = GamePlay::get();
    GClient* hero = GamePlay::Hero();
    if (HeroAlive(hero) && gp && gp->IsInBattleMode()) {
        engine::Vec3 d = hero->worldPosition() - worldPosition();
        const float dist = d.Length();
        // A length near zero has no direction; dividing by it would give huge or invalid values.
        d = dist <= 0.00001f ? engine::Vec3{} : d / dist;
        if (dist > attackRange) {
            const engine::Vec3 s = isBoss() ? BalanceFormulas::vectorZero : GetSeparation();
            engine::Vec3 v = d + s;
            const float l = v.Length();
            // Normalised again after the push is added, so crowding bends the path but does not
            // change the speed. If heading and push cancel out, the enemy stands still for the
            // frame.
            v = l <= 0.00001f ? engine::Vec3{} : v / l;
            SetWorldPosition(worldPosition() + v * (speed * dt));
            FacePlayer();
            return;
        }
        if (CooldownPassed()) {
            BeginAttack();
            return;
        }
    }
    // Reached when there is no living hero or battle to act on, or when the hero is in range but
    // the cooldown still runs.
    SetState(ActorState::Idle);
}

// The enemies of one frame binned by where they stood when the frame's first enemy asked, so an enemy
// looks only at the few near it. An enemy moves at most speed x dt in its own update, so a search
// `reach` a little beyond the radius still finds every enemy in it; the sum itself uses the live
// positions in list order, exactly as walking the whole list would.
struct EnemySeparationGrid {
    uint64_t frame = UINT64_MAX;  // none built yet
    size_t count = 0;
    const GEnemy* const* data = nullptr;
    float minX = 0, minY = 0, cell = 1, reach = 1;
    int cols = 0, rows = 0;
    std::vector<int> cellStart;          // cols x rows + 1 offsets into `order`
    std::vector<int> cellOf;             // per list index, -1 for an enemy that takes no part
    std::vector<int> order;              // list indices grouped by cell
    std::vector<engine::Vec2> placedAt;  // where each of `order` stood
    std::vector<int> near;               // scratch of one query
    std::vector<uint64_t> marks;         // scratch of one query: a bit per list index

    bool Fresh(const engine::World& w, const GamePlay& gp) const {
        // The grid stores list indices, so it also has to be rebuilt within a frame when the list
        // changes size or moves in memory.
        return frame == w.GetTime().frameCount && count == gp.enemies.size() && data == gp.enemies.data();
    }
    void Build(const engine::World& w, const GamePlay& gp, float radius) {
        frame = w.GetTime().frameCount;
        count = gp.enemies.size();
        data = gp.enemies.data();
        float maxSpeed = 0, maxX = 0, maxY = 0;
        bool any = false;
        for (const GEnemy* e : gp.enemies) {
            if (!e) continue;
            const engine::Vec3 p = e->GetNode()->Position();
            minX = any ? std::min(minX, p.x) : p.x;
            minY = any ? std::min(minY, p.y) : p.y;
            maxX = any ? std::max(maxX, p.x) : p.x;
            maxY = any ? std::max(maxY, p.y) : p.y;
            maxSpeed = std::max(maxSpeed, std::abs(e->speed));
            any = true;
        }
        // The margin covers movement since the build. With a radius of 1, a top speed of 2 and a
        // frame of 0.05 seconds, reach is 1 + 0.25 + 0.2 = 1.45.
        reach = radius + 0.25f + 2 * maxSpeed * std::max(w.GetTime().deltaTime, 0.0f);
        // Never more than 64 x 64 bins: a wider field gets wider bins, which only costs a few more looks.
        cell = std::max({reach, (maxX - minX) / 64, (maxY - minY) / 64});
        // A width of 10 with cells of 1.5 gives 6 + 1 = 7 columns. With no enemies both counts are
        // 0, which Near checks before it clamps to them.
        cols = any ? static_cast<int>((maxX - minX) / cell) + 1 : 0;
        rows = any ? static_cast<int>((maxY - minY) / cell) + 1 : 0;
        cellStart.assign(static_cast<size_t>(cols * rows + 1), 0);
        cellOf.assign(count, -1);
        for (size_t i = 0; i < count; ++i) {
            const GEnemy* e = gp.enemies[i];
            if (!e) continue;
            const engine::Vec3 p = e->GetNode()->Position();
            const int c = Clamp(static_cast<int>((p.x - minX) / cell), cols) +
                          Clamp(static_cast<int>((p.y - minY) / cell), rows) * cols;
            cellOf[i] = c;
            // Counted one slot to the right so that the running sum below yields start offsets.
            // Bins holding 2, 0 and 3 enemies give 0, 2, 0, 3 and then 0, 2, 2, 5: the last bin
            // owns entries 2 to 4 of `order`.
            ++cellStart[static_cast<size_t>(c) + 1];
        }
        for (size_t c = 1; c < cellStart.size(); ++c) cellStart[c] += cellStart[c - 1];
        order.resize(static_cast<size_t>(cellStart.back()));
        placedAt.resize(order.size());
        std::vector<int>& fill = near;  // running write positions, reused as query scratch later
        fill.assign(cellStart.begin(), cellStart.end() - 1);
        for (size_t i = 0; i < count; ++i) {
            if (cellOf[i] < 0) continue;
            const size_t at = static_cast<size_t>(fill[static_cast<size_t>(cellOf[i])]++);
            const engine::Vec3 p = gp.enemies[i]->GetNode()->Position();
            order[at] = static_cast<int>(i);
            placedAt[at] = {p.x, p.y};
        }
    }
    // Needs n of at least 1. Positions beyond the grid fall into the border bins.
    static int Clamp(int v, int n) { return v < 0 ? 0 : (v >= n ? n - 1 : v); }
    // The list indices of every enemy that stood within `reach` of `at`, in list order: marked in a bit
    // per list index and read back in order, so no sort and no walk of the whole list.
    const std::vector<int>& Near(engine::Vec3 at) {
        // The result is scratch memory shared by all queries, valid until the next Near or Build.
        near.clear();
        if (cols == 0) return near;
        // A cell is at least `reach` wide, so the search covers at most 3 bins along each axis.
        const int x0 = Clamp(static_cast<int>(std::floor((at.x - reach - minX) / cell)), cols);
        const int x1 = Clamp(static_cast<int>(std::floor((at.x + reach - minX) / cell)), cols);
        const int y0 = Clamp(static_cast<int>(std::floor((at.y - reach - minY) / cell)), rows);
        const int y1 = Clamp(static_cast<int>(std::floor((at.y + reach - minY) / cell)), rows);
        marks.assign((count + 63) / 64, 0);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const size_t c = static_cast<size_t>(x + y * cols);
                for (int k = cellStart[c]; k < cellStart[c + 1]; ++k) {
                    const engine::Vec2 p = placedAt[static_cast<size_t>(k)];
                    const float dx = p.x - at.x, dy = p.y - at.y;
                    if (dx * dx + dy * dy >= reach * reach) continue;
                    const auto i = static_cast<size_t>(order[static_cast<size_t>(k)]);
                    // Index 70 sets bit 6 of word 1. Reading the words back from the lowest bit up
                    // returns the indices in ascending order, and adding in that order keeps the
                    // rounding of the sum the same as in a plain walk.
                    marks[i / 64] |= uint64_t{1} << (i % 64);
                }
            }
        for (size_t w = 0; w < marks.size(); ++w)
            for (uint64_t bits = marks[w]; bits; bits &= bits - 1)
                near.push_back(static_cast<int>(w * 64 + static_cast<size_t>(std::countr_zero(bits))));
        return near;
    }
};

engine::Vec3 GEnemy::GetSeparation() const {
    engine::Vec3 sum;
    GamePlay* gp = GamePlay::get();
    if (!gp) return sum;
    const float R = BalanceFormulas::enemySeparationRadius;
    const engine::Vec3 me = worldPosition();
    // A small fight walks its list: binning costs more than it saves below some dozens of enemies.
    constexpr size_t kBinFrom = 48;
    const std::vector<int>* near = nullptr;
    if (gp->enemies.size() >= kBinFrom) {
        // Kept on the GamePlay, so one build serves all enemies that ask within the frame.
        if (!gp->separationGrid) gp->separationGrid = std::make_shared<EnemySeparationGrid>();
        EnemySeparationGrid& grid = *gp->separationGrid;
        if (!grid.Fresh(GetWorld(), *gp)) grid.Build(GetWorld(), *gp, R);
        near = &grid.Near(me);
    }
    auto add = [&](const GEnemy* other) {
        if (!other || other == this || other->healthPoint() <= 0) return;
        const engine::Vec3 e = me - other->GetNode()->Position();
        const float l2 = e.x * e.x + e.y * e.y + e.z * e.z;
        // Tests the live position again, since the grid returns a few too many. Enemies at
        // practically the same spot are skipped because no direction can be taken from them.
        if (l2 >= R * R || l2 <= 0.001f * 0.001f) return;
        const float l = std::sqrt(l2);
        // The push fades evenly with distance: 0.5 at half the radius and 0 at its edge.
        sum += (e / l) * ((R - l) / R);
    };
    if (near)
        for (int i : *near) add(gp->enemies[static_cast<size_t>(i)]);
    else
        for (const GEnemy* other : gp->enemies) add(other);
    return sum;
}

void GEnemy::UpdateAttack(float) {
    GClient* hero = GamePlay::Hero();
    if (!HeroAlive(hero) || BattleOver(GamePlay::get())) return;
    // Leaves the attack early when the hero walks out of range; otherwise onAnimEndAttack ends it.
    if (engine::Vec3::Distance(worldPosition(), hero->worldPosition()) > attackRange)
        SetState(ActorState::Move);
}

void GEnemy::onAnimStartAttack() {
    FacePlayer();
    if (!info || info->type != 1) return;
    // m_attackDoubleFireProb is a chance in percent. The roll uses the gameplay stream because it
    // changes the fight, unlike the cosmetic jitter of a lightning line.
    const int shots = engine::Random::Gameplay().Range(0, 100) < m_attackDoubleFireProb ? 2 : 1;
    StartRoutine(FireShots(shots));
}

void GEnemy::onAnimEndAttack() {
    GClient* hero = GamePlay::Hero();
    // From Idle, TryAttack starts the next attack once the cooldown has passed.
    if (hero && engine::Vec3::Distance(worldPosition(), hero->worldPosition()) > attackRange)
        SetState(ActorState::Move);
    else
        SetState(ActorState::Idle);
}

engine::Routine GEnemy::FireShots(int count) {
    GamePlay* gp = GamePlay::get();
    if (!GamePlay::Hero() || !gp || !info) co_return;
    // Read once, so both shots of a double start from the same point even if the enemy moves in
    // between.
    const engine::Vec3 origin = m_attPosition ? m_attPosition->Position() : worldPosition();
    for (int i = 0; i < count; ++i) {
        // Looked up again for each shot, since the hero may be gone after the wait.
        GClient* hero = GamePlay::Hero();
        if (!hero) co_return;
        GProjectile* p = TakeShot(*gp, origin);
        if (!p) co_return;
        p->Fire(origin, hero, this, attPoint(), false);
        SlowShot(*p);
        if (info->bullet == 6) {
            if (auto* growing = dynamic_cast<GProjectileGrowing*>(p)) growing->SetCurrentScale(1.3f);
        } else if (m_kind == 3080 || m_kind == 3050) {
            p->GetNode()->SetLocalScale({1.3f, 1.3f, 0});
        }
        co_await engine::WaitSeconds{m_attackDoubleTimeInterval};
    }
}

int GEnemy::SetDamage(GObject* attacker, int64_t& damage) {
    GamePlay* gp = GamePlay::get();
    // An ignored hit leaves `damage` untouched and returns 0. It also stops a second kill, as
    // health is already 0 after the first.
    if (healthPoint() <= 0 || !GetNode()->ActiveInHierarchy() || !gp || !gp->IsInBattleMode()) return 0;
    // The least a hit deals is 1, and the caller sees the raised value through the reference.
    if (damage <= 0) damage = 1;
    int32_t hp = static_cast<int32_t>(healthPoint() - damage);
    int result = 1;
    if (hp <= 0) {
        hp = 0;
        // Marks the enemy as dying for ReportDeathIfDue. With 30 health, a hit of 50 leaves 0 and
        // returns 2, while `damage` stays 50 rather than the 30 actually lost.
        lifeState = -1;
        result = 2;
    }
    SetHealthPoint(hp);
    gp->battleLog.Record(BattleEvent::Hit, m_idnr, attacker ? attacker->Idnr() : 0, damage, result);
    // Hits within 0.2 seconds of the first do not prolong the flash, because StartFlash refuses
    // while one runs.
    StartFlash(kWhite, kFlashSeconds);
    return result;
}
