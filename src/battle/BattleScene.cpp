/*
 * Builds the battle scene and its templates in code, taking the per-kind numbers from a text
 * resource. RegisterBattleScene comes first and adds the scene, the gauges and some drops to the
 * tables. When the scene is built, BuildBattleScene registers the landscapes, enemies, shots and
 * effects with that world, sets which layers meet and assembles the GamePlay tree with its pools.
 * The parsed numbers are shared by the whole process, while each registered builder keeps its own
 * copy of what it needs. Registration has to precede the hero's instantiation, which goes by name.
 */
#include "battle/BattleScene.h"

#include "battle/BattleLink.h"

#include <fmt/format.h>
#include <algorithm>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "battle/BattleRelays.h"
#include "battle/BattleTemplates.h"
#include "battle/GEnemy.h"
#include "battle/GEnemyLaser.h"
#include "battle/GItemDrop.h"
#include "battle/GProjectile.h"
#include "battle/GProjectileKinds.h"
#include "battle/GamePlay.h"
#include "battle/HeroResources.h"
#include "battle/SampleScene.h"
#include "core/tables/EnemyTable.h"
#include "core/tables/StageTable.h"
#include "frame/AnimationEvent.h"
#include "frame/ObjectShake.h"
#include "frame/OnceAnimation.h"
#include "frame/SceneFrame.h"
#include "frame/ScreenBuild.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Resources.h"
#include "platform/engine/World.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/WorldRenderers.h"

namespace {

// The numbers of one enemy kind. hitTime and attackClip become event times on the same attack
// clip, so hitTime must stay below attackClip for the attack's start event to come before its end
// event.
struct EnemyLook {
    int kind = 0;
    int indexOfAnim = 3500;
    int doubleFireProb = 0;
    float cooldown = 2;
    float doubleInterval = 0.4f;
    float radius = 0.3f;
    float attackClip = 0.8f;
    float hitTime = 0.4f;
    // Laser kinds aim, hold, then fire along the held line.
    bool laser = false;
    float trackingDuration = 1, waitingDuration = 2;
};
// The numbers of one enemy shot. With maxScale at 0 BuildEnemyShot makes a plain projectile and
// growthSpeed goes unused.
struct ShotLook {
    int bullet = 0;
    float speed = 5, lifetime = 3, radius = 0.15f;
    // Above 0: the shot grows to this scale at `growthSpeed` a second.
    float maxScale = 0, growthSpeed = 0.5f;
};
struct EffectLook {
    std::string name;
    float lifetime = 1;
};
struct BattleLooks {
    std::vector<EnemyLook> enemies;
    std::vector<ShotLook> shots;
    std::vector<EffectLook> effects;

