/*
 * Answers the tutorial's questions about the weapon screens by asking the current scene, and keeps
 * the pointer to an installed replacement. The getters give null without a scene or a matching
 * panel, and the open checks give false without a scene.
 */
#include "progression/TutorialScreenLink.h"

#include "frame/GameBasic.h"
#include "progression/UIPanelMainWeapon.h"
#include "progression/UIPanelMainWeaponInfo.h"
#include "progression/UIPanelSummonWeapon.h"
#include "progression/UISlotWeapon.h"

namespace {

// Stands in while no link is installed, so Get has an object to refer to.
TutorialScreenLink g_noScreens;
// Borrowed: whoever installs a link must call Install(nullptr) before destroying it, or Get would
// return a dangling reference.
TutorialScreenLink* g_screens = nullptr;

// Finds a panel by its type's name, whether or not it is open; a panel of another type under that
// name gives null.
template <class T>
T* Registered() {
    GameBasic* scene = GameBasic::Instance();
    return scene ? dynamic_cast<T*>(scene->FindPanel(GameBasic::PanelNameOf<T>())) : nullptr;
}

template <class T>
bool IsOpen() {
    GameBasic* scene = GameBasic::Instance();
    return scene && scene->isPanelEnable<T>();
}

}  // namespace

bool TutorialScreenLink::IsWeaponSummonOpen() const {
    return IsOpen<UIPanelSummonWeapon>();
}

engine::Node* TutorialScreenLink::GetWeaponSummonOpenBoxButton() const {
    auto* screen = Registered<UIPanelSummonWeapon>();
    return screen ? screen->GetButtonOpenBox() : nullptr;
}

engine::Node* TutorialScreenLink::GetWeaponSummonExitButton() const {
    auto* screen = Registered<UIPanelSummonWeapon>();
    return screen ? screen->GetButtonExit() : nullptr;
}

engine::Node* TutorialScreenLink::GetWeaponSlot0() const {
    auto* screen = Registered<UIPanelMainWeapon>();
    UISlotWeapon* slot = screen ? screen->GetSlotContent(0) : nullptr;
    return slot ? slot->GetNode() : nullptr;
}

bool TutorialScreenLink::IsWeaponInfoOpen() const {
    return IsOpen<UIPanelMainWeaponInfo>();
}

engine::Node* TutorialScreenLink::GetWeaponInfoUpgradeButton() const {
    auto* screen = Registered<UIPanelMainWeaponInfo>();
    return screen ? screen->GetButtonUpgrade() : nullptr;
}

engine::Node* TutorialScreenLink::GetWeaponInfoExitButton() const {
    auto* screen = Registered<UIPanelMainWeaponInfo>();
    return screen ? screen->GetButtonExit() : nullptr;
}

TutorialScreenLink& TutorialScreenLink::Get() {
    return g_screens ? *g_screens : g_noScreens;
}

void TutorialScreenLink::Install(TutorialScreenLink* link) {
    g_screens = link;
}
