#pragma once
// A battle scene with the board and its screens, driven as a player would: buttons clicked through the UI
// hit test, items dragged by touches at the screen points of the battle camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/BattleFixture.h"
#include "battle/GBlock.h"
#include "battle/GamePlay.h"
#include "board/BoardResources.h"
#include "board/GBlockBoard.h"
#include "board/UIPanelGame.h"
#include "board/UIPanelReady.h"
#include "core/define/AudioManager.h"
#include "core/player/PlayerCounters.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Input.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/LocalText.h"
#include "support/UiDriver.h"

namespace tz::test {

class BoardFixture : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        InstallBoardLink();
    }

    // The battle scene in its first board phase, the ready screen shown.
    // `deck`: the five weapons of the current deck, set after the scene read the save.
    GamePlay* EnterBoardPhase(const std::vector<int>& deck = {}) {
        if (!World().LoadSceneNow("GamePlay")) return nullptr;
        for (size_t i = 0; i < deck.size() && i < 5; ++i)
            PlayerCounters::deckSlots.SetAt(PlayerCounters::deckIndex * 5 + static_cast<int>(i), deck[i]);
        const bool ready = H().StepUntil(
            [] {
                UIPanelReady* r = UIPanelReady::get();
                return GamePlay::get() && r && r->GetNode()->ActiveInHierarchy();
            },
            240);
        return ready ? GamePlay::get() : nullptr;
    }
    static std::string LabelText(const widgets::Label* l) { return l ? l->VisibleText() : std::string("-"); }
    GBlockBoard* Board() const { return GamePlay::get() ? GamePlay::get()->m_blockBoard : nullptr; }
    UIPanelReady* Ready() const { return UIPanelReady::get(); }

    engine::Vec2 ScreenOf(engine::Vec3 world) const {
        return GamePlay::get()->m_camera2d->WorldToScreenPoint(world).xy();
    }
    engine::Vec3 CellPosition(int x, int y) const {
        return Board()->CellCollider(x, y)->GetNode()->Position();
    }

    // A finger down on `from`, moved to `to` in a few frames, lifted there.
    void DragWorld(engine::Vec3 from, engine::Vec3 to, int steps = 4) {
        engine::Input& input = World().GetInput();
        input.QueueTouch(0, ScreenOf(from), engine::TouchPhase::Began);
        H().Step();
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            input.QueueTouch(0, ScreenOf(from + (to - from) * t), engine::TouchPhase::Moved);
            H().Step();
        }
        input.QueueTouch(0, ScreenOf(to), engine::TouchPhase::Ended);
        H().Step();
        H().Step();
    }
    void DragBlock(GBlock* b, engine::Vec3 to) { DragWorld(b->GetNode()->Position(), to); }
    // Lets a batch finish (conversion wait and slide-in).
    void SettleBatch() {
        H().StepUntil([this] { return !Board()->isCreatingBlock; }, 600);
        H().Step();
    }
    // A tap on a button; the finger's release is seen by the board one frame later.
    bool ClickNode(engine::Node* n) {
        if (!n || !n->ActiveInHierarchy() || !tz::test::Click(H(), *n)) return false;
        H().Step();
        return true;
    }
    // Clicks create and lets the batch run to its end.
    void BuyBatch() {
        ASSERT_TRUE(ClickNode(Ready()->m_btnCreateBlock));
        SettleBatch();
    }
    void PlaceOn(GBlock* b, int x, int y) { DragBlock(b, CellPosition(x, y)); }
    // The first waiting item `want` takes, buying batches until one comes; null after `batches` batches.
    template <class Want>
    GBlock* BuyUntil(Want want, int batches = 60) {
        for (int i = 0;; ++i) {
            for (GBlock* w : Board()->waitingBlocks())
                if (want(w)) return w;
            if (i == batches) return nullptr;
            Ready()->UpdateWindow();
            BuyBatch();
        }
    }
    static bool IsIn(const std::vector<GBlock*>& list, const GBlock* b) {
        return std::find(list.begin(), list.end(), b) != list.end();
    }
    // The first waiting item (from a bought batch when none waits) placed on the centre cell; null when
    // nothing came to place.
    GBlock* PlaceFirstBlock() {
        if (Board()->waitingBlocks().empty()) BuyBatch();
        if (Board()->waitingBlocks().empty()) return nullptr;
        GBlock* b = Board()->waitingBlocks()[0];
        PlaceOn(b, 2, 3);
        return b;
    }
    // The first board phase with `sp` more SP and one block placed on the centre cell.
    GamePlay* EnterWithABlock(int sp = 0) {
        GamePlay* play = EnterBoardPhase();
        if (!play) return nullptr;
        play->AddSP(sp);
        return PlaceFirstBlock() ? play : nullptr;
    }
    // The first waiting item of that object kind, or null.
    GBlock* Waiting(ObjectKind kind, size_t skip = 0) const {
        for (GBlock* b : Board()->waitingBlocks())
            if (b->cltType() == kind && skip-- == 0) return b;
        return nullptr;
    }
    // Plays of the clip by the sound effects since the scene loaded.
    static int Plays(std::string_view clip) {
        int n = 0;
        if (AudioManager* audio = AudioManager::get())
            for (engine::AudioSource* s : audio->EffectSources())
                for (const engine::AudioPlayRecord& r : s->PlayLog()) n += r.clip == clip;
        return n;
    }
};

}  // namespace tz::test
