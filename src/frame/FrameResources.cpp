#include "frame/FrameResources.h"

#include "platform/engine/Resources.h"
#include "platform/engine/World.h"
#include "platform/widgets/EventListener.h"
#include "platform/widgets/HitBox.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "frame/ScreenBuild.h"
#include "frame/UIPanelLoading.h"
#include "frame/UIPanelMessagebox.h"

namespace {

// Depths above every game screen: the message box over the screens, the loading screen over everything.
constexpr int kMessageboxDepth = 100;
constexpr int kLoadingDepth = 200;
// Wide enough to cover any phone screen, so a background takes every touch behind the box.
constexpr engine::Vec2 kCoverSize{4000, 4000};

std::unique_ptr<engine::Node> BuildMessagebox(engine::World&) {
    auto root = BuildScreenRoot("PanelMessagebox", "UIFore", kMessageboxDepth);
    auto* box = root->AddComponent<UIPanelMessagebox>();
    box->m_isEnableBackKeyOut = true;

    widgets::Sprite* background = BuildSprite(*root, "Background", "Common_Dim", kCoverSize, 0);
    background->color = {0, 0, 0, 0.6f};
    widgets::MakeButton(*background->GetNode());
    box->m_btnExitBackground = background->GetNode();

    box->m_popupBack = BuildSprite(*root, "PopupBack", "Common_Popup", {860, 620}, 1);
    // Taps on the pop-up itself are not taps on the background.
    box->m_popupBack->GetNode()->AddComponent<widgets::HitBox>();
    box->m_popupNoticBackHeight = 440;
    box->m_strContent = BuildLabel(*root, "Content", {760, 300}, 2, {0, 60, 0});
    box->m_btnExit = BuildButton(*root, "BtnExit", "Common_Close", {100, 100}, 3, {370, 250, 0}).node;

    box->m_btnCenterOK =
        BuildButton(*root, "BtnCenterOK", "Common_Button_Yellow", {320, 120}, 3, {0, -200, 0}, "Ok").node;
    BuiltButton ok = BuildButton(*root, "BtnOK", "Common_Button_Yellow", {320, 120}, 3, {-190, -200, 0}, "");
    box->m_btnOK = ok.node;
    box->m_strOK = ok.caption;
    BuiltButton cancel =
        BuildButton(*root, "BtnCancel", "Common_Button_Gray", {320, 120}, 3, {190, -200, 0}, "");
    box->m_btnCancel = cancel.node;
    box->m_strCancel = cancel.caption;
    return root;
}

std::unique_ptr<engine::Node> BuildLoading(engine::World&) {
    auto root = BuildScreenRoot("PanelLoading", "UIFore", kLoadingDepth);
    auto* loading = root->AddComponent<UIPanelLoading>();

    // The background's touch area blocks every touch while the screen is up, even while it is invisible.
    loading->m_background = BuildSprite(*root, "Background", "Common_Dim", kCoverSize, 0);
    loading->m_background->color = {0, 0, 0, UIPanelLoading::kBackgroundAlpha};
    widgets::MakeButton(*loading->m_background->GetNode());

    loading->m_obLoadingBar.push_back(
        BuildSprite(*root, "Spinner", "Loading_Spinner", {128, 123}, 1)->GetNode());
    loading->m_obLoadingBar.push_back(
        BuildLabel(*root, "Text", {400, 60}, 1, {0, -120, 0}, "Loading")->GetNode());
    widgets::Label* saving = BuildLabel(*root, "SavingData", {600, 60}, 1, {0, -220, 0}, "SavingData");
    saving->GetNode()->SetActive(false);
    loading->m_strSavingData = saving;
    return root;
}

}  // namespace

void RegisterFrameResources() {
    auto& prefabs = engine::Resources::GlobalPrefabs();
    prefabs["Panel/PanelMessagebox"] = &BuildMessagebox;
    prefabs["Panel/PanelLoading"] = &BuildLoading;
}
