/*
 * Checks a CSV or XML table and writes it as Base64 of its AES-CBC cipher text. RunTablePack takes
 * the steps in order: arguments, configuration, format by extension, reading, checking, packing,
 * writing. The output path is touched only in the last step, so a rejected table leaves an earlier
 * output as it was. The checks return nullopt for a good table and otherwise a line and a reason,
 * which the command prints after the input's path. UnpackTableText reverses the packing.
 */
#include "tablepack/TablePack.h"

#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <system_error>

#include "platform/engine/Config.h"
#include "platform/engine/Crypto.h"

namespace tablepack {

namespace {

int LineAt(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + static_cast<int>(
                   std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// Offset of the first byte that is not well-formed UTF-8 (no overlong forms, surrogates or code
// points above U+10FFFF), or npos.
std::size_t FirstBadUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t len = 0;
        // Only the second byte's range depends on the first byte. After E0 it starts at A0, so the
        // overlong E0 80 80 is refused; after ED it stops at 9F, which shuts out the surrogates.
        unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        if (c < 0x80)
            len = 1;
        else if (c >= 0xC2 && c <= 0xDF)
            len = 2;
        else if (c == 0xE0)
            len = 3, lo = 0xA0;
        else if (c == 0xED)
            len = 3, hi = 0x9F;
        else if (c >= 0xE1 && c <= 0xEF)
            len = 3;
        else if (c == 0xF0)
            len = 4, lo = 0x90;
        else if (c == 0xF4)
            len = 4, hi = 0x8F;
        else if (c >= 0xF1 && c <= 0xF3)
            len = 4;
        else
            return i;
        // A sequence cut off by the end of the text is reported at its first byte, as is one with
        // a bad later byte.
        if (i + len > s.size()) return i;
        for (std::size_t k = 1; k < len; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if (k == 1 ? (b < lo || b > hi) : (b < 0x80 || b > 0xBF)) return i;
        }
        i += len;
    }
    return std::string_view::npos;
}

// Mirrors how the game splits a line into fields and reports what it would misread.
std::optional<std::string> CheckCsvLine(std::string_view line) {
    // Each pass starts at a field or at a separator. Columns in the messages are byte positions
    // counted from 1, so a character of several bytes moves them by more than one.
    std::size_t pos = 0;
    while (pos < line.size()) {
        const char c = line[pos];
        if (c == ',' || c == '\r') {
            ++pos;  // an empty field
            continue;
        }
        if (c == '"') {
            const std::size_t open = pos;
            std::size_t j = pos + 1;
            // Counts the field's content, a doubled quote as one. The field """" holds one quote
            // and passes, while "" holds nothing and is refused below.
            std::size_t content = 0;
            for (;;) {
                if (j >= line.size())
                    return fmt::format("quoted field opened at column {} is not closed on this line",
                                       open + 1);
                if (line[j] == '"') {
                    // The pair must be tested before a quote is taken as the closing one, or an
                    // escaped quote would end the field early.
                    if (j + 1 < line.size() && line[j + 1] == '"') {
                        j += 2;
                        ++content;
                        continue;
                    }
                    break;
                }
                ++j;
                ++content;
            }
            if (content == 0)
                return fmt::format("empty quoted field at column {}; leave the field empty instead",
                                   open + 1);
            // Only a separator or the line's end may follow. In 1,"x"y the quote closes at column
            // 5 and the y is reported at column 6.
            pos = j + 1;
            if (pos < line.size() && line[pos] != ',' && line[pos] != '\r')
                return fmt::format("text after the closing quote at column {}", pos + 1);
            if (pos < line.size() && line[pos] == ',') ++pos;
            continue;
        }
        // Without a further separator the search gives npos, which min turns into the line's
        // length. In 1,ab"c the field starts at offset 2 and its quote is reported at column 5.
        const std::size_t end = std::min(line.find_first_of(",\r", pos), line.size());
        const std::size_t quote = line.substr(pos, end - pos).find('"');
        if (quote != std::string_view::npos)
            return fmt::format("quote inside an unquoted field at column {}; quote the whole field",
                               pos + quote + 1);
        pos = end;
        if (pos < line.size() && line[pos] == ',') ++pos;
    }
    return std::nullopt;
}

std::optional<SourceError> CheckCsv(std::string_view text) {
    int lineNo = 1;
    std::size_t start = 0;
    // After a final line feed, start equals the size and one empty line is checked, which passes.
    while (start <= text.size()) {
        const std::size_t nl = text.find('\n', start);
        const std::size_t end = nl == std::string_view::npos ? text.size() : nl;
        if (auto reason = CheckCsvLine(text.substr(start, end - start))) return SourceError{lineNo, *reason};
        if (nl == std::string_view::npos) break;
        start = nl + 1;
        ++lineNo;
    }
    // Here the loop ended without counting further, so lineNo is still the unfinished line: 2 for
    // "Id\n1,a". An empty text has no last line and passes.
    if (!text.empty() && text.back() != '\n')
        return SourceError{lineNo, "the last line has no line feed, so the game's reader would skip it"};
    return std::nullopt;
}

std::optional<SourceError> CheckXml(std::string_view text) {
    pugi::xml_document doc;
    // Naming the encoding keeps pugixml from guessing it from the first bytes. On failure its byte
    // offset is turned into a line number.
    const pugi::xml_parse_result r =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!r) return SourceError{LineAt(text, static_cast<std::size_t>(r.offset)), r.description()};
    return std::nullopt;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file sets the fail state on ss, not on in, so it comes back as an empty string and
    // is left to the table check to judge.
    if (in.bad()) return std::nullopt;
    return ss.str();
}

constexpr const char* kUsage =
    "usage: tablepack --config <game.json> --in <table.xml|table.csv> --out <file>";

}  // namespace

