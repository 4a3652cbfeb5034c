// Text from outside nested far deeper than any file or reply the game reads, at every reader of it:
// refused whole, nothing applied, and no crash (a recursive walk of 50,000 levels overflows the stack).
#include <functional>
#include <string>
#include <vector>

#include "OnlineFixture.h"
#include "core/player/PlayerValues.h"
#include "core/tables/MailboxData.h"
#include "core/tables/TableText.h"
#include "online/ServerReply.h"
#include "platform/engine/Config.h"
#include "platform/engine/Settings.h"

namespace tz::test {
namespace {

// Lists(3) is "[[[]]]". The text is put together flat, without recursion, so building the input is
// no risk to the stack at any depth.
std::string Lists(int depth) {
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

// The document with the JSON text `value` in place of the text "@", so the test never builds a deep
// tree itself.
std::string With(const nlohmann::ordered_json& doc, const std::string& value) {
    // Finds the first "@" together with its quotes, three characters, and puts raw JSON there:
    // {"a":"@"} with Lists(2) becomes {"a":[[]]}. The placeholder has to be present, as replace
    // throws std::out_of_range otherwise.
    std::string text = doc.dump();
    const size_t at = text.find("\"@\"");
    return text.replace(at, 3, value);
}

class DeepNestingTest : public OnlineFixture {};

TEST_F(DeepNestingTest, EveryReaderOfOutsideTextRefusesItWhole) {
    SaveDataManager& saves = SaveDataManager::GetInstance();
    // Gold and a shop offer give the save some contents, so a reader that cleared or partly
    // overwrote it would change the text compared below.
    PlayerCounters::SetGold(42);
    PlayerValues::WriteShopOffer("U02", 2100, 3, 1001, 30, 0);
    const std::string before = saves.BuildSaveJson();
    auto save = nlohmann::ordered_json::parse(before);
    const ServerPayloadCipher cipher("0123456789abcdef", "fedcba9876543210");

    struct Case {
        const char* name;
        // Each reader reports a refusal its own way: a 0, a false, a null value, untouched outputs
        // or an exception. The lambda turns that into true for refused.
        std::function<bool(int depth)> refused;  // with the deep part `depth` lists deep
        // For the shop part these are the document itself and its "shop" object, so 2.
        int outerLevels;                         // levels the reader's own document adds
    };
    const std::vector<Case> cases = {
        {"server save, shop part",
         [&](int d) {
             // Works on a copy, so the parsed save stays whole for the next depth and the next
             // case.
             auto doc = save;
             doc["shop"]["U01"] = "@";
             return saves.ParseServerSave(With(doc, Lists(d))) == 0 && saves.BuildSaveJson() == before;
         },
         2},
        {"server save, a counter",
         [&](int d) {
             auto doc = save;
             doc["number"]["A0"] = "@";
             return saves.ParseServerSave(With(doc, Lists(d))) == 0 && saves.BuildSaveJson() == before;
         },
         2},
        {"back-end reply",
         [&](int d) {
             return !cipher.Read("{\"result\":1,\"E4\":" + Lists(d) + "}", PayloadMode::NoneEncode).readable;
         },
         1},
        {"mail",
         [&](int d) {
             return !MailboxData::ParseMail("{\"mailId\":9,\"rewards\":" + Lists(d) + "}", nullptr);
         },
         1},
        {"message text",
         [&](int d) { return GameDefine::Define::ParseJsonMessage("{\"a\":" + Lists(d) + "}").is_null(); },
         1},
        {"stored shop offer",
         [&](int d) {
             engine::StoredSettings::Global().SetString(
                 "U03", GameDefine::Define::AES_Encrypt("{\"itemId\":2100,\"amount\":" + Lists(d) + "}"));
             // The -7 values show whether anything was written. itemId comes before the deep part
             // in the text, so an offer applied halfway would show up as 2100 in `item`.
             int item = -7, amount = -7, currency = -7, price = -7, bought = -7;
             PlayerValues::ReadShopOffer("U03", item, amount, currency, price, bought);
             // The settings are global, so the bad offer is removed before the result is judged.
             engine::StoredSettings::Global().DeleteKey("U03");
             return item == -7 && amount == -7;
         },
         1},
        {"table",
         [&](int d) {
             // NewDataSet and Table1 are the two outer levels; the nested <a> elements take the
             // place of the lists. Only a TableError counts as a refusal, and another exception
             // would fail the test.
             std::string xml = "<NewDataSet><Table1><Id>1</Id>";
             for (int i = 0; i < d; ++i) xml += "<a>";
             for (int i = 0; i < d; ++i) xml += "</a>";
             try {
                 TableXml::ReadRows(xml + "</Table1></NewDataSet>");
             } catch (const TableError&) {
                 return true;
             }
             return false;
         },
         2},
        {"configuration",
         [&](int d) {
             // A fresh object for each call, which leaves the global configuration as it was.
             engine::Config config;
             return !config.LoadText("{\"a\":" + Lists(d) + "}");
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.refused(50'000));
        // The list depth makes up the rest: 63 lists inside 2 outer levels, or 64 inside 1. A
        // reader may thus go at most 64 levels deep, far below the depth that would endanger the
        // stack.
        EXPECT_TRUE(c.refused(65 - c.outerLevels)) << "65 levels in all";
    }
    // Covers the readers whose cases do not compare the save themselves.
    EXPECT_EQ(saves.BuildSaveJson(), before);
}

}  // namespace
}  // namespace tz::test
