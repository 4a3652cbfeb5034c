/*
 * Registers, under resource paths, the builders that make the hero, its weapon blocks, shots,
 * damage areas, circling blades, shields and one-shot effects entirely in code. Constant tables
 * hold the numbers, a Build function turns one row into a node tree with its components, and
 * RegisterHeroResources ties each row to a path. Nothing is built at registration; a builder runs
 * when its prefab is asked for and hands the finished tree to the caller. Paths already taken are
 * left alone, so the registration can be repeated. The names in the tables must match the paths
 * and sprite names used elsewhere.
 */
#include "battle/HeroResources.h"

#include <memory>
#include <string>

#include "battle/BattleRelays.h"
#include "battle/BattleTemplates.h"
#include "battle/GBlock.h"
#include "battle/GDamageArea.h"
#include "battle/GPlayer.h"
#include "battle/GProjectile.h"
#include "battle/GProjectileBoomerang.h"
#include "battle/GProjectileKinds.h"
#include "battle/GWeaponAbilityCollider.h"
#include "core/tables/WeaponCatalog.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/widgets/WorldRenderers.h"
#include "frame/AnimationEvent.h"
#include "frame/OnceAnimation.h"

namespace {

using NodePtr = std::unique_ptr<engine::Node>;

// How each weapon kind's ordinary shot flies. Pierce 99 passes through the whole wave. Names stay within
// 15 characters, so taking one from the scene pool builds its key without a heap allocation.
enum class ShotKind { Straight, Boomerang, Cut };
struct ShotRow {
    // Serves three times: as the end of the prefab path, as the node's name and as the sprite's
    // name. A rename therefore has to reach the sprite and kShotOfKind as well.
    const char* name;
    float speed;
    float lifetime;
    int pierce;
    float radius;
    ShotKind kind;
};
// The builders keep references to these rows, so the table must live as long as the program, as a
// constant at namespace scope does. ShotFireball02, ShotArrow02, ShotBloadeCut02 and ShotSword02
// are registered like the rest, but no weapon kind has them as its ordinary shot in kShotOfKind.
constexpr ShotRow kShots[] = {
    {"ShotDagger01", 12, 0.6f, 0, 0.15f, ShotKind::Straight},
    {"ShotStaff01", 8, 1.0f, 0, 0.2f, ShotKind::Straight},
    {"ShotArrow01", 14, 0.8f, 1, 0.12f, ShotKind::Straight},
    {"ShotGSword01", 7, 0.5f, 99, 0.45f, ShotKind::Straight},
    {"ShotAxe01", 9, 1.2f, 0, 0.2f, ShotKind::Straight},
    {"ShotSpear01", 12, 0.5f, 2, 0.15f, ShotKind::Straight},
    {"ShotScythe01", 6, 0.8f, 99, 0.4f, ShotKind::Straight},
    {"ShotBoomerang01", 8, 3.0f, 99, 0.25f, ShotKind::Boomerang},
    {"ShotWhip01", 10, 0.3f, 99, 0.3f, ShotKind::Straight},
    {"ShotSword01", 10, 0.4f, 2, 0.3f, ShotKind::Straight},
    {"ShotShuriken01", 10, 0.8f, 0, 0.15f, ShotKind::Straight},
    {"ShotFireball02", 8, 1.0f, 0, 0.25f, ShotKind::Straight},
    {"ShotArrow02", 16, 0.8f, 3, 0.12f, ShotKind::Straight},
    {"ShotBloadeCut02", 7, 0.5f, 99, 0.6f, ShotKind::Cut},
    {"ShotSword02", 10, 0.5f, 4, 0.35f, ShotKind::Straight},
};
// The ordinary shot of each weapon kind, by WeaponType value - 1.
constexpr const char* kShotOfKind[] = {"ShotDagger01", "ShotStaff01", "ShotArrow01",   "ShotGSword01",
                                       "ShotAxe01",    "ShotSpear01", "ShotScythe01",  "ShotBoomerang01",
                                       "ShotWhip01",   "ShotSword01", "ShotShuriken01"};

struct AreaRow {
    // The part after the last slash becomes the node's name.
    const char* path;
    float radius;  // 0: a box of `size`
    float sizeX, sizeY;
    float delay;
    float lifetime;
    float repeat = 0;
    bool doubleHitDisable = true;
    bool autoActivate = true;
};
// Rows that stop after the lifetime take the defaults: no repeat, doubleHitDisable on and
// autoActivate on. A row with a radius leaves its two sizes at 0, since BuildArea then ignores
// them.
constexpr AreaRow kAreas[] = {
    {"Prefabs/00 Gen/EffExploAbility01", 0.8f, 0, 0, 0, 0.3f},
    {"Prefabs/04 Ability/5110", 0, 2.0f, 0.6f, 0, 0.3f},
    // The whip's fire road burns whoever stands in it, twice a second.
    {"Prefabs/00 Gen/EffFireRoadOfTornado", 0, 0.5f, 1.4f, 0, 1.5f, 0.5f, false},
    // Staff and spear strikes.
    {"Prefabs/04 Ability/5310", 0.9f, 0, 0, 0.2f, 0.6f},
    {"Prefabs/04 Ability/5350", 0, 0.7f, 2.2f, 0.2f, 0.6f},
    // Arrow rain and fog: the skill ticks them itself, longer than its ten and five ticks last.
    {"Prefabs/04 Ability/5320", 0.75f, 0, 0, 0, 6.5f, 0, false, false},
    {"Prefabs/04 Ability/5360", 0.85f, 0, 0, 0, 5.6f, 0, false, false},
};

// The blades that circle the hero: dagger (520x is none; 530x) and great-sword (533x) abilities.
struct BladeRow {
    // Gives the prefab path, the node's name and the sprite: 5300 becomes "Prefabs/04
    // Ability/5300" and "Ability_5300".
    int id;
    float radius;  // of the circle
    float speed;   // degrees per second before the variant's bonus
    float sizeX, sizeY;
};
// At 180 degrees per second a blade needs two seconds for a full circle before any bonus.
constexpr BladeRow kBlades[] = {
    {5300, 1.5f, 180, 0.2f, 0.5f}, {5301, 1.5f, 180, 0.2f, 0.5f}, {5302, 1.5f, 180, 0.2f, 0.5f},
    {5330, 1.5f, 180, 0.5f, 1.4f}, {5331, 1.5f, 180, 0.5f, 1.4f},
};

// The shots of the signature skills, by ability id.
struct AbilityShotRow {
    // Shares the "Prefabs/04 Ability/" folder with kBlades and some rows of kAreas. An id used
    // twice would keep only the builder registered first.
    int id;
    float speed;
    float lifetime;
    int pierce;
    float radius;
    bool spiral;
};
// The radius is that of the collider. For the spiral shot, 5370, the size of the path it flies is
// set in BuildAbilityShot instead.
constexpr AbilityShotRow kAbilityShots[] = {
    {5340, 9, 1.2f, 3, 0.3f, false},  {5370, 6, 4, 99, 0.3f, true},     {5380, 8, 0.8f, 99, 0.3f, false},
    {5382, 8, 1.0f, 99, 0.3f, false}, {5391, 9, 0.9f, 2, 0.25f, false}, {5392, 9, 1.0f, 3, 0.25f, false},
    {5401, 10, 1.0f, 1, 0.2f, false}, {5402, 10, 1.0f, 2, 0.2f, false},
};

// One-shot looks the hero plays on itself.
struct EffectRow {
    const char* name;
    float lifetime;  // 0: stays until hidden
};
constexpr EffectRow kEffects[] = {
    {"EffMiss", 0.5f},
    {"EffRevival", 1.0f},
    {"EffRecoveryHP", 1.0f},
    {"EffPower", 0},
};

// The caller receives the whole tree through the returned pointer. The raw pointers stored in the
// hero point into this same tree and stay valid only as long as those nodes do.
NodePtr BuildHero() {
    auto root = std::make_unique<engine::Node>("Player");
    root->SetTag("Player");
    root->SetLayerByName("Player");
    root->AddComponent<engine::Body>();
    auto* collider = root->AddComponent<engine::CircleCollider>();
    collider->SetRadius(0.35f);
    collider->SetTrigger(true);
    auto* hero = root->AddComponent<GPlayer>();
    // Enemy numbers start at kFirstEnemyIdnr, 10000, so the hero's number stays clear of them in
    // the target search, which compares numbers to leave out the searcher.
    hero->m_idnr = 1;
    hero->m_collider = collider;

    engine::Node* animated = root->CreateChild("Anim");
    auto* animator = animated->AddComponent<engine::Animator>();
    auto controller = std::make_shared<engine::AnimatorController>();
    // One integer drives the animation: 0 is Idle, 1 is Move and 2 is Die. The transitions below
    // test for exactly these values, so a new state needs a number of its own.
    controller->parameters.push_back({"action", engine::AnimatorParamType::Int, 0});
    controller->clips.push_back({"Idle", 1.0f, true, {}});
    controller->clips.push_back({"Move", 0.6f, true, {}});
    // The death clip plays once and ends the battle at its last frame.
    controller->clips.push_back({"Die", 1.0f, false, {{1.0f, "onAnimDie", {}}}});
    controller->states = {{"Idle", "Idle", 1}, {"Move", "Move", 1}, {"Die", "Die", 1}};
    // Each transition names only its target and the value of action that leads there.
    auto to = [](const char* state, float value) {
        engine::AnimatorTransition t;
        t.to = state;
        t.conditions.push_back({"action", engine::AnimatorCondition::Mode::Equals, value});
        return t;
    };
    controller->transitions = {to("Idle", 0), to("Move", 1), to("Die", 2)};
    // The controller must be complete by now, because the move leaves the local pointer empty.
    animator->SetController(std::move(controller));
    // The clip events arise on the animated child while GPlayer sits on the root, so the hero has
    // to be named as their receiver for onAnimDie to reach it.
    animated->AddComponent<AnimationEvent>()->SetReceiverObject(hero);
    hero->m_anim = animator;
    AddWorldSprite(*animated->CreateChild("Body"), "Hero_Body", 10);
    AddWorldSprite(*animated->CreateChild("shadow"), "Hero_Shadow", 9);
    engine::Node* head = root->CreateChild("Head");
    head->SetLocalPosition({0, 0.8f, 0});
    hero->m_headPositon = head;
    return root;
}

// info is only read while the tree is built and no reference to it is kept, so the block does not
// depend on the catalog entry afterwards.
NodePtr BuildBlock(const WeaponInfo& info) {
    auto root = std::make_unique<engine::Node>(std::to_string(info.Id));
    root->SetLayerByName("Block");
    auto* block = root->AddComponent<GBlock>();
    block->m_kind = info.Id;
    block->m_cltType = ObjectKind::Block;
    block->m_weaponType = info.GetWeaponType();
    block->m_tiles = {{0, 0}};
    const int kind = static_cast<int>(info.GetWeaponType());
    // Kinds count from 1 and the table from 0, so kind 3 takes entry 2, "ShotArrow01". The range
    // check keeps any other kind from reading past the table; such a block keeps its default
    // projectile name.
    if (kind >= 1 && kind <= 11) block->m_projectileName = kShotOfKind[kind - 1];
    AddWorldSprite(*root, "Weapon_" + std::to_string(info.Id), 5);
    // A block has two colliders: this one of a full unit for handling it on the board, and a
    // smaller trigger on a child for the battle.
    auto* drag = root->AddComponent<engine::BoxCollider>();
    drag->SetSize({1, 1});
    block->m_collider = drag;

    engine::Node* battle = root->CreateChild("BattleCollider");
    // On the block layer too: the shots must pass through the hero's own weapons.
    battle->SetLayerByName("Block");
    auto* battleBox = battle->AddComponent<engine::BoxCollider>();
    battleBox->SetSize({0.5f, 0.5f});
    battleBox->SetTrigger(true);
    // The battle collider starts switched off, so a freshly built block takes no part in the fight
    // until something enables it.
    battleBox->SetEnabled(false);
    block->m_colliderOfBattle = battleBox;

    engine::Node* mask = root->CreateChild("Mask");
    auto* maskRenderer = mask->AddComponent<widgets::SpriteRenderer>();
    maskRenderer->sprite = "Block_Mask";
    block->m_maskRenderer = maskRenderer;
    engine::Node* symbol = root->CreateChild("MaxLvSymbol");
    auto* symbolRenderer = symbol->AddComponent<widgets::SpriteRenderer>();
    // The symbol is hidden at first; the block keeps the renderer so that it can be shown later.
    symbolRenderer->SetEnabled(false);
    block->m_maxLvSymbol = symbolRenderer;
    // An empty node that marks where shots start, 0.3 above the block's centre. As a child it
    // moves and turns with the block.
    engine::Node* spawn = root->CreateChild("SpawnPoint");
    spawn->SetLocalPosition({0, 0.3f, 0});
    block->m_projectileSpawnPoint = spawn;
    engine::Node* head = root->CreateChild("Head");
    head->SetLocalPosition({0, 0.5f, 0});
    block->m_headPositon = head;
    return root;
}

NodePtr BuildShot(const ShotRow& row) {
    auto root = std::make_unique<engine::Node>(row.name);
    root->SetLayerByName("PlayerBullet");
    GProjectile* shot = nullptr;
    // The kind decides which class flies the shot, and the shared fields are then set through the
    // base pointer. A new ShotKind needs its own case here, or shot stays null when it is used
    // below.
    switch (row.kind) {
        case ShotKind::Boomerang:
            shot = root->AddComponent<GProjectileBoomerang>();
            break;
        case ShotKind::Cut:
            shot = root->AddComponent<GProjectileGreatSword>();
            break;
        case ShotKind::Straight:
            shot = root->AddComponent<GProjectile>();
            break;
    }
    shot->m_speed = row.speed;
    shot->m_lifetime = row.lifetime;
    shot->m_pierceCount = row.pierce;
    auto* collider = root->AddComponent<engine::CircleCollider>();
    collider->SetRadius(row.radius);
    collider->SetTrigger(true);
    shot->m_collider = collider;
    AddWorldSprite(*root, row.name, 20);
    return root;
}

NodePtr BuildArea(const AreaRow& row, const char* name) {
    auto root = std::make_unique<engine::Node>(name);
    // A hero-side area: the layer name holds "Player", so it looks for enemies.
    root->SetLayerByName("PlayerBullet");
    auto* area = root->AddComponent<GDamageArea>();
    area->m_damageDelay = row.delay;
    area->m_lifetime = row.lifetime;
    area->m_repeatHitTime = row.repeat;
    area->m_doubleHitDisable = row.doubleHitDisable;
    area->m_autoActivateCollider = row.autoActivate;
    // The radius chooses the shape: 5310 with 0.9 gets a circle, while 5350 with 0 gets a box of
    // 0.7 by 2.2. Either way the area keeps the collider through the same member.
    if (row.radius > 0) {
        auto* c = root->AddComponent<engine::CircleCollider>();
        c->SetRadius(row.radius);
        c->SetTrigger(true);
        area->m_collider = c;
    } else {
        auto* c = root->AddComponent<engine::BoxCollider>();
        c->SetSize({row.sizeX, row.sizeY});
        c->SetTrigger(true);
        area->m_collider = c;
    }
    return root;
}

NodePtr BuildBlade(const BladeRow& row) {
    auto root = std::make_unique<engine::Node>(std::to_string(row.id));
    root->SetLayerByName("PlayerBullet");
    auto* blade = root->AddComponent<GWeaponAbilityCollider>();
    blade->m_rotationRadius = row.radius;
    blade->m_rotationSpeed = row.speed;
    auto* c = root->AddComponent<engine::BoxCollider>();
    c->SetSize({row.sizeX, row.sizeY});
    c->SetTrigger(true);
    blade->m_collider = c;
    // The blade image points up; its tip is where the hero turns it away from.
    engine::Node* head = root->CreateChild("Head");
    // Half the box's height above the centre is its upper edge: 0.7 for the great-sword blades,
    // which are 1.4 high.
    head->SetLocalPosition({0, row.sizeY * 0.5f, 0});
    blade->m_headPosition = head;
    AddWorldSprite(*root, "Ability_" + std::to_string(row.id), 25);
    return root;
}

NodePtr BuildAbilityShot(const AbilityShotRow& row) {
    auto root = std::make_unique<engine::Node>(std::to_string(row.id));
    root->SetLayerByName("PlayerBullet");
    GProjectile* shot = nullptr;
    // The spiral settings exist only on the boomerang class, so they are set through b before the
    // shot is handled as a plain GProjectile like the others.
    if (row.spiral) {
        auto* b = root->AddComponent<GProjectileBoomerang>();
        b->m_boomerangType = BoomerangType::Spiral;
        b->m_spiralRotationSpeed = 360;
        b->m_spiralRadiusIncrease = 1.2f;
        b->m_spiralMaxRadius = 3.5f;
        shot = b;
    } else {
        shot = root->AddComponent<GProjectile>();
    }
    shot->m_cltType = ObjectKind::Projectile;
    shot->m_speed = row.speed;
    shot->m_lifetime = row.lifetime;
    shot->m_pierceCount = row.pierce;
    auto* c = root->AddComponent<engine::CircleCollider>();
    c->SetRadius(row.radius);
    c->SetTrigger(true);
    shot->m_collider = c;
    AddWorldSprite(*root, "Ability_" + std::to_string(row.id), 20);
    return root;
}

NodePtr BuildShield(int level) {
    // The level is appended as a single digit, so level 2 is "EffShield02". The sprite and the
    // registered path are put together in the same way and must stay in step.
    auto root = std::make_unique<engine::Node>("EffShield0" + std::to_string(level));
    root->SetTag("Shield");
    root->SetLayerByName("Shield");
    auto* c = root->AddComponent<engine::CircleCollider>();
    // The shield grows with its level: a radius of 0.7 at level 1, 0.8 at 2 and 0.9 at 3.
    c->SetRadius(0.6f + 0.1f * level);
    c->SetTrigger(true);
    auto* shield = root->AddComponent<GObjectShield>();
    shield->m_collider = c;
    AddWorldSprite(*root, "EffShield0" + std::to_string(level), 30);
    return root;
}

void RegisterIfMissing(engine::Resources& resources, std::string path, engine::PrefabBuilder builder) {
    // The first registration of a path wins. A prefab registered earlier under the same path is
    // kept, and a second call of RegisterHeroResources replaces nothing.
    if (!resources.HasPrefab(path)) resources.RegisterPrefab(std::move(path), std::move(builder));
}

}  // namespace

