#pragma once
// The table packer: checks a plain XML or CSV balance table and writes the resource text the game's
// table reader decrypts (Base64 of AES-128-CBC / PKCS#7 of the UTF-8 text, with the configured
// table key and IV). Used by the build for every file of data/tables.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Config;
}

namespace tablepack {

enum class TableFormat { Xml, Csv };

// By file extension (".xml" / ".csv", any case); nullopt for anything else.
std::optional<TableFormat> FormatOf(const std::filesystem::path& path);

// What is wrong with a source table, and on which line (from 1).
struct SourceError {
    int line = 0;
    std::string reason;
};

// The text must be UTF-8. XML must parse. CSV must quote the way the game's reader splits: a quoted
// field closes on its own line and is followed by a comma or the line end, an unquoted field holds
// no quote, and the file ends with a line feed (the reader never reads a last line without one).
std::optional<SourceError> CheckTable(std::string_view text, TableFormat format);

// The key and IV from tableKeyText and tableInitVector, each exactly 16 bytes. On failure, error
// says which value is wrong, never what it holds.
struct TableCipher {
    std::string key;
    std::string iv;
};
std::optional<TableCipher> CipherFromConfig(const engine::Config& config, std::string* error);

// Base64(AES-128-CBC(plain)); nullopt when the key or IV is not 16 bytes.
std::optional<std::string> PackTableText(std::string_view plain, std::string_view key, std::string_view iv);
// The reverse, as the game reads it: blanks taken as "+", Base64, AES. nullopt on any failure.
std::optional<std::string> UnpackTableText(std::string_view packed, std::string_view key,
                                           std::string_view iv);

// Writes through a temporary file in the same folder renamed over `path`, creating the folders.
// A failure leaves any old file as it was.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents, std::string* error);

// The command line: --config <game.json> --in <table.xml|.csv> --out <file>. Returns the exit code
// (0 done, 1 failed, 2 bad usage); every message goes to err, a bad table as "<file>:<line>: <reason>".
int RunTablePack(const std::vector<std::string>& args, std::ostream& err);

}  // namespace tablepack
