/*
 * Builds the node trees of the account and settings screens in code and files each builder under
 * its prefab path. A builder makes a root, adds the screen's component to it, lays out the
 * backdrop, labels and buttons, and stores pointers to the controls in the component's members.
 * The tree belongs to the unique_ptr the builder returns, so those pointers are good only while
 * the root lives. No click handlers are given here: a screen such as UIPanelOption wires its own
 * buttons through the stored pointers, so builder and component must agree on them. Check marks
 * and notice badges start hidden until the screen decides.
 */
#include "account/AccountScreens.h"

#include <string>

#include "core/define/GameDefine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/World.h"
#include "platform/widgets/EventListener.h"
#include "platform/widgets/Grid.h"
#include "platform/widgets/HitBox.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/ProgressBar.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Sprite.h"
#include "account/UIPanelOption.h"
#include "account/UIPanelOptionLanguage.h"
#include "account/UIPanelOptionMailOpen.h"
#include "account/UIPanelOptionMailbox.h"
#include "account/UIPanelPolicy.h"
#include "account/UIPanelReview.h"
#include "frame/ScreenBuild.h"

namespace {

// The options and the review prompt share 40, the mailbox and language choice use 45, one mail 50
// and the consent screens 60. The mailbox puts its list at kPopupDepth + 1, which is 46, so
// kMailDepth has to stay above that for an opened mail to cover the list.
constexpr int kOptionDepth = 40;
constexpr int kPopupDepth = 45;
constexpr int kMailDepth = 50;
constexpr int kPolicyDepth = 60;
// Far larger than the 1080 x 1920 layout, so the cover still reaches the edges on a device with
// other proportions.
constexpr engine::Vec2 kCoverSize{4000, 4000};
constexpr engine::Vec2 kButtonSize{300, 110};
constexpr engine::Vec2 kCheckSize{60, 60};

// The dimmed cover and the pop-up's back. With `exitOnTap` a tap on the cover closes the screen;
// otherwise it only keeps touches from the screens behind.
void BuildBackdrop(engine::Node& root, UIPanelBasic& screen, engine::Vec2 popupSize, bool exitOnTap) {
    // Depths inside a screen start with the cover at 0 and the pop-up's back at 1. Controls sit at
    // 2 and above; one placed at 0 would disappear behind the back.
    widgets::Sprite* cover = BuildSprite(root, "Background", "Common_Dim", kCoverSize, 0);
    cover->color = {0, 0, 0, 0.6f};
    if (exitOnTap) {
        widgets::MakeButton(*cover->GetNode());
        screen.m_btnExitBackground = cover->GetNode();
    } else {
        // Without a tap exit the cover is not made a button and m_btnExitBackground is left as it
        // was.
        cover->GetNode()->AddComponent<widgets::HitBox>();
    }
    // The back needs a hit box of its own: without it, a tap between two buttons would fall
    // through to the cover and, with `exitOnTap`, close the screen.
    BuildSprite(root, "PopupBack", "Common_Popup", popupSize, 1)->GetNode()->AddComponent<widgets::HitBox>();
}

engine::Node* BuildClose(engine::Node& root, UIPanelBasic& screen, engine::Vec2 popupSize) {
    // The back key is enabled together with the close button, so a screen built without this call
    // gets neither from here.
    screen.m_isEnableBackKeyOut = true;
    // The centre lies 50 in from the top and right edges, half the button's size, so the button
    // fits the corner exactly. For a 1000 x 1600 pop-up that is (450, 750).
    screen.m_btnExit = BuildButton(root, "BtnExit", "Common_Close", {100, 100}, 5,
                                   {popupSize.x / 2 - 50, popupSize.y / 2 - 50, 0})
                           .node;
    return screen.m_btnExit;
}

// A check mark on `owner`, hidden until the screen decides.
engine::Node* BuildCheck(engine::Node& owner, std::string name, int depth) {
    engine::Node* mark = BuildSprite(owner, std::move(name), "Common_Check", kCheckSize, depth)->GetNode();
    mark->SetActive(false);
    return mark;
}

engine::Node* BuildMarker(engine::Node& owner, engine::Vec2 ownerSize, int depth) {
    // The badge overhangs the owner's top right corner a little. On a 300 x 110 button it is
    // centred at (130, 35), and with half its size, 24, it reaches 154 and 59 where the button
    // ends at 150 and 55.
    engine::Node* badge = BuildSprite(owner, "Notice", "Common_Notice", {48, 48}, depth,
                                      {ownerSize.x / 2 - 20, ownerSize.y / 2 - 20, 0})
                              ->GetNode();
    badge->SetActive(false);
    return badge;
}

widgets::Slider* BuildSlider(engine::Node& root, std::string name, float y) {
    widgets::Sprite* bar = BuildSprite(root, std::move(name), "Option_SliderBack", {600, 50}, 3, {100, y, 0});
    // The slider and the hit box sit on the same node, so the whole 600 x 50 bar takes the drag
    // and not just the filled part.
    auto* slider = bar->GetNode()->AddComponent<widgets::Slider>();
    bar->GetNode()->AddComponent<widgets::HitBox>();
    widgets::Sprite* fill = BuildSprite(*bar->GetNode(), "Fill", "Option_SliderFill", {600, 50}, 4);
    // The fill has the bar's full size and is cut by its Filled type, so the slider can show its
    // value without resizing the sprite.
    fill->type = widgets::SpriteType::Filled;
    slider->foreground.Set(fill);
    return slider;
}

// ---- options ----

std::unique_ptr<engine::Node> BuildOption(engine::World&) {
    auto root = BuildScreenRoot("PanelOption", "UI", kOptionDepth);
    auto* option = root->AddComponent<UIPanelOption>();
    const engine::Vec2 popup{1000, 1600};
    BuildBackdrop(*root, *option, popup, true);
    BuildClose(*root, *option, popup);
    BuildLabel(*root, "Title", {600, 70}, 3, {0, 730, 0}, "Option");

    // The account line with its icon, and the version.
    option->m_loginIcon = BuildSprite(*root, "LoginIcon", "Option_Login0", {80, 80}, 3, {-420, 630, 0});
    option->m_strIdnr = BuildLabel(*root, "Idnr", {700, 60}, 3, {0, 630, 0});
    option->m_strVersion = BuildLabel(*root, "Version", {300, 50}, 3, {330, 560, 0});

    // Volumes.
    BuildLabel(*root, "MusicLabel", {250, 50}, 3, {-330, 460, 0}, "Music");
    option->m_sliderBGM = BuildSlider(*root, "SliderBGM", 460);
    BuildLabel(*root, "SoundLabel", {250, 50}, 3, {-330, 360, 0}, "Sound");
    option->m_sliderSFX = BuildSlider(*root, "SliderSFX", 360);

    // Two columns of buttons.
    auto button = [&](const char* name, const char* key, float x, float y) {
        // Columns at -220 and 220 leave 140 between the 300-wide buttons, and rows 140 apart leave
        // 30 between the 110-high ones. A new row at -620 would still end at -675, inside the
        // pop-up's lower edge at -800.
        return BuildButton(*root, name, "Common_Button_Blue", kButtonSize, 3, {x, y, 0}, key).node;
    };
    option->m_btnPowerSave = button("BtnPowerSave", "PowerSaving", -220, 220);
    // Check marks use depth 5 and badges 6, both above the button's own 3, so they stay visible on
    // top of it.
    option->m_obPowerSaveChecker = BuildCheck(*option->m_btnPowerSave, "Checker", 5);
    option->m_btnAlarm = button("BtnAlarm", "Notification", 220, 220);
    option->m_obAlarmChecker = BuildCheck(*option->m_btnAlarm, "Checker", 5);
    option->m_btnLogin = button("BtnLogin", "Login", -220, 80);
    option->m_noticLogin = BuildMarker(*option->m_btnLogin, kButtonSize, 6);
    option->m_btnSaveData = button("BtnSaveData", "SaveData", 220, 80);
    option->m_btnMailbox = button("BtnMailbox", "Mailbox", -220, -60);
    option->m_noticMailbox = BuildMarker(*option->m_btnMailbox, kButtonSize, 6);
    option->m_btnLanguage = button("BtnLanguage", "Language", 220, -60);
    option->m_btnRecoverPurchase = button("BtnRecoverPurchase", "RecoverPurchase", -220, -200);
    option->m_noticRestorePurchase = BuildMarker(*option->m_btnRecoverPurchase, kButtonSize, 6);
    option->m_btnLastVersion = button("BtnLastVersion", "LastVersion", 220, -200);
    option->m_noticLastVersion = BuildMarker(*option->m_btnLastVersion, kButtonSize, 6);
    option->m_btnReview = button("BtnReview", "Review", -220, -340);
    option->m_btnContactUs = button("BtnContactUs", "ContactUs", 220, -340);
    // UIPanelOption::Show hides this button when no consent answer is stored. Its neighbour keeps
    // its place, so the left half of the last row is then empty.
    option->m_btnGDPRShow = button("BtnGDPRShow", "Consent", -220, -480);
    option->m_btnRemoveAccount = button("BtnRemoveAccount", "RemoveAccount", 220, -480);
    return root;
}

// ---- mailbox ----

std::unique_ptr<engine::Node> BuildMailbox(engine::World&) {
    auto root = BuildScreenRoot("PanelOptionMailbox", "UI", kPopupDepth);
    auto* mailbox = root->AddComponent<UIPanelOptionMailbox>();
    const engine::Vec2 popup{940, 1400};
    BuildBackdrop(*root, *mailbox, popup, true);
    BuildClose(*root, *mailbox, popup);
    BuildLabel(*root, "Title", {600, 70}, 3, {0, 630, 0}, "Mailbox");

    engine::Node* view = BuildChild(*root, "ScrollView", {0, -40, 0});
    auto* clip = view->AddComponent<widgets::Panel>();
    // One above the screen's own depth, so the clipped rows are drawn over the pop-up's back.
    clip->depth = kPopupDepth + 1;
    clip->clipping = widgets::Clipping::Clip;
    clip->baseClipRegion = {{0, 0}, {860, 1160}};
    mailbox->m_scrollView = view->AddComponent<widgets::ScrollView>();
    mailbox->m_scrollView->movement = widgets::ScrollView::Movement::Vertical;
    engine::Node* grid = BuildChild(*view, "Grid", {0, 520, 0});
    mailbox->m_grid = grid->AddComponent<widgets::Grid>();
    mailbox->m_grid->arrangement = widgets::Grid::Arrangement::Vertical;
    mailbox->m_grid->pivot = widgets::Pivot::Top;
    // A cell is 150 high and a row 140, which leaves a gap of 10 between mails. Change both
    // together.
    mailbox->m_grid->cellWidth = 840;
    mailbox->m_grid->cellHeight = 150;

    // The template row: title on the left, the open button on the right.
    engine::Node* row = BuildSprite(*grid, "Content", "Option_MailRow", {840, 140}, 2)->GetNode();
    auto* content = row->AddComponent<UIPanelOptionMailboxContent>();
    content->m_strTitle = BuildLabel(*row, "Title", {540, 60}, 3, {-130, 0, 0});
    // The caption starts empty and its label is passed on in m_strShowOpen, so each row can set
    // its own button text.
    BuiltButton show = BuildButton(*row, "BtnShow", "Common_Button_Yellow", {220, 100}, 3, {290, 0, 0}, "");
    content->m_btnShow = show.node;
    content->m_strShowOpen = show.caption;
    mailbox->m_obContent = content;

    mailbox->m_obNoData = BuildLabel(*root, "NoData", {700, 60}, 3, {0, 0, 0}, "MailboxEmpty")->GetNode();
    mailbox->m_obNoData->SetActive(false);
    return root;
}

std::unique_ptr<engine::Node> BuildMailOpen(engine::World&) {
    auto root = BuildScreenRoot("PanelOptionMailOpen", "UI", kMailDepth);
    auto* mail = root->AddComponent<UIPanelOptionMailOpen>();
    const engine::Vec2 popup{900, 1100};
    BuildBackdrop(*root, *mail, popup, true);
    BuildClose(*root, *mail, popup);
    mail->m_strDesc = BuildLabel(*root, "Desc", {780, 500}, 3, {0, 200, 0});
    // Three lines land at x = -260, 0 and 260. A fourth would be centred at 520, outside the
    // 900-wide pop-up, whose edge is at 450, so a larger kRewardLines needs a new spacing.
    for (int i = 0; i < UIPanelOptionMailOpen::kRewardLines; ++i)
        mail->m_strRewardCount[static_cast<size_t>(i)] =
            BuildLabel(*root, "Reward" + std::to_string(i), {240, 60}, 3, {-260.0f + 260.0f * i, -160, 0});
    mail->m_btnGetReward =
        BuildButton(*root, "BtnGetReward", "Common_Button_Yellow", kButtonSize, 3, {0, -380, 0}, "Claim")
            .node;
    // Same size and place as the claim button, so the two cover each other exactly and the screen
    // has to show one at a time. The claim button is the one visible at first.
    mail->m_btnCompleted =
        BuildButton(*root, "BtnCompleted", "Common_Button_Gray", kButtonSize, 3, {0, -380, 0}, "Claimed")
            .node;
    mail->m_btnCompleted->SetActive(false);
    return root;
}

// ---- language ----

std::unique_ptr<engine::Node> BuildLanguage(engine::World&) {
    auto root = BuildScreenRoot("PanelOptionLanguage", "UI", kPopupDepth);
    auto* language = root->AddComponent<UIPanelOptionLanguage>();
    const engine::Vec2 popup{940, 1400};
    BuildBackdrop(*root, *language, popup, true);
    BuildClose(*root, *language, popup);
    BuildLabel(*root, "Title", {600, 70}, 3, {0, 630, 0}, "Language");
    // Each language names itself, in every language file.
    for (int i = 0; i < UIPanelOptionLanguage::kLanguageCount; ++i) {
        // The index i ties kLanguageNames, m_btnLanguage and m_obCheck together, so the position
        // of a name in the table decides which button and check mark belong to it.
        const std::string name(GameDefine::Define::kLanguageNames[static_cast<size_t>(i)]);
        const float x = i % 2 == 0 ? -220.0f : 220.0f;
        // The integer division puts two languages on each row: i = 4 and i = 5 both give 480 - 150
        // * 2 = 180, left and right. Fourteen languages fit; the fifteenth would land at -570, on
        // top of the OK button.
        const float y = 480.0f - 150.0f * static_cast<float>(i / 2);
        engine::Node* button = BuildButton(*root, "Btn" + name, "Common_Button_Blue", kButtonSize, 3,
                                           {x, y, 0}, "Language" + name)
                                   .node;
        language->m_btnLanguage[static_cast<size_t>(i)] = button;
        language->m_obCheck[static_cast<size_t>(i)] = BuildCheck(*button, "Check", 5);
    }
    language->m_btnOK =
        BuildButton(*root, "BtnOK", "Common_Button_Yellow", kButtonSize, 3, {0, -560, 0}, "Ok").node;
    return root;
}

// ---- consent and agreement ----

std::unique_ptr<engine::Node> BuildPolicyEurope(engine::World&) {
    auto root = BuildScreenRoot("PanelPolicyEurope", "UI", kPolicyDepth);
    auto* policy = root->AddComponent<UIPanelPolicyEurope>();
    const engine::Vec2 popup{1000, 1600};
    // The cover does not close this screen and BuildClose is not called, so the OK button stored
    // in m_btnExit is the one way out built here.
    BuildBackdrop(*root, *policy, popup, false);
    BuildLabel(*root, "Title", {700, 70}, 3, {0, 730, 0}, "PolicyTitle");
    policy->m_strPolicyDesc = BuildLabel(*root, "PolicyDesc", {900, 420}, 3, {0, 440, 0});
    policy->m_strAdsDesc = BuildLabel(*root, "AdsDesc", {900, 300}, 3, {0, 60, 0});
    // Both sprite names must be set before the button below, which reads the "on" name for its
    // first look.
    policy->m_strSwitchNameOn = "Option_SwitchOn";
    policy->m_strSwitchNameOff = "Option_SwitchOff";
    policy->m_btnSwitchAds =
        BuildButton(*root, "BtnSwitchAds", policy->m_strSwitchNameOn, {180, 90}, 3, {300, -150, 0}).node;
    BuildLabel(*root, "SwitchLabel", {500, 60}, 3, {-150, -150, 0}, "AdsConsent");

    // This button and the next get empty captions and hand their labels to the screen, which can
    // fill in the text; the two smaller ones below have fixed captions.
    BuiltButton terms =
        BuildButton(*root, "BtnURLTermService", "Common_Button_Blue", {900, 80}, 3, {0, -290, 0}, "");
    policy->m_btnURLTermService = terms.node;
    policy->m_strTermServiceURL = terms.caption;
    BuiltButton privacy =
        BuildButton(*root, "BtnURLPrivacyMine", "Common_Button_Blue", {900, 80}, 3, {0, -390, 0}, "");
    policy->m_btnURLPrivacyMine = privacy.node;
    policy->m_strPrivacyURL = privacy.caption;
    // Two 420-wide buttons at -230 and 230 span -440 to 440, so together they line up with the
    // 900-wide buttons above, with a gap of 40 between them.
    policy->m_btnURLPrivacyGoogle = BuildButton(*root, "BtnURLPrivacyGoogle", "Common_Button_Blue", {420, 80},
                                                3, {-230, -490, 0}, "AdsPrivacy")
                                        .node;
    policy->m_btnURLPrivacyEngine = BuildButton(*root, "BtnURLPrivacyEngine", "Common_Button_Blue", {420, 80},
                                                3, {230, -490, 0}, "EnginePrivacy")
                                        .node;
    policy->m_btnExit =
        BuildButton(*root, "BtnExit", "Common_Button_Yellow", kButtonSize, 3, {0, -660, 0}, "Ok").node;
    return root;
}

std::unique_ptr<engine::Node> BuildPolicy(engine::World&) {
    auto root = BuildScreenRoot("PanelPolicy", "UI", kPolicyDepth);
    auto* policy = root->AddComponent<UIPanelPolicy>();
    const engine::Vec2 popup{1000, 1200};
    BuildBackdrop(*root, *policy, popup, false);
    BuildLabel(*root, "Title", {700, 70}, 3, {0, 530, 0}, "AgreeTitle");
    // Position in these arrays is the meaning of the index: 0 is privacy, 1 the terms and 2 both
    // at once. m_btnCheckbox and m_obChecker follow the same order, so the entries must move
    // together.
    const char* keys[3] = {"AgreePrivacy", "AgreeTerms", "AgreeAll"};
    const char* names[3] = {"CheckPrivacy", "CheckTerms", "CheckAll"};
    for (int i = 0; i < 3; ++i) {
        // The rows come out at 300, 100 and -100. The two view buttons below repeat 300 and 100 by
        // hand, so a change of spacing has to be made there too; the "all" row has none.
        const float y = 300.0f - 200.0f * static_cast<float>(i);
        engine::Node* box =
            BuildButton(*root, names[i], "Common_CheckBox", {560, 100}, 3, {-120, y, 0}, keys[i]).node;
        policy->m_btnCheckbox[static_cast<size_t>(i)] = box;
        // Built directly and not with BuildCheck, which takes no position: the mark belongs at the
        // left end of the 560-wide box.
        policy->m_obChecker[static_cast<size_t>(i)] =
            BuildSprite(*box, "Checker", "Common_Check", kCheckSize, 5, {-240, 0, 0})->GetNode();
        policy->m_obChecker[static_cast<size_t>(i)]->SetActive(false);
    }
    policy->m_btnView1 =
        BuildButton(*root, "BtnView1", "Common_Button_Blue", {220, 90}, 3, {330, 300, 0}, "View").node;
    policy->m_btnView2 =
        BuildButton(*root, "BtnView2", "Common_Button_Blue", {220, 90}, 3, {330, 100, 0}, "View").node;
    policy->m_btnExit =
        BuildButton(*root, "BtnExit", "Common_Button_Yellow", kButtonSize, 3, {0, -420, 0}, "Ok").node;
    return root;
}

// ---- review ----

std::unique_ptr<engine::Node> BuildReview(engine::World&) {
    auto root = BuildScreenRoot("PanelReview", "UI", kOptionDepth);
    auto* review = root->AddComponent<UIPanelReview>();
    const engine::Vec2 popup{900, 800};
    // A tap beside the stars must not dismiss the question, so the cover is inert, while the close
    // button and the back key still work.
    BuildBackdrop(*root, *review, popup, false);
    BuildClose(*root, *review, popup);
    BuildLabel(*root, "Question", {760, 200}, 3, {0, 200, 0}, "ReviewQuestion");
    for (int i = 0; i < UIPanelReview::kStarCount; ++i) {
        // Stars are 160 apart starting at -320, so five of them end at 320 and the row is centred.
        // Another kStarCount needs another start value.
        engine::Node* star = BuildButton(*root, "Star" + std::to_string(i), "Review_StarOff", {140, 140}, 3,
                                         {-320.0f + 160.0f * i, 0, 0})
                                 .node;
        review->m_btnStar[static_cast<size_t>(i)] = star;
        // The lit star has the same size and sits one depth higher, so showing it hides the unlit
        // one and the button's own sprite never changes.
        engine::Node* lit = BuildSprite(*star, "Lit", "Review_StarOn", {140, 140}, 4)->GetNode();
        lit->SetActive(false);
        review->m_obStart[static_cast<size_t>(i)] = lit;
    }
    review->m_btnReview =
        BuildButton(*root, "BtnReview", "Common_Button_Yellow", kButtonSize, 3, {0, -250, 0}, "ReviewSubmit")
            .node;
    return root;
}

}  // namespace

void RegisterAccountScreens() {
    // Plain assignment into the map makes a second call write the same entries again. Just
    // function addresses are stored, so no screen is built here, and the part after "Panel/"
    // equals the root name each builder uses.
    auto& prefabs = engine::Resources::GlobalPrefabs();
    prefabs["Panel/PanelOption"] = &BuildOption;
    prefabs["Panel/PanelOptionMailbox"] = &BuildMailbox;
    prefabs["Panel/PanelOptionMailOpen"] = &BuildMailOpen;
    prefabs["Panel/PanelOptionLanguage"] = &BuildLanguage;
    prefabs["Panel/PanelPolicyEurope"] = &BuildPolicyEurope;
    prefabs["Panel/PanelPolicy"] = &BuildPolicy;
    prefabs["Panel/PanelReview"] = &BuildReview;
}
