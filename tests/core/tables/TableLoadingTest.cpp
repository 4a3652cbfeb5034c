// What every balance table of the game data does with its resource: loads an encrypted one, stays
// empty without one, and fails on a bad one without keeping a half-built instance.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/tables/AbilityTable.h"
#include "core/tables/ArtifactTable.h"
#include "core/tables/DailyQuestTable.h"
#include "core/tables/EnemyTable.h"
#include "core/tables/GroupTable.h"
#include "core/tables/MissionBook.h"
#include "core/tables/PurchaseTable.h"
#include "core/tables/TableFixture.h"
#include "core/tables/TableText.h"

namespace {

// Runs the same three loading checks on seven tables. Each table has a traits struct giving its
// type, resource name, sample texts and a way to count what was loaded, and the typed fixture
// resets that table around each test. The tests write a text, ask TableInstance for the table and
// look at the count or the exception. A traits struct must therefore offer the same members as the
// others, and its good text must count as exactly 2.
std::string Xml(const std::string& rows) {
    return "<NewDataSet>" + rows + "</NewDataSet>";
}

// Per table: its resource, a good text with two rows, two texts the load must refuse (a malformed
// integer; a duplicate key, or for the mission book too few columns) and its row count.
struct DailyQuests {
    using Table = DailyQuestTable;
    // The name without folder and extension; WriteTable adds "Data/" and ".txt".
    static constexpr const char* kName = "DailyQuestTable";
    static std::string Good() {
        return Xml(
            "<Table1><Id>1300</Id><count>1</count></Table1><Table1><Id>1301</Id><count>5</count></Table1>");
    }
    static std::string BadInt() { return Xml("<Table1><Id>1300</Id><count>many</count></Table1>"); }
    // The repeated Id must be the reason for the refusal.
    static std::string Refused() {
        return Xml("<Table1><Id>1300</Id></Table1><Table1><Id>1300</Id></Table1>");
    }
    static size_t Count(Table& t) { return t.Rows().size(); }
};
struct Missions {
    using Table = MissionBook;
    static constexpr const char* kName = "MissionTableCSV";
    // The argument fills the two cells of mission 1600, and 14 times ",," opens the cells of the
    // other missions. "1,5" becomes 30 fields: 1, 5, 27 empty ones and the final 0.
    static std::string Line(const std::string& first) {
        std::string line = first;
        for (int i = 1; i < 15; ++i) line += ",,";
        // A line's last field is only there when it has text: the last reward column holds one.
        return line + "0\n";
    }
    // Two header lines, then goals 1 and 3 for mission 1600, which makes two steps.
    static std::string Good() { return "h\nh\n" + Line("1,5") + Line("3,10"); }
    static std::string BadInt() { return "h\nh\n" + Line("x,5"); }
    // Two columns instead of 30, so this is refused for its shape although both numbers are good.
    static std::string Refused() { return "h\nh\n1,5\n"; }
    // Steps of the first mission stand in for rows here: each good data line adds one, and a book
    // without a table gives 0.
    static size_t Count(Table& t) { return static_cast<size_t>(t.GetMissionStepCount(1600)); }
};
struct Groups {
    using Table = GroupTable;
    static constexpr const char* kName = "MobsEvt";
    static std::string Good() {
        return Xml(
            "<Table1><wave>1</wave><group>0</group></Table1><Table1><wave>2</wave><group>1</group></Table1>");
    }
    // A fraction is refused, not cut to 1.
    static std::string BadInt() { return Xml("<Table1><wave>1</wave><group>1.5</group></Table1>"); }
    static std::string Refused() {
        // The wave is the key of this table, so listing wave 1 twice is the duplicate.
        return Xml("<Table1><wave>1</wave></Table1><Table1><wave>1</wave></Table1>");
    }
    // Counts by probing: the good text holds waves 1 and 2, so finding wave 2 means both rows are
    // there. An empty table throws out_of_range, which is turned into 0. A wrong row under key 2
    // gives 1 and fails the test.
    static size_t Count(Table& t) {
        try {
            return t.GetRow(2).wave == 2 ? 2 : 1;
        } catch (const std::out_of_range&) {
            return 0;
        }
    }
};
struct Abilities {
    using Table = AbilityTable;
    static constexpr const char* kName = "AbilityTable";
    static std::string Good() { return Xml("<Table1><Id>5001</Id></Table1><Table1><Id>5002</Id></Table1>"); }
    // Leading digits do not help: the whole text must be a number.
    static std::string BadInt() { return Xml("<Table1><Id>5001</Id><maxLv>5a</maxLv></Table1>"); }
    static std::string Refused() {
        return Xml("<Table1><Id>5001</Id></Table1><Table1><Id>5001</Id></Table1>");
    }
    static size_t Count(Table& t) { return t.Rows().size(); }
};
struct Artifacts {
    using Table = ArtifactTable;
    static constexpr const char* kName = "ArtifactTable";
    static std::string Good() { return Xml("<Table1><Id>5600</Id></Table1><Table1><Id>5601</Id></Table1>"); }
    // An element that is present but empty is malformed, whereas leaving the element out, as the
    // good text does, is accepted.
    static std::string BadInt() { return Xml("<Table1><Id>5600</Id><rare></rare></Table1>"); }
    static std::string Refused() {
        return Xml("<Table1><Id>5600</Id></Table1><Table1><Id>5600</Id></Table1>");
    }
    static size_t Count(Table& t) { return t.Rows().size(); }
};
struct Enemies {
    using Table = EnemyTable;
    static constexpr const char* kName = "EnemyTable";
    static std::string Good() { return Xml("<Table1><Id>3001</Id></Table1><Table1><Id>3002</Id></Table1>"); }
    // Exponent notation is refused for an integer field.
    static std::string BadInt() { return Xml("<Table1><Id>3001</Id><hpp>1e3</hpp></Table1>"); }
    static std::string Refused() {
        return Xml("<Table1><Id>3001</Id></Table1><Table1><Id>3001</Id></Table1>");
    }
    static size_t Count(Table& t) { return t.Rows().size(); }
};
struct Purchases {
    using Table = PurchaseTable;
    static constexpr const char* kName = "PurchaseTable";
    static std::string Good() { return Xml("<Table1><Id>8900</Id></Table1><Table1><Id>8901</Id></Table1>"); }
    // The last two characters are letters O, so the key itself is malformed.
    static std::string BadInt() { return Xml("<Table1><Id>89OO</Id></Table1>"); }
    static std::string Refused() {
        return Xml("<Table1><Id>8900</Id></Table1><Table1><Id>8900</Id></Table1>");
    }
    static size_t Count(Table& t) { return t.rows().size(); }
};

// One fixture class per traits struct. The base is the same for all, while the table to reset
// comes from the traits.
template <class Traits>
class TableLoading : public tz::test::TableFixture {
  protected:
    using Table = typename Traits::Table;
    // The base prepares the root, the keys and the player first. The Reset then drops any instance
    // from an earlier test, so the next access loads from the new root.
    void SetUp() override {
        TableFixture::SetUp();
        TableInstance<Table>::Reset();
    }
    void TearDown() override {
        TableInstance<Table>::Reset();
        TableFixture::TearDown();
    }
};

using AllTables = ::testing::Types<DailyQuests, Missions, Groups, Abilities, Artifacts, Enemies, Purchases>;
// Each TYPED_TEST below runs once per type in this list, so a new table is covered by a traits
// struct and an entry here.
TYPED_TEST_SUITE(TableLoading, AllTables);

TYPED_TEST(TableLoading, LoadsOnceFromTheEncryptedResource) {
    this->WriteTable(TypeParam::kName, TypeParam::Good());
    auto& table = TableInstance<typename TypeParam::Table>::Get();
    EXPECT_EQ(TypeParam::Count(table), 2u);
    // A changed resource is not read again by the same instance.
    this->WriteTable(TypeParam::kName, "");
    // The same address shows that no second instance was built, and the count shows that the
    // contents were not replaced.
    EXPECT_EQ(&TableInstance<typename TypeParam::Table>::Get(), &table);
    EXPECT_EQ(TypeParam::Count(table), 2u);
}

TYPED_TEST(TableLoading, MissingResourceLeavesTheTableEmpty) {
    // Nothing was written, so this first access must succeed with no rows instead of throwing.
    EXPECT_EQ(TypeParam::Count(TableInstance<typename TypeParam::Table>::Get()), 0u);
}

TYPED_TEST(TableLoading, BadResourceFailsAndTheNextAccessRetries) {
    using Table = typename TypeParam::Table;
    // The empty string is a marker, not a table text: the loop replaces it with stored text that
    // is not Base64. The three cases thus fail at decoding, at a number and at the table's own
    // rules.
    const std::string bad[] = {"", TypeParam::BadInt(), TypeParam::Refused()};
    for (const auto& plain : bad) {
        if (plain.empty())
            this->WriteRaw(TypeParam::kName, "this is *not* Base64");
        else
            this->WriteTable(TypeParam::kName, plain);
        EXPECT_THROW(TableInstance<Table>::Get(), TableError) << plain;
        // A failed load must leave nothing behind, or the next access would get a half-filled
        // table.
        EXPECT_FALSE(TableInstance<Table>::Loaded());
    }
    // There is no Reset between the failures and this load, so the good text is read just because
    // the failed attempts were not kept.
    this->WriteTable(TypeParam::kName, TypeParam::Good());
    EXPECT_EQ(TypeParam::Count(TableInstance<Table>::Get()), 2u);
}

}  // namespace
