/*
 * Assembles a stage-less test battle in code. The registered builder prepares templates and layer
 * rules, builds a controller with a lightning child, attaches that tree to the scene and then
 * spawns the enemies under the attached node. The controller's targets list links the steps: the
 * builder fills it, OnStart readies the enemies it names for the fight, and OnFrame hands the same
 * list to the lightning on a key release.
 */
#include "battle/SampleScene.h"

#include <fmt/format.h>
#include <memory>

#include "battle/BattleScene.h"
#include "battle/GEnemy.h"
#include "core/player/PlayerValues.h"
#include "platform/engine/Input.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/widgets/WorldRenderers.h"
#include "frame/SceneFrame.h"

namespace {
constexpr int kSampleEnemyKind = 3000;
constexpr int kSampleDamage = 20;
constexpr int kRowLength = 5;
}  // namespace

void SampleScene::OnStart() {
    // No stage: the row stands in a fight that never spawns or times out.
    PlayerValues::Initialize();
    // Set by hand, because no stage is there to move the fight into this state.
    battleState = GameState::Battle;
    // Targets are handles, so an entry that no longer resolves is skipped.
    for (const engine::Handle<GEnemy>& h : targets)
        if (GEnemy* e = h.Get()) {
            // Speed rate -100 leaves the enemy standing.
            e->Initialize(nextEnemyIdnr++, 0, -100, false);
            enemies.push_back(e);
        }
}

void SampleScene::OnFrame() {
    GamePlay::OnFrame();
    if (chainLightning && GetWorld().GetInput().GetKeyUp(engine::Key::Z))
        chainLightning->Trigger(targets, kSampleDamage);
}

void RegisterSampleScene(engine::World& world) {
    world.RegisterScene("SampleScene", [](engine::Scene& scene, engine::World& w) {
        RegisterBattleTemplates(w);
        SetBattleLayerMatrix(w);
        auto root = std::make_unique<engine::Node>("SampleScene");
        auto* sample = root->AddComponent<SampleScene>();
        engine::Node* chain = root->CreateChild("ChainLightning");
        auto* lightning = chain->AddComponent<GChainLightning>();
        engine::Node* line = chain->CreateChild("LightningLine");
        auto* renderer = line->AddComponent<widgets::LineRenderer>();
        renderer->startColor = renderer->endColor = {0.6f, 0.8f, 1, 1};
        renderer->startWidth = renderer->endWidth = 0.05f;
        // The line node is only a template for the lightning, so it stays inactive itself.
        line->SetActive(false);
        lightning->lightningEffectTemplate = line;
        sample->chainLightning = lightning;
        engine::Node* live = AttachSceneController(scene, std::move(root));
        if (!live) return;
        // The tree was moved into the scene, so the controller is fetched again from the attached
        // node before its targets are filled.
        sample = live->GetComponent<SampleScene>();
        for (int i = 0; i < kRowLength; ++i) {
            engine::Node* e = w.Instantiate(fmt::format("Prefabs/03 Enemies/m{}", kSampleEnemyKind), live);
            if (!e) continue;
            // Five enemies one unit apart: x runs from -2 to 2, centred on 0.
            e->SetPosition({-2.0f + i * 1.0f, 0, 0});
            if (auto* enemy = e->GetComponent<GEnemy>()) sample->targets.push_back(enemy->HandleAs<GEnemy>());
        }
    });
}
