// Every static label of the account screens has its text in every language file, so no screen shows a
// bare key.
#include <string>
#include <vector>

#include "AccountFixture.h"
#include "platform/engine/Resources.h"
#include "platform/widgets/LocalText.h"

namespace tz::test {
namespace {

class AccountTextsTest : public AccountFixture {};

TEST_F(AccountTextsTest, EveryLabelKeyOfTheScreensHasATextInEveryLanguage) {
    // These keys are listed by hand; those found on the panels' labels are appended below, and a
    // key that occurs twice is merely checked twice.
    std::vector<std::string> keys = {"View",
                                     "ReviewCancel",
                                     "eDemand_ChangeLang",
                                     "eDemand_LoginComplete",
                                     "eDemand_RemoveAccount1",
                                     "eDemand_RemoveAccount2",
                                     "eDemand_RemoveAccount3",
                                     "eDemand_NewUpdate",
                                     "eDemand_NewUpdateNone",
                                     "eErrorCode_NeedLogin",
                                     "eErrorCode_FailedDataSave"};
    for (const char* path :
         {"Panel/PanelOption", "Panel/PanelOptionMailbox", "Panel/PanelOptionMailOpen",
          "Panel/PanelOptionLanguage", "Panel/PanelPolicyEurope", "Panel/PanelPolicy", "Panel/PanelReview"}) {
        engine::Node* screen = World().Instantiate(path);
        // An assertion, because the next step dereferences the panel.
        ASSERT_NE(screen, nullptr) << path;
        std::vector<widgets::LocalizeLabel*> labels;
        screen->GetComponentsInChildren(labels, true);
        // A panel that yields no labels would add no keys and pass unnoticed, so it counts as a
        // failure.
        EXPECT_FALSE(labels.empty()) << path;
        for (const widgets::LocalizeLabel* label : labels) keys.push_back(label->key);
    }
    // Keys are gathered once, then checked against each language in turn. A language that doesn't
    // load ends the test, while a missing text only records a failure naming the language and key,
    // so one run lists the gaps of all loaded languages.
    for (std::string_view language : GameDefine::Define::kLanguageNames) {
        ASSERT_TRUE(widgets::LocalText::Load(World(), "Language/" + std::string(language)));
        for (const std::string& key : keys)
            EXPECT_TRUE(widgets::LocalText::Has(key)) << language << ": " << key;
    }
}

}  // namespace
}  // namespace tz::test
