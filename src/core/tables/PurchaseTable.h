#pragma once
// The real-money products ("Data/PurchaseTable"): per product key the store product id and the
// price labels for four currencies. The purchase manager registers every row with the store; the
// shop's gem cells and the package screen show prices and start purchases by key.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a price label needs from the store side; the purchase manager provides it once the store has
// reported its products.
class StorePriceSource {
  public:
    virtual ~StorePriceSource() = default;
    // ISO 4217 code of the store's prices; empty before the store reported its products.
    virtual std::string isoCurrencyCode() const = 0;
    // "€" and the store's decimal price of the product; empty when the store did not list it.
    virtual std::string GetCurrencyPriceOfISO(std::string_view bundle) const = 0;
};

class PurchaseInfo {
  public:
    int32_t Id = 0;
    std::string bundle;  // store product id
    // "US", "KR", "JP", "TW" labels; nullopt when the row lacks the element. The US label is also
    // the price sent to the back end with a purchase.
    std::array<std::optional<std::string>, 4> prices;

    // The label in the store's currency: USD, KRW, JPY, TWD pick their column, EUR asks the store for
    // its own label, any other currency (or none yet) gives the empty text.
    std::string GetPriceText() const;
    std::string GetPriceText(const StorePriceSource* store) const;

    // Index into prices for a currency code; -1 when the table has no column for it.
    static int CurrencyIndex(std::string_view isoCode);
};

class PurchaseTable {
  public:
    // Loads the table; a missing resource leaves it empty. Throws TableError on a bad resource.
    PurchaseTable();
    static PurchaseTable& GetInstance();

    // Throws std::out_of_range for a key the table does not hold.
    const PurchaseInfo& GetPurchaseInfo(int key) const;
    // The first row in table order whose bundle is the given one, or null.
    const PurchaseInfo* FindByBundle(std::string_view bundle) const;
    // Every row in file order.
    const std::vector<PurchaseInfo>& rows() const { return rows_; }

    // The store side GetPriceText() asks; the caller keeps ownership, nullptr when it goes away.
    static void SetPriceSource(const StorePriceSource* source);
    static const StorePriceSource* PriceSource();

  private:
    std::vector<PurchaseInfo> rows_;
    std::map<int, size_t> byKey_;
};
