// The real battle scene drawn off screen in a window with letterbox bars: the ready screen over the board
// with a placed block, a wave in play with enemies and shots, and the result screen. Each frame is kept as
// a PNG; the objects must stand where the battle camera projects them and the screens' labels must show
// their text inside their rectangles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/GProjectile.h"
#include "board/BoardFixture.h"
#include "board/UIPanelResult.h"
#include "board/UIPanelSelectAbility.h"
#include "platform/engine/Collider.h"
#include "platform/widgets/WorldRenderers.h"
#include "platform/window/FrameRenderer.h"
#include "platform/window/Pictures.h"
#include "platform/window/Window.h"
#include "platform/window/WindowFixture.h"

namespace tz::test {
namespace {

class WindowBattle : public BoardFixture {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        view_ = OpenOffscreen(World(), 640, 960);  // bars left and right
        ASSERT_NE(view_, nullptr);
    }
    void TearDown() override {
        view_.reset();
        BoardFixture::TearDown();
    }

    // The frame as it stands, kept under `name`; nothing lit on the bars.
    window::Image Shoot(const std::string& name) {
        window::Image image;
        EXPECT_TRUE(view_->Capture(image));
        EXPECT_TRUE(view_->SavePng(ScreenshotPath(name).string()));
        EXPECT_EQ(LitPixelsOutside(image, view_->Box()), 0);
        return image;
    }
    engine::Vec2 At(const engine::Node& n) const {
        return window::WindowPoint(*GamePlay::get()->m_camera2d, n.Position(), view_->Box());
    }
    SDL_FRect RectOf(const widgets::Widget& w) const {
        const auto r = window::WindowRect(w, view_->Box());
        EXPECT_TRUE(r.has_value());
        return r.value_or(SDL_FRect{});
    }
    void ExpectText(const window::Image& image, const widgets::Label* label, int atLeast = 10) {
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->GetNode()->ActiveInHierarchy()) << label->GetNode()->Name();
        EXPECT_GT(TextPixels(image, RectOf(*label)), atLeast)
            << label->GetNode()->Name() << " \"" << label->VisibleText() << "\"";
    }
    // The object's own drawing shows at its projected point (the middle of its body, where it has one):
    // hiding it changes most pixels around that point.
    bool DrawnAt(const window::Image& shown, engine::Node& n) {
        const engine::Collider* body = n.GetComponent<engine::Collider>();
        const engine::Vec2 p =
            body ? window::WindowPoint(*GamePlay::get()->m_camera2d, body->GetBounds().center, view_->Box())
                 : At(n);
        n.SetActive(false);
        window::Image hidden;
        EXPECT_TRUE(view_->Capture(hidden));
        n.SetActive(true);
        int changed = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const engine::Vec2 q = p + engine::Vec2{static_cast<float>(dx), static_cast<float>(dy)};
                changed += !Near(RgbAt(shown, q), RgbAt(hidden, q), 0);
            }
        return changed > 12;
    }
    // One block on the board and the wave started through the start button.
    void StartWave() {
        if (Board()->waitingBlocks().empty()) BuyBatch();
        PlaceOn(Board()->waitingBlocks()[0], 2, 3);
        Ready()->UpdateWindow();
        ASSERT_TRUE(ClickNode(Ready()->m_btnStart));
        ASSERT_TRUE(H().StepUntil([] { return GamePlay::get()->IsInBattleMode(); }, 300));
    }
    // Takes the first ability whenever the choice is offered.
    void TakeOfferedAbility() {
        auto* c = dynamic_cast<UIPanelSelectAbility*>(GamePlay::get()->FindPanel("PanelSelectAbility"));
        if (c && c->GetNode()->ActiveSelf()) ClickNode(c->m_content[0]->GetNode());
    }

    std::unique_ptr<window::Window> view_;
};

