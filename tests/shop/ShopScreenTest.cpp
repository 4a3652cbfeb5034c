// The shop tab through the real touch path: the free daily item and its stored claim, the daily weapons
// bought in the product pop-up, the gold packs, the refresh pop-up for gems and for a video, a weapon box
// bought for gems and opened, and the lock on the daily offers.
#include <gtest/gtest.h>

#include <string>

#include "ShopFixture.h"
#include "core/player/PlayerCounters.h"
#include "core/player/PlayerValues.h"
#include "core/tables/DailyQuestTable.h"
#include "core/tables/WeaponCatalog.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/LocalText.h"
#include "platform/widgets/Sprite.h"
#include "shop/AdvertManager.h"
#include "shop/UIPanelBuyPackage.h"
#include "shop/UIPanelMainShop.h"
#include "shop/UIPanelMainShopBuyBox.h"
#include "shop/UIPanelMainShopBuyProduct.h"
#include "shop/UIPanelMainShopContent.h"
#include "shop/UIPanelMainShopGetItems.h"
#include "shop/UIPanelMainShopOpenBox.h"
#include "shop/UIPanelMainShopRefresh.h"
#include "frame/ToggleButton.h"
#include "frame/UIPanelMainFore.h"

namespace tz::test {
namespace {

// The same ids name an item and the currency of a price, so an offer can hold either in both
// places.
constexpr int kGold = 1001, kGems = 1002;

class ShopScreenTest : public ShopFixture {
  protected:
    void SetUp() override {
        ShopFixture::SetUp();
        // Stage 6 is the first at which the daily offers are unlocked, so the tests start with
        // them open; a test of the lock sets its own stage.
        PlayerCounters::SetStageProgress(6);
    }
    UIPanelMainShop* OpenShop() {
        UIPanelMainFore* fore = UIPanelMainFore::get();
        // Without the front bar there is no tab to press; callers check the result for null before
        // they use it.
        if (!fore) return nullptr;
        // From another tab, so the press switches.
        if (fore->m_currentTab == 3) Tap(fore->m_tabs[1]->GetNode());
        // When the shop is already open, the detour over tab 1 makes this press a real switch, so
        // values changed since the last visit can show.
        Tap(fore->m_tabs[3]->GetNode());
        Step();
        return Screen<UIPanelMainShop>();
    }
    static int QuestProgress(int id) {
        // Progress is stored by slot, so the quest id has to be turned into its index first.
        return PlayerCounters::questProgress.GetAt(DailyQuestTable::SlotOf(id));
    }
    static int StoredBought(const std::string& key) {
        // The reader fills all five values through references; the others are needed for the call
        // and then dropped.
        int id = 0, amount = 0, currency = 0, price = 0, bought = 0;
        PlayerValues::ReadShopOffer(key, id, amount, currency, price, bought);
        return bought;
    }
    // Read from the stored data instead of the counters, so a reward that was never written to the
    // store does not pass.
    static int64_t StoredGold() { return SaveDataManager::GetInstance().LoadLong("A0"); }
    static int64_t StoredGems() { return SaveDataManager::GetInstance().LoadLong("A1"); }
};

TEST_F(ShopScreenTest, TheFreeGoldGetsTheBonusOnceAndTheClaimSurvivesARestart) {
    PlayerCounters::potentialLevels.SetAt(3, 10);  // 5503 raises gold rewards
    // The expected amount comes from the game's own bonus function, so the test does not depend on
    // the size of the bonus; the next check makes sure that it differs from the plain 30.
    const int64_t withBonus = PlayerValues::ApplyGoldBonus(30);
    ASSERT_GT(withBonus, 30) << "the potential gives a gold bonus";
    // Currency, price and bought mark are 0, which makes it a free offer not yet claimed. It is
    // written before the shop opens so that the cell shows it.
    PlayerValues::WriteShopOffer("U01", kGold, 30, 0, 0, 0);
    UIPanelMainShop* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    UIPanelMainShopContent* free = shop->m_contentDailyFree;
    EXPECT_EQ(TextOf(free->m_strName), widgets::LocalText::GetText("FreeGold"));
    EXPECT_EQ(TextOf(free->m_strCount), "x30") << "the label shows the amount before the bonus";
    EXPECT_FALSE(Shown(free->m_soldout));

    // Quest 1307 counts shop purchases; the count before the tap is kept because the check is for
    // one step more.
    const int quests = QuestProgress(1307);
    ASSERT_TRUE(Tap(free->GetNode()));
    EXPECT_EQ(PlayerCounters::GetGold(), withBonus);
    EXPECT_EQ(StoredGold(), withBonus);
    EXPECT_EQ(QuestProgress(1307), quests + 1);
    EXPECT_EQ(StoredBought("U01"), 1);
    EXPECT_TRUE(Shown(free->m_soldout));
    // The sold cell still takes the touch, so the unchanged gold shows that the claim itself is
    // refused.
    ASSERT_TRUE(Tap(free->GetNode()));
    EXPECT_EQ(PlayerCounters::GetGold(), withBonus) << "a second claim does nothing";

    RestartGame();
    // The screen and cell pointers from before the restart belong to the earlier run, so the shop
    // is opened and looked up again.
    shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(PlayerCounters::GetGold(), withBonus);
    EXPECT_TRUE(Shown(shop->m_contentDailyFree->m_soldout));
    // Claims once more in the new run, where the refusal can rest only on what was stored.
    ASSERT_TRUE(Tap(shop->m_contentDailyFree->GetNode()));
    EXPECT_EQ(PlayerCounters::GetGold(), withBonus);
}

TEST_F(ShopScreenTest, FreeGemsStopAtTheCapWithoutABonus) {
    PlayerCounters::potentialLevels.SetAt(3, 10);
    // 19990 + 25 would be 20015; the cap keeps 20000, so the claim goes through and 15 gems are
    // lost.
    PlayerCounters::SetGems(19990);
    PlayerValues::WriteShopOffer("U01", kGems, 25, 0, 0, 0);
    UIPanelMainShop* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(TextOf(shop->m_contentDailyFree->m_strName), widgets::LocalText::GetText("FreeGem"));
    ASSERT_TRUE(Tap(shop->m_contentDailyFree->GetNode()));
    EXPECT_EQ(PlayerCounters::GetGems(), 20000);
    EXPECT_EQ(StoredGems(), 20000);
}

TEST_F(ShopScreenTest, ADailyWeaponIsBoughtWithItsCurrencyInThePopup) {
    struct Case {
        int slot;
        int currency;
        int price;
        const char* priceText;
    };
    // The price label starts with "#a" for gold and "#b" for gems, followed by the amount.
    const Case cases[] = {{2, kGold, 300, "#a 300"}, {3, kGems, 40, "#b 40"}};
    PlayerCounters::SetGold(1000);
    PlayerCounters::SetGems(100);
    const int weapon = 2110;
    const WeaponInfo* info = WeaponCatalog::Instance().GetWeaponInfo(weapon);
    ASSERT_NE(info, nullptr);
    // Both offers are stored before the shop is opened, so one visit serves the two rounds.
    for (const Case& c : cases)
        PlayerValues::WriteShopOffer("U0" + std::to_string(c.slot), weapon, 12, c.currency, c.price, 0);
    UIPanelMainShop* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        // Slot 1 is the free item in its own cell, so slots 2 and 3 are at index 0 and 1 here.
        UIPanelMainShopContent* cell = shop->m_contentDailyItems[static_cast<size_t>(c.slot - 2)];
        EXPECT_EQ(TextOf(cell->m_strPrice), c.priceText);
        EXPECT_EQ(TextOf(cell->m_strName), widgets::LocalText::GetText("WeaponName2110"));
        // Balances and counts are read anew in each round, since the first purchase has changed
        // them by the time the second starts.
        const int64_t gold = PlayerCounters::GetGold();
        const int gems = PlayerCounters::GetGems();
        const int pieces = PlayerCounters::weaponPieces.GetAt(info->index);
        const int quests = QuestProgress(1307);
        ASSERT_TRUE(Tap(cell->GetNode()));
        // Looked up after the tap and checked for null, since the pop-up need not exist before
        // something opens it.
        auto* popup = Screen<UIPanelMainShopBuyProduct>();
        ASSERT_TRUE(popup && Shown(popup->GetNode()));
        const bool byGold = c.currency == kGold;
        // One pop-up serves both currencies and shows just the button that fits the offer, so the
        // second round also proves that it switches over.
        EXPECT_EQ(Shown(popup->m_btnBuyGold), byGold);
        EXPECT_EQ(Shown(popup->m_btnBuyGem), !byGold);
        EXPECT_EQ(TextOf(byGold ? popup->m_strPriceOfGold : popup->m_strPriceOfGem), c.priceText);
        EXPECT_EQ(TextOf(popup->m_strCountOfItem), "x12");
        EXPECT_EQ(TextOf(popup->m_strRare),
                  widgets::LocalText::GetText("GRare" + std::to_string(info->GetGrade())));
        ASSERT_TRUE(Tap(byGold ? popup->m_btnBuyGold : popup->m_btnBuyGem));
        EXPECT_FALSE(Shown(popup->GetNode()));
        // Only the offer's own currency may fall: gold goes from 1000 to 700 in the first round
        // and stays there, gems go from 100 to 60 in the second.
        EXPECT_EQ(PlayerCounters::GetGold(), gold - (byGold ? c.price : 0));
        EXPECT_EQ(PlayerCounters::GetGems(), gems - (byGold ? 0 : c.price));
        EXPECT_EQ(PlayerCounters::weaponPieces.GetAt(info->index), pieces + 12);
        EXPECT_EQ(QuestProgress(1307), quests + 1);
        EXPECT_TRUE(Shown(cell->m_soldout));
        EXPECT_EQ(StoredBought("U0" + std::to_string(c.slot)), 1);
        // The sold mark does not block the touch; the cell takes the tap and has to refuse it
        // itself.
        ASSERT_TRUE(Tap(cell->GetNode()));
        EXPECT_FALSE(Shown(popup->GetNode())) << "a sold cell opens nothing";
    }
}

TEST_F(ShopScreenTest, AGoldPackTakesGemsAndAClickWithoutEnoughDoesNothing) {
    // Exactly the price of the third pack, so the purchase must work at equality and leaves
    // nothing for the next one.
    PlayerCounters::SetGems(4500);
    UIPanelMainShop* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->m_contentBuyGold.size(), 3u);
    EXPECT_EQ(TextOf(shop->m_contentBuyGold[2]->m_strPrice), "#b 4500");
    const int quests = QuestProgress(1307);
    // The sound is checked as one play more, whatever was played while the shop opened.
    const int coins = Plays("Coin00");
    ASSERT_TRUE(Tap(shop->m_contentBuyGold[2]->GetNode()));
    auto* popup = Screen<UIPanelMainShopBuyProduct>();
    ASSERT_TRUE(popup && Shown(popup->GetNode()));
    EXPECT_EQ(popup->m_sprIconOfShopGold->spriteName, "Shop_Gold2");
    EXPECT_EQ(TextOf(popup->m_strTitle), widgets::LocalText::GetText("ShopName33"));
    EXPECT_FALSE(Shown(popup->m_btnBuyGold));
    ASSERT_TRUE(Tap(popup->m_btnBuyGem));
    EXPECT_EQ(PlayerCounters::GetGold(), 100000);
    EXPECT_EQ(PlayerCounters::GetGems(), 0);
    EXPECT_EQ(Plays("Coin00"), coins + 1);
    EXPECT_EQ(QuestProgress(1307), quests + 1);

