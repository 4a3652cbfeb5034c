// The whole save: built, sent with dataSave, read back with dataLoad and applied to a fresh store.
#include <map>
#include <string>
#include <vector>

#include "LateGamePlayer.h"
#include "OnlineFixture.h"
#include "core/tables/WeaponCatalog.h"
#include "platform/engine/Settings.h"

namespace tz::test {
namespace {

using PC = PlayerCounters;

// Sends a complete player save through the client to the back end and back, then feeds damaged
// versions of it to the parser. Player state lives in two places, the static counters and the
// global stored settings, so the tests compare the rebuilt document as well as the raw stored
// strings. FreshStore clears both, which makes sure that whatever is found after a load came from
// the loaded document. Both tests start from the same late-game player, whose save serves as the
// valid document.
class WholeSaveTest : public OnlineFixture {
  protected:
    // Every stored key the whole save touches, as stored.
    static std::map<std::string, std::string> StoredSave() {
        std::map<std::string, std::string> out;
        auto& settings = engine::StoredSettings::Global();
        for (std::string_view key : SaveDataManager::kAllKeys)
            out[std::string(key)] = settings.GetString(key, "<none>");
        // The six shop offers, "U01" to "U06", are collected in addition to the listed keys, so a
        // change to an offer is noticed too.
        for (int s = 1; s <= 6; ++s) {
            const std::string key = "U0" + std::to_string(s);
            out[key] = settings.GetString(key, "<none>");
        }
        return out;
    }
    // A new player on a fresh device: defaults, no stored save, no offers.
    static void FreshStore() {
        // The statics are reset first so that the defaults land on cleared counters. The settings
        // are wiped last, so nothing the earlier calls might have stored survives.
        PC::ResetStatics();
        PC::ApplyNewGameDefaults();
        engine::StoredSettings::Global().DeleteAll();
    }
};

TEST_F(WholeSaveTest, SaveTravelsThroughTheBackEndIntoAFreshStore) {
    MakeLateGamePlayer();
    SaveDataManager& saves = SaveDataManager::GetInstance();
    const std::string document = saves.BuildSaveJson();
    const auto doc = Json(document);
    ASSERT_TRUE(doc.is_object());
    EXPECT_EQ(doc["shop"].size(), 6u);
    EXPECT_EQ(doc["number"]["C4"], 123456);  // play time in whole seconds
    // Lists travel as text inside the document, which is why the broken cases below replace them
    // with strings such as "[1,2,x]".
    EXPECT_TRUE(doc["array"]["E5"].is_string());

    // -1 means no reply yet. The callback writes 0 or 1, so the wait ends on failure as well, and
    // the check after it tells the two apart.
    int saved = -1;
    Client().RequestDataSave("P-1001", document, [&](bool ok, int code, const std::string&) { saved = ok; });
    ASSERT_TRUE(StepUntil([&] { return saved >= 0; }));
    ASSERT_EQ(saved, 1);

    FreshStore();
    PlayerValues::collectionBonus.SetAt(0, 987654);  // stale: must be rebuilt from the loaded weapons
    std::string data;
    bool loaded = false;
    Client().RequestDataLoad("P-1001", [&](bool ok, int, const std::string& reply) {
        // Set before the assertion, because a failed ASSERT leaves only the lambda. The wait then
        // still ends, with the data left empty.
        loaded = true;
        ASSERT_TRUE(ok);
        data = Json(reply)["data"].get<std::string>();
    });
    ASSERT_TRUE(StepUntil([&] { return loaded; }));
    // The reply carries the save in packed form, so it must be unzipped before parsing. A result
    // of 1 means the document was applied.
    ASSERT_EQ(saves.ParseServerSave(GameDefine::Define::RunUnZip(data)), 1);

    // Building the document again and comparing the text checks every field it contains at once.
    EXPECT_EQ(saves.BuildSaveJson(), document);
    EXPECT_EQ(PC::GetGold(), 987'654'321'012);
    EXPECT_EQ(saves.LoadText("A0"), "987654321012");  // stored and synced, not only in memory
    EXPECT_EQ(saves.LoadText("F0"), PC::attendance.ToJson());
    int itemId = 0, amount = 0, currency = -1, price = -1, bought = -1;
    PlayerValues::ReadShopOffer("U06", itemId, amount, currency, price, bought);
    EXPECT_EQ(itemId, 2700);
    EXPECT_EQ(bought, 1);

    const int rebuilt = PlayerValues::collectionBonus.GetAt(0);
    EXPECT_NE(rebuilt, 987654);
    // The bonus was read before this call. If recomputing leaves it equal, the load had already
    // rebuilt it from the weapons.
    WeaponCatalog::Instance().RecomputeWeaponBonuses();
    EXPECT_EQ(PlayerValues::collectionBonus.GetAt(0), rebuilt);
}

TEST_F(WholeSaveTest, ABrokenDocumentChangesNothing) {
    MakeLateGamePlayer();
    SaveDataManager& saves = SaveDataManager::GetInstance();
    const std::string valid = saves.BuildSaveJson();
    FreshStore();
    // 42 differs from the valid document's 987654321012, so a load that applied gold before
    // failing would show.
    PC::SetGold(42);
    // Writes the counters to the settings before the snapshots are taken, so that memory and store
    // agree at the start.
    saves.SaveAllFields();
    PlayerValues::WriteShopOffer("U02", 2100, 3, 1001, 30, 0);
    const std::string before = saves.BuildSaveJson();
    const auto stored = StoredSave();

    // Without a member name the whole part is removed, otherwise just that member of it.
    auto without = [&](const char* part, const char* member = nullptr) {
        // The ordered variant keeps the members in their original sequence, so the text differs
        // from the valid one only where it was edited.
        auto doc = nlohmann::ordered_json::parse(valid);
        if (member)
            doc[part].erase(member);
        else
            doc.erase(part);
        return doc.dump();
    };
    auto with = [&](const char* part, const char* member, nlohmann::ordered_json value) {
        auto doc = nlohmann::ordered_json::parse(valid);
        doc[part][member] = std::move(value);
        return doc.dump();
    };
    auto replaced = [&](const char* part, nlohmann::ordered_json value) {
        auto doc = nlohmann::ordered_json::parse(valid);
        doc[part] = std::move(value);
        return doc.dump();
    };
    struct Case {
        const char* name;
        std::string text;
        int result;
    };
    // Missing gold alone gives -1, and every other fault gives 0. The numbers each break one rule:
    // 3000000000 is above the int maximum of 2147483647, 1.5e30 does not fit 64 bits, and 2.5 has
    // a fraction.
    const std::vector<Case> cases = {
        {"no gold", without("number", "A0"), -1},
        {"no number", without("number"), 0},
        {"no array", without("array"), 0},
        {"no dream", without("dream"), 0},
        {"no shop", without("shop"), 0},
        {"array not a list", with("array", "E6", "[1,2,x]"), 0},
        {"long array not a list", with("array", "F0", "{}"), 0},
        {"dream array not a list", with("dream", "F9", "[[1]]"), 0},
        {"number not an object", replaced("number", 3), 0},
        {"gold not a number", with("number", "A0", "oops"), 0},
        {"gold out of range", with("number", "A0", 1.5e30), 0},
        {"gold not whole", with("number", "A0", 2.5), 0},
        {"gems above an int", with("number", "A1", 3000000000LL), 0},
        {"stamina null", with("number", "A3", nullptr), 0},
        {"stamina a list", with("number", "A3", nlohmann::ordered_json::array({1})), 0},
        {"shop not an object", replaced("shop", "U01"), 0},
        {"not json", "{\"number\":", 0},
        {"a list", "[]", 0},
        {"empty", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store and one snapshot, so a document that slipped through would
        // make the following cases fail as well.
        EXPECT_EQ(saves.ParseServerSave(c.text), c.result);
        EXPECT_EQ(saves.BuildSaveJson(), before);
        EXPECT_EQ(StoredSave(), stored);
    }

    // A member missing inside a part counts as 0, as the local save reads it.
    auto noStamina = nlohmann::ordered_json::parse(valid);
    // Absent stamina is accepted, whereas the null stamina in the cases above is refused.
    noStamina["number"].erase("A3");
    EXPECT_EQ(saves.ParseServerSave(noStamina.dump()), 1);
    EXPECT_EQ(PC::GetStamina(), 0);
    EXPECT_EQ(PC::GetGold(), 987'654'321'012);
}

}  // namespace
}  // namespace tz::test
