// Purchase rows, look-ups by key and store product id, and the price label by store currency.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/tables/TableFixture.h"
#include "core/tables/PurchaseTable.h"
#include "core/tables/TableText.h"

namespace {

// Checks that purchase rows keep their file order, how they are found by Id or bundle, and which
// price text a row shows. The fixture writes one table for all tests, and the text then depends on
// a price source set for the whole table class. This fake source reports a currency code that the
// test changes between checks, and it knows a price for a single bundle.
class FakeStorePrices : public StorePriceSource {
  public:
    std::string code;
    std::string isoCurrencyCode() const override { return code; }
    std::string GetCurrencyPriceOfISO(std::string_view bundle) const override {
        return bundle == "gem.220" ? "€1.09" : "";
    }
};

class PurchaseTableTest : public tz::test::TableFixture {
  protected:
    void SetUp() override {
        TableFixture::SetUp();
        TableInstance<PurchaseTable>::Reset();
        // The rows are out of Id order, 8900 has no KR price, and 8900 and 8901 share a bundle, so
        // order, absent prices and repeated bundles can all be checked.
        WriteTable("PurchaseTable",
                   "<NewDataSet>"
                   "<Table1><Id>8910</Id><bundle>package.small</bundle><US>$4.99</US><KR>₩6,500</KR>"
                   "<JP>¥800</JP><TW>NT$150</TW></Table1>"
                   "<Table1><Id>8900</Id><bundle>gem.220</bundle><US>$0.99</US><JP>¥160</JP></Table1>"
                   "<Table1><Id>8901</Id><bundle>gem.220</bundle><US>$1.99</US></Table1>"
                   "</NewDataSet>");
    }
    void TearDown() override {
        // The source may point to a store local to a test body that has already ended, so it is
        // cleared before anything can ask it again.
        PurchaseTable::SetPriceSource(nullptr);
        TableInstance<PurchaseTable>::Reset();
        TableFixture::TearDown();
    }
};

TEST_F(PurchaseTableTest, RowsAndLookUps) {
    auto& table = PurchaseTable::GetInstance();
    ASSERT_EQ(table.rows().size(), 3u);
    EXPECT_EQ(table.rows()[0].Id, 8910);  // file order, as the store registers them
    const PurchaseInfo& small = table.GetPurchaseInfo(8910);
    EXPECT_EQ(small.bundle, "package.small");
    // Index 1 is the KR column. A column missing from the row is an empty optional, not an empty
    // string.
    EXPECT_EQ(small.prices[1], "₩6,500");
    EXPECT_FALSE(table.GetPurchaseInfo(8900).prices[1].has_value());
    EXPECT_THROW(table.GetPurchaseInfo(8911), std::out_of_range);
    ASSERT_NE(table.FindByBundle("gem.220"), nullptr);
    EXPECT_EQ(table.FindByBundle("gem.220")->Id, 8900);  // the first of two
    // An unknown bundle gives nullptr, while an unknown Id throws.
    EXPECT_EQ(table.FindByBundle("gem.999"), nullptr);
}

TEST_F(PurchaseTableTest, PriceTextByStoreCurrency) {
    auto& table = PurchaseTable::GetInstance();
    const PurchaseInfo& gem = table.GetPurchaseInfo(8900);
    EXPECT_EQ(gem.GetPriceText(), "");  // no store yet
    FakeStorePrices store;
    PurchaseTable::SetPriceSource(&store);
    EXPECT_EQ(gem.GetPriceText(), "");  // the store has not reported its products
    // The fake answers "€1.09" for this bundle under every code. The empty texts for KRW, which
    // the row lacks, and GBP, which has no column here, show that neither falls back to the
    // store's price as EUR does.
    const std::pair<const char*, const char*> cases[] = {
        {"USD", "$0.99"}, {"JPY", "¥160"}, {"KRW", ""}, {"EUR", "€1.09"}, {"GBP", ""}};
    for (auto [code, text] : cases) {
        store.code = code;
        EXPECT_EQ(gem.GetPriceText(), text) << code;
    }
    // TWD takes the row's TW column, so the store is not needed for the price itself.
    store.code = "TWD";
    EXPECT_EQ(table.GetPurchaseInfo(8910).GetPriceText(), "NT$150");
    store.code = "EUR";
    EXPECT_EQ(table.GetPurchaseInfo(8910).GetPriceText(), "");  // not listed by the store
}

}  // namespace