    // The pop-up opens even with 0 gems; the shortage shows in its button and not in the cell.
    ASSERT_TRUE(Tap(shop->m_contentBuyGold[0]->GetNode()));
    EXPECT_FALSE(GameDefine::Define::isButtonEnable(popup->m_btnBuyGem));
    ASSERT_TRUE(Tap(popup->m_btnBuyGem)) << "a disabled button still takes the click";
    // The click did reach the button, so it is the purchase that checks the gems again: no gold is
    // added and the pop-up stays open.
    EXPECT_EQ(PlayerCounters::GetGold(), 100000);
    EXPECT_TRUE(Shown(popup->GetNode()));
}

TEST_F(ShopScreenTest, RefreshesCostFiftyAHundredAndTwoHundredGemsThenStop) {
    // Far more than the three refreshes cost together (50 + 100 + 200 = 350), so the fourth is
    // stopped by the count and not by a lack of gems.
    PlayerCounters::SetGems(1000);
    // Marked as bought, so the shop starts with the sold mark on and a refresh can be seen to
    // remove it.
    PlayerValues::WriteShopOffer("U01", kGold, 30, 0, 0, 1);
    UIPanelMainShop* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(Shown(shop->m_contentDailyFree->m_soldout));
    int paid = 0;
    // The 0 stands for the fourth attempt, which is expected to charge nothing.
    for (int cost : {50, 100, 200, 0}) {
        SCOPED_TRACE(cost);
        ASSERT_TRUE(Tap(shop->m_btnRefreshDailyItem));
        auto* popup = Screen<UIPanelMainShopRefresh>();
        ASSERT_TRUE(popup && Shown(popup->GetNode()));
        // Read before the tap that raises it, so the label runs from 3/3 down to 0/3 over the four
        // rounds.
        const int made = PlayerCounters::shopRefreshCounts.GetAt(0);
        EXPECT_EQ(TextOf(popup->m_strRemainCount[0]),
                  widgets::LocalText::GetText("RemainCount") + " " + std::to_string(3 - made) + "/3");
        // With no refresh left the label keeps the last price, 200, although nothing is charged.
        EXPECT_EQ(TextOf(popup->m_strCostOfGem), "#b " + std::to_string(cost ? cost : 200));
        ASSERT_TRUE(Tap(popup->m_btnRefreshOfGem));
        paid += cost;
        // The balance goes 950, 850, 650 and then stays at 650.
        EXPECT_EQ(PlayerCounters::GetGems(), 1000 - paid);
        EXPECT_EQ(Shown(popup->GetNode()), cost == 0) << "a refresh closes the pop-up";
        if (cost) {
            EXPECT_FALSE(Shown(shop->m_contentDailyFree->m_soldout)) << "the free item is offered again";
        }
        // The refused attempt leaves the pop-up open, so it is closed by hand.
        if (cost == 0) popup->OnOut(false);
    }
    EXPECT_EQ(PlayerCounters::shopRefreshCounts.GetAt(0), 3);
}

