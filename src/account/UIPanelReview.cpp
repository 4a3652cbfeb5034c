/*
 * Turns star taps into a zero-based rating, repaints the marks from it, and acts on it at submit,
 * so the painting and the outcome both hang on m_rating.
 */
#include "account/UIPanelReview.h"

#include "platform/widgets/LocalText.h"
#include "frame/GameBasic.h"
#include "account/AccountScreen.h"

void UIPanelReview::OnCreate() {
    UIPanelBasic::OnCreate();
    for (engine::Node* star : m_btnStar) WireClick(*this, star, &UIPanelReview::onClickStar);
    WireClick(*this, m_btnReview, &UIPanelReview::onClickReview);
}

void UIPanelReview::OnCloned(const engine::CloneMap& map) {
    UIPanelBasic::OnCloned(map);
    for (engine::Node*& star : m_btnStar) map.RemapInPlace(star);
    for (engine::Node*& mark : m_obStart) map.RemapInPlace(mark);
    map.RemapInPlace(m_btnReview);
}

void UIPanelReview::Show() {
    UpdateWindow();
    UIPanelBasic::Show();
}

void UIPanelReview::UpdateWindow() {
    // Marks light up to and including the chosen index: with m_rating 2, marks 0, 1 and 2 show;
    // with -1 none does.
    for (int i = 0; i < kStarCount; ++i) SetShown(m_obStart[static_cast<size_t>(i)], m_rating >= i);
    GameDefine::Define::SetButtonEnable(m_btnReview, m_rating >= 0, true);
}

void UIPanelReview::onClickStar(engine::Node* sender) {
    for (int i = 0; i < kStarCount; ++i) {
        if (m_btnStar[static_cast<size_t>(i)] != sender) continue;
        m_rating = i;
        UpdateWindow();
        return;
    }
}

void UIPanelReview::onClickReview(engine::Node* sender) {
    if (m_rating < 0) return;
    // The rating is an index, so five stars is 4; a rating of 3 takes the notice branch, which is
    // skipped when no scene is running.
    if (m_rating == kStarCount - 1) {
        GameDefine::Define::ConnectReviewPage();
    } else if (GameBasic* scene = GameBasic::Instance()) {
        scene->ShowNoticeMessagebox(widgets::LocalText::GetText("ReviewCancel"));
    }
    OnOut(false);
}
