/*
 * Shows one message at a time with no, one or two buttons and runs the caller's handler when it is
 * answered. Show sets up the box and stores the handlers; a click then reaches onClickOK or
 * onClickExit, which runs the matching handler and closes the box. SetOKCancelText and
 * DisableBackgroundExit change settings that Show can reset, so they have to be called after it.
 */
#include "frame/UIPanelMessagebox.h"

#include <string>

#include "core/define/GameDefine.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/LocalText.h"
#include "platform/widgets/Sprite.h"

void UIPanelMessagebox::OnCreate() {
    UIPanelBasic::OnCreate();
    auto self = HandleAs<UIPanelMessagebox>();
    auto onOK = [self](engine::Node* sender) {
        if (UIPanelMessagebox* box = self.Get()) box->onClickOK(sender);
    };
    GameDefine::Define::AddClickEventListener(m_btnOK, onOK);
    GameDefine::Define::AddClickEventListener(m_btnCenterOK, onOK);
    GameDefine::Define::AddClickEventListener(m_btnCancel, [self](engine::Node* sender) {
        if (UIPanelMessagebox* box = self.Get()) box->onClickExit(sender);
    });
    // Remembers the layout's height before Show can replace it with the notice height, so that
    // later messages of other types get it back.
    if (m_popupBack) m_popupBackHeight = static_cast<int>(m_popupBack->Height());
}

void UIPanelMessagebox::OnDisable() {
    UIPanelBasic::OnDisable();
    m_onOK = nullptr;
}

void UIPanelMessagebox::OnCloned(const engine::CloneMap& map) {
    UIPanelBasic::OnCloned(map);
    map.RemapInPlace(m_btnCancel);
    map.RemapInPlace(m_btnOK);
    map.RemapInPlace(m_btnCenterOK);
    RemapComponent(map, m_strContent);
    RemapComponent(map, m_strOK);
    RemapComponent(map, m_strCancel);
    RemapComponent(map, m_popupBack);
}

void UIPanelMessagebox::Show(MessageboxType type, std::string_view text, std::function<void()> onOK,
                             std::function<void()> onCancel) {
    ++m_showCount;
    if (type != MessageboxType::Notic)
        SetOKCancelText(widgets::LocalText::GetText("Ok"), widgets::LocalText::GetText("Cancel"));
    // The height is switched only when a notice height above 0 is set; otherwise every type keeps
    // the current one.
    if (m_popupNoticBackHeight > 0 && m_popupBack)
        m_popupBack->SetHeight(
            static_cast<float>(type == MessageboxType::Notic ? m_popupNoticBackHeight : m_popupBackHeight));
    m_type = type;
    m_isBackgroundExitDisabled = false;
    m_isBackKeyExitDisabled = false;
    if (m_btnExit) m_btnExit->SetActive(true);
    // Each button asks for its own type, so a notice shows none of the three.
    if (m_btnCenterOK) m_btnCenterOK->SetActive(type == MessageboxType::OneButto);
    if (m_btnOK) m_btnOK->SetActive(type == MessageboxType::TowButto);
    if (m_btnCancel) m_btnCancel->SetActive(type == MessageboxType::TowButto);
    if (m_strContent) m_strContent->SetText(std::string(text));
    m_onOK = std::move(onOK);
    m_onCancel = std::move(onCancel);
    OnIn();
}

void UIPanelMessagebox::SetOKCancelText(std::string_view okCaption, std::string_view cancelCaption) {
    if (m_strOK) m_strOK->SetText(std::string(okCaption));
    if (m_strCancel) m_strCancel->SetText(std::string(cancelCaption));
}

void UIPanelMessagebox::DisableBackgroundExit(bool hideExitButton) {
    m_isBackgroundExitDisabled = true;
    if (hideExitButton && m_btnExit) m_btnExit->SetActive(false);
}

void UIPanelMessagebox::onClickOK(engine::Node* sender) {
    PlaySound("Button00");
    // If the count is 4 here and the handler shows another message, it is 5 at the test below, and
    // the box stays open; closing it then would hide the new message.
    const unsigned shown = m_showCount;
    // A copy of the plain function (a copied Callback starts empty): the handler may show a new message,
    // which replaces m_onOK while it runs.
    std::function<void()> handler = static_cast<const std::function<void()>&>(m_onOK);
    if (handler) handler();
    if (m_showCount == shown) OnOut(false);
}

void UIPanelMessagebox::onClickExit(engine::Node* sender) {
    // Only a click on the background is refused; the cancel button or a null sender still runs the
    // cancel handler.
    if (m_isBackgroundExitDisabled && sender && sender == m_btnExitBackground) return;
    PlaySound("Button00");
    const unsigned shown = m_showCount;
    std::function<void()> handler = static_cast<const std::function<void()>&>(m_onCancel);
    if (handler) handler();
    if (m_showCount == shown) OnOut(false);
}