void RegisterHeroResources(engine::World& world) {
    engine::Resources& res = world.GetResources();
    RegisterIfMissing(res, kHeroPrefab, [](engine::World&) { return BuildHero(); });
    // The row is looked up when a block is built, so a reloaded catalog never leaves a builder behind.
    for (const auto& entry : WeaponCatalog::Instance().GetWeapons()) {
        // The id is copied into the builder because entry refers into the catalog and may be gone
        // by the time a block is built.
        const int id = entry.first;
        RegisterIfMissing(res, "Prefabs/01 Block/" + std::to_string(id), [id](engine::World&) {
            // If the id has left the catalog by then, the builder returns null instead of a block.
            const WeaponInfo* info = WeaponCatalog::Instance().GetWeaponInfo(id);
            return info ? BuildBlock(*info) : nullptr;
        });
    }
    // Capturing the row by reference is sound because it refers to the constant table and not to a
    // copy that ends with the loop.
    for (const ShotRow& row : kShots)
        RegisterIfMissing(res, std::string("Prefabs/00 Gen/") + row.name,
                          [&row](engine::World&) { return BuildShot(row); });
    for (const AreaRow& row : kAreas) {
        const std::string path = row.path;
        // "Prefabs/04 Ability/5110" gives "5110". The builder holds its own copy of this string,
        // since the local one ends with each pass.
        const std::string name = path.substr(path.rfind('/') + 1);
        RegisterIfMissing(res, path, [&row, name](engine::World&) { return BuildArea(row, name.c_str()); });
    }
    for (const BladeRow& row : kBlades)
        RegisterIfMissing(res, "Prefabs/04 Ability/" + std::to_string(row.id),
                          [&row](engine::World&) { return BuildBlade(row); });
    for (const AbilityShotRow& row : kAbilityShots)
        RegisterIfMissing(res, "Prefabs/04 Ability/" + std::to_string(row.id),
                          [&row](engine::World&) { return BuildAbilityShot(row); });
    // The level is captured by value; a reference to the loop variable would dangle once the loop
    // is over. A fourth shield level needs this bound raised, as only levels 1 to 3 have a prefab
    // here.
    for (int level = 1; level <= 3; ++level)
        RegisterIfMissing(res, "Prefabs/00 Gen/EffShield0" + std::to_string(level),
                          [level](engine::World&) { return BuildShield(level); });
    // Effects have no Build function of their own here: the name and lifetime go straight to
    // BuildWorldEffect.
    for (const EffectRow& row : kEffects)
        RegisterIfMissing(res, std::string("Prefabs/00 Gen/") + row.name,
                          [&row](engine::World&) { return BuildWorldEffect(row.name, row.lifetime); });
}
