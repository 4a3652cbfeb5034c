/*
 * Shows one mail out of PlayerCounters::mailbox and runs its claim. ShowWindow sets m_mailId,
 * which the click and the reply both use to look the mail up again, so no pointer into the mailbox
 * is kept while the request runs. The claim goes through three steps in a fixed order: a note
 * through MailClaims, the request, then the rewards named by the reply together with
 * MailClaims::Settle. A reply that fails or cannot be read stops before any reward is given.
 */
#include "account/UIPanelOptionMailOpen.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "account/AccountScreen.h"
#include "account/UIPanelOptionMailbox.h"
#include "core/player/PlayerCounters.h"
#include "core/save/MailClaims.h"
#include "core/tables/TableText.h"
#include "frame/GameBasic.h"
#include "online/ServerRequestClient.h"
#include "platform/engine/Log.h"
#include "platform/engine/OutsideText.h"
#include "platform/engine/TextFormat.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/LocalText.h"

void UIPanelOptionMailOpen::OnCreate() {
    UIPanelBasic::OnCreate();
    WireClick(*this, m_btnGetReward, &UIPanelOptionMailOpen::onClickGetReward);
}

void UIPanelOptionMailOpen::OnCloned(const engine::CloneMap& map) {
    UIPanelBasic::OnCloned(map);
    map.RemapInPlace(m_btnGetReward);
    map.RemapInPlace(m_btnCompleted);
    RemapComponent(map, m_strDesc);
    for (widgets::Label*& label : m_strRewardCount) RemapComponent(map, label);
}

void UIPanelOptionMailOpen::ShowWindow(int64_t mailId) {
    m_mailId = mailId;
    const auto it = PlayerCounters::mailbox.find(mailId);
    if (it == PlayerCounters::mailbox.end()) {
        engine::LogWarning("mail {} is not in the mailbox", mailId);
        return;
    }
    const MailboxData& mail = it->second;
    SetShown(m_btnGetReward, !mail.isClaimed);
    SetShown(m_btnCompleted, mail.isClaimed);
    if (m_strDesc) m_strDesc->SetText(mail.title + "\n\n" + mail.content);
    // The same screen serves one mail after another, so the lines are emptied first; otherwise a
    // mail with one reward would keep the second and third line of the mail before it.
    for (widgets::Label* label : m_strRewardCount)
        if (label) label->SetText("");
    GameDefine::Define::SetButtonEnable(m_btnGetReward, !mail.isClaimed, true);
    // Three lines and four icons: a reward beyond them is not listed (the back end's reply still
    // gives it).
    size_t line = 0;
    for (const ValuePair& reward : mail.rewards) {
        const auto symbol = m_rewardSymbols.find(reward.first.GetValue());
        // A reward without an icon is skipped without using up a line. With rewards 1000 x 50,
        // 2000 x 1 and 1002 x 5, the first label reads "#c 50", the second "#b 5" and the third
        // stays empty.
        if (line >= m_strRewardCount.size() || symbol == m_rewardSymbols.end()) continue;
        if (widgets::Label* label = m_strRewardCount[line++])
            label->SetText(engine::Format("{0} {1}", symbol->second, reward.second.GetValue()));
    }
    OnIn();
}

void UIPanelOptionMailOpen::onClickGetReward(engine::Node* sender) {
    GameBasic* scene = GameBasic::Instance();
    ServerRequestClient& client = ServerRequestClient::GetInstance();
    // Tested before the claim is noted, so a tap turned away because another request is running
    // leaves no note on disk.
    if (client.IsBusy()) {
        if (scene) scene->ShowNoticeMessagebox(kNetworkBusyNotice);
        return;
    }
    const auto it = PlayerCounters::mailbox.find(m_mailId);
    // Looked up afresh, since the mail may have left the mailbox or been claimed after the screen
    // was filled.
    if (it == PlayerCounters::mailbox.end() || it->second.isClaimed) return;
    // Noted on disk first: a claim the back end takes whose answer never reaches the disk is settled at
    // the next login.
    if (!MailClaims::Note(it->second.mailId)) {
        if (scene) scene->ShowNoticeMessagebox(widgets::LocalText::GetText("eErrorCode_UknowFailed"));
        return;
    }
    if (scene) scene->ShowLoadingBar(true, 0);
    PlaySound("Button02");
    auto self = HandleAs<UIPanelOptionMailOpen>();
    client.RequestClaimMailReward(GameDefine::Define::GetGameCenterIdnr(), it->second.mailId, it->second.type,
                                  [self](bool success, int code, const std::string& reply) {
                                      if (auto* s = self.Get()) s->OnClaimFinished(success, code, reply);
                                  });
}

void UIPanelOptionMailOpen::OnClaimFinished(bool success, int code, const std::string& reply) {
    GameBasic* scene = GameBasic::Instance();
    if (scene) scene->ShowLoadingBar(false, 0);
    // The mail stays unclaimed and the screen stays open, so the player can tap the claim button
    // again.
    if (!success) {
        if (scene) scene->ShowNetworkErrorMessage(code);
        return;
    }
    const nlohmann::json answer = engine::ParseOutsideJson(reply);
    if (!answer.is_object()) {
        if (scene) scene->ShowNetworkErrorMessage(0);
        return;
    }
    // The clock is taken from any readable reply that carries Q3, before it is known whether the
    // reply fits the mail on screen.
    if (answer.contains("Q3"))
        GameDefine::Define::SetGlobalTime(
            GameDefine::Define::GetMillisecondsToBinary(ParseUtil::GetLong(&answer, "Q3")).ToBinary());
    const int64_t claimedId = ParseUtil::GetLong(&answer, "P0");
    const auto it = PlayerCounters::mailbox.find(m_mailId);
    // ShowWindow may have switched m_mailId to another mail while the request ran, so the reply
    // must name the mail now held here. If it names another, no reward is given and Settle is not
    // called.
    if (claimedId == m_mailId && it != PlayerCounters::mailbox.end()) {
        // A mail already marked has had its rewards; leaving here keeps a second reply from adding
        // them again.
        if (it->second.isClaimed) return;
        it->second.isClaimed = true;
        const auto rewards = answer.find("P4");
        if (rewards != answer.end() && rewards->is_array())
            for (const nlohmann::json& reward : *rewards) {
                // An entry that is not an object is passed over, and the other rewards are still
                // given.
                if (!reward.is_object()) continue;
                GiveMailReward(static_cast<int>(ParseUtil::GetLong(&reward, "rewardId")),
                               ParseUtil::GetLong(&reward, "amount"));
            }
        // The rewards and the settled claim reach the disk together before anything shows them; if they
        // cannot, the note left on disk settles the claim at the next login.
        if (!MailClaims::Settle(m_mailId)) {
            if (scene) scene->ShowNoticeMessagebox(widgets::LocalText::GetText("eErrorCode_UknowFailed"));
            return;
        }
    }
    // Only a visible mailbox needs its row redrawn: a hidden one is removed from the scene, and
    // Show builds its rows from the mailbox data, including the new claimed mark.
    if (scene)
        if (auto* mailbox = dynamic_cast<UIPanelOptionMailbox*>(scene->FindPanel("PanelOptionMailbox"));
            mailbox && mailbox->GetNode()->ActiveInHierarchy())
            mailbox->InvalidateMaildata(m_mailId);
    OnOut(false);
}
