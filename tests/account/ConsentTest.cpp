// The first start's questions through the real screens: the consent screen with the service's answer
// (its switch stored as "isProvision", the answer kept packed for the options), the Korean agreement
// screen, and the policy page addresses built from the service's suffix.
#include <nlohmann/json.hpp>

#include "AccountFixture.h"
#include "platform/widgets/Sprite.h"
#include "frame/GameLogo.h"
#include "account/UIPanelOption.h"
#include "account/UIPanelPolicy.h"

namespace tz::test {
namespace {

using GameDefine::Define;

class ConsentTest : public AccountFixture {
  protected:
    // Loads the logo scene and runs two frames before looking at it. The result is null if the
    // current scene is not a GameLogo, which is why callers assert on it.
    GameLogo* StartUp() {
        EXPECT_TRUE(World().LoadSceneNow("GameLogo"));
        Step(2);
        return dynamic_cast<GameLogo*>(GameBasic::Instance());
    }
    // Also false when the current scene is no longer the logo, so it can be polled while frames
    // run.
    bool SignInChoiceShown() {
        auto* logo = dynamic_cast<GameLogo*>(GameBasic::Instance());
        return logo && Shown(logo->m_btnLoginWithGuest);
    }
    std::vector<std::string> Opened() {
        std::vector<std::string> out;
        for (const auto& o : Device().Opened()) out.push_back(o.address);
        return out;
    }
};

TEST_F(ConsentTest, TheConsentScreenAsksOnAFreshStartAndStoresTheSwitch) {
    // The fields map to the screen as checked below: a1 is the advert text, a2 the policy text and
    // a4 the suffix of both page addresses.
    const std::string answer =
        R"({"result":1,"a1":"Adverts may be personalised.","a2":"We keep little.","a4":"_eu"})";
    // Set before StartUp, because the start-up itself asks for this answer.
    Backend().SetReply("getGDPRMessageNew", answer);
    ASSERT_NE(StartUp(), nullptr);
    UIPanelPolicyEurope* consent = nullptr;
    ASSERT_TRUE(StepUntil([&] {
        consent = Screen<UIPanelPolicyEurope>("PanelPolicyEurope");
        return consent && Shown(consent->GetNode());
    }));
    EXPECT_EQ(Define::RunUnZip(Settings().GetString("GDPREnable")), answer);
    // HasKey tells an unanswered question from a stored 0, which is the valid value for a switch
    // turned off.
    EXPECT_FALSE(Settings().HasKey("isProvision")) << "not before the player answers";
    EXPECT_EQ(consent->m_strPolicyDesc->Text(), "We keep little.");
    EXPECT_EQ(consent->m_strAdsDesc->Text(), "Adverts may be personalised.");
    EXPECT_EQ(consent->m_strPrivacyURL->Text(), "https://example.invalid/privacy_eu");
    EXPECT_EQ(consent->m_strTermServiceURL->Text(), "https://example.invalid/terms_eu");
    auto* switchSprite = consent->m_btnSwitchAds->GetComponent<widgets::Sprite>();
    EXPECT_EQ(switchSprite->spriteName, consent->m_strSwitchNameOn);
    // Runs many frames without touching the screen, to show that time alone doesn't move the
    // start-up on.
    Step(120);
    EXPECT_FALSE(SignInChoiceShown()) << "the start-up waits for the answer";

    ASSERT_TRUE(Tap(consent->m_btnURLPrivacyMine));
    EXPECT_EQ(Opened().back(), "https://example.invalid/privacy_eu");
    ASSERT_TRUE(Tap(consent->m_btnSwitchAds));
    EXPECT_EQ(switchSprite->spriteName, consent->m_strSwitchNameOff);
    ASSERT_TRUE(Tap(consent->m_btnExit));
    // The default of -1 keeps a missing key from passing as the stored 0.
    EXPECT_EQ(Settings().GetInt("isProvision", -1), 0);
    ASSERT_TRUE(StepUntil([this] { return SignInChoiceShown(); }, 3));

    // Later the options open it again, with the switch as it was left.
    EnterLobby();
    ASSERT_TRUE(Tap(UIPanelMainFore::get()->m_btnOption));
    auto* option = Screen<UIPanelOption>("PanelOption");
    ASSERT_TRUE(option && Shown(option->m_btnGDPRShow));
    ASSERT_TRUE(Tap(option->m_btnGDPRShow));
    // Looked up again because EnterLobby has loaded another scene since the first pointer was
    // taken.
    consent = Screen<UIPanelPolicyEurope>("PanelPolicyEurope");
    ASSERT_TRUE(consent && Shown(consent->GetNode()));
    EXPECT_EQ(consent->m_btnSwitchAds->GetComponent<widgets::Sprite>()->spriteName,
              consent->m_strSwitchNameOff);
    ASSERT_TRUE(Tap(consent->m_btnSwitchAds));
    ASSERT_TRUE(Tap(consent->m_btnExit));
    // The switch opened as off, so one tap turns it on and closing stores 1 over the earlier 0.
    EXPECT_EQ(Settings().GetInt("isProvision", -1), 1);
}

TEST_F(ConsentTest, AnAnswerWithoutAPolicyTextClosesAtOnceAndStoresConsent) {
    // The reply has a1 but no a2; the missing policy text is what makes the screen close by
    // itself.
    Backend().SetReply("getGDPRMessageNew", R"({"result":1,"a1":"only adverts"})");
    ASSERT_NE(StartUp(), nullptr);
    ASSERT_TRUE(StepUntil([this] { return SignInChoiceShown(); }, 5));
    EXPECT_EQ(Settings().GetInt("isProvision", -1), 1);
    EXPECT_FALSE(Shown("PanelPolicyEurope"));
}

TEST_F(ConsentTest, APageSuffixIsUsedOnlyWhenItIsLettersDigitsDashesAndUnderscores) {
    struct Case {
        const char* suffix;
        const char* address;
    };
    // A suffix with one bad character is dropped whole, not trimmed: "/../../evil" gives the plain
    // privacy address and not one ending in "evil". An empty suffix gives the same address, and
    // "de-DE_2" is appended unchanged with no separator.
    for (const Case& c :
         {Case{"_eu", "https://p.example/privacy_eu"}, Case{"de-DE_2", "https://p.example/privacyde-DE_2"},
          Case{"", "https://p.example/privacy"}, Case{"/../../evil", "https://p.example/privacy"},
          Case{"@evil.example", "https://p.example/privacy"}, Case{"?x=1", "https://p.example/privacy"},
          Case{"%2e%2e", "https://p.example/privacy"}, Case{"é", "https://p.example/privacy"}}) {
        // Names the suffix in a failure message, since five of the rejected cases expect the same
        // address.
        SCOPED_TRACE(c.suffix);
        EXPECT_EQ(PolicyPageAddress("https://p.example/privacy", c.suffix), c.address);
    }
}

TEST_F(ConsentTest, TheKoreanAgreementScreenLetsGoOnlyWithBothAgreements) {
    // Must come before StartUp, which picks the agreement screen by the device language.
    SetDeviceLanguage(services::SystemLanguage::Korean);
    ASSERT_NE(StartUp(), nullptr);
    auto* policy = Screen<UIPanelPolicy>("PanelPolicy");
    ASSERT_TRUE(policy && Shown(policy->GetNode()));
    EXPECT_FALSE(Backend().LastRequest("getGDPRMessageNew")) << "no consent request on a Korean device";
    // One digit per mark in m_obChecker, then + or - for the confirm button: "100-" means only the
    // first box is ticked and confirm is disabled.
    auto ticks = [&] {
        std::string out;
        for (engine::Node* mark : policy->m_obChecker) out += Shown(mark) ? '1' : '0';
        return out + (Define::isButtonEnable(policy->m_btnExit) ? "+" : "-");
    };
    EXPECT_EQ(ticks(), "000-");
    // The greyed confirm takes no touch, and its handler refuses too.
    ASSERT_TRUE(Tap(policy->m_btnCheckbox[0]));
    // Calls the handler directly, past the disabled button, with only the first agreement ticked.
    // The screen has to stay open and store nothing.
    policy->onClickExit(policy->m_btnExit);
    EXPECT_TRUE(Shown(policy->GetNode()));
    EXPECT_FALSE(Settings().HasKey("isProvision"));
    // Clears the first box again, so the table below starts from "000-".
    ASSERT_TRUE(Tap(policy->m_btnCheckbox[0]));
    struct Press {
        int box;
        const char* after;
    };
    // Both agreements tick the agree-all box; clearing one clears it; agree-all ticks or clears both.
    for (const Press& p : {Press{0, "100-"}, Press{1, "111+"}, Press{0, "010-"}, Press{2, "111+"},
                           Press{2, "000-"}, Press{2, "111+"}}) {
        ASSERT_TRUE(Tap(policy->m_btnCheckbox[static_cast<size_t>(p.box)]));
        EXPECT_EQ(ticks(), p.after) << "after box " << p.box;
    }
    ASSERT_TRUE(Tap(policy->m_btnView1));
    ASSERT_TRUE(Tap(policy->m_btnView2));
    // Compares the whole list, so it also proves that no other page was opened and that the order
    // follows the taps. The suffix here is "ko", with no consent answer from the service involved.
    EXPECT_EQ(Opened(), (std::vector<std::string>{"https://example.invalid/privacyko",
                                                  "https://example.invalid/termsko"}));
    ASSERT_TRUE(Tap(policy->m_btnExit));
    EXPECT_EQ(Settings().GetInt("isProvision", -1), 1);
    // No service answer was fetched on this path, so none may be stored for the options.
    EXPECT_FALSE(Settings().HasKey("GDPREnable"));
    ASSERT_TRUE(StepUntil([this] { return SignInChoiceShown(); }, 3));
}

}  // namespace
}  // namespace tz::test
