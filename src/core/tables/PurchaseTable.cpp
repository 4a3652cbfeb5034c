/*
 * Loads the products and chooses the price label that fits the store's currency. Rows stay in file
 * order in a vector, with a map from product key to position beside it. Labels for four currencies
 * come from the table, while EUR labels are asked of the price source that is shared by all
 * products through SetPriceSource.
 */
#include "core/tables/PurchaseTable.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/tables/TableLoad.h"
#include "core/tables/TableText.h"

namespace {
constexpr std::string_view kPath = "Data/PurchaseTable";
// Not owned, and null until set; the source must outlive its use here or be replaced with nullptr
// first.
const StorePriceSource* priceSource = nullptr;
}  // namespace

// These numbers must match the slots the constructor fills: US 0, KR 1, JP 2, TW 3.
int PurchaseInfo::CurrencyIndex(std::string_view isoCode) {
    if (isoCode == "USD") return 0;
    if (isoCode == "KRW") return 1;
    if (isoCode == "JPY") return 2;
    if (isoCode == "TWD") return 3;
    return -1;
}

std::string PurchaseInfo::GetPriceText() const {
    return GetPriceText(priceSource);
}

std::string PurchaseInfo::GetPriceText(const StorePriceSource* store) const {
    if (!store) return {};
    const std::string code = store->isoCurrencyCode();
    // A currency with a column never falls back to the store: a KRW label absent from the row
    // gives the empty text.
    if (int i = CurrencyIndex(code); i >= 0) return prices[static_cast<size_t>(i)].value_or(std::string());
    if (code == "EUR") return store->GetCurrencyPriceOfISO(bundle);
    return {};
}

void PurchaseTable::SetPriceSource(const StorePriceSource* source) {
    priceSource = source;
}
const StorePriceSource* PurchaseTable::PriceSource() {
    return priceSource;
}

PurchaseTable::PurchaseTable() {
    auto rows = LoadTableRows(kPath);
    if (!rows) return;
    ReadNamedTable(kPath, [&] {
        for (const auto& fields : *rows) {
            PurchaseInfo row;
            for (const auto& [name, value] : fields) {
                if (name == "Id")
                    row.Id = TableXml::ToInt(name, value);
                else if (name == "bundle")
                    row.bundle = value;
                else if (name == "US")
                    row.prices[0] = value;
                else if (name == "KR")
                    row.prices[1] = value;
                else if (name == "JP")
                    row.prices[2] = value;
                else if (name == "TW")
                    row.prices[3] = value;
            }
            if (byKey_.contains(row.Id)) throw TableError(fmt::format("product {} listed twice", row.Id));
            // The map holds a position, not a pointer, because the vector may move its rows as it
            // grows. The size is read before push_back, so it is the new row's index.
            byKey_.emplace(row.Id, rows_.size());
            rows_.push_back(std::move(row));
        }
    });
}

PurchaseTable& PurchaseTable::GetInstance() {
    return TableInstance<PurchaseTable>::Get();
}

const PurchaseInfo& PurchaseTable::GetPurchaseInfo(int key) const {
    auto it = byKey_.find(key);
    if (it == byKey_.end()) throw std::out_of_range(fmt::format("no product {}", key));
    return rows_[it->second];
}

const PurchaseInfo* PurchaseTable::FindByBundle(std::string_view bundle) const {
    for (const auto& row : rows_)
        if (row.bundle == bundle) return &row;
    return nullptr;
}