    // Returns a copy, so the caller may change or capture it. With two entries of one kind the
    // first wins.
    EnemyLook Enemy(int kind) const {
        for (const EnemyLook& e : enemies)
            if (e.kind == kind) return e;
        // A kind without its own line borrows the first entry's numbers, laser settings included,
        // but keeps its own art: kind 7 would use sprite Enemy_7 and clips such as 7Idle.
        EnemyLook d = enemies.empty() ? EnemyLook{} : enemies.front();
        d.kind = kind;
        d.indexOfAnim = kind;
        return d;
    }
};

// Reads one template per line: a leading word picks the type and the columns follow in fixed
// order, separated by spaces. Blank lines and lines starting with # are skipped. A line with an
// unknown leading word is ignored without a warning.
BattleLooks ReadLooks(engine::World& world) {
    BattleLooks looks;
    auto text = world.GetResources().LoadText("Data/BattlePrefabs");
    if (!text) {
        engine::LogError("battle: Data/BattlePrefabs is missing; templates take their defaults");
        // Without the resource there is one default enemy and no shots or effects, so
        // RegisterBattleTemplates registers none of those.
        looks.enemies.push_back({});
        return looks;
    }
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        std::string kind;
        f >> kind;
        if (kind == "enemy") {
            EnemyLook e;
            f >> e.kind >> e.indexOfAnim >> e.doubleFireProb >> e.cooldown >> e.doubleInterval >> e.radius >>
                e.attackClip >> e.hitTime;
            // A short or malformed line leaves the stream failed; the entry is dropped and the
            // warning at the end of the loop names the line.
            if (f) looks.enemies.push_back(e);
        } else if (kind == "laser") {
            int id = 0;
            float tracking = 1, waiting = 2;
            // Changes entries already read, so a laser line must come after the enemy line of the
            // same kind; placed earlier it finds nothing to mark.
            f >> id >> tracking >> waiting;
            if (f)
                for (EnemyLook& e : looks.enemies)
                    if (e.kind == id) {
                        e.laser = true;
                        e.trackingDuration = tracking;
                        e.waitingDuration = waiting;
                    }
        } else if (kind == "shot") {
            ShotLook s;
            f >> s.bullet >> s.speed >> s.lifetime >> s.radius;
            if (f) {
                // The growth columns are optional.
                float maxScale = 0, growthSpeed = 0;
                // Both growth columns must parse to count. With one or none, the shot keeps
                // maxScale 0 and does not grow.
                if (f >> maxScale >> growthSpeed) {
                    s.maxScale = maxScale;
                    s.growthSpeed = growthSpeed;
                }
                // Missing growth columns set the fail state; without clearing it, a valid
                // four-column shot would be reported as a bad line.
                f.clear();
                looks.shots.push_back(s);
            }
        } else if (kind == "effect") {
            EffectLook e;
            f >> e.name >> e.lifetime;
            if (f) looks.effects.push_back(e);
        }
        if (!f) engine::LogWarning("battle: bad template line \"{}\"", line);
    }
    // Keeps at least one enemy in the list, which gives Enemy a real entry to borrow from.
    if (looks.enemies.empty()) looks.enemies.push_back({});
    return looks;
}

// Parsed once, from the resources of the first world that asks. Later worlds get the same numbers,
// and the returned reference stays valid for the life of the process.
const BattleLooks& Looks(engine::World& world) {
    static BattleLooks looks = ReadLooks(world);
    return looks;
}

// ---- landscape ----

