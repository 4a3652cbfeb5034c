// Table resource decryption, the CSV and XML layouts, and the tolerant parsers.
#include <gtest/gtest.h>

#include "core/tables/TableText.h"
#include "platform/engine/Crypto.h"

namespace {

// Checks the layers under the tables one by one: decrypting a stored resource, splitting CSV into
// a grid, reading XML rows, and parsing single values and lists. The first three throw TableError
// on input they cannot decode, or on malformed XML and integers, while the ParseUtil functions
// fall back to zeros or shorter lists. That difference decides whether a bad value stops a load,
// so both sides are pinned down here. Each test works on literal text and needs no files.
const std::string kKey = "1234567890123456";
// AES in CBC mode needs an initial vector of one block, which is 16 bytes.
const std::string kIv = "abcdefghijklmnop";

// Encrypts first and then encodes, the reverse of what DecryptText undoes.
std::string Pack(const std::string& plain) {
    return engine::Base64Encode(*engine::AesCbcEncrypt(plain, kKey, kIv));
}

TEST(TableTextDecryptor, RoundTripBlanksForPlusAndFailures) {
    // The last word has characters of more than one byte, so the round trip also covers text
    // outside ASCII.
    std::string plain = "<T><Table1><Id>1</Id></Table1></T> ünïcode";
    std::string stored, source;
    // Find a text whose Base64 holds a "+", so the blank repair is exercised.
    for (int i = 0; stored.find('+') == std::string::npos; ++i) {
        source = plain + std::to_string(i);
        stored = Pack(source);
    }
    std::string expected = TableTextDecryptor::DecryptText(stored, kKey, kIv);
    EXPECT_EQ(expected, source);
    std::string blanked = stored;
    for (char& c : blanked)
        if (c == '+') c = ' ';
    // Blanks are read as plus signs, so a text that lost them in this way still decrypts to the
    // same result.
    EXPECT_EQ(TableTextDecryptor::DecryptText(blanked, kKey, kIv), expected);
    EXPECT_THROW(TableTextDecryptor::DecryptText("not*base64", kKey, kIv), TableError);
    // This is valid Base64 of 16 bytes, a full block, so neither decoding nor length is at fault:
    // the failure must come from decrypting bytes that were not made with this key.
    EXPECT_THROW(TableTextDecryptor::DecryptText(engine::Base64Encode("0123456789abcdef"), kKey, kIv),
                 TableError);
}

struct CsvLineCase {
    const char* line;
    std::vector<std::string> fields;
};

TEST(TextTableHolder, CsvLineRules) {
    const CsvLineCase cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"a,,b", {"a", "", "b"}},
        {"a,b,", {"a", "b"}},       // a comma at the end adds no field
        {"a,b\r", {"a", "b", ""}},  // a carriage return adds one empty field
        {",a", {"", "a"}},
        {"\"x,y\",z", {"x,y", "z"}},                        // a quoted comma
        {"\"say \"\"hi\"\"\",1", {"say \"\"hi\"\"", "1"}},  // doubled quotes stay until the grid
        {"\"open,1", {"\"open", "1"}},                      // an unclosed quote is plain text
        {"", {}},
    };
    // The line is added to the message because all cases share this one check.
    for (const auto& c : cases) EXPECT_EQ(TextTableHolder::ParseCsvLine(c.line), c.fields) << c.line;
}

TEST(TextTableHolder, CsvGridShapeAndDataLines) {
    // Splitting at line feeds gives h1,h2 then h3, the two data rows and an empty piece after the
    // final line feed: 5 pieces. The grid reports one more than that for lines, and likewise for
    // columns.
    CsvGrid g = TextTableHolder::ParseCsvGrid("h1,h2\nh3\n1,\"a \"\"q\"\"\"\n2,x,y\n");
    EXPECT_EQ(g.Lines(), 6);    // 5 split lines + 1
    EXPECT_EQ(g.Columns(), 4);  // widest line 3 + 1
    EXPECT_EQ(TextTableHolder::FirstDataLine(), 2);
    // Lines are numbered from 0, so the data rows are 2 and 3, and the last one is the reported 6
    // lines minus 3.
    EXPECT_EQ(TextTableHolder::LastDataLine(g), 3);
    ASSERT_NE(g.At(1, 2), nullptr);
    // At takes the column first, then the line. Doubled quotes become single ones here, not in
    // ParseCsvLine.
    EXPECT_EQ(*g.At(1, 2), "a \"q\"");
    EXPECT_EQ(g.At(2, 2), nullptr);
    EXPECT_EQ(g.At(9, 9), nullptr);
    // Without a final line feed the last data row is not a data line.
    CsvGrid cut = TextTableHolder::ParseCsvGrid("h\nh\n1\n2");
    // Four pieces are reported as 5 lines, and 5 - 3 = 2 is the row "1". The row "2" is lost, so a
    // CSV resource must end in a line feed.
    EXPECT_EQ(TextTableHolder::LastDataLine(cut), 2);
}

