#pragma once
// The choice of the game's display language: one button and check mark per language, in the order of
// GameDefine::Define::kLanguageNames. A confirmed change is stored with the options, the texts of the
// new language are loaded and the lobby is loaded again, so every screen is built in the new language.
#include <array>

#include "core/define/GameDefine.h"
#include "frame/UIPanelBasic.h"

class UIPanelOptionLanguage : public UIPanelBasic {
    TZ_COMPONENT(UIPanelOptionLanguage)
  public:
    static constexpr int kLanguageCount = static_cast<int>(GameDefine::Define::kLanguageNames.size());

    // ---- screen data ----
    engine::Node* m_btnOK = nullptr;
    std::array<engine::Node*, kLanguageCount> m_btnLanguage{};
    std::array<engine::Node*, kLanguageCount> m_obCheck{};

    // ---- state ----
    int m_selectedLanguage = 0;  // chosen here, not yet applied

    UIPanelOptionLanguage() = default;
    UIPanelOptionLanguage(const UIPanelOptionLanguage& o) = default;

    void Show() override;
    void ShowLanguageCheck(int index);
    void onClickLanguageItem(engine::Node* sender);
    void onClickOK(engine::Node* sender);
    void OnChangeLanguageConfirmed();
    void OnChangeLanguageCancelled();

  protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;
};