TEST_F(WindowBattle, TheReadyScreenShowsOverTheBoardWithThePlacedBlock) {
    ASSERT_TRUE(EnterBoardPhase());
    BuyBatch();
    ASSERT_FALSE(Board()->waitingBlocks().empty());
    GBlock* block = Board()->waitingBlocks()[0];
    PlaceOn(block, 2, 3);
    ASSERT_EQ(Board()->GetBattleBlocksCount(), 1);
    Ready()->UpdateWindow();
    H().Step(30);
    const window::Image image = Shoot("battle-ready-board.png");

    // The block stands on its cell, its weapon's picture over the cell's own colour.
    const engine::Vec2 cell =
        window::WindowPoint(*GamePlay::get()->m_camera2d, CellPosition(2, 3), view_->Box());
    const engine::Vec2 at = At(*block->GetNode());
    EXPECT_NEAR(at.x, cell.x, 2);
    EXPECT_NEAR(at.y, cell.y, 2);
    EXPECT_TRUE(DrawnAt(image, *block->GetNode()));
    const auto* body = block->GetNode()->GetComponent<widgets::SpriteRenderer>();
    ASSERT_NE(body, nullptr);
    EXPECT_NE(window::PictureFor(body->sprite).picture, 0u) << body->sprite;
    EXPECT_FALSE(Near(RgbAt(image, at), RgbOf(window::NameColor(body->sprite)), 12))
        << RgbAt(image, at) << " " << body->sprite << ": a square stands in for the picture";
    ExpectText(image, Ready()->m_strCostOfSP, 5);
    ExpectText(image, Ready()->m_strBattlePower, 5);
}

TEST_F(WindowBattle, AWaveShowsTheHeroEnemiesAndShotsWhereTheCameraProjectsThem) {
    ShortStage(1, 20);
    ASSERT_TRUE(EnterBoardPhase());
    StartWave();
    // The wave sends its enemies one by one and the hero fells them fast: a few tough ones join it.
    for (int i = 0; i < 5; ++i) ASSERT_NE(SpawnEnemy(3000, {-2.0f + i, 2.5f + 0.4f * i, 0}, 5000), nullptr);
    std::vector<GProjectile*> shots;
    auto busy = [&] {
        TakeOfferedAbility();
        shots.clear();
        World().FindComponents(shots);
        size_t standing = 0;
        for (GEnemy* e : GamePlay::get()->enemies) standing += e && e->GetNode()->ActiveInHierarchy();
        return standing >= 3 && !shots.empty();
    };
    ASSERT_TRUE(H().StepUntil(busy, 60 * 30))
        << GamePlay::get()->enemies.size() << " enemies " << shots.size() << " shots, state "
        << static_cast<int>(GamePlay::get()->GetCurrentGameState());
    const window::Image image = Shoot("battle-wave.png");
    GClient* hero = GamePlay::Hero();
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(DrawnAt(image, *hero->GetNode())) << "hero at " << At(*hero->GetNode()).x;
    int enemiesSeen = 0, enemiesOnScreen = 0;
    for (GEnemy* e : GamePlay::get()->enemies) {
        if (!e || !e->GetNode()->ActiveInHierarchy()) continue;
        const engine::Vec2 p = At(*e->GetNode());
        const window::Letterbox& box = view_->Box();
        if (p.x < box.x || p.x >= box.x + box.width || p.y < box.y || p.y >= box.y + box.height) continue;
        ++enemiesOnScreen;
        enemiesSeen += DrawnAt(image, *e->GetNode());
    }
    EXPECT_GE(enemiesOnScreen, 3);
    EXPECT_EQ(enemiesSeen, enemiesOnScreen);
    int shotsSeen = 0;
    for (GProjectile* s : shots) shotsSeen += DrawnAt(image, *s->GetNode());
    EXPECT_GT(shotsSeen, 0) << shots.size() << " shots";
    ExpectText(image, UIPanelGame::get()->m_strWave);
}

TEST_F(WindowBattle, TheResultScreenShowsItsTitleWavesAndRewards) {
    ShortStage(1, 2);
    ASSERT_TRUE(EnterBoardPhase());
    StartWave();
    UIPanelResult* result = nullptr;
    ASSERT_TRUE(H().StepUntil(
        [&] {
            TakeOfferedAbility();
            result = dynamic_cast<UIPanelResult*>(GamePlay::get()->FindPanel("PanelResult"));
            return result && result->GetNode()->ActiveSelf();
        },
        60 * 120));
    H().StepSeconds(2.5f);
    const window::Image image = Shoot("battle-result.png");
    EXPECT_EQ(LabelText(result->m_strTitle), "Victory!");
    for (const widgets::Label* label : {result->m_strTitle, result->m_progressWave, result->m_strKillCount})
        ExpectText(image, label);
    ASSERT_FALSE(result->placedCells().empty());
    ExpectText(image, result->placedCells()[0]->m_strCount, 5);
}

}  // namespace
}  // namespace tz::test
