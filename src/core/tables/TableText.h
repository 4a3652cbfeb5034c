#pragma once
// What every balance table loader shares: the resource text decryption, the CSV grid and XML row
// layouts, tolerant number and list parsing, and the load-once single instance of a table.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/player/ProtectedValues.h"
#include "core/tables/SmallRecords.h"

// A table that cannot be read: bad Base64 or padding, a malformed integer, a duplicate key, too few columns.
class TableError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class TableTextDecryptor {
  public:
    // Blanks become "+", then Base64, AES-128-CBC with the build's table key and IV, UTF-8. Throws
    // TableError.
    static std::string DecryptText(std::string_view stored);
    // The same with an explicit key and IV (the table packer's tests).
    static std::string DecryptText(std::string_view stored, std::string_view key, std::string_view iv);
};

// A grid of CSV cells indexed [column, line]; cells no field filled are absent.
class CsvGrid {
  public:
    CsvGrid() = default;
    CsvGrid(int columns, int lines)
        : columns_(columns), lines_(lines), cells_(static_cast<size_t>(columns) * lines) {}
    int Columns() const { return columns_; }
    int Lines() const { return lines_; }
    // Null when absent or outside the grid.
    const std::string* At(int column, int line) const;
    void Set(int column, int line, std::string value);

  private:
    int columns_ = 0;
    int lines_ = 0;
    std::vector<std::optional<std::string>> cells_;
};

class TextTableHolder {
  public:
    static std::vector<std::string> ParseCsvLine(std::string_view line);
    static CsvGrid ParseCsvGrid(std::string_view text);
    // The data lines of a CSV table: 2 up to and including line count - 2 (the split piece after the
    // final line feed is never read).
    static int FirstDataLine() { return 2; }
    static int LastDataLine(const CsvGrid& grid) { return grid.Lines() - 3; }
};

// One Table1 element: its field elements in document order, (name, text).
using TableXmlRow = std::vector<std::pair<std::string, std::string>>;

class TableXml {
  public:
    // The rows of an XML table text; a field's text is the value of the node right after its start
    // (empty for an empty element). Throws TableError on a malformed document.
    static std::vector<TableXmlRow> ReadRows(std::string_view xml);
    // A field's integer: whole-text decimal parse; throws TableError naming the field when malformed.
    static int32_t ToInt(std::string_view field, const std::string& text);
};

class ParseUtil {
  public:
    static int32_t GetInt(std::optional<std::string_view> text);
    static int64_t GetLong(std::optional<std::string_view> text);
    static float GetFloat(std::optional<std::string_view> text);
    static double GetDouble(std::optional<std::string_view> text);
    static int32_t GetInt(const nlohmann::json* dictionary, std::string_view key);
    static int64_t GetLong(const nlohmann::json* dictionary, std::string_view key);
    // The text form of a JSON value: strings and numbers as they are, booleans "True" / "False".
    static std::optional<std::string> TextForm(const nlohmann::json& value);
    static std::string CleanListText(std::string_view text);
    static std::vector<int32_t> ParseIntList(std::string_view text, char separator);
    static std::vector<float> ParseFloatList(std::string_view text, char separator);
    static std::vector<double> ParseDoubleList(std::string_view text, char separator);
    static ProtectedIntArray ParseIntArray(std::string_view text, char separator);
    static void ParsePairs(std::string_view text, char separator, std::vector<ValuePair>& out);
    static void ParseTriples(std::string_view text, char separator, std::vector<ThreeValueRecord>& out);
    static void LoadIntArray(ProtectedIntArray& array, const nlohmann::json* dictionary,
                             std::string_view key);
    static void LoadLongArray(ProtectedLongArray& array, const nlohmann::json* dictionary,
                              std::string_view key);
};

// The decrypted text of a table resource, or nullopt when the resource does not exist. Throws TableError
// when it exists but cannot be decrypted.
std::optional<std::string> LoadTableText(std::string_view resourcePath);

// The single instance of a table, created on first use. A constructor that throws leaves no instance,
// so the next access tries the load again.
template <class T>
class TableInstance {
  public:
    static T& Get() {
        if (!instance_) instance_ = std::make_unique<T>();
        return *instance_;
    }
    static bool Loaded() { return instance_ != nullptr; }
    // Drops the instance (tests, and a restart of the game's statics).
    static void Reset() { instance_.reset(); }

  private:
    static inline std::unique_ptr<T> instance_;
};
