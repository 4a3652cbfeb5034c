#pragma once
// One mail of the mailbox: its title and text, up to three reward lines, and the claim button or the
// completed mark. A claim is noted on disk and asks the back end; only its reply's rewards are given,
// synced to disk in one save with the settled claim before the mail is marked claimed on screen, the
// mailbox row refreshed and the screen closed. A failed claim gives nothing.
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "core/save/MailClaims.h"
#include "frame/UIPanelBasic.h"

namespace widgets {
class Label;
}

class UIPanelOptionMailOpen : public UIPanelBasic {
    TZ_COMPONENT(UIPanelOptionMailOpen)
  public:
    static constexpr int kRewardLines = 3;

    // ---- screen data ----
    engine::Node* m_btnGetReward = nullptr;
    engine::Node* m_btnCompleted = nullptr;
    widgets::Label* m_strDesc = nullptr;
    std::array<widgets::Label*, kRewardLines> m_strRewardCount{};

    // ---- state ----
    int64_t m_mailId = 0;
    // The label font's currency icons by reward id.
    std::map<int, std::string> m_rewardSymbols = {{1000, "#c"}, {1001, "#a"}, {1002, "#b"}, {1003, "#d"}};

    UIPanelOptionMailOpen() = default;
    UIPanelOptionMailOpen(const UIPanelOptionMailOpen& o) = default;

    // Fills the screen for a mail of the mailbox; a mail that is not there is logged and shows nothing.
    void ShowWindow(int64_t mailId);
    void onClickGetReward(engine::Node* sender);
    void OnClaimFinished(bool success, int code, const std::string& reply);

  protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;
};
