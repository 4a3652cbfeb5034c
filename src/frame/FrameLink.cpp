/*
 * Keeps one process-wide pointer to the installed link and supplies the behaviour that applies
 * while there is none. Install stores the bare pointer and Get dereferences it on the next call,
 * so the owner must call Install(nullptr) before the link is destroyed. The defaults work from
 * saved settings, the attendance counter and the current GameBasic, and the screen openers among
 * them ignore their extra argument.
 */
#include "frame/FrameLink.h"

#include <string>

#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "frame/GameBasic.h"
#include "frame/UIPanelBasic.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Settings.h"
#include "platform/engine/World.h"
#include "platform/widgets/Sprite.h"

namespace {

constexpr std::string_view kTutorialScreen = "Panel/PanelTutorial";
constexpr int kTutorialFinished = 100;

FrameLink g_defaults;
FrameLink* g_link = nullptr;

}  // namespace

FrameLink& FrameLink::Get() {
    return g_link ? *g_link : g_defaults;
}

void FrameLink::Install(FrameLink* link) {
    g_link = link;
}

void FrameLink::OpenTutorial() {
    // Progress that was never saved reads as 0, so a new player gets the tutorial; 90 still opens
    // it and 100 does not.
    if (engine::StoredSettings::Global().GetInt("Ad", 0) >= kTutorialFinished) return;
    GameBasic* scene = GameBasic::Instance();
    if (!scene || !scene->m_camera[1]) return;
    // Until the tutorial is built there is nothing to open, and no reason to log a missing resource.
    if (!scene->GetWorld().GetResources().HasPrefab(kTutorialScreen)) return;
    engine::Node* node = scene->CreateGameObject(kTutorialScreen, scene->m_camera[1]->GetNode(), {0, 0, 0},
                                                 engine::Vec3{1, 1, 1});
    if (!node) return;
    // CreateGameObject placed the node at a world position; this centres it on the camera node
    // even when that node is away from the origin.
    node->SetLocalPosition({0, 0, 0});
    if (auto* screen = node->GetComponent<UIPanelBasic>()) screen->Show();
}

bool FrameLink::isGetedReward() const {
    // 0 stands for no claim yet and answers false without asking for the day.
    const int64_t lastClaim = PlayerCounters::attendance.GetAt(0);
    return lastClaim != 0 && !GameDefine::Define::IsLaterDayOfCurrentTime(lastClaim);
}

void FrameLink::ShowQuickBattle(UIPanelBasic& screen, int count) {
    screen.Show();
}

void FrameLink::ShowWithProducts(UIPanelBasic& screen, const std::map<int, int64_t>& items) {
    screen.Show();
}

void FrameLink::ShowPolicyEurope(UIPanelBasic& screen, const nlohmann::json& reply) {
    screen.Show();
}

void FrameLink::InitializeWeaponSlot(engine::Node& slot, int weaponId) {
    if (auto* picture = slot.GetComponent<widgets::Sprite>())
        picture->spriteName = weaponId > 0 ? std::to_string(weaponId) : std::string();
}
