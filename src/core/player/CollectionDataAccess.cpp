/*
 * Hands callers the installed store or, while the pointer is null, one local object built on first
 * use. What the local object holds is not carried over when another store is installed.
 */
#include "core/player/CollectionDataAccess.h"

#include <algorithm>

#include "core/player/PlayerCounters.h"
#include "core/tables/StaticTables.h"

namespace {
CollectionDataAccess* installed = nullptr;

LocalCollectionData& BuiltIn() {
    static LocalCollectionData data;
    return data;
}

}  // namespace

LocalCollectionData::LocalCollectionData() {
    // The five starting ids repeat in each deck: slot 7 is deck 1, position 2, and gets 2120.
    for (int i = 0; i < decks.Length(); ++i) decks.SetAt(i, PlayerCounters::kStartingDeck[i % 5]);
    for (int i = 0; i < 5; ++i) levels.SetAt(i, 1);
    pieces.SetCap(PlayerCounters::kWeaponPieceCap);
}

int64_t LocalCollectionData::AddClamped(int64_t amount) const {
    const int64_t cap = StaticTables::GoldCap.GetValue();
    // Gold never comes near the 64-bit limit, so the sum cannot overflow before the cap applies.
    return std::min(gold + amount, cap);
}

void LocalCollectionData::SaveFields(std::initializer_list<std::string_view> keys) {
    // Copies each key, so the record outlives the caller's views.
    for (auto key : keys) savedKeys.emplace_back(key);
}

CollectionDataAccess& CollectionData() {
    return installed ? *installed : BuiltIn();
}

void SetCollectionDataAccess(CollectionDataAccess* access) {
    installed = access;
}
