// The balance table reader: the stored text's decryption, the XML rows, the CSV grid and the list
// helpers the tables use. Failures are TableError exceptions, never crashes.
#include <exception>

#include "FuzzSupport.h"
#include "core/tables/TableText.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tzfuzz::SetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = tzfuzz::Text(data, size);
    try {
        TableTextDecryptor::DecryptText(text, tzfuzz::kTableKey, tzfuzz::kTableIV);
    } catch (const std::exception&) {
    }
    try {
        for (const TableXmlRow& row : TableXml::ReadRows(text))
            for (const auto& [name, value] : row) ParseUtil::GetInt(std::string_view(value));
    } catch (const std::exception&) {
    }
    const CsvGrid grid = TextTableHolder::ParseCsvGrid(text);
    for (int line = TextTableHolder::FirstDataLine();
         line <= TextTableHolder::LastDataLine(grid) && line < 64; ++line)
        if (const std::string* cell = grid.At(0, line)) ParseUtil::ParseIntList(*cell, ',');
    std::vector<ValuePair> pairs;
    ParseUtil::ParsePairs(text, ',', pairs);
    std::vector<ThreeValueRecord> triples;
    ParseUtil::ParseTriples(text, ',', triples);
    ParseUtil::ParseDoubleList(text, ',');
    return 0;
}
