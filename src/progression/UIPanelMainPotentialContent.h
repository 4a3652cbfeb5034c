#pragma once
// One cell of the artifact grid: the artifact's picture, name, grade frame, level, bonus text and copies,
// and its three ways forward: obtain (the first copy takes it from level 0 to 1), upgrade with copies, and
// upgrade with essence when copies are missing. Copies left over at the maximum level turn into essence;
// that is saved with the upgrade, and the received-items screen shows it 0.8 s later.
#include "frame/UIPanelBasic.h"

class ArtifactRow;
namespace widgets {
class Label;
class Sprite;
}  // namespace widgets

class UIPanelMainPotentialContent : public engine::Component {
    TZ_COMPONENT(UIPanelMainPotentialContent)
  public:
    static constexpr float kConversionDelay = 0.8f;
    static constexpr int kEssenceItem = 1008;

    // ---- cell data ----
    engine::Node* m_btnObtain = nullptr;
    engine::Node* m_btnUpgrade = nullptr;
    engine::Node* m_btnUpgradeOfEssence = nullptr;
    engine::Node* m_btnNotHas = nullptr;
    widgets::Sprite* m_portrait = nullptr;
    widgets::Label* m_strName = nullptr;
    widgets::Label* m_strDesc = nullptr;
    widgets::Label* m_strLv = nullptr;
    widgets::Sprite* m_backLv = nullptr;
    widgets::Label* m_strCount = nullptr;
    widgets::Label* m_strCountOfEssence = nullptr;
    widgets::Sprite* m_progressCount = nullptr;
    engine::Node* m_arrow = nullptr;

    int idnr = 0;

    void SetIdnr(int id) { idnr = id; }
    void Initialize();
    engine::Node* GetButtonObtain() const { return m_btnObtain; }

    void OnClickObtain(engine::Node* sender);
    void OnClickUpgrade(engine::Node* sender);
    void OnClickUpgradeOfEssence(engine::Node* sender);

  protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

  private:
    const ArtifactRow* Row() const;
    // Spends the copies the next level needs; false (nothing changed) when they are short.
    bool AdvanceWithCopies(const ArtifactRow& row);
    // The essence that stands for the missing copies.
    static int EssencePrice(const ArtifactRow& row, int level, int copies);
    engine::Routine ShowConversion(int essence);
};
