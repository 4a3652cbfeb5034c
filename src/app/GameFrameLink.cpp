#include "app/GameFrameLink.h"

#include "ui/progression/ProgressionLink.h"

void GameFrameLink::InstallGameLink() {
    static GameFrameLink link;
    FrameLink::Install(&link);
}

void GameFrameLink::ShowQuickBattle(UIPanelBasic& screen, int count) {
    progression::ShowQuickBattle(screen, count);
}

void GameFrameLink::InitializeWeaponSlot(engine::Node& slot, int weaponId) {
    progression::InitializeLobbyWeaponSlot(slot, weaponId);
}