TEST(TableXml, RowsFieldsAndIntegers) {
    // Elements other than Table1 are skipped, and each row keeps its fields in order, including an
    // empty one.
    auto rows = TableXml::ReadRows(
        "<NewDataSet><Other>9</Other><Table1><Id>5</Id><att>1,2</att><x/></Table1>"
        "<Table1><att> 3 </att></Table1></NewDataSet>");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (TableXmlRow{{"Id", "5"}, {"att", "1,2"}, {"x", ""}}));
    // Blanks around a number are accepted; empty text and trailing letters are not.
    EXPECT_EQ(TableXml::ToInt("att", rows[1][0].second), 3);
    EXPECT_THROW(TableXml::ToInt("x", ""), TableError);
    EXPECT_THROW(TableXml::ToInt("Id", "12a"), TableError);
    EXPECT_THROW(TableXml::ReadRows("<a><Table1></a>"), TableError);
}

TEST(ParseUtil, NumbersDictionariesAndLists) {
    // The result is 0, not the leading 12: a partly numeric text is malformed as a whole.
    EXPECT_EQ(ParseUtil::GetInt(std::string_view("12a")), 0);
    EXPECT_EQ(ParseUtil::GetInt(std::string_view(" -7 ")), -7);
    EXPECT_EQ(ParseUtil::GetInt(std::nullopt), 0);
    EXPECT_EQ(ParseUtil::GetLong(std::string_view("9000000000")), 9000000000LL);
    EXPECT_FLOAT_EQ(ParseUtil::GetFloat(std::string_view("1.5")), 1.5f);
    // The comma is not a decimal point here, so the text is malformed and gives 0.
    EXPECT_EQ(ParseUtil::GetFloat(std::string_view("1,5")), 0.0f);

    auto dict = nlohmann::json::parse(R"({"a":7,"s":"8","b":true,"f":1.7e12,"bad":"x","huge":99222221698999999999})");
    EXPECT_EQ(ParseUtil::GetInt(&dict, "a"), 7);
    EXPECT_EQ(ParseUtil::GetInt(&dict, "s"), 8);
    EXPECT_EQ(ParseUtil::GetInt(&dict, "bad"), 0);
    EXPECT_EQ(ParseUtil::GetInt(&dict, "missing"), 0);
    EXPECT_EQ(ParseUtil::GetInt(nullptr, "a"), 0);
    EXPECT_EQ(ParseUtil::GetLong(&dict, "f"), 1700000000000LL);
    EXPECT_EQ(ParseUtil::GetLong(&dict, "huge"), 0) << "out of range: malformed, not an undefined cast";
    EXPECT_EQ(ParseUtil::TextForm(dict["b"]), "True");

    EXPECT_EQ(ParseUtil::ParseIntList("[3, 4]", ','), (std::vector<int32_t>{3, 4}));
    // Empty text still gives one element, a 0, so the list is not empty.
    EXPECT_EQ(ParseUtil::ParseIntList("", ','), (std::vector<int32_t>{0}));
    // Bad and empty pieces become 0 and keep their place, so later values do not shift.
    EXPECT_EQ(ParseUtil::ParseIntList("1,,x,2", ','), (std::vector<int32_t>{1, 0, 0, 2}));
    // Brackets, backslashes and blanks go, while the quotes stay.
    EXPECT_EQ(ParseUtil::CleanListText("[\\\"a\\\", b]"), "\"a\",b");
    std::vector<ValuePair> pairs;
    ParseUtil::ParsePairs("101_3,102,103_1", '_', pairs);
    // "102" has no second value and ends the list, so the well-formed "103_1" after it is not read
    // either.
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].first.GetValue(), 101);
    std::vector<ThreeValueRecord> triples;
    ParseUtil::ParseTriples("15_7_2, 1_2_3", '_', triples);
    ASSERT_EQ(triples.size(), 2u);
    EXPECT_EQ(triples[1].third.GetValue(), 3);
    ProtectedIntArray arr = ParseUtil::ParseIntArray("5,6,7", ',');
    EXPECT_EQ(arr.ToJson(), "[5,6,7]");
    // A missing key sets the values to 0 but keeps the array's length of 3.
    ParseUtil::LoadIntArray(arr, &dict, "missing");
    EXPECT_EQ(arr.ToJson(), "[0,0,0]");
}

}  // namespace
