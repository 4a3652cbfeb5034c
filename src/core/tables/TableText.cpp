/*
 * Turns a stored table resource into values the table loaders can use. LoadTableText fetches and
 * decrypts the text, then either TextTableHolder cuts it into a CsvGrid or TableXml collects its
 * rows, and the ParseUtil helpers convert single fields and lists. Broken encryption, malformed
 * XML and bad integers passed to ToInt throw TableError, while the ParseUtil number readers fall
 * back to 0. The JSON readers first bring a value to text, so they follow the same number rules as
 * the table fields. Nothing is kept here between calls.
 */
#include "core/tables/TableText.h"

#include <pugixml.hpp>

#include "platform/engine/Config.h"
#include "platform/engine/Crypto.h"
#include "platform/engine/Log.h"
#include "platform/engine/OutsideText.h"
#include "platform/engine/TextFormat.h"
#include "platform/engine/World.h"

// ---- decryption ----

std::string TableTextDecryptor::DecryptText(std::string_view stored) {
    auto& config = engine::Config::Global();
    return DecryptText(stored, config.Get("tableKeyText"), config.Get("tableInitVector"));
}

std::string TableTextDecryptor::DecryptText(std::string_view stored, std::string_view key,
                                            std::string_view iv) {
    std::string text(stored);
    // Base64 has no blank in its alphabet but does use "+", so a blank can only stand for one.
    // Left alone it would not be a valid Base64 character.
    for (char& c : text)
        if (c == ' ') c = '+';
    // Resource files may end with a line break; it is not part of the Base64 text.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    auto bytes = engine::Base64Decode(text);
    if (!bytes) throw TableError("table text is not Base64");
    auto plain = engine::AesCbcDecrypt(*bytes, key, iv);
    if (!plain) throw TableError("table text does not decrypt (key, IV or padding)");
    return *plain;
}

// There are two kinds of failure: no current world or no such resource gives nullopt and a log
// line, while a resource that exists but does not decrypt throws. A caller can therefore treat
// nullopt as an empty table.
std::optional<std::string> LoadTableText(std::string_view resourcePath) {
    engine::World* world = engine::World::Current();
    if (!world) {
        engine::LogError("table {}: no world to load resources from", resourcePath);
        return std::nullopt;
    }
    auto stored = world->GetResources().LoadText(resourcePath);
    if (!stored) {
        // Each table loads once a run, so this is said once by name.
        engine::LogWarning("table {}: not found; it stays empty", resourcePath);
        return std::nullopt;
    }
    try {
        return TableTextDecryptor::DecryptText(*stored);
    } catch (const TableError& e) {
        // The path must stand at the very start of the message: ReadNamedTable looks for it there
        // to avoid naming the table twice.
        throw TableError(std::string(resourcePath) + ": " + e.what());
    }
}

// ---- CSV ----

const std::string* CsvGrid::At(int column, int line) const {
    if (column < 0 || line < 0 || column >= columns_ || line >= lines_) return nullptr;
    const auto& cell = cells_[static_cast<size_t>(column) * lines_ + line];
    // The pointer refers to the grid's own cell, so it must not be used after the grid is gone.
    return cell ? &*cell : nullptr;
}

// A position outside the grid is dropped silently; the grid never grows.
void CsvGrid::Set(int column, int line, std::string value) {
    if (column < 0 || line < 0 || column >= columns_ || line >= lines_) return;
    cells_[static_cast<size_t>(column) * lines_ + line] = std::move(value);
}

