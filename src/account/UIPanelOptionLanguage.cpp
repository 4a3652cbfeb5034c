/*
 * Keeps the language choice pending until it is confirmed. Tapping a language only moves the check
 * mark and sets m_selectedLanguage; OK compares that with the language in force and either closes
 * the screen or asks first. Only the confirmation writes the shared setting, after which the lobby
 * is loaded again.
 */
#include "account/UIPanelOptionLanguage.h"

#include "platform/widgets/LocalText.h"
#include "frame/GameBasic.h"
#include "account/AccountScreen.h"
#include "frame/AutoFade.h"

void UIPanelOptionLanguage::OnCreate() {
    UIPanelBasic::OnCreate();
    WireClick(*this, m_btnOK, &UIPanelOptionLanguage::onClickOK);
    for (engine::Node* button : m_btnLanguage)
        WireClick(*this, button, &UIPanelOptionLanguage::onClickLanguageItem);
}

// The copied pointers still name the nodes of the original until they are remapped, so a node
// field added to the class needs its line here too.
void UIPanelOptionLanguage::OnCloned(const engine::CloneMap& map) {
    UIPanelBasic::OnCloned(map);
    map.RemapInPlace(m_btnOK);
    for (engine::Node*& button : m_btnLanguage) map.RemapInPlace(button);
    for (engine::Node*& check : m_obCheck) map.RemapInPlace(check);
}

void UIPanelOptionLanguage::Show() {
    // Starts from the language in force, so a choice left unconfirmed on an earlier visit is
    // dropped.
    m_selectedLanguage = GameDefine::Define::language;
    ShowLanguageCheck(m_selectedLanguage);
    OnIn();
}

void UIPanelOptionLanguage::ShowLanguageCheck(int index) {
    for (int i = 0; i < kLanguageCount; ++i) SetShown(m_obCheck[static_cast<size_t>(i)], i == index);
}

void UIPanelOptionLanguage::onClickLanguageItem(engine::Node* sender) {
    PlaySound("Button00");
    int index = 0;
    for (int i = 0; i < kLanguageCount; ++i)
        if (m_btnLanguage[static_cast<size_t>(i)] == sender) {
            index = i;
            break;
        }
    m_selectedLanguage = index;
    ShowLanguageCheck(index);
}

void UIPanelOptionLanguage::onClickOK(engine::Node* sender) {
    PlaySound("Button00");
    GameBasic* scene = GameBasic::Instance();
    if (m_selectedLanguage == GameDefine::Define::language || !scene) {
        OnOut(false);
        return;
    }
    auto self = HandleAs<UIPanelOptionLanguage>();
    scene->ShowTwoButtonMessagebox(
        widgets::LocalText::GetText("eDemand_ChangeLang"),
        [self] {
            if (auto* s = self.Get()) s->OnChangeLanguageConfirmed();
        },
        [self] {
            if (auto* s = self.Get()) s->OnChangeLanguageCancelled();
        });
}

void UIPanelOptionLanguage::OnChangeLanguageConfirmed() {
    // The language is set first because the two calls after it take no argument and work from the
    // shared setting.
    GameDefine::Define::language = m_selectedLanguage;
    GameDefine::Define::save_option();
    GameDefine::Define::SettingLanguage();
    AutoFade::LoadSimpleLevel("GameLobby");
}

void UIPanelOptionLanguage::OnChangeLanguageCancelled() {
    OnOut(false);
}
