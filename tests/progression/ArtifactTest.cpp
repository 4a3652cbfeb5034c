// The artifact tab and its cells: the first single summon and its reveal, a ten-summon counted by id, the
// reveal's pages, obtaining, copy upgrades to the maximum with the surplus saved as essence at once and
// shown 0.8 s later, the essence upgrade, and essence instead of copies for an artifact at its maximum.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "GrowthFixture.h"
#include "core/tables/ArtifactTable.h"
#include "core/tables/BalanceFormulas.h"
#include "core/tables/TableText.h"
#include "platform/engine/Config.h"
#include "platform/engine/Crypto.h"
#include "platform/engine/Random.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "progression/UIPanelMainPotential.h"
#include "progression/UIPanelMainPotentialContent.h"
#include "progression/UIPanelMainPotentialSummon.h"
#include "progression/UISlotWeapon.h"

namespace tz::test {
namespace {

// The reveal of a single result: the wait, the grade effect, and the second before the close tab.
constexpr float kSingleRevealSeconds = 0.15f + 0.7f + 1.0f + 0.1f;

// Holds the steps the tests share. Each test sets the static PlayerCounters before EnterLobby,
// opens the tab with OpenArtifacts, then checks three places: the counters, the stored values and
// the widgets of the cells or the reveal.
class ArtifactTest : public GrowthFixture {
  protected:
    void SetUp() override {
        GrowthFixture::SetUp();
        // tabIndex is static, so a tab chosen by an earlier test in the same process would
        // otherwise still be selected here.
        UIPanelMainPotential::tabIndex = 0;
        // A fixed seed repeats the same draws on each run; the ten-summon test relies on this,
        // since it needs at least two different artifacts among its ten results.
        engine::Random::Gameplay().Seed(23);
        PlayerCounters::SetStageProgress(21);
    }
    // Needs the lobby to be entered already. A screen that is not found comes back as null, which
    // is why callers assert the result before using it.
    UIPanelMainPotential* OpenArtifacts() {
        EXPECT_TRUE(PressTab(2));
        auto* screen = Screen<UIPanelMainPotential>("PanelMainPotential");
        if (screen) {
            EXPECT_TRUE(Click(screen->GetTabButtonOfArtifact()));
        }
        return screen;
    }
    UIPanelMainPotentialSummon* Reveal() {
        return Screen<UIPanelMainPotentialSummon>("PanelMainPotentialSummon");
    }
    static int Level(int index) { return PlayerCounters::artifactLevels.GetAt(index); }
    static int Copies(int index) { return PlayerCounters::artifactCopies.GetAt(index); }
    static int Essence() { return PlayerCounters::GetArtifactEssence(); }
    // The artifact table read from `rows` (the table's XML rows) in place of the shipped one.
    void UseArtifactTable(const std::string& rows) {
        // mkdtemp writes the chosen name over the X characters in place, so the path has to be a
        // mutable string.
        std::string folder = (std::filesystem::temp_directory_path() / "tz-artifacts-XXXXXX").string();
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        std::filesystem::create_directories(std::filesystem::path(folder) / "Data");
        const engine::Config& config = engine::Config::Global();
        // The rows are encrypted with the configured table key and then Base64 encoded, so that
        // the table is loaded through its ordinary path and not through a test-only one.
        const auto cipher = engine::AesCbcEncrypt("<NewDataSet>" + rows + "</NewDataSet>",
                                                  config.Get("tableKeyText"), config.Get("tableInitVector"));
        ASSERT_TRUE(cipher);
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete before the table is read from it.
        std::ofstream(std::filesystem::path(folder) / "Data" / "ArtifactTable.txt", std::ios::binary)
            << engine::Base64Encode(*cipher);
        const std::string shipped = World().GetResources().Root();
        World().GetResources().SetRoot(folder);
        // Drops the loaded table so that the next GetInstance builds a new one. The root must
        // already point at the temporary folder by then.
        TableInstance<ArtifactTable>::Reset();
        // This call is what loads the new table, so it has to run before the root is restored and
        // the folder deleted. The count is kept and asserted last, because a failing ASSERT
        // returns at once and would skip that cleanup.
        const size_t count = ArtifactTable::GetInstance().Rows().size();
        World().GetResources().SetRoot(shipped);
        std::filesystem::remove_all(folder);
        ASSERT_GT(count, 0u);
    }
    static const ArtifactRow& Row(int index) {
        return ArtifactTable::GetInstance().Rows()[static_cast<size_t>(index)];
    }
};

// A draw into the share the weights leave free is drawn again, so ten summons give ten artifacts; a table
// that yields no artifact at all takes no pieces.
TEST_F(ArtifactTest, EmptyDrawsAreDrawnAgainAndPiecesGoOnlyForRealDraws) {
    const std::string row =
        "<Table1><Id>5600</Id><index>0</index><rare>1</rare><maxLv>5</maxLv><probability>{}</probability>"
        "<point1>1,0,0</point1></Table1>";
    for (const char* weight : {"10", "0"}) {
        SCOPED_TRACE(weight);
        // The weight is filled in at run time, and fmt checks format strings at compile time
        // unless they are wrapped in fmt::runtime.
        UseArtifactTable(fmt::format(fmt::runtime(row), weight));
        // Level 1 keeps the first-artifact rule out of the way, and being below the row's maximum
        // of 5 it lets results stay copies instead of turning into essence.
        PlayerCounters::artifactLevels.SetAt(0, 1);
        PlayerCounters::artifactCopies.SetAt(0, 0);
        PlayerCounters::SetArtifactPieces(300);
        EnterLobby();
        UIPanelMainPotential* screen = OpenArtifacts();
        ASSERT_NE(screen, nullptr);
        screen->OnClickSummonArtifact10(screen->m_btnArtifactSummonx10);
        // Weight 10 gives 10 copies, takes all 300 pieces and opens the reveal. Weight 0 gives no
        // copies, leaves the 300 pieces and opens nothing.
        const bool drawable = std::string(weight) != "0";
        EXPECT_EQ(Copies(0), drawable ? 10 : 0);
        EXPECT_EQ(PlayerCounters::GetArtifactPieces(), drawable ? 0 : 300);
        EXPECT_EQ(GameBasic::Instance()->isPanelEnable("PanelMainPotentialSummon"), drawable);
        // Closed before the second pass, whose check that no reveal opened would otherwise see the
        // one from the first.
        GameBasic::Instance()->ClosePanel("PanelMainPotentialSummon");
    }
}

TEST_F(ArtifactTest, TheFirstSingleSummonYieldsTheFirstArtifactWhichIsThenObtained) {
    // 30 pieces pay for exactly one single summon and fall short of the 300 for ten, so only the
    // first of the two buttons may be enabled.
    PlayerCounters::SetArtifactPieces(30);
    EnterLobby();
    UIPanelMainPotential* screen = OpenArtifacts();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->artifactCells.size(), ArtifactTable::GetInstance().Rows().size());
    EXPECT_TRUE(GameDefine::Define::isButtonEnable(screen->m_btnArtifactSummonx01));
    EXPECT_FALSE(GameDefine::Define::isButtonEnable(screen->m_btnArtifactSummonx10));
    H().StepSeconds(0.6f);
    EXPECT_TRUE(Shown(screen->m_noticArtifact)) << "30 pieces wait to be summoned";
    UIPanelMainPotentialContent* first = screen->GetArtifactContent(0);
    EXPECT_TRUE(Shown(first->m_btnNotHas));
    // No copy is held out of the one needed to obtain the artifact.
    EXPECT_EQ(TextOf(first->m_strCount), "0/1");
    EXPECT_EQ(first->m_portrait->color, BalanceFormulas::colorGray);