std::unique_ptr<engine::Node> BuildLandscape(int wrd) {
    auto root = std::make_unique<engine::Node>(std::to_string(wrd));
    root->SetLayerByName("Landscape");
    AddWorldSprite(*root, fmt::format("Landscape_{}", wrd), -100);
    // The 9 by 9 trigger area is centred on the root, so its edges lie 4.5 from the centre,
    // exactly where the four red lines are placed.
    auto* area = root->AddComponent<engine::BoxCollider>();
    area->SetSize({9, 9});
    area->SetTrigger(true);
    // The red border lines, shown while a wave is fought.
    const engine::Vec3 lines[] = {{0, 4.5f, 0}, {0, -4.5f, 0}, {-4.5f, 0, 0}, {4.5f, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        engine::Node* l = root->CreateChild(fmt::format("RedLine{}", i));
        l->SetLayer(root->Layer());
        l->SetLocalPosition(lines[i]);
        AddWorldSprite(*l, "Landscape_RedLine", -90);
        // The lines start hidden and have to be activated by name or through the tree, as no
        // pointer to them is kept here.
        l->SetActive(false);
    }
    return root;
}

// ---- enemies ----

std::shared_ptr<const engine::AnimatorController> EnemyController(const EnemyLook& look) {
    // Clip and state names start with indexOfAnim, not the kind, so several kinds can share one
    // set of animations. For 3500 they are 3500Idle, 3500Move and 3500Attack.
    auto c = std::make_shared<engine::AnimatorController>();
    const std::string idle = fmt::format("{}Idle", look.indexOfAnim);
    const std::string move = fmt::format("{}Move", look.indexOfAnim);
    const std::string attack = fmt::format("{}Attack", look.indexOfAnim);
    c->clips.push_back({idle, 1, true, {}});
    c->clips.push_back({move, 0.6f, true, {}});
    // The attack plays once and carries two events. With the default numbers onAnimStartAttack
    // comes at 0.4 and onAnimEndAttack at 0.8, the clip's very end.
    c->clips.push_back({attack,
                        look.attackClip,
                        false,
                        {{look.hitTime, "onAnimStartAttack", {}}, {look.attackClip, "onAnimEndAttack", {}}}});
    c->states = {{idle, idle, 1}, {move, move, 1}, {attack, attack, 1}};
    c->defaultState = idle;
    c->parameters.push_back({"action", engine::AnimatorParamType::Int, 0});
    return c;
}

// Builds one enemy: the root holds the logic and collider, the Body child holds the animator and
// sprite, and further children mark positions. The pointers set here refer to nodes inside this
// same tree.
std::unique_ptr<engine::Node> BuildEnemy(const EnemyLook& look) {
    auto root = std::make_unique<engine::Node>(fmt::format("m{}", look.kind));
    root->SetLayerByName("Enemy");
    root->SetTag("Enemy");
    GEnemy* enemy = nullptr;
    if (look.laser) {
        auto* laser = root->AddComponent<GEnemyLaser>();
        laser->m_trackingDuration = look.trackingDuration;
        laser->m_waitingDuration = look.waitingDuration;
        enemy = laser;
    } else {
        enemy = root->AddComponent<GEnemy>();
    }
    enemy->m_kind = look.kind;
    // Kinds from kBossKind upward are bosses, so the numbering of kinds decides the type.
    enemy->m_cltType = look.kind >= GamePlay::kBossKind ? ObjectKind::Boss : ObjectKind::Mob;
    enemy->m_indexOfAnim = look.indexOfAnim;
    enemy->m_attackDoubleFireProb = look.doubleFireProb;
    enemy->m_attackCooldown = look.cooldown;
    enemy->m_attackDoubleTimeInterval = look.doubleInterval;
    enemy->m_radius = look.radius * 2;
    auto* collider = root->AddComponent<engine::CircleCollider>();
    collider->SetRadius(look.radius);
    // Raising the circle by its own radius rests it on the root's origin: radius 0.3 covers
    // heights 0 to 0.6.
    collider->SetOffset({0, look.radius});
    collider->SetTrigger(true);
    enemy->m_collider = collider;

    engine::Node* body = root->CreateChild("Body");
    body->SetLayer(root->Layer());
    auto* anim = body->AddComponent<engine::Animator>();
    anim->SetController(EnemyController(look));
    // The relay sits beside the animator and names the enemy on the root as receiver, which is how
    // the clip's attack events reach it.
    body->AddComponent<AnimationEvent>()->m_sender = enemy;
    AddWorldSprite(*body, fmt::format("Enemy_{}", look.kind), 10);
    engine::Node* white = body->CreateChild("white");
    AddWorldSprite(*white, "Enemy_White", 11);
    engine::Node* shadow = root->CreateChild("shadow");
    enemy->m_shadow = AddWorldSprite(*shadow, "Shadow", 5);
    enemy->m_anim = anim;
    enemy->m_headPositon = root->CreateChild("Head");
    // Just above the collider's top: radius 0.3 gives 0.3 * 2 + 0.2 = 0.8. AttPos below sits at
    // the collider's centre, 0.3.
    enemy->m_headPositon->SetLocalPosition({0, look.radius * 2 + 0.2f, 0});
    enemy->m_attPosition = root->CreateChild("AttPos");
    enemy->m_attPosition->SetLocalPosition({0, look.radius, 0});
    return root;
}

std::unique_ptr<engine::Node> BuildEnemyShot(const ShotLook& look) {
    // The number is padded to two digits, so bullet 7 becomes ShotEnemy07. RegisterBattleTemplates
    // uses the same pattern for the path, and the node's name also selects the sprite, so the
    // three must change together.
    auto root = std::make_unique<engine::Node>(fmt::format("ShotEnemy{:02}", look.bullet));
    root->SetLayerByName("EnemyBullet");
    GProjectile* shot = nullptr;
    if (look.maxScale > 0) {
        auto* growing = root->AddComponent<GProjectileGrowing>();
        growing->m_maxScale = look.maxScale;
        growing->m_scaleGrowthSpeed = look.growthSpeed;
        shot = growing;
    } else {
        shot = root->AddComponent<GProjectile>();
    }
    shot->m_cltType = ObjectKind::Projectile;
    shot->m_speed = look.speed;
    shot->m_lifetime = look.lifetime;
    shot->m_hitSound = "HeroDamage";
    auto* c = root->AddComponent<engine::CircleCollider>();
    c->SetRadius(look.radius);
    c->SetTrigger(true);
    shot->m_collider = c;
    AddWorldSprite(*root, root->Name(), 20);
    return root;
}

// ---- drops, gauges, shields, effects ----

std::unique_ptr<engine::Node> BuildDrop(int kind) {
    // The kind serves as node name, sprite suffix and m_kind alike.
    auto root = std::make_unique<engine::Node>(std::to_string(kind));
    root->SetLayerByName("Item");
    auto* drop = root->AddComponent<GItemDrop>();
    drop->m_kind = kind;
    AddWorldSprite(*root, fmt::format("Item_{}", kind), 15);
    return root;
}

std::unique_ptr<engine::Node> BuildGauge(std::string name, engine::Vec2 size) {
    auto root = std::make_unique<engine::Node>(std::move(name));
    root->SetLayerByName("UI");
    auto* gauge = root->AddComponent<UIGaugeHP>();
    BuildSprite(*root, "Back", "Gauge_Back", size, 1);
    gauge->progress = BuildSprite(*root, "Bar", "Gauge_Bar", size, 2);
    // UIGaugeHP::Draw shows health through the fill amount, which needs the Filled type.
    gauge->progress->type = widgets::SpriteType::Filled;
    // The value sits above the bar in a box twice its height: for an 80 by 10 gauge, an 80 by 20
    // label raised by 15.
    gauge->label = BuildLabel(*root, "Value", {size.x, size.y * 2}, 3, {0, size.y * 1.5f, 0});
    return root;
}

// World effects use the shared builder; UI effects get a label and a OnceAnimation that holds it,
// so their text can be set when shown.
std::unique_ptr<engine::Node> BuildEffect(const EffectLook& look, bool ui) {
    if (!ui) return BuildWorldEffect(look.name, look.lifetime);
    auto root = std::make_unique<engine::Node>(look.name);
    root->SetLayerByName("UIFore");
    auto* once = root->AddComponent<OnceAnimation>();
    once->m_lifetime = look.lifetime;
    once->m_strUILabel = BuildLabel(*root, "Label", {800, 120}, 5);
    return root;
}

// ---- the scene ----

OnceAnimMemPool* AddEffectPool(engine::Node& parent, std::string name, float lifetime, int reserve) {
    // The template hangs under the pool's own node, so it lives as long as the pool that points to
    // it.
    engine::Node* node = parent.CreateChild(name + "Pool");
    auto* pool = node->AddComponent<OnceAnimMemPool>();
    pool->m_content = node->AddChild(BuildWorldEffect(name, lifetime))->GetComponent<OnceAnimation>();
    pool->m_reservesize = reserve;
    return pool;
}

// Damage numbers of one style (0 normal, 1 critical, 2 on the hero), drawn in the front UI.
OnceAnimMemPool* AddDamageFontPool(engine::Node& parent, engine::Node* uiRoot, int style) {
    engine::Node* node = parent.CreateChild(fmt::format("DamageFont{}", style));
    auto* pool = node->AddComponent<OnceAnimMemPool>();
    engine::Node* templ = node->CreateChild(fmt::format("DamageFont{}Number", style));
    templ->SetLayerByName("UIFore");
    auto* once = templ->AddComponent<OnceAnimation>();
    once->m_lifetime = 0.6f;
    once->m_strUILabel = BuildLabel(*templ, "Label", {200, 60}, 20 + style);
    pool->m_content = once;
    // The template stays under the pool in the battle tree, while the pool is given the front UI
    // node as parent.
    pool->m_parent = uiRoot;
    // Made with the scene; a burst of hits shows the latest numbers, the oldest giving way.
    pool->m_maxShown = 64;
    return pool;
}

// The anchor must already exist and outlive the pool's use of it, as it is held as a bare pointer.
GItemDropMemPool* AddDropPool(engine::Node& parent, int kind, int reserve, engine::Node* anchor) {
    engine::Node* node = parent.CreateChild(fmt::format("DropPool{}", kind));
    auto* pool = node->AddComponent<GItemDropMemPool>();
    std::unique_ptr<engine::Node> templ = BuildDrop(kind);
    engine::Node* t = node->AddChild(std::move(templ));
    pool->m_content = t->GetComponent<GItemDrop>();
    pool->m_reservesize = reserve;
    pool->m_destinationObject = anchor;
    return pool;
}

// Picks the first loaded clip with exactly this name. If there is none, a clip is made under the
// same name, so the scene still has music to refer to.
GameDefine::SoundClip MusicClip(engine::World& world, std::string_view name) {
    for (auto& clip : engine::LoadAudioClips(world.GetResources(), "Sound"))
        if (clip->name == name) return clip;
    return engine::MakeAudioClip(std::string(name), 120);
}

// Runs each time the scene is built. The tree is put together detached, then attached, and the
// parts that need cameras or a live scene follow.
void BuildBattleScene(engine::Scene& scene, engine::World& world) {
    RegisterBattleTemplates(world);
    RegisterHeroResources(world);
    SetBattleLayerMatrix(world);
    auto root = std::make_unique<engine::Node>("GamePlay");
    auto* play = root->AddComponent<GamePlay>();
    play->gameState = GameSceneState::Play;
    play->m_bgm = MusicClip(world, kBattleMusic);
    root->AddComponent<ObjectShake>();

    play->m_mpoolSpwan = AddEffectPool(*root, "SpawnMarker", 1, 16);
    // Markers stay until their owner hides them, so a reused one never ends at once.
    play->m_mpoolStun = AddEffectPool(*root, "StunMarker", 0, 16);
    play->m_mpoolDeath = AddEffectPool(*root, "DeathMarker", 0, 16);

    engine::Node* red = root->CreateChild("RedOfScreenDamage");
    AddWorldSprite(*red, "Screen_Red", 200);
    play->m_redOfScreenDamage = red;
    engine::Node* black = root->CreateChild("ScreenBlack");
    AddWorldSprite(*black, "Screen_Black", 50);
    play->m_screenBlackObject = black;
    play->m_mergeSprite = {"Merge_1", "Merge_2", "Merge_3", "Merge_4", "Merge_5"};

    // Ownership of the tree moves to the scene here, and root is empty afterwards. play still
    // points to the same component, since moving the owner does not move the node.
    engine::Node* live = AttachSceneController(scene, std::move(root));
    if (!live) return;
    // The counters the drops fly to sit in the front UI.
    engine::Node* fore = play->m_camera[2]->GetNode();
    engine::Node* soulCounter = BuildChild(*fore, "SoulCounter", {-400, 850, 0});
    engine::Node* spCounter = BuildChild(*fore, "SPCounter", {400, 850, 0});
    play->m_mpoolOfItemDropSoul = AddDropPool(*live, GItemDrop::kSoul, 64, soulCounter);
    play->m_mpoolOfItemDropSP = AddDropPool(*live, GItemDrop::kSP, 16, spCounter);
    // Pushed in style order, so a pool's index in the list equals its style: 0 normal, 1 critical,
    // 2 on the hero.
    for (int style = 0; style < 3; ++style)
        play->memPoolDamageFont.push_back(AddDamageFontPool(*live, fore, style));
    // A missing hero template is logged and the build goes on without a hero.
    if (!world.Instantiate(kHeroPrefab, nullptr))
        engine::LogError("battle: no hero template \"{}\"", kHeroPrefab);
    BattleLink::Get().BuildScene(*play);
}

}  // namespace