// Cuts one line into fields, quoted or plain: a,"b,c",d gives a then b,c then d. Empty fields
// between commas are kept, so a,,b has three fields, but a comma that ends the line starts no
// further field. A carriage return at the end of the line counts as a break and adds one empty
// field after the last value.
std::vector<std::string> TextTableHolder::ParseCsvLine(std::string_view line) {
    std::vector<std::string> fields;
    size_t pos = 0;
    const size_t n = line.size();
    auto isBreak = [](char c) { return c == ',' || c == '\r' || c == '\n'; };
    while (pos < n) {
        size_t start = pos;
        char c = line[pos];
        if (isBreak(c)) {
            fields.emplace_back();
        } else {
            bool quoted = false;
            if (c == '"') {
                // A quote, one or more (non-quote | doubled quote), a quote.
                size_t i = pos + 1;
                // Counts the characters between the quotes, a doubled quote as one. If there are
                // none, or the closing quote is missing, the field is read again below as plain
                // text up to the next break.
                size_t inner = 0;
                while (i < n) {
                    if (line[i] != '"') {
                        ++i;
                        ++inner;
                    } else if (i + 1 < n && line[i + 1] == '"') {
                        i += 2;
                        ++inner;
                    } else {
                        break;
                    }
                }
                if (inner > 0 && i < n && line[i] == '"') {
                    // Only the outer quotes are removed here. Doubled quotes inside stay doubled
                    // until ParseCsvGrid halves them.
                    fields.emplace_back(line.substr(pos + 1, i - pos - 1));
                    pos = i + 1;
                    quoted = true;
                }
            }
            if (!quoted) {
                size_t i = pos;
                while (i < n && !isBreak(line[i])) ++i;
                fields.emplace_back(line.substr(pos, i - pos));
                pos = i;
            }
        }
        // At most one comma is consumed per field, which is what lets the next comma in a row
        // produce its own empty field.
        if (pos < n && line[pos] == ',') ++pos;
        if (pos == start) ++pos;  // nothing consumed (an empty field before a line break)
    }
    return fields;
}

// Lines are cut at line feeds before quotes are looked at, so a quoted field cannot span lines.
// Text ending in a line feed yields a last, empty line.
CsvGrid TextTableHolder::ParseCsvGrid(std::string_view text) {
    std::vector<std::vector<std::string>> lines;
    size_t start = 0;
    for (;;) {
        size_t lf = text.find('\n', start);
        std::string_view line =
            text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
        lines.push_back(ParseCsvLine(line));
        if (lf == std::string_view::npos) break;
        start = lf + 1;
    }
    size_t widest = 0;
    for (auto& l : lines) widest = std::max(widest, l.size());
    // The grid is one column and one line larger than the content, and LastDataLine counts on that
    // extra line. Two header lines and two data lines, each ended by a line feed, split into 5
    // pieces, so Lines() is 6 and the last data line is 6 - 3 = 3. Change both together.
    CsvGrid grid(static_cast<int>(widest + 1), static_cast<int>(lines.size() + 1));
    for (size_t i = 0; i < lines.size(); ++i)
        for (size_t j = 0; j < lines[i].size(); ++j) {
            std::string f = std::move(lines[i][j]);
            // Searching on from p + 1 skips the quote just kept, so four quotes in a row become
            // two rather than one.
            for (size_t p = f.find("\"\""); p != std::string::npos; p = f.find("\"\"", p + 1)) f.erase(p, 1);
            grid.Set(static_cast<int>(j), static_cast<int>(i), std::move(f));
        }
    return grid;
}

// ---- XML ----

namespace {
// Finds Table1 elements at any depth, in document order. A Table1 element is not searched for
// further rows inside it; its child elements are taken as fields.
void CollectRows(const pugi::xml_node& node, std::vector<TableXmlRow>& rows) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (std::string_view(child.name()) == "Table1") {
            TableXmlRow row;
            for (pugi::xml_node f = child.first_child(); f; f = f.next_sibling()) {
                if (f.type() != pugi::node_element) continue;
                pugi::xml_node next = f.first_child();
                std::string value;
                if (next && (next.type() == pugi::node_pcdata || next.type() == pugi::node_cdata))
                    value = next.value();
                // Fields are appended, not keyed, so a repeated name stays in the row twice and
                // the reader of the row decides which one counts.
                row.emplace_back(f.name(), std::move(value));
            }
            rows.push_back(std::move(row));
        } else {
            CollectRows(child, rows);
        }
    }
}
}  // namespace