std::optional<TableFormat> FormatOf(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    // The lower case makes ".XML" and ".Csv" count as well. The lambda takes an unsigned char
    // because tolower is undefined for negative values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".xml") return TableFormat::Xml;
    if (ext == ".csv") return TableFormat::Csv;
    return std::nullopt;
}

std::optional<SourceError> CheckTable(std::string_view text, TableFormat format) {
    // Runs before either format check, so both work on well-formed text.
    if (std::size_t bad = FirstBadUtf8(text); bad != std::string_view::npos)
        return SourceError{LineAt(text, bad), "the text is not UTF-8"};
    return format == TableFormat::Xml ? CheckXml(text) : CheckCsv(text);
}

std::optional<TableCipher> CipherFromConfig(const engine::Config& config, std::string* error) {
    // Both values are used as raw bytes. The messages give only a length, never the value, so that
    // the key does not reach the terminal or a log. When both are wrong, the key is the one
    // reported.
    TableCipher c{config.Get("tableKeyText"), config.Get("tableInitVector")};
    std::string problem;
    if (c.key.size() != 16)
        problem = fmt::format("tableKeyText must be 16 bytes, it has {}", c.key.size());
    else if (c.iv.size() != 16)
        problem = fmt::format("tableInitVector must be 16 bytes, it has {}", c.iv.size());
    if (problem.empty()) return c;
    if (error) *error = std::move(problem);
    return std::nullopt;
}

std::optional<std::string> PackTableText(std::string_view plain, std::string_view key, std::string_view iv) {
    // A key of 16 bytes means AES-128. With key and IV fixed, the same table gives the same packed
    // text every time.
    if (key.size() != 16 || iv.size() != 16) return std::nullopt;
    auto cipher = engine::AesCbcEncrypt(plain, key, iv);
    if (!cipher) return std::nullopt;
    return engine::Base64Encode(*cipher);
}

std::optional<std::string> UnpackTableText(std::string_view packed, std::string_view key,
                                           std::string_view iv) {
    if (key.size() != 16 || iv.size() != 16) return std::nullopt;
    std::string repaired(packed);
    // A blank is not a Base64 character, so one found here is taken for a "+" that form decoding
    // replaced. This must happen before the decoding.
    std::replace(repaired.begin(), repaired.end(), ' ', '+');
    auto bytes = engine::Base64Decode(repaired);
    if (!bytes) return std::nullopt;
    return engine::AesCbcDecrypt(*bytes, key, iv);
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents, std::string* error) {
    namespace fs = std::filesystem;
    auto fail = [&](std::string why) {
        if (error) *error = fmt::format("cannot write {}: {}", path.string(), why);
        return false;
    };
    std::error_code ec;
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
        if (ec) return fail(ec.message());
    }
    // The temporary file lies next to the target because a rename cannot cross file systems.
    // Readers of the path find the old content or the complete new one, never a part. The process
    // id keeps two runs at once from sharing the file.
    fs::path temp = path;
    temp += fmt::format(".tmp{}", static_cast<long>(::getpid()));
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return fail("cannot create a temporary file");
        out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
        // Forces buffered bytes out, so that a full disk shows up in the check below and not
        // unnoticed in the destructor. The block closes the file before the rename.
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temp, ec);
            return fail("write failed");
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        // A separate code for the clean-up, since ec still holds the reason to report.
        std::error_code ignored;
        fs::remove(temp, ignored);
        return fail(ec.message());
    }
    return true;
}

int RunTablePack(const std::vector<std::string>& args, std::ostream& err) {
    std::string configPath, inPath, outPath;
    // Each flag takes the next argument as its value, whatever it looks like, and a repeated flag
    // overrides the earlier one. A flag at the very end gets the same message as an unknown
    // argument.
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string* target = nullptr;
        if (args[i] == "--config")
            target = &configPath;
        else if (args[i] == "--in")
            target = &inPath;
        else if (args[i] == "--out")
            target = &outPath;
        if (!target || i + 1 >= args.size()) {
            err << "tablepack: unexpected argument '" << args[i] << "'\n" << kUsage << '\n';
            return 2;
        }
        *target = args[++i];
    }
    // An empty value counts as a missing flag.
    if (configPath.empty() || inPath.empty() || outPath.empty()) {
        err << kUsage << '\n';
        return 2;
    }

    engine::Config config;
    if (!config.LoadFile(configPath)) {
        err << "tablepack: cannot read the configuration " << configPath << '\n';
        return 1;
    }
    std::string problem;
    auto cipher = CipherFromConfig(config, &problem);
    if (!cipher) {
        err << configPath << ": " << problem << '\n';
        return 1;
    }

    auto format = FormatOf(inPath);
    if (!format) {
        err << inPath << ": not a table (expected .xml or .csv)\n";
        return 1;
    }
    auto text = ReadFile(inPath);
    if (!text) {
        err << inPath << ": cannot read the file\n";
        return 1;
    }
    // Path, line and reason are joined as compilers do it, so editors can jump to the place.
    if (auto bad = CheckTable(*text, *format)) {
        err << inPath << ':' << bad->line << ": " << bad->reason << '\n';
        return 1;
    }

    auto packed = PackTableText(*text, cipher->key, cipher->iv);
    if (!packed) {
        err << inPath << ": encryption failed\n";
        return 1;
    }
    if (!WriteFileAtomically(outPath, *packed, &problem)) {
        err << "tablepack: " << problem << '\n';
        return 1;
    }
    return 0;
}

}  // namespace tablepack