TEST_F(ShopScreenTest, AVideoRefreshesTheOffersAndAFailedOneOnlySaysWhy) {
    services::LocalAdvertsOptions options;
    options.playSeconds = 5;
    // The local adverts are installed before the manager is created, so that the manager starts on
    // them; the two seconds after that give it time to get ready.
    services::Get().SetAdverts(std::make_unique<services::LocalAdverts>(options));
    Scene()->CreateGameObject(FrameLink::kAdvertManagerPrefab, nullptr);
    StepSeconds(2);
    // Stored as bought, so finding 0 there afterwards shows that the refresh wrote a new offer.
    PlayerValues::WriteShopOffer("U02", 2100, 12, kGold, 300, 1);
    UIPanelMainShop* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(Tap(shop->m_btnRefreshDailyItem));
    auto* popup = Screen<UIPanelMainShopRefresh>();
    ASSERT_TRUE(Tap(popup->m_btnRefreshOfVideo));
    EXPECT_TRUE(GameDefine::Define::isPause) << "paused for the video";
    // The video runs 5 seconds, so the 10 second limit leaves room; the pop-up closing by itself
    // is the sign that the reward arrived.
    ASSERT_TRUE(StepUntil([&] { return !Shown(popup->GetNode()); }, 10));
    EXPECT_EQ(PlayerCounters::shopRefreshCounts.GetAt(1), 1);
    EXPECT_EQ(StoredBought("U02"), 0);
    EXPECT_FALSE(GameDefine::Define::isPause);

    // Changes the adverts in use instead of installing new ones, so the manager keeps the object
    // it started with. The cast to a reference throws if other adverts are installed.
    dynamic_cast<services::LocalAdverts&>(services::Get().Adverts()).Options().rewardOnCompletion = false;
    dynamic_cast<services::LocalAdverts&>(services::Get().Adverts()).Options().playSeconds = 8;
    ASSERT_TRUE(Tap(shop->m_btnRefreshDailyItem));
    StepSeconds(1);
    ASSERT_TRUE(Tap(popup->m_btnRefreshOfVideo));
    // With 8 seconds of play and no reward the wait is for the message box; the limit of 12 covers
    // the whole video.
    ASSERT_TRUE(StepUntil([&] { return !ShownNotice().empty(); }, 12));
    EXPECT_EQ(ShownNotice(), widgets::LocalText::GetText("eErrorCode_NotEndedVideo"));
    // The count still holds the one refresh from the rewarded video, and the pause must end after
    // a failed one too.
    EXPECT_EQ(PlayerCounters::shopRefreshCounts.GetAt(1), 1) << "no refresh counted";
    EXPECT_FALSE(GameDefine::Define::isPause);
}