    ASSERT_TRUE(Click(screen->m_btnArtifactSummonx01));
    EXPECT_EQ(PlayerCounters::GetArtifactPieces(), 0);
    EXPECT_EQ(Copies(0), 1);
    // The stored piece count must already be 0 right after the click, before the reveal has
    // played.
    EXPECT_EQ(StoredInt("A4"), 0);
    EXPECT_EQ(PlayerCounters::missionProgress.GetAt(14), 1);
    UIPanelMainPotentialSummon* reveal = Reveal();
    ASSERT_NE(reveal, nullptr);
    EXPECT_TRUE(Shown(reveal->m_objType[0]));
    EXPECT_FALSE(Shown(reveal->m_objCloseTab));
    // Until the wait has passed the slot shows a placeholder sprite, so the result is not given
    // away; afterwards it shows the sprite named by the artifact's id, 5600.
    EXPECT_EQ(reveal->m_slotSingle->m_portrait->spriteName, "0000");
    // Neither the close control nor the back key ends the reveal.
    reveal->onClickExit(nullptr);
    EXPECT_TRUE(Shown(reveal->GetNode()));
    // The steps add up to 0.15 + 0.7 + 1.0 = 1.85 s, and the extra 0.1 s carries the clock past
    // the moment the close tab appears.
    H().StepSeconds(kSingleRevealSeconds);
    EXPECT_EQ(reveal->m_slotSingle->m_portrait->spriteName, "5600");
    EXPECT_EQ(TextOf(reveal->m_slotSingle->m_strLv), "x1");
    ASSERT_TRUE(Shown(reveal->m_objCloseTab));
    ASSERT_TRUE(Click(reveal->m_objCloseTab));
    EXPECT_FALSE(Shown(reveal->GetNode()));

