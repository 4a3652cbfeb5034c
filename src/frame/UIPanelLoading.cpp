/*
 * Runs the loading screen: Show opens it with the indicator visible or held back for a delay, and
 * OnFrame counts that delay down in real time and blinks the saving text once
 * EnableSavingDataWindow has turned it on.
 */
#include "frame/UIPanelLoading.h"

#include "platform/engine/World.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"

void UIPanelLoading::ShowIndicator(bool shown) {
    for (engine::Node* part : m_obLoadingBar)
        if (part) part->SetActive(shown);
    // The background is made transparent rather than deactivated.
    if (m_background) m_background->color = {0, 0, 0, shown ? kBackgroundAlpha : 0.0f};
}

bool UIPanelLoading::IndicatorShown() const {
    for (engine::Node* part : m_obLoadingBar)
        if (part && part->ActiveSelf()) return true;
    return false;
}

void UIPanelLoading::Show(float delay) {
    m_delay = delay;
    m_blinkTimer = 0;
    ShowIndicator(delay <= 0);
    // The saving text is hidden on every Show, so EnableSavingDataWindow has to be called after
    // it.
    if (m_strSavingData) m_strSavingData->GetNode()->SetActive(false);
    OnIn();
}

void UIPanelLoading::EnableSavingDataWindow() {
    if (m_strSavingData) m_strSavingData->GetNode()->SetActive(true);
}

void UIPanelLoading::OnFrame() {
    const float dt = GetWorld().GetTime().unscaledDeltaTime;
    if (m_delay > 0) {
        m_delay -= dt;
        // Reset to exactly 0 so the indicator is switched on once per delay.
        if (m_delay <= 0) {
            m_delay = 0;
            ShowIndicator(true);
        }
    }
    if (m_strSavingData && m_strSavingData->GetNode()->ActiveSelf()) {
        m_blinkTimer += dt;
        if (m_blinkTimer > kBlinkSeconds) {
            m_blinkTimer = 0;
            // Toggles the label, not its node: the check above needs the node active for the
            // blinking to go on.
            m_strSavingData->SetEnabled(!m_strSavingData->Enabled());
        }
    }
}

void UIPanelLoading::OnCloned(const engine::CloneMap& map) {
    UIPanelBasic::OnCloned(map);
    for (engine::Node*& part : m_obLoadingBar) map.RemapInPlace(part);
    RemapComponent(map, m_background);
    RemapComponent(map, m_strSavingData);
}
