/*
 * Moves a drop from the ground to its collector and credits it on arrival. A drop either waits for
 * a target to come within range, set by SetDestinationObject, or is sent off at once by the pool's
 * CreateObject. Both ways lead through SetDestination and StartExit to the flight in OnFrame,
 * which ends in PickUp and hides the node.
 */
#include "battle/GItemDrop.h"

#include <algorithm>

#include "battle/GamePlay.h"
#include "core/define/GameDefine.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"

void GItemDrop::Initialize(int value) {
    exitDelay = 0;
    age = 0;
    isExiting = false;
    m_value.SetValue(value);
    target = nullptr;
    gainRange = 0;
    groundTime = 0;
}

void GItemDrop::SetDestinationObject(GObject* t, float range) {
    target = t;
    gainRange = range;
    exitDelay = 0;
    age = 0;
    isExiting = false;
}

void GItemDrop::SetDestination(engine::Vec3 position, float delay) {
    startPosition = worldPosition();
    destination = position;
    StartExit(delay);
}

void GItemDrop::StartExit(float delay) {
    if (isExiting || !GetNode()->ActiveInHierarchy()) return;
    flightProgress = 0;
    isExiting = true;
    exitDelay = delay;
}

void GItemDrop::OnFrame() {
    if (GameDefine::Define::isPause || !GameDefine::Define::isAppReady) return;
    const float dt = GetWorld().GetTime().smoothDeltaTime;
    age += dt;
    if (target && !isExiting && engine::Vec3::Distance(worldPosition(), target->worldPosition()) <= gainRange)
        SetDestination(target->worldPosition(), 0);
    if (!isExiting) {
        // A time of zero or less lets the drop lie for good.
        if (m_disappearTime > 0) {
            groundTime += dt;
            if (groundTime >= m_disappearTime) {
                groundTime = 0;
                GetNode()->SetActive(false);
            }
        }
        return;
    }
    // The delay starts counting only once the drop is half a second old, so the pool's 0.6 s delay
    // means take-off after about 1.1 s.
    if (age < 0.5f) return;
    if (exitDelay > 0) {
        exitDelay -= dt;
        return;
    }
    // Progress grows by 5 a second, so a flight takes 0.2 s at any distance.
    flightProgress += dt * 5;
    if (flightProgress >= 1) {
        isExiting = false;
        flightProgress = 1;
        SetWorldPosition(destination);
        PickUp();
        GetNode()->SetActive(false);
        return;
    }
    // A moving hero is followed in flight; any other target keeps the point stored at the start.
    if (target && target->cltType() == ObjectKind::Player) destination = target->worldPosition();
    SetWorldPosition(startPosition + (destination - startPosition) * std::clamp(flightProgress, 0.0f, 1.0f));
}

void GItemDrop::PickUp() {
    GamePlay* gp = GamePlay::get();
    if (!gp) return;
    const int kind = Kind();
    // Other kinds leave without a log entry or a reward.
    if (kind != kSP && kind != kSoul && kind != kArtifactPiece &&
        (kind < kArtifactFirst || kind > kArtifactLast))
        return;
    gp->battleLog.Record(BattleEvent::DropTaken, kind, value());
    if (kind == kSP) {
        gp->AddSP(value());
        return;
    }
    if (auto* d = GameDefine::Define::get()) d->PlayWave("Soul_Take");
    if (kind == kSoul)
        gp->AddSoul(value());
    else if (kind == kArtifactPiece)
        gp->AddArtifactPiece(1);
    else
        gp->AddArtifact(Idnr(), 1);
}

GItemDrop* GItemDropMemPool::CreateObject(engine::Vec3 position, int value) {
    GamePlay* gp = GamePlay::get();
    engine::Vec3 anchor;
    if (gp && m_destinationObject)
        anchor = gp->ConvertUIPositionToGamePosition(m_destinationObject->Position());
    GItemDrop* drop = GetObject();
    if (!drop) return nullptr;
    engine::Node* n = drop->GetNode();
    n->SetParent(GetNode(), true);
    n->SetPosition(position);
    n->SetLocalScale({1, 1, 1});
    // The order matters: Initialize clears isExiting, without which StartExit would refuse, and
    // SetDestination takes the position set above as the start of the flight.
    drop->Initialize(value);
    drop->SetDestination(anchor, 0.6f);
    return drop;
}
