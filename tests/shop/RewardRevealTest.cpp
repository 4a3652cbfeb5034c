// The received-items and box-opening screens as their callers open them: layouts, pages of 20, the
// weapon reveals with their banners, timings and sounds, the close control, and the box opening that
// hands its content over only through its animation's event.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ShopFixture.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "shop/UIPanelMainShopGetItems.h"
#include "shop/UIPanelMainShopOpenBox.h"

namespace tz::test {
namespace {

// The reveal starts these three ids face down and turns them over; the same number is the name of
// the cell's node and of its face-up sprite.
constexpr int kNormal = 2100, kRare = 2300, kLegend = 2700;

class RewardRevealTest : public ShopFixture {
  protected:
    UIPanelMainShopGetItems* Received() { return Scene()->GetPanel<UIPanelMainShopGetItems>(); }
    // No frame runs between the call and the return, so checks made right after it see the
    // reveal's starting state.
    UIPanelMainShopGetItems* Open(const ShopItemList& items) {
        UIPanelMainShopGetItems* screen = Received();
        screen->ShowWithProducts(items);
        return screen;
    }
    // Seconds until the close control shows.
    float SecondsToClose(UIPanelMainShopGetItems* screen) {
        // The 30 second limit makes a screen that never offers its close control fail a time check
        // instead of hanging the run; if closing is already possible the result is 0.
        float t = 0;
        while (!screen->CanClose() && t < 30) {
            Step();
            t += Harness::kDt;
        }
        return t;
    }
    // Shown banner effects of that name.
    int Banners(std::string_view name) {
        int n = 0;
        // The pool's list can hold entries whose node is gone or switched off, so being listed
        // does not make a banner shown.
        for (const PooledObject& p : Scene()->PooledObjects())
            if (engine::Node* node = p.sceneObject.Get(); node && node->ActiveSelf() && node->Name() == name)
                ++n;
        return n;
    }
    // The sprite name tells which way a cell faces: "0000" is the back, and once turned it is the
    // item id, such as "2700".
    static std::string SpriteOf(const UISlotGachaItem* cell) { return cell->m_sprIcon->spriteName; }
};

TEST_F(RewardRevealTest, OneItemShowsLargeAndAWeaponTurnsOverUnderItsBanner) {
    struct Case {
        int id;
        int64_t count;
        // Seconds from opening until the close control is offered.
        float closeAfter;
        // Null for an item that is revealed without a banner, which also skips the turning time
        // check.
        const char* banner;
    };
    const Case cases[] = {{1002, 2800, 1.15f, nullptr}, {kLegend, 1, 1.85f, "UISummonLegend"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Taken before the screen opens, so a sound started while it opens still counts in the
        // difference.
        const int takes = Plays("TakeItem00");
        UIPanelMainShopGetItems* screen = Open({{c.id, c.count}});
        EXPECT_FALSE(screen->IsMultiLayout());
        EXPECT_FALSE(screen->CanClose());
        // -1 stands for not turned yet, so the loop stores just the first frame that shows another
        // sprite than the back.
        float t = 0, turnedAt = -1;
        int banners = 0;
        while (!screen->CanClose() && t < 10) {
            if (t < 0.5f) H().PressBack();  // the back key does nothing during the reveal
            Step();
            t += Harness::kDt;
            if (turnedAt < 0 && SpriteOf(screen->m_slotSingle) != "0000") turnedAt = t;
            // Keeps the highest number seen in one frame, since the banner may be gone by the time
            // the loop ends.
            if (c.banner) banners = std::max(banners, Banners(c.banner));
        }
        // Both closing times lie beyond the half second of back presses, so a screen still shown
        // here has ignored them.
        EXPECT_TRUE(Shown(screen->GetNode()));
        EXPECT_NEAR(t, c.closeAfter, 0.05f);
        if (c.banner) {
            // A weapon turns over one second before closing is allowed: 1.85 - 1 = 0.85 s for the
            // legend. Time is read in whole frames, hence the tolerance.
            EXPECT_NEAR(turnedAt, c.closeAfter - 1, 0.05f);
        }
        EXPECT_EQ(Plays("TakeItem00"), takes + 1);
        EXPECT_EQ(SpriteOf(screen->m_slotSingle), std::to_string(c.id)) << "face up at the end";
        EXPECT_EQ(TextOf(screen->m_slotSingle->m_strCount), "x" + std::to_string(c.count));
        if (c.banner) {
            EXPECT_EQ(banners, 1);
            engine::Node* banner = screen->m_slotSingle->GetNode()->Find(c.banner);
            ASSERT_NE(banner, nullptr) << "under the single cell";
            // The single layout enlarges the banner to 1.3 in x, while z is flattened to 0.
            EXPECT_EQ(banner->LocalScale().x, 1.3f);
            EXPECT_EQ(banner->LocalScale().z, 0.0f);
        }
        EXPECT_TRUE(Tap(screen->m_objCloseTab));
        EXPECT_FALSE(Shown(screen->GetNode()));
        EXPECT_EQ(Banners("UISummonLegend"), 0) << "the banners go with the screen";
    }
}

TEST_F(RewardRevealTest, WeaponsTurnOverOneAfterAnotherAndOtherItemsShowAtOnce) {
    // The gold comes first, so the weapons sit in cells 1 to 3 and the legend is between the two
    // others, which lets its longer turn be measured apart.
    UIPanelMainShopGetItems* screen = Open({{1001, 500}, {kNormal, 3}, {kLegend, 1}, {kRare, 2}});
    ASSERT_TRUE(screen->IsMultiLayout());
    const std::vector<UISlotGachaItem*>& cells = screen->ShownCells();
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0]->GetNode()->Name(), "1001");
    EXPECT_EQ(cells[1]->GetNode()->Name(), "2100");
    EXPECT_EQ(SpriteOf(cells[0]), "1001") << "gold face up with its count";
    EXPECT_EQ(TextOf(cells[0]->m_strCount), "x500");
    EXPECT_EQ(SpriteOf(cells[1]), "0000") << "weapons face down";
    EXPECT_EQ(TextOf(cells[1]->m_strCount), "");

