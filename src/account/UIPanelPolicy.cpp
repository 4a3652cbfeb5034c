/*
 * Runs two screens that share the stored setting "isProvision" and open the policy pages. The
 * consent screen is filled from a back-end answer, keeps the advert switch in m_adsConsent while
 * it is open and stores it on leaving. The agreement screen keeps its ticks in m_agreements, lets
 * the player leave only with both terms and privacy accepted, and then stores 1. In both, a click
 * changes the state first and UpdateWindow then redraws from it.
 */
#include "account/UIPanelPolicy.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "platform/engine/Config.h"
#include "platform/engine/Settings.h"
#include "platform/services/Services.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "account/AccountScreen.h"

namespace {

engine::StoredSettings& Settings() {
    return engine::StoredSettings::Global();
}

std::string ConfigValue(std::string_view key) {
    return engine::Config::Global().Get(std::string(key));
}

void OpenAddress(const std::string& address) {
    services::Get().Device().OpenAddress(address);
}

// A string is returned bare, because dump() would put quotes around it; any other type becomes its
// JSON text, so the number 3 gives "3". A missing key gives an empty text.
std::string TextMember(const nlohmann::json& answer, const char* key) {
    const auto it = answer.find(key);
    if (it == answer.end()) return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace

// The suffix comes from the back end's answer, so it may only be letters, digits, '-' or '_'. Page
// "p/" with "en" gives "p/en", while "en/x" contains a slash and gives just "p/". An empty suffix
// also leaves the page as it is.
std::string PolicyPageAddress(std::string_view page, std::string_view suffix) {
    for (char c : suffix)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return std::string(page);
    return std::string(page) + std::string(suffix);
}

// ---- consent screen ----

bool ShowConsentScreen(UIPanelBasic& screen, const nlohmann::json& answer) {
    // A screen of another type is left untouched, and false tells the caller that nothing was
    // shown.
    auto* consent = dynamic_cast<UIPanelPolicyEurope*>(&screen);
    if (!consent) return false;
    consent->Show(answer);
    return true;
}

void UIPanelPolicyEurope::OnCreate() {
    UIPanelBasic::OnCreate();
    WireClick(*this, m_btnSwitchAds, &UIPanelPolicyEurope::onClickSwitchAds);
    WireClick(*this, m_btnURLTermService, &UIPanelPolicyEurope::onClickTermService);
    WireClick(*this, m_btnURLPrivacyGoogle, &UIPanelPolicyEurope::onClickPrivacyGoogle);
    WireClick(*this, m_btnURLPrivacyEngine, &UIPanelPolicyEurope::onClickPrivacyEngine);
    WireClick(*this, m_btnURLPrivacyMine, &UIPanelPolicyEurope::onClickPrivacyMine);
}

void UIPanelPolicyEurope::OnCloned(const engine::CloneMap& map) {
    UIPanelBasic::OnCloned(map);
    // The list holds the addresses of the members, so remapping through them changes the fields
    // themselves and not copies of the pointers.
    for (engine::Node** node : {&m_btnSwitchAds, &m_btnURLTermService, &m_btnURLPrivacyMine,
                                &m_btnURLPrivacyGoogle, &m_btnURLPrivacyEngine})
        map.RemapInPlace(*node);
    for (widgets::Label** label : {&m_strPolicyDesc, &m_strAdsDesc, &m_strTermServiceURL, &m_strPrivacyURL})
        RemapComponent(map, *label);
}

void UIPanelPolicyEurope::Show(const nlohmann::json& answer) {
    if (!answer.is_object() || !answer.contains("a2")) {
        onClickExit(nullptr);
        return;
    }
    if (m_strPolicyDesc) m_strPolicyDesc->SetText(TextMember(answer, "a2"));
    if (m_strAdsDesc) m_strAdsDesc->SetText(TextMember(answer, "a1"));
    const std::string suffix = TextMember(answer, "a4");
    if (m_strPrivacyURL) m_strPrivacyURL->SetText(PolicyPageAddress(ConfigValue("privacyAddress"), suffix));
    if (m_strTermServiceURL)
        m_strTermServiceURL->SetText(PolicyPageAddress(ConfigValue("termsAddress"), suffix));
    // With nothing stored yet, the switch starts as on. It has to be read before UpdateWindow,
    // which picks the sprite from it.
    m_adsConsent = Settings().GetInt("isProvision", 1);
    UpdateWindow();
    UIPanelBasic::Show();
}

void UIPanelPolicyEurope::UpdateWindow() {
    if (!m_btnSwitchAds) return;
    if (auto* sprite = m_btnSwitchAds->GetComponent<widgets::Sprite>())
        sprite->spriteName = m_adsConsent > 0 ? m_strSwitchNameOn : m_strSwitchNameOff;
}

void UIPanelPolicyEurope::onClickExit(engine::Node* sender) {
    UIPanelBasic::onClickExit(sender);
    // The switch reaches the settings only here; flipping it changes m_adsConsent alone.
    Settings().SetInt("isProvision", m_adsConsent);
    Settings().Save();
}

void UIPanelPolicyEurope::onClickSwitchAds(engine::Node* sender) {
    PlaySound("Button00");
    m_adsConsent = m_adsConsent > 0 ? 0 : 1;
    UpdateWindow();
}

void UIPanelPolicyEurope::onClickTermService(engine::Node* sender) {
    PlaySound("Button00");
    // Opens the label's own text, so the page opened is the address the player sees, suffix
    // included.
    if (m_strTermServiceURL) OpenAddress(m_strTermServiceURL->Text());
}

void UIPanelPolicyEurope::onClickPrivacyMine(engine::Node* sender) {
    PlaySound("Button00");
    if (m_strPrivacyURL) OpenAddress(m_strPrivacyURL->Text());
}

void UIPanelPolicyEurope::onClickPrivacyGoogle(engine::Node* sender) {
    PlaySound("Button00");
    // The partner pages come straight from the configuration and take no suffix from the answer.
    OpenAddress(ConfigValue("advertPrivacyAddress"));
}

void UIPanelPolicyEurope::onClickPrivacyEngine(engine::Node* sender) {
    PlaySound("Button00");
    OpenAddress(ConfigValue("enginePrivacyAddress"));
}

// ---- agreement screen ----

void UIPanelPolicy::OnCreate() {
    UIPanelBasic::OnCreate();
    // All boxes share one handler, which finds out from the sender which of them was tapped.
    for (engine::Node* box : m_btnCheckbox) WireClick(*this, box, &UIPanelPolicy::onClickCheckbox);
    WireClick(*this, m_btnView1, &UIPanelPolicy::onClickView);
    WireClick(*this, m_btnView2, &UIPanelPolicy::onClickView);
}

void UIPanelPolicy::OnCloned(const engine::CloneMap& map) {
    UIPanelBasic::OnCloned(map);
    for (engine::Node*& box : m_btnCheckbox) map.RemapInPlace(box);
    for (engine::Node*& mark : m_obChecker) map.RemapInPlace(mark);
    map.RemapInPlace(m_btnView1);
    map.RemapInPlace(m_btnView2);
}

void UIPanelPolicy::Show() {
    UpdateWindow();
    UIPanelBasic::Show();
}

void UIPanelPolicy::UpdateWindow() {
    for (size_t i = 0; i < m_obChecker.size(); ++i) SetShown(m_obChecker[i], m_agreements[i] > 0);
    // The exit button needs all three entries, the "all" box included; onClickCheckbox keeps that
    // box in step with the other two.
    const bool all = m_agreements[kPrivacy] != 0 && m_agreements[kTerms] != 0 && m_agreements[kAll] != 0;
    GameDefine::Define::SetButtonEnable(m_btnExit, all, true);
}

void UIPanelPolicy::onClickCheckbox(engine::Node* sender) {
    for (int i = 0; i < static_cast<int>(m_btnCheckbox.size()); ++i) {
        if (m_btnCheckbox[static_cast<size_t>(i)] != sender) continue;
        PlaySound("Button00");
        int& entry = m_agreements[static_cast<size_t>(i)];
        entry = entry != 0 ? 0 : 1;
        // The "all" box passes its new value to both others, while either of the others recomputes
        // it. From 0/0/0, ticking privacy leaves "all" at 0; ticking terms as well makes it 1;
        // unticking privacy then takes it back to 0 and leaves terms at 1.
        if (i == kAll) {
            m_agreements[kPrivacy] = m_agreements[kTerms] = entry;
        } else {
            m_agreements[kAll] = m_agreements[kPrivacy] == 1 && m_agreements[kTerms] == 1 ? 1 : 0;
        }
        UpdateWindow();
        return;
    }
}

void UIPanelPolicy::onClickExit(engine::Node* sender) {
    // The ticks are tested again apart from the button's state, so a call that arrives without
    // both stores nothing and keeps the screen open.
    if (m_agreements[kPrivacy] != 1 || m_agreements[kTerms] != 1) return;
    PlaySound("Button00");
    // This is the key the consent screen reads as the starting position of its advert switch, so
    // accepting here makes that switch start as on.
    Settings().SetInt("isProvision", 1);
    Settings().Save();
    OnOut(false);
}

void UIPanelPolicy::onClickView(engine::Node* sender) {
    PlaySound("Button00");
    // One handler serves both view buttons. The page ending is fixed here, unlike on the consent
    // screen, where it comes from the answer.
    if (sender == m_btnView1)
        OpenAddress(ConfigValue("privacyAddress") + "ko");
    else if (sender == m_btnView2)
        OpenAddress(ConfigValue("termsAddress") + "ko");
}