    EXPECT_TRUE(Shown(first->m_btnObtain));
    EXPECT_FLOAT_EQ(first->m_progressCount->FillAmount(), 1.0f);
    // Obtaining spends the one copy: copies go from 1 to 0 and the level from 0 to 1. The cell
    // pointer taken before the summon is still used, so the cell must refresh in place.
    ASSERT_TRUE(Click(first->m_btnObtain));
    EXPECT_EQ(Level(0), 1);
    EXPECT_EQ(Copies(0), 0);
    EXPECT_FALSE(Shown(first->m_btnObtain));
    EXPECT_EQ(first->m_portrait->color, BalanceFormulas::colorWhite);
}

TEST_F(ArtifactTest, TenSummonsAreCountedByIdAndALongRevealTurnsPages) {
    PlayerCounters::artifactLevels.SetAt(0, 1);  // no first-artifact rule
    PlayerCounters::SetArtifactPieces(300);
    EnterLobby();
    UIPanelMainPotential* screen = OpenArtifacts();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(Click(screen->m_btnArtifactSummonx10));
    int copies = 0;
    for (size_t i = 0; i < ArtifactTable::GetInstance().Rows().size(); ++i)
        copies += Copies(static_cast<int>(i));
    EXPECT_EQ(copies, 10);
    EXPECT_EQ(PlayerCounters::missionProgress.GetAt(14), 10);
    UIPanelMainPotentialSummon* reveal = Reveal();
    ASSERT_NE(reveal, nullptr);
    H().StepSeconds(0.2f);
    // entries counts the different artifacts drawn and counted adds up the amounts on the slots.
    // Ten draws spread over four artifacts, for example, must give four slots whose amounts total
    // ten.
    int entries = 0, counted = 0;
    for (size_t i = 0; i < ArtifactTable::GetInstance().Rows().size(); ++i)
        if (Copies(static_cast<int>(i)) > 0) ++entries;
    for (UISlotWeapon* slot : reveal->shownSlots) counted += slot->itemCount();
    // With a single entry the check of the layout for several results, m_objType[1], would have no
    // basis; the single summon shows m_objType[0] instead.
    ASSERT_GE(entries, 2);
    EXPECT_TRUE(Shown(reveal->m_objType[1]));
    EXPECT_EQ(reveal->shownSlots.size(), static_cast<size_t>(entries));
    EXPECT_EQ(counted, 10);
    GameBasic::Instance()->ClosePanel("PanelMainPotentialSummon");

    // 25 results: a page of 20, then one of 5, then closed.
    std::vector<std::pair<int, int>> many;
    // The index wraps after 23 rows, so the first two ids appear twice. The screen must still show
    // 20 + 5 slots: it does not merge equal ids itself, as merging would leave 23 entries and a
    // second page of 3.
    for (int i = 0; i < 25; ++i)
        many.emplace_back(ArtifactTable::GetInstance().Rows()[static_cast<size_t>(i % 23)].Id, 1);
    reveal->ShowWithProducts(many);
    // Allows 0.7 s for each of the 20 slots plus 1.5 s for the close tab, 15.5 s in all; the
    // second page of 5 needs 5.0 s.
    H().StepSeconds(20 * 0.7f + 1.5f);
    EXPECT_EQ(reveal->shownSlots.size(), 20u);
    ASSERT_TRUE(Shown(reveal->m_objCloseTab));
    // While results remain, leaving turns the page and keeps the screen open. Only the same call
    // on the last page closes it.
    reveal->onClickExit(reveal->m_objCloseTab);
    EXPECT_TRUE(Shown(reveal->GetNode()));
    H().StepSeconds(5 * 0.7f + 1.5f);
    EXPECT_EQ(reveal->shownSlots.size(), 5u);
    reveal->onClickExit(reveal->m_objCloseTab);
    EXPECT_FALSE(Shown(reveal->GetNode()));
}

TEST_F(ArtifactTest, ACopyUpgradeToTheMaximumSavesTheSurplusAsEssenceAndShowsItLater) {
    const ArtifactRow& row = Row(0);
    // One level below the maximum, so a single upgrade reaches it; for a maximum of 5 this is 4.
    const int last = row.GetMaxLevel() - 1;
    const int need = BalanceFormulas::GetArtifactPiecesNeeded(last);
    PlayerCounters::artifactLevels.SetAt(0, last);
    // The upgrade uses up need copies, and the 5 left over have no further level to go to, so they
    // become 5 times the essence value of the artifact's grade.
    PlayerCounters::artifactCopies.SetAt(0, need + 5);
    EnterLobby();
    UIPanelMainPotential* screen = OpenArtifacts();
    ASSERT_NE(screen, nullptr);
    UIPanelMainPotentialContent* cell = screen->GetArtifactContent(0);
    EXPECT_TRUE(Shown(cell->m_arrow));
    ASSERT_TRUE(GameDefine::Define::isButtonEnable(cell->m_btnUpgrade));
    ASSERT_TRUE(Click(cell->m_btnUpgrade));
    const int essence = 5 * BalanceFormulas::GetArtifactEssenceValue(row.GetRare());
    ASSERT_GT(essence, 0);
    EXPECT_EQ(Level(0), row.GetMaxLevel());
    EXPECT_EQ(Copies(0), 0);
    EXPECT_EQ(Essence(), essence);
    EXPECT_EQ(StoredInt("A5"), essence) << "saved with the level, not after the delay";
    EXPECT_EQ(Plays("Upgrade00"), 1);
    // The essence is already counted and stored, but the received items must not have been shown
    // yet.
    EXPECT_TRUE(link.received.empty());
    // Steps just past the 0.8 s delay, after which exactly one list arrives, holding the essence
    // under item 1008.
    H().StepSeconds(0.9f);
    ASSERT_EQ(link.received.size(), 1u);
    EXPECT_EQ(link.received[0], (std::map<int, int64_t>{{1008, essence}}));
    EXPECT_EQ(TextOf(cell->m_strCount), "MAX");
    EXPECT_FLOAT_EQ(cell->m_progressCount->FillAmount(), 0.0f);
    EXPECT_FALSE(Shown(cell->m_arrow));
    EXPECT_FALSE(Shown(cell->m_btnUpgrade));
}

TEST_F(ArtifactTest, EssenceStandsInForMissingCopiesAndAnArtifactAtItsMaximumGivesEssence) {
    // Level 3 needs 4 copies; one is missing.
    PlayerCounters::artifactLevels.SetAt(1, 3);
    PlayerCounters::artifactCopies.SetAt(1, 3);
    // The essence value of one copy is also the price of one missing copy, so this balance covers
    // the gap of 4 - 3 = 1 exactly and must end at 0.
    const int price = BalanceFormulas::GetArtifactEssenceValue(Row(1).GetRare());
    PlayerCounters::SetArtifactEssence(price);
    EnterLobby();
    UIPanelMainPotential* screen = OpenArtifacts();
    ASSERT_NE(screen, nullptr);
    UIPanelMainPotentialContent* cell = screen->GetArtifactContent(1);
    // With 3 of 4 copies the plain upgrade is hidden and the essence upgrade takes its place.
    EXPECT_FALSE(Shown(cell->m_btnUpgrade));
    ASSERT_TRUE(Shown(cell->m_btnUpgradeOfEssence));
    EXPECT_EQ(TextOf(cell->m_strCountOfEssence), "#f " + std::to_string(price));
    ASSERT_TRUE(Click(cell->m_btnUpgradeOfEssence));
    EXPECT_EQ(Level(1), 4);
    // The three copies held are spent along with the essence; essence pays only for the missing
    // one.
    EXPECT_EQ(Copies(1), 0);
    EXPECT_EQ(Essence(), 0);
    EXPECT_EQ(StoredInt("A5"), 0);

    // Every artifact at its maximum: a summon turns into essence, up to the cap.
    for (size_t i = 0; i < ArtifactTable::GetInstance().Rows().size(); ++i)
        PlayerCounters::artifactLevels.SetAt(static_cast<int>(i),
                                             ArtifactTable::GetInstance().Rows()[i].GetMaxLevel());
    // One below the cap of 9999, so an essence value of 1 or more fills it and anything beyond
    // that is dropped.
    PlayerCounters::SetArtifactEssence(9998);
    PlayerCounters::SetArtifactPieces(30);
    screen->OnClickSummonArtifact1(nullptr);
    EXPECT_EQ(Essence(), 9999);
    // Both counts were 0 before the summon, so a sum of 0 shows that neither of these artifacts
    // gained a copy.
    EXPECT_EQ(Copies(0) + Copies(1), 0);
}

}  // namespace
}  // namespace tz::test