    // Record when each weapon turns over, which sounds play and the banners shown.
    std::vector<float> turned(4, -1);
    float t = 0;
    int banners = 0;
    // The reveal sounds are compared as differences, because the counts include plays from before
    // this point.
    const int s0 = Plays("Summon00"), s1 = Plays("Summon01");
    while (!screen->CanClose() && t < 10) {
        Step();
        t += Harness::kDt;
        // Cell 0 is the gold, face up from the start, so it has no turning time and its entry
        // stays -1.
        for (size_t i = 1; i < 4; ++i)
            if (turned[i] < 0 && SpriteOf(cells[i]) != "0000") turned[i] = t;
        // The three names are summed within one frame, so a highest value of 3 means that the
        // banners were up together at some moment.
        banners = std::max(banners,
                           Banners("UISummonNormal") + Banners("UISummonRare") + Banners("UISummonLegend"));
    }
    // Each gap is the difference of two times rounded to frames, so the margin is wider than for a
    // single time.
    EXPECT_NEAR(turned[2] - turned[1], 0.7f, 0.11f) << "the legend takes 0.7 s";
    EXPECT_NEAR(turned[3] - turned[2], 0.2f, 0.11f);
    EXPECT_EQ(Plays("Summon00") - s0, 2);
    EXPECT_EQ(Plays("Summon01") - s1, 1);
    EXPECT_EQ(banners, 3) << "one a weapon, none for the gold";
    EXPECT_EQ(SpriteOf(cells[1]), "2100");
    EXPECT_EQ(TextOf(cells[1]->m_strCount), "x3");
}

TEST_F(RewardRevealTest, FortyFiveItemsShowInPagesOfTwenty) {
    ShopItemList items;
    // Ids rise by one from 3000, so the first id on a page gives its offset: 3000, 3020 and 3040
    // for offsets 0, 20 and 40.
    for (int i = 0; i < 45; ++i) items.emplace_back(3000 + i, i + 1);
    UIPanelMainShopGetItems* screen = Open(items);
    std::vector<size_t> pages;
    std::vector<int> firstIds;
    for (int page = 0; page < 3; ++page) {
        // The wait has to come before the tap, since a page can be left only when its reveal has
        // ended.
        SecondsToClose(screen);
        pages.push_back(screen->ShownCells().size());
        firstIds.push_back(screen->ShownCells().front()->GetItemId());
        EXPECT_EQ(screen->ShownCells().size(), screen->PageItems().size());
        // The same control turns to the next page while items remain: after 20 and 40 items the
        // screen stays, after the last 5 it closes.
        ASSERT_TRUE(Tap(screen->m_objCloseTab));
        EXPECT_EQ(Shown(screen->GetNode()), page < 2) << "the last close closes";
    }
    EXPECT_EQ(pages, (std::vector<size_t>{20, 20, 5}));
    EXPECT_EQ(firstIds, (std::vector<int>{3000, 3020, 3040}));
}

TEST_F(RewardRevealTest, AnEmptyListStillEndsInACloseControl) {
    UIPanelMainShopGetItems* screen = Open({});
    // If the control never came, the helper would return about 30, so the limit of 2 also catches
    // an endless reveal.
    EXPECT_LT(SecondsToClose(screen), 2);
    EXPECT_TRUE(Tap(screen->m_objCloseTab));
    EXPECT_FALSE(Shown(screen->GetNode()));
}

TEST_F(RewardRevealTest, TheBoxHandsItsContentOverWhenItHasOpened) {
    auto* box = Scene()->GetPanel<UIPanelMainShopOpenBox>();
    ASSERT_NE(box, nullptr);
    const ShopItemList content{{1001, 1200}, {kNormal, 4}};
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kind);
        box->Show(kind, content);
        // Checks the four looks together, so a look left on from the previous kind is noticed as
        // well.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(box->m_obType[static_cast<size_t>(i)]->ActiveSelf(), i == kind);
        StepSeconds(UIPanelMainShopOpenBox::kOpenedAt - 0.1f);
        EXPECT_FALSE(Scene()->isPanelEnable<UIPanelMainShopGetItems>()) << "not before the box has opened";
        // The first wait ends 0.1 s before the opening event and this one 0.1 s after it, which
        // pins the hand-over to that moment.
        StepSeconds(0.2f);
        ASSERT_TRUE(Scene()->isPanelEnable<UIPanelMainShopGetItems>());
        EXPECT_FALSE(Shown(box->GetNode()));
        EXPECT_EQ(Received()->PageItems(), content);
        // Closes the received screen so that the next kind's check before the event does not find
        // it still enabled.
        Received()->OnOut(false);
    }
    // Closed another way before the event: nothing is shown.
    box->Show(1, content);
    StepSeconds(0.3f);
    box->OnOut(false);
    // Gives an event left over from the closed box time to fire, which would open the received
    // screen.
    StepSeconds(2);
    EXPECT_FALSE(Scene()->isPanelEnable<UIPanelMainShopGetItems>());
}

}  // namespace
}  // namespace tz::test
