// What the battle controller does to the hero and its blocks when the phases change.
#include "battle/GBlock.h"
#include "battle/GPlayer.h"
#include "battle/GamePlay.h"
#include "core/tables/WeaponType.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Node.h"

GClient* GamePlay::Hero() {
    return GPlayer::instance;
}

void GamePlay::PrepareHeroForReady() {
    GPlayer* hero = GPlayer::instance;
    if (!hero) return;
    hero->GetNode()->SetActive(false);
    hero->SetWorldPosition({0, 0, 0});
    hero->SetItemGainRangeRateOfArrowRain(0);
    // The camera jumps to the centre instead of easing there. UpdateCameraFollow changes only x
    // and y, so the z of -10 set here lasts through the battle.
    if (m_camera2d) m_camera2d->GetNode()->SetPosition({0, 0, -10});
}

void GamePlay::PrepareHeroForBattle() {
    GPlayer* hero = GPlayer::instance;
    if (!hero) return;
    hero->GetNode()->SetActive(true);
    // The two lists are parallel: entry i of each describes the same weapon.
    hero->InitializePlayer(battleWeaponKinds, battleWeaponRanks, wave());
}

void GamePlay::HideOrbitAbilities() {
    if (GPlayer* hero = GPlayer::instance) {
        hero->SetAbilityVisibility(WeaponType::Dagger, false);
        hero->SetAbilityVisibility(WeaponType::GreatSword, false);
    }
}

void GamePlay::AddBattleWeapon(GBlock* block) {
    if (!block) return;
    // Kind and rank must be pushed together, or every later pair in the lists would be mismatched.
    battleWeaponKinds.push_back(block->Kind());
    battleWeaponRanks.push_back(block->rank());
}