TEST_F(ShopScreenTest, AWeaponBoxBoughtForGemsOpensOnTheBoxScreen) {
    // Exactly the price of the box, to test that equality is enough.
    PlayerCounters::SetGems(250);
    UIPanelMainShop* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(TextOf(shop->m_contentWeaponSummon[0]->m_strPrice), "#b 250");
    ASSERT_TRUE(Tap(shop->m_contentWeaponSummon[0]->GetNode()));
    auto* popup = Screen<UIPanelMainShopBuyBox>();
    ASSERT_TRUE(popup && Shown(popup->GetNode()));
    EXPECT_TRUE(Shown(popup->m_objType[0]));
    EXPECT_FALSE(Shown(popup->m_objType[1]));
    EXPECT_TRUE(GameDefine::Define::isButtonEnable(popup->m_btnBuyBoxes[0])) << "gems exactly the price";
    // The expected count is taken from the table row for box 0 at the player's current summon
    // level, so the check follows the table's data.
    const auto& row = WeaponSummonTables::GetInstance().GetSummonRow(0, PlayerCounters::GetSummonLevel());
    EXPECT_EQ(TextOf(popup->m_strCount01[1]), "x " + std::to_string(row.GetBox01()));
    ASSERT_TRUE(Tap(popup->m_btnBuyBoxes[0]));
    EXPECT_EQ(PlayerCounters::GetGems(), 0);
    EXPECT_EQ(StoredGems(), 0);
    auto* box = Screen<UIPanelMainShopOpenBox>();
    ASSERT_TRUE(box && Shown(box->GetNode()));
    EXPECT_TRUE(Shown(box->m_obType[1])) << "shop box kind 0 is look 1";
    // A copy taken before the box has opened, to compare with what the received screen shows
    // later.
    const ShopItemList drawn = box->BoxRewards();
    ASSERT_FALSE(drawn.empty());
    // The draw puts gold ahead of the weapons, so the order of the list matters as well as its
    // content.
    EXPECT_EQ(drawn.front().first, kGold);
    ASSERT_TRUE(StepUntil([&] { return Scene()->isPanelEnable<UIPanelMainShopGetItems>(); }, 3));
    // The same list in the same order: the content is fixed when the box is bought and not drawn
    // again on opening.
    EXPECT_EQ(Screen<UIPanelMainShopGetItems>()->PageItems(), drawn);
}

