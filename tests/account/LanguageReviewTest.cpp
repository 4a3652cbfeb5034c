// The language choice from the options (stored as "languageType", texts reloaded, lobby rebuilt) and
// the review prompt the lobby opens once (five stars open the store page, fewer thank the player).
#include "AccountFixture.h"
#include "platform/widgets/LocalText.h"
#include "account/UIPanelOption.h"
#include "account/UIPanelOptionLanguage.h"
#include "account/UIPanelReview.h"

namespace tz::test {
namespace {

using GameDefine::Define;

class LanguageReviewTest : public AccountFixture {};

TEST_F(LanguageReviewTest, AConfirmedLanguageIsStoredLoadedAndRebuildsTheLobby) {
    EnterLobby();
    ASSERT_EQ(widgets::LocalText::Language(), "English");
    ASSERT_TRUE(Tap(UIPanelMainFore::get()->m_btnOption));
    auto* option = Screen<UIPanelOption>("PanelOption");
    ASSERT_TRUE(option && Tap(option->m_btnLanguage));
    auto* language = Screen<UIPanelOptionLanguage>("PanelOptionLanguage");
    ASSERT_TRUE(language && Shown(language->GetNode()));
    auto checks = [&] {
        std::string out;
        for (engine::Node* mark : language->m_obCheck) out += Shown(mark) ? '1' : '0';
        return out;
    };
    EXPECT_EQ(checks(), "10000000000");

    // The current language confirmed: closed without a question.
    ASSERT_TRUE(Tap(language->m_btnOK));
    EXPECT_FALSE(Shown(language->GetNode()));
    EXPECT_FALSE(Box());

    // Another language answered with no: nothing changes.
    ASSERT_TRUE(Tap(option->m_btnLanguage));
    ASSERT_TRUE(Tap(language->m_btnLanguage[1]));
    EXPECT_EQ(checks(), "01000000000");
    ASSERT_TRUE(Tap(language->m_btnOK));
    EXPECT_EQ(BoxText(), widgets::LocalText::GetText("eDemand_ChangeLang"));
    ASSERT_TRUE(Tap(Box()->m_btnCancel));
    EXPECT_FALSE(Shown(language->GetNode()));
    EXPECT_EQ(Define::language, 0);
    EXPECT_NE(Settings().GetInt("languageType", 0), 1);
    EXPECT_EQ(widgets::LocalText::Language(), "English");

    // Yes: stored, loaded, and the lobby is built again.
    ASSERT_TRUE(Tap(option->m_btnLanguage));
    EXPECT_EQ(checks(), "10000000000") << "the choice starts at the current language";
    ASSERT_TRUE(Tap(language->m_btnLanguage[1]));
    ASSERT_TRUE(Tap(language->m_btnOK));
    GameBasic* before = Scene();
    ASSERT_TRUE(AnswerYes());
    EXPECT_EQ(Settings().GetInt("languageType", -1), 1);
    EXPECT_EQ(widgets::LocalText::Language(), "Korean");
    ASSERT_TRUE(StepUntil([&] { return Scene() && Scene() != before && UIPanelMainFore::get(); }, 5));
    EXPECT_EQ(World().ActiveScene()->Name(), "GameLobby");
}

TEST_F(LanguageReviewTest, TheReviewPromptOpensTheStorePageOnlyForFiveStars) {
    GameLobby::openReviewWindow = true;
    EnterLobby();
    H().StepSeconds(0.2f);
    auto* review = Screen<UIPanelReview>("PanelReview");
    ASSERT_TRUE(review && Shown(review->GetNode()));
    auto lit = [&] {
        std::string out;
        for (engine::Node* mark : review->m_obStart) out += Shown(mark) ? '1' : '0';
        return out;
    };
    EXPECT_EQ(lit(), "00000");
    EXPECT_FALSE(Define::isButtonEnable(review->m_btnReview));
    review->onClickReview(review->m_btnReview);
    EXPECT_TRUE(Shown(review->GetNode())) << "no rating, no submit";

    // Five stars, then three: the thanks, and no store page.
    ASSERT_TRUE(Tap(review->m_btnStar[4]));
    EXPECT_EQ(lit(), "11111");
    ASSERT_TRUE(Tap(review->m_btnStar[2]));
    EXPECT_EQ(lit(), "11100");
    ASSERT_TRUE(Tap(review->m_btnReview));
    EXPECT_FALSE(Shown(review->GetNode()));
    EXPECT_EQ(BoxText(), widgets::LocalText::GetText("ReviewCancel"));
    EXPECT_TRUE(Device().Opened().empty());
    Box()->OnOut(false);

    // Shown again it keeps the rating; five stars open the store page.
    review->Show();
    EXPECT_EQ(lit(), "11100");
    ASSERT_TRUE(Tap(review->m_btnStar[4]));
    ASSERT_TRUE(Tap(review->m_btnReview));
    ASSERT_EQ(Device().Opened().size(), 1u);
    EXPECT_EQ(Device().Opened()[0].address.rfind("https://store.example.invalid/details?id=", 0), 0u);
    EXPECT_FALSE(Box());
}

}  // namespace
}  // namespace tz::test