void SetBattleLayerMatrix(engine::World& world) {
    engine::Physics& physics = engine::Physics::Of(world);
    // Starts from nothing colliding, so the five pairs enabled below are the whole list. Starting
    // b at a visits each pair once, including a layer with itself. A new layer meets nothing until
    // a pair is added for it.
    for (int a = 0; a < engine::LayerTable::kMaxLayers; ++a)
        for (int b = a; b < engine::LayerTable::kMaxLayers; ++b) physics.SetLayerCollision(a, b, false);
    physics.SetLayerCollision("PlayerBullet", "Enemy", true);
    physics.SetLayerCollision("EnemyBullet", "Player", true);
    physics.SetLayerCollision("EnemyBullet", "Shield", true);
    physics.SetLayerCollision("Enemy", "Player", true);
    physics.SetLayerCollision("Enemy", "Shield", true);
    // Shots move every step: they look for what they hit, rather than sit in trees rebuilt under them.
    physics.SetProbeLayer("PlayerBullet");
    physics.SetProbeLayer("EnemyBullet");
}

// Registers builders, not finished nodes: each runs when its path is requested. They capture their
// numbers by value because the loop variables are gone by then.
void RegisterBattleTemplates(engine::World& world) {
    engine::Resources& res = world.GetResources();
    const BattleLooks& looks = Looks(world);
    // Several stages can share a landscape; the set leaves one registration for each.
    std::set<int> worlds;
    for (const auto& [id, row] : StageTable::GetInstance().GetStages()) worlds.insert(row.wrd);
    for (int wrd : worlds)
        res.RegisterPrefab(fmt::format("Prefabs/02 Landscape/{}", wrd),
                           [wrd](engine::World&) { return BuildLandscape(wrd); });
    // The enemy table decides which kinds exist. A template line for a kind missing from the table
    // registers nothing, while a table kind without a line gets the fallback from Enemy.
    for (const auto& [kind, info] : EnemyTable::GetInstance().Rows()) {
        const EnemyLook look = looks.Enemy(kind);
        res.RegisterPrefab(fmt::format("Prefabs/03 Enemies/m{}", kind),
                           [look](engine::World&) { return BuildEnemy(look); });
    }
    for (const ShotLook& s : looks.shots)
        res.RegisterPrefab(fmt::format("Prefabs/00 Gen/ShotEnemy{:02}", s.bullet),
                           [s](engine::World&) { return BuildEnemyShot(s); });
    for (const EffectLook& e : looks.effects) {
        // Tests for the prefix at position 0, so the effect's name alone decides whether it is
        // built for the UI.
        const bool ui = e.name.rfind("UI", 0) == 0;
        res.RegisterPrefab("Prefabs/00 Gen/" + e.name,
                           [e, ui](engine::World&) { return BuildEffect(e, ui); });
    }
}

