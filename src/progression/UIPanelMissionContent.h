#pragma once
// One row of the missions and daily quests screen: a daily quest (1300 and up, 1399 for finishing all the
// others) or a mission (1600 to 1614) with its picture, name, reward, progress bar and get button. Daily
// quests pay gems, summon stones or gold once a day; a mission pays gems per step and moves on to its next,
// larger step on the same counter.
#include <array>
#include <cstdint>
#include <string_view>

#include "frame/UIPanelBasic.h"

class IntValueRecord;
namespace widgets {
class Label;
class Sprite;
}  // namespace widgets

class UIPanelMissionContent : public engine::Component {
    TZ_COMPONENT(UIPanelMissionContent)
  public:
    // Label-font icon codes by daily reward type: 0 gems, 1 summon stones, 2 gold.
    static constexpr std::array<std::string_view, 3> rewardIcons = {"#b", "#d", "#a"};
    static constexpr std::array<std::string_view, 3> takeEffects = {"UIEffTakeGem", "UIEffTakeStone",
                                                                    "UIEffTakeGold"};

    // ---- row data ----
    engine::Node* m_btnGet = nullptr;
    widgets::Sprite* m_portrait = nullptr;
    widgets::Label* m_strName = nullptr;
    widgets::Label* m_strReward = nullptr;
    widgets::Sprite* m_progress = nullptr;
    widgets::Label* m_strProgress = nullptr;
    engine::Node* m_checked = nullptr;

    int idnr = 0;

    void InitializeWithDailyQuest(int id);
    void InitializeWithMission(int id);
    // The get button is shown and enabled.
    bool isGetEnable() const;
    void OnClickGet(engine::Node* sender);

    // Stones and gold grow with the highest unlocked stage; gems are the row's own amount.
    static int64_t GetDailyRewardAmount(const IntValueRecord& row);

  protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

  private:
    void ClaimDailyQuest();
    void ClaimMission();
    void PlayTakeEffect(int type);
    void SetProgress(int progress, int target);
};
