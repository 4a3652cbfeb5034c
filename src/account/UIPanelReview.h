#pragma once
// The one-time store review prompt: the player picks one to five stars and submits. Five stars open the
// game's page in the platform store; fewer thank the player with a notice. Nothing is stored.
#include <array>

#include "frame/UIPanelBasic.h"

class UIPanelReview : public UIPanelBasic {
    TZ_COMPONENT(UIPanelReview)
  public:
    static constexpr int kStarCount = 5;

    // ---- screen data ----
    std::array<engine::Node*, kStarCount> m_btnStar{};
    std::array<engine::Node*, kStarCount> m_obStart{};  // the lit-star marks
    engine::Node* m_btnReview = nullptr;

    // ---- state ----
    int m_rating = -1;  // the chosen star index; -1 none

    UIPanelReview() = default;
    UIPanelReview(const UIPanelReview& o) = default;

    void Show() override;
    void UpdateWindow() override;
    void RepaintWindow() override {}
    void onClickStar(engine::Node* sender);
    void onClickReview(engine::Node* sender);

  protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;
};