// Adds the scene and the templates that need no parsed numbers. Repeating the call overwrites the
// same prefab keys and leaves a single GamePlay entry in the build list.
void RegisterBattleScene(engine::World& world) {
    auto& prefabs = engine::Resources::GlobalPrefabs();
    for (int kind : {GItemDrop::kArtifactPiece, 1091, 1092, 1093})
        prefabs["Prefabs/00 Gen/" + std::to_string(kind)] = [kind](engine::World&) {
            return BuildDrop(kind);
        };
    prefabs["Prefabs/00 Gen/UIHPGaugeMob"] = [](engine::World&) {
        return BuildGauge("UIHPGaugeMob", {80, 10});
    };
    prefabs["Prefabs/00 Gen/UIHPGaugeHero"] = [](engine::World&) {
        return BuildGauge("UIHPGaugeHero", {120, 14});
    };
    world.RegisterScene("GamePlay", &BuildBattleScene);
    RegisterSampleScene(world);
    std::vector<std::string> list = world.BuildList();
    // Removes any earlier entry before the search, since erasing would invalidate the iterator to
    // the lobby.
    std::erase(list, std::string("GamePlay"));
    auto lobby = std::find(list.begin(), list.end(), std::string("GameLobby"));
    // Places the battle right after the lobby, or last if there is no lobby. A list of A,
    // GameLobby, B becomes A, GameLobby, GamePlay, B, which moves B from index 2 to 3.
    list.insert(lobby == list.end() ? list.end() : lobby + 1, "GamePlay");
    world.SetBuildList(std::move(list));
}