std::vector<TableXmlRow> TableXml::ReadRows(std::string_view xml) {
    pugi::xml_document doc;
    std::string error;
    // parse_ws_pcdata_single keeps text made only of white space when it is the sole content of an
    // element, so a field holding one blank does not turn into an empty one.
    if (!engine::ParseOutsideXml(xml, pugi::parse_default | pugi::parse_ws_pcdata_single, doc, error))
        throw TableError("table XML is malformed: " + error);
    std::vector<TableXmlRow> rows;
    CollectRows(doc, rows);
    return rows;
}

// The strict counterpart of ParseUtil::GetInt: a malformed number stops the load instead of
// becoming 0. The message has the field but not the table, which callers add.
int32_t TableXml::ToInt(std::string_view field, const std::string& text) {
    auto v = engine::ParseInt32(text);
    if (!v) throw TableError("field " + std::string(field) + " is not an integer: \"" + text + "\"");
    return *v;
}

// ---- ParseUtil ----

int32_t ParseUtil::GetInt(std::optional<std::string_view> text) {
    // Absent and malformed text both give 0, so a caller cannot tell them from a real 0. The other
    // three readers behave alike.
    return text ? engine::ParseInt32(*text).value_or(0) : 0;
}
int64_t ParseUtil::GetLong(std::optional<std::string_view> text) {
    return text ? engine::ParseInt64(*text).value_or(0) : 0;
}
float ParseUtil::GetFloat(std::optional<std::string_view> text) {
    return text ? engine::ParseFloat(*text).value_or(0.0f) : 0.0f;
}
double ParseUtil::GetDouble(std::optional<std::string_view> text) {
    return text ? engine::ParseDouble(*text).value_or(0.0) : 0.0;
}

std::optional<std::string> ParseUtil::TextForm(const nlohmann::json& v) {
    // Strings are returned without going through dump, which would put quotes around them and make
    // "12" unreadable as a number.
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return std::string(v.get<bool>() ? "True" : "False");
    if (v.is_number_integer()) return v.dump();
    if (v.is_number_float()) {
        // A whole float (1.7e12 from a writer that used a double) keeps its integer digits.
        double d = v.get<double>();
        // Range first: casting a double outside int64 is undefined.
        if (d > -9.2e18 && d < 9.2e18 && d == static_cast<double>(static_cast<int64_t>(d)))
            return std::to_string(static_cast<int64_t>(d));
        return v.dump();
    }
    if (v.is_null()) return std::nullopt;
    // Lists and objects become their JSON text, for example [1,2,3]. LoadArray depends on this to
    // hand a list to the array's FromJson.
    return v.dump();
}

int32_t ParseUtil::GetInt(const nlohmann::json* dictionary, std::string_view key) {
    if (!dictionary || !dictionary->is_object()) return 0;
    auto it = dictionary->find(key);
    if (it == dictionary->end()) return 0;
    // Going through text lets 12 and "12" both read as 12; true becomes "True", which is no number
    // and reads 0.
    auto text = TextForm(*it);
    return text ? GetInt(std::string_view(*text)) : 0;
}

int64_t ParseUtil::GetLong(const nlohmann::json* dictionary, std::string_view key) {
    if (!dictionary || !dictionary->is_object()) return 0;
    auto it = dictionary->find(key);
    if (it == dictionary->end()) return 0;
    auto text = TextForm(*it);
    return text ? GetLong(std::string_view(*text)) : 0;
}

// Blanks always go; brackets and backslashes go only when the text has an opening bracket. "[1,
// 2]" becomes "1,2".
std::string ParseUtil::CleanListText(std::string_view text) {
    bool bracketed = text.find('[') != std::string_view::npos;
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == ' ') continue;
        if (bracketed && (c == '[' || c == ']' || c == '\\')) continue;
        out += c;
    }
    return out;
}

