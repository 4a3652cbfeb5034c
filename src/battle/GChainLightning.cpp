/*
 * Runs a lightning chain as two nested routines. Trigger stores the damage and starts Chain, which
 * waits for DrawLine to finish before it hurts the next target, so a hit lands when its bolt has
 * arrived. Targets are held as handles and looked up again after the wait, because an enemy can
 * vanish while a line is being drawn.
 */
#include "battle/GChainLightning.h"

#include <algorithm>
#include <string>

#include "battle/GEnemy.h"
#include "platform/engine/Node.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "platform/widgets/WorldRenderers.h"
#include "frame/GameBasic.h"

int GChainLightning::SegmentCount(float distance) {
    // The lower bound of 2 keeps DrawLine's division by segments - 1 away from zero, and 8 fits
    // the 10 slots of linePoints. A distance of 1.6 gives 2.1 / 0.4 = 5.25, so 5 points.
    return std::clamp(static_cast<int>((distance + 0.5f) / 0.4f), 2, 8);
}

void GChainLightning::Trigger(const ChainTargets& targets, int damage) {
    m_damage.SetValue(damage);
    if (targets.size() > 1) StartRoutine(Chain(targets));
}

engine::Routine GChainLightning::Chain(const ChainTargets& targets) {
    const size_t chainCount = targets.size();
    engine::Handle<GEnemy> current = targets[0];
    for (size_t i = 1; i < chainCount; ++i) {
        engine::Handle<GEnemy> next = targets[i];
        GEnemy* n = next.Get();
        GEnemy* c = current.Get();
        if (!n || !c) co_return;
        co_await DrawLine(c->GetNode()->Position(), n->GetNode()->Position());
        if (GEnemy* hitEnemy = next.Get()) {
            // A fresh copy per enemy: SetDamage takes it by reference and may rewrite it, and the
            // rewritten number is the one shown.
            int64_t hit = m_damage.GetValue();
            hitEnemy->SetDamage(nullptr, hit);
            if (GameBasic* scene = GameBasic::Instance())
                scene->CreateDamageFont(0, std::to_string(hit), hitEnemy->GetNode()->Position(), 1);
        }
        current = next;
        co_await engine::WaitSeconds{chainDelay};
    }
}

engine::Routine GChainLightning::DrawLine(engine::Vec3 from, engine::Vec3 to) {
    const int segments = SegmentCount(engine::Vec3::Distance(from, to));
    engine::Node* line =
        lightningEffectTemplate ? GetWorld().Clone(*lightningEffectTemplate, GetNode()) : nullptr;
    widgets::LineRenderer* renderer = line ? line->GetComponent<widgets::LineRenderer>() : nullptr;
    if (line) line->SetActive(true);
    if (renderer) renderer->SetPositionCount(segments);
    engine::Random& jitter = engine::Random::Cosmetic();
    for (int j = 0; j < segments; ++j) {
        const float t = std::clamp(static_cast<float>(j) / static_cast<float>(segments - 1), 0.0f, 1.0f);
        const float ox = jitter.Range(-shakePower, shakePower);
        const float oy = jitter.Range(-shakePower, shakePower);
        linePoints[static_cast<size_t>(j)] = from + (to - from) * t + engine::Vec3{ox, oy, 0};
    }
    // Reveals the bolt point by point, so 5 points at the default chainSpeed take about 0.05
    // seconds. The waits run without a renderer too, which keeps the timing of the hits.
    for (int k = 1; k <= segments; ++k) {
        if (renderer) {
            renderer->SetPositionCount(k);
            for (int j = 0; j < k; ++j) renderer->SetPosition(j, linePoints[static_cast<size_t>(j)]);
        }
        co_await engine::WaitSeconds{chainSpeed};
    }
    co_await engine::WaitSeconds{0.2f};
    if (line) line->Destroy();
}

void GChainLightning::OnCloned(const engine::CloneMap& map) {
    Component::OnCloned(map);
    map.RemapInPlace(lightningEffectTemplate);
}
