#pragma once
// The questions a first start asks before the game goes on.
//
// UIPanelPolicyEurope: the consent screen. It shows the policy and advert texts the consent service
// sent, links to the terms and privacy pages, and a switch for advert consent; closing it stores the
// switch as "isProvision". The options can open it again while "GDPREnable" holds the service's answer.
//
// UIPanelPolicy: the agreement screen of a Korean device: the privacy and terms agreements and an
// agree-to-all box. It can be left only with both agreements ticked, and then stores "isProvision" 1.
#include <array>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "frame/UIPanelBasic.h"

namespace widgets {
class Label;
}

// The address of a policy page for the consent service's suffix. The suffix is appended only when it
// is made of letters, digits, "-" and "_", so an answer cannot point the browser anywhere else.
std::string PolicyPageAddress(std::string_view page, std::string_view suffix);

// The start-up scene's consent call: shows `screen` with the answer when it is the consent screen;
// false for any other screen.
bool ShowConsentScreen(UIPanelBasic& screen, const nlohmann::json& answer);

class UIPanelPolicyEurope : public UIPanelBasic {
    TZ_COMPONENT(UIPanelPolicyEurope)
  public:
    // ---- screen data ----
    engine::Node* m_btnSwitchAds = nullptr;
    std::string m_strSwitchNameOn;
    std::string m_strSwitchNameOff;
    engine::Node* m_btnURLTermService = nullptr;
    engine::Node* m_btnURLPrivacyMine = nullptr;
    engine::Node* m_btnURLPrivacyGoogle = nullptr;
    engine::Node* m_btnURLPrivacyEngine = nullptr;
    widgets::Label* m_strPolicyDesc = nullptr;
    widgets::Label* m_strAdsDesc = nullptr;
    widgets::Label* m_strTermServiceURL = nullptr;
    widgets::Label* m_strPrivacyURL = nullptr;

    // ---- state ----
    int m_adsConsent = 1;

    UIPanelPolicyEurope() = default;
    UIPanelPolicyEurope(const UIPanelPolicyEurope& o) = default;

    using UIPanelBasic::Show;
    // Fills and shows the screen with the consent service's answer; without "a2" it closes at once.
    void Show(const nlohmann::json& answer);
    void UpdateWindow() override;
    void onClickExit(engine::Node* sender) override;
    void onClickSwitchAds(engine::Node* sender);
    void onClickTermService(engine::Node* sender);
    void onClickPrivacyMine(engine::Node* sender);
    void onClickPrivacyGoogle(engine::Node* sender);
    void onClickPrivacyEngine(engine::Node* sender);

  protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;
};

class UIPanelPolicy : public UIPanelBasic {
    TZ_COMPONENT(UIPanelPolicy)
  public:
    static constexpr int kPrivacy = 0;
    static constexpr int kTerms = 1;
    static constexpr int kAll = 2;

    // ---- screen data ----
    std::array<engine::Node*, 3> m_btnCheckbox{};
    std::array<engine::Node*, 3> m_obChecker{};
    engine::Node* m_btnView1 = nullptr;
    engine::Node* m_btnView2 = nullptr;

    // ---- state ----
    std::array<int, 4> m_agreements{};  // entries 0 to 2: the boxes; 3 unused

    UIPanelPolicy() = default;
    UIPanelPolicy(const UIPanelPolicy& o) = default;

    void Show() override;
    void UpdateWindow() override;
    // Confirms: only with both agreements ticked.
    void onClickExit(engine::Node* sender) override;
    void onClickCheckbox(engine::Node* sender);
    void onClickView(engine::Node* sender);

  protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;
};
