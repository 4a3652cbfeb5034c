#include "account/UIPanelOptionMailOpen.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "core/player/PlayerCounters.h"
#include "core/player/PlayerValues.h"
#include "core/save/SaveDataManager.h"
#include "core/tables/StaticTables.h"
#include "core/tables/TableText.h"
#include "online/ServerRequestClient.h"
#include "platform/engine/Log.h"
#include "platform/engine/TextFormat.h"
#include "platform/widgets/Label.h"
#include "frame/GameBasic.h"
#include "account/AccountScreen.h"
#include "account/UIPanelOptionMailbox.h"

namespace {

// The int currencies add at most an int's range; their caps lie far below it.
int AsInt(int64_t amount) {
    return static_cast<int>(std::clamp<int64_t>(amount, INT32_MIN, INT32_MAX));
}

}  // namespace

void GiveMailReward(int rewardId, int64_t amount) {
    SaveDataManager& save = SaveDataManager::GetInstance();
    switch (rewardId) {
        case 1000: {
            const int64_t stamina = PlayerCounters::GetStamina() + amount;
            PlayerCounters::SetStamina(static_cast<int32_t>(std::min<int64_t>(stamina, INT32_MAX)));
            save.SaveField("A3");
            if (PlayerCounters::GetStamina() >= StaticTables::MaxStamina.GetValue()) {
                PlayerCounters::staminaRegenStart = 0;
                save.SaveField("D3");
            }
            break;
        }
        case 1001:
            PlayerCounters::SetGold(PlayerValues::AddClamped(amount));
            save.SaveField("A0");
            break;
        case 1002:
            PlayerCounters::SetGems(PlayerValues::AddGemsClamped(AsInt(amount)));
            save.SaveField("A1");
            break;
        case 1003:
            PlayerCounters::SetSummonStones(PlayerValues::AddStonesClamped(AsInt(amount)));
            save.SaveField("A2");
            break;
        default:
            break;
    }
}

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
    for (widgets::Label* label : m_strRewardCount)
        if (label) label->SetText("");
    GameDefine::Define::SetButtonEnable(m_btnGetReward, !mail.isClaimed, true);
    // Three lines and four icons: a reward beyond them is not listed (the back end's reply still
    // gives it).
    size_t line = 0;
    for (const ValuePair& reward : mail.rewards) {
        const auto symbol = m_rewardSymbols.find(reward.first.GetValue());
        if (line >= m_strRewardCount.size() || symbol == m_rewardSymbols.end()) continue;
        if (widgets::Label* label = m_strRewardCount[line++])
            label->SetText(engine::Format("{0} {1}", symbol->second, reward.second.GetValue()));
    }
    OnIn();
}

void UIPanelOptionMailOpen::onClickGetReward(engine::Node* sender) {
    GameBasic* scene = GameBasic::Instance();
    ServerRequestClient& client = ServerRequestClient::GetInstance();
    if (client.IsBusy()) {
        if (scene) scene->ShowNoticeMessagebox(kNetworkBusyNotice);
        return;
    }
    const auto it = PlayerCounters::mailbox.find(m_mailId);
    if (it == PlayerCounters::mailbox.end() || it->second.isClaimed) return;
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
    if (!success) {
        if (scene) scene->ShowNetworkErrorMessage(code);
        return;
    }
    const nlohmann::json answer = nlohmann::json::parse(reply, nullptr, false);
    if (!answer.is_object()) {
        if (scene) scene->ShowNetworkErrorMessage(0);
        return;
    }
    if (answer.contains("Q3"))
        GameDefine::Define::SetGlobalTime(
            GameDefine::Define::GetMillisecondsToBinary(ParseUtil::GetLong(&answer, "Q3")).ToBinary());
    const int64_t claimedId = ParseUtil::GetLong(&answer, "P0");
    const auto it = PlayerCounters::mailbox.find(m_mailId);
    if (claimedId == m_mailId && it != PlayerCounters::mailbox.end()) {
        if (it->second.isClaimed) return;
        it->second.isClaimed = true;
        const auto rewards = answer.find("P4");
        if (rewards != answer.end() && rewards->is_array())
            for (const nlohmann::json& reward : *rewards) {
                if (!reward.is_object()) continue;
                GiveMailReward(static_cast<int>(ParseUtil::GetLong(&reward, "rewardId")),
                               ParseUtil::GetLong(&reward, "amount"));
            }
    }
    if (scene)
        if (auto* mailbox = dynamic_cast<UIPanelOptionMailbox*>(scene->FindPanel("PanelOptionMailbox"));
            mailbox && mailbox->GetNode()->ActiveInHierarchy())
            mailbox->InvalidateMaildata(m_mailId);
    OnOut(false);
}
