/*
 * Gives the balance tables access to the static player stores, the save manager and the game clock
 * through two adapters. The adapters keep no data of their own, so a write through a returned
 * reference changes the store at once, while saving it is a separate call.
 * InstallPlayerStoreAccess connects both; until it runs, PlayerData() hands out the built-in
 * counters and progress counted there does not reach these stores.
 */
#include "core/player/PlayerStoreAccess.h"

#include "core/player/CollectionDataAccess.h"
#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "core/player/PlayerDataAccess.h"
#include "core/player/PlayerValues.h"
#include "core/save/SaveDataManager.h"

namespace {

using PC = PlayerCounters;

class StorePlayerData final : public PlayerDataAccess {
  public:
    ProtectedIntArray& questProgress() override { return PC::questProgress; }
    ProtectedIntArray& questClaimed() override { return PC::questClaimed; }
    ProtectedIntArray& missionProgress() override { return PC::missionProgress; }
    ProtectedIntArray& missionClaimedSteps() override { return PC::missionClaimedSteps; }
    ProtectedIntArray& artifactLevels() override { return PC::artifactLevels; }
    ProtectedIntArray& artifactCopies() override { return PC::artifactCopies; }
    int32_t GetStageProgress() const override { return PC::GetStageProgress(); }
    int32_t GetArtifactPieces() const override { return PC::GetArtifactPieces(); }
    Mailbox& mailbox() override { return PC::mailbox; }
    void SaveField(std::string_view key) override { SaveDataManager::GetInstance().SaveField(key); }
    void QueueSave(std::string_view key, float seconds) override {
        SaveDataManager::GetInstance().QueueSave(key, seconds);
    }
    // ToBinary gives the packed form the interface promises, like the built-in class, which sets
    // the UTC kind bit itself. A plain tick count here would not match what the tables get from
    // that class.
    int64_t GetCurrentTime() const override { return GameDefine::Define::GetCurrentTime().ToBinary(); }
};

class StoreCollectionData final : public CollectionDataAccess {
  public:
    ProtectedIntArray& weaponLevels() override { return PC::weaponLevels; }
    ProtectedIntArray& weaponPieces() override { return PC::weaponPieces; }
    int GetDeckIndex() const override { return PC::deckIndex; }
    ProtectedIntArray& deckSlots() override { return PC::deckSlots; }
    std::map<int32_t, int32_t>& newWeaponMarks() override { return PlayerValues::newWeaponMarks; }
    ProtectedIntArray& collectionBonus() override { return PlayerValues::collectionBonus; }
    ProtectedIntArray& potentialLevels() override { return PC::potentialLevels; }
    int32_t GetSummonLevel() const override { return PC::GetSummonLevel(); }
    int64_t GetGold() const override { return PC::GetGold(); }
    void SetGold(int64_t gold) override { PC::SetGold(gold); }
    int64_t ApplyGoldBonus(int64_t amount) const override { return PlayerValues::ApplyGoldBonus(amount); }
    // Computes without storing: a table passes the result to SetGold and then asks for the save.
    int64_t AddClamped(int64_t amount) const override { return PlayerValues::AddClamped(amount); }
    void SaveFields(std::initializer_list<std::string_view> keys) override {
        SaveDataManager::GetInstance().SaveFields(keys);
    }
};

}  // namespace

void InstallPlayerStoreAccess() {
    // SetPlayerDataAccess keeps just the pointer, so the adapters need static lifetime. A repeated
    // call hands over the same two addresses.
    static StorePlayerData player;
    static StoreCollectionData collection;
    SetPlayerDataAccess(&player);
    SetCollectionDataAccess(&collection);
}