namespace {
// Yields one value per piece and keeps positions: "1,,3" read as integers gives 1, 0, 3. Empty
// text is still one piece, so the result is never empty. The pieces are views into `clean`, so
// convert must not return a view of them.
template <class T, class F>
std::vector<T> SplitConvert(std::string_view text, char sep, F convert) {
    std::string clean = ParseUtil::CleanListText(text);
    std::vector<T> out;
    size_t start = 0;
    for (;;) {
        size_t p = clean.find(sep, start);
        std::string_view piece =
            std::string_view(clean).substr(start, p == std::string::npos ? std::string::npos : p - start);
        out.push_back(convert(piece));
        if (p == std::string::npos) break;
        start = p + 1;
    }
    return out;
}
std::vector<std::string> SplitKeep(std::string_view text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t p = text.find(sep, start);
        out.emplace_back(
            text.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
        if (p == std::string_view::npos) break;
        start = p + 1;
    }
    return out;
}
}  // namespace

std::vector<int32_t> ParseUtil::ParseIntList(std::string_view text, char separator) {
    return SplitConvert<int32_t>(text, separator, [](std::string_view s) { return GetInt(s); });
}
std::vector<float> ParseUtil::ParseFloatList(std::string_view text, char separator) {
    return SplitConvert<float>(text, separator, [](std::string_view s) { return GetFloat(s); });
}
std::vector<double> ParseUtil::ParseDoubleList(std::string_view text, char separator) {
    return SplitConvert<double>(text, separator, [](std::string_view s) { return GetDouble(s); });
}

// The array gets exactly as many slots as the text has pieces, at least one.
ProtectedIntArray ParseUtil::ParseIntArray(std::string_view text, char separator) {
    auto values = ParseIntList(text, separator);
    ProtectedIntArray array(static_cast<int>(values.size()));
    array.SetAll(std::span<const int32_t>(values.data(), values.size()));
    return array;
}

// Appends to `out` without clearing it. The first piece that does not have exactly two parts ends
// the reading, and the pairs before it stay: with ":" as separator, "1:5,2:7,x,3:9" adds (1,5) and
// (2,7) only.
void ParseUtil::ParsePairs(std::string_view text, char separator, std::vector<ValuePair>& out) {
    std::string clean = CleanListText(text);
    for (const auto& piece : SplitKeep(clean, ',')) {
        auto parts = SplitKeep(piece, separator);
        if (parts.size() != 2) return;
        out.emplace_back(GetInt(std::string_view(parts[0])), GetInt(std::string_view(parts[1])));
    }
}

// Follows the rules of ParsePairs with three parts to a piece.
void ParseUtil::ParseTriples(std::string_view text, char separator, std::vector<ThreeValueRecord>& out) {
    std::string clean = CleanListText(text);
    for (const auto& piece : SplitKeep(clean, ',')) {
        auto parts = SplitKeep(piece, separator);
        if (parts.size() != 3) return;
        out.emplace_back(GetInt(std::string_view(parts[0])), GetInt(std::string_view(parts[1])),
                         GetInt(std::string_view(parts[2])));
    }
}

namespace {
// Absent dictionary or key: every slot 0; otherwise the array's JSON-list load of the value's text form.
template <class Array>
void LoadArray(Array& array, const nlohmann::json* dictionary, std::string_view key) {
    if (!dictionary || !dictionary->is_object() || !dictionary->contains(key)) {
        array.Clear();
        return;
    }
    auto text = ParseUtil::TextForm((*dictionary)[std::string(key)]);
    // `text` has to outlive this call because the array receives only a view of it. A JSON null
    // under an existing key arrives here as nullopt, not through the Clear branch above.
    array.FromJson(text ? std::optional<std::string_view>(*text) : std::nullopt);
}
}  // namespace

void ParseUtil::LoadIntArray(ProtectedIntArray& array, const nlohmann::json* dictionary,
                             std::string_view key) {
    LoadArray(array, dictionary, key);
}

void ParseUtil::LoadLongArray(ProtectedLongArray& array, const nlohmann::json* dictionary,
                              std::string_view key) {
    LoadArray(array, dictionary, key);
}
