#pragma once
// The two popups that choose the stage of the next battle. "PanelStageSelect" lists the six chapters
// (stage ranges) with a lock over those the highest unlocked stage has not reached; a chapter opens
// "PanelStageSelectDiff", the chapter's stages (locked ones look disabled) with a focus marker on the
// chosen one and an enter button, which stores the choice in the lobby and closes both popups.
#include <array>
#include <vector>

#include "frame/UIPanelBasic.h"

class ScrollViewPosition;
namespace widgets {
class Label;
class Table;
}  // namespace widgets

struct StageChapter {
    int first = 0;
    int last = 0;
};

class UIPanelStageSelect : public UIPanelBasic {
    TZ_COMPONENT(UIPanelStageSelect)
  public:
    static constexpr int kChapterCount = 6;
    static constexpr std::array<StageChapter, kChapterCount> kChapters = {
        {{1, 10}, {11, 25}, {26, 45}, {46, 65}, {66, 90}, {91, 120}}};

    // ---- screen data ----
    std::array<engine::Node*, kChapterCount> m_btnDetail{};
    std::array<engine::Node*, kChapterCount> m_objLock{};
    std::array<widgets::Label*, kChapterCount> m_strLock{};
    std::array<widgets::Label*, kChapterCount> m_strStage{};
    engine::Node* m_scrollView = nullptr;

    UIPanelStageSelect() = default;
    UIPanelStageSelect(const UIPanelStageSelect& o) = default;

    void Show() override;
    void onClickChapter(engine::Node* button);

  protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;
};

class UIPanelStageSelectDiffContent;

class UIPanelStageSelectDiff : public UIPanelBasic {
    TZ_COMPONENT(UIPanelStageSelectDiff)
  public:
    // ---- screen data ----
    UIPanelStageSelectDiffContent* m_obContent = nullptr;
    ScrollViewPosition* m_scrollView = nullptr;
    widgets::Table* m_table = nullptr;
    engine::Node* m_btnEnterBattle = nullptr;
    engine::Node* m_selectForcus = nullptr;

    // ---- state ----
    int selectedStage = 0;
    int firstStage = 0;
    int lastStage = 0;
    std::vector<UIPanelStageSelectDiffContent*> activeCells;
    std::vector<UIPanelStageSelectDiffContent*> pooledCells;

    UIPanelStageSelectDiff() = default;
    // A copy points at its own widgets and has no cells yet.
    UIPanelStageSelectDiff(const UIPanelStageSelectDiff& o);

    using UIPanelBasic::Show;
    void Show(int first, int last);
    void SelectItem(UIPanelStageSelectDiffContent* cell, int stage);
    void onClickEnterBattle(engine::Node* sender);

  protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;
};

// One stage of the chapter list.
class UIPanelStageSelectDiffContent : public engine::Component {
    TZ_COMPONENT(UIPanelStageSelectDiffContent)
  public:
    widgets::Label* m_strNumber = nullptr;
    int stage = 0;

    void Initialize(int stage);
    void onClickStage(engine::Node* sender);

  protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;
};
