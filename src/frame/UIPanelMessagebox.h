#pragma once
// The message box "PanelMessagebox": a text with no button (a notice), a centred OK, or OK and cancel, and
// the caller's handlers. There is one per scene; a second Show before the first message was answered
// replaces text, layout and handlers, and the first message's handlers never run.
//
// OK runs its handler and then hides the box, unless the handler showed a new message in it (a message
// opened from a handler stays up). Cancel, the close button, the background and the back key run the
// cancel handler the same way.
#include <functional>
#include <string_view>

#include "platform/widgets/Handlers.h"
#include "frame/UIPanelBasic.h"

namespace widgets {
class Label;
class Sprite;
}  // namespace widgets

enum class MessageboxType { Notic = 0, OneButto = 1, TowButto = 2 };

class UIPanelMessagebox : public UIPanelBasic {
    TZ_COMPONENT(UIPanelMessagebox)
  public:
    // ---- screen data ----
    engine::Node* m_btnCancel = nullptr;
    engine::Node* m_btnOK = nullptr;
    engine::Node* m_btnCenterOK = nullptr;
    widgets::Label* m_strContent = nullptr;
    widgets::Label* m_strOK = nullptr;
    widgets::Label* m_strCancel = nullptr;
    widgets::Sprite* m_popupBack = nullptr;
    // Background height of the notice layout; 0 or less: the background is never resized.
    int m_popupNoticBackHeight = 0;

    // ---- state ----
    widgets::Callback<void()> m_onOK;
    widgets::Callback<void()> m_onCancel;
    MessageboxType m_type = MessageboxType::Notic;
    int m_popupBackHeight = 0;
    bool m_isBackgroundExitDisabled = false;
    bool m_isBackKeyExitDisabled = false;

    UIPanelMessagebox() = default;
    UIPanelMessagebox(const UIPanelMessagebox& o) = default;

    using UIPanelBasic::Show;
    void Show(MessageboxType type, std::string_view text, std::function<void()> onOK,
              std::function<void()> onCancel);
    void SetOKCancelText(std::string_view okCaption, std::string_view cancelCaption);
    // Background taps are ignored until the next Show; with hideExitButton the close button hides too.
    void DisableBackgroundExit(bool hideExitButton);
    void onClickOK(engine::Node* sender);
    void onClickExit(engine::Node* sender) override;
    // Until the next Show, the scene's back key passes the message by: its only way on is its OK.
    void DisableBackKeyExit() { m_isBackKeyExitDisabled = true; }
    // The back key counts as cancel, even with background taps disabled.
    void Exit(bool remove) override { onClickExit(nullptr); }
    MessageboxType type() const { return m_type; }

  protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

  private:
    // Counts Show calls, so a handler that shows a new message is noticed.
    unsigned m_showCount = 0;
};