TEST_F(ShopScreenTest, TheDailyOffersStayLockedBeforeStageSix) {
    // The two sides of the limit: 5 is the last locked stage and 6 the first open one.
    for (int stage : {5, 6}) {
        SCOPED_TRACE(stage);
        PlayerCounters::SetStageProgress(stage);
        PlayerValues::WriteShopOffer("U02", 2100, 12, kGold, 0, 0);
        UIPanelMainShop* shop = OpenShop();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(Shown(shop->m_lockDailyProduct), stage < 6);
        // The tap counts as taken in both rounds, so its result does not tell which node got it;
        // the pop-up does.
        ASSERT_TRUE(Tap(shop->m_contentDailyItems[0]->GetNode()));
        auto* popup = Scene()->FindPanel("PanelMainShopBuyProduct");
        // In the locked round the pop-up may not exist at all, and a null panel counts as not
        // shown.
        EXPECT_EQ(popup && Shown(popup->GetNode()), stage >= 6) << "the lock takes the touch";
        if (popup) popup->OnOut(false);
    }
}

TEST_F(ShopScreenTest, ThePackageMarksFollowTheFlagsAndTheStage) {
    struct Case {
        int stage;
        // The two flags are stored at index 0 and 1 of the package purchases; in the cases 0 means
        // not bought and 100 bought.
        int small, large;
        bool soldOut, locked;
    };
    // The first two cases are the stage limit: locked at 20, open at 21. The last two stay at
    // stage 9, where the small flag sells out the epic package and leaves the legend locked, while
    // the large flag lifts that lock despite the low stage.
    const Case cases[] = {{20, 0, 0, false, true},
                          {21, 0, 0, false, false},
                          {9, 100, 0, true, true},
                          {9, 0, 100, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " flags " << c.small << "/" << c.large);
        PlayerCounters::SetStageProgress(c.stage);
        PlayerCounters::packagePurchases.SetAt(0, c.small);
        PlayerCounters::packagePurchases.SetAt(1, c.large);
        auto* screen = Scene()->GetPanel<UIPanelBuyPackage>();
        ASSERT_NE(screen, nullptr);
        // Called after the stage and flags are set, because the marks are checked at once without
        // a frame in between.
        screen->Show();
        EXPECT_EQ(Shown(screen->m_soldoutPackageEpic), c.soldOut);
        EXPECT_EQ(Shown(screen->m_lockedPackageLegend), c.locked);
        // Closed after each case so that the next one goes through a full Show again.
        screen->OnOut(false);
    }
}

}  // namespace
}  // namespace tz::test
