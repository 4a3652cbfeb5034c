// The text encryption and packing helpers of the game rules.
#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "core/define/GameDefine.h"
#include "platform/engine/Config.h"
#include "platform/engine/Crypto.h"
#include "platform/engine/TextFormat.h"

namespace GameDefine {

namespace {
// The text key's UTF-8 bytes in a 16-byte buffer: cut after 16, zero-filled when shorter.
std::string TextKey() {
    std::string key = engine::Config::Global().Get("textCipherKey");
    key.resize(16, '\0');
    return key;
}

}  // namespace

// Base64 text comes out, and AES_Decrypt reverses it with the same TextKey. Empty input and a
// failed cipher both give an empty string, so a caller cannot tell the two apart.
std::string Define::AES_Encrypt(std::string_view text) {
    if (text.empty()) return "";
    std::string key = TextKey();
    auto cipher = engine::AesCbcEncrypt(text, key, key);
    return cipher ? engine::Base64Encode(*cipher) : "";
}

// Unlike RunUnZip this never reports bad input by its own throw: text under two characters, broken
// Base64 and a failed decryption each end as an empty string.
std::string Define::AES_Decrypt(std::string_view text) {
    if (text.size() < 2) return "";
    auto bytes = engine::Base64Decode(text);
    if (!bytes) return "";
    std::string key = TextKey();
    auto plain = engine::AesCbcDecrypt(*bytes, key, key);
    return plain ? *plain : "";
}

std::string Define::RunZip(std::string_view text) {
    auto packed = engine::DeflateRaw(text);
    if (!packed) throw std::runtime_error("RunZip: compression failed");
    return engine::Base64Encode(*packed);
}

// Reverses RunZip. Each failure throws with its own message, so callers must be ready to catch; an
// empty text is an error here and not an empty result.
std::string Define::RunUnZip(std::string_view text) {
    auto bytes = engine::Base64Decode(text);
    if (!bytes) throw std::runtime_error("RunUnZip: the text is not Base64");
    if (bytes->empty()) throw std::runtime_error("RunUnZip: empty input");
    auto plain = engine::InflateRaw(*bytes);
    if (!plain) throw std::runtime_error("RunUnZip: damaged stream");
    return *plain;
}

// The packed form is a four-byte length, low byte first, then the bzip2 stream, all in Base64. A
// length of 300 (0x12C) is stored as 2C 01 00 00. GetUnCompressed depends on this layout.
std::string Define::GetCompressed(std::string_view text) {
    std::u16string units = engine::Utf8ToUtf16(text);
    std::string ascii;
    ascii.reserve(units.size());
    // Works on UTF-16 units, so the loss is per unit: "é" turns into one "?", while an emoji
    // stored as a surrogate pair turns into two.
    for (char16_t u : units) ascii += u < 0x80 ? static_cast<char>(u) : '?';
    uint32_t n = static_cast<uint32_t>(ascii.size());
    auto packed = engine::Bzip2Compress(ascii);
    if (!packed) throw std::runtime_error("GetCompressed: compression failed");
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<char>((n >> (8 * i)) & 0xFF);
    out += *packed;
    return engine::Base64Encode(out);
}

std::string Define::GetUnCompressed(std::string_view text) {
    auto bytes = engine::Base64Decode(text);
    if (!bytes || bytes->size() < 4) throw std::runtime_error("GetUnCompressed: not a packed text");
    uint32_t raw = 0;
    // The cast to uint8_t comes before widening; a signed char of 0x80 or more would otherwise
    // extend its sign and set all the higher bits.
    for (int i = 0; i < 4; ++i)
        raw |= static_cast<uint32_t>(static_cast<uint8_t>((*bytes)[static_cast<size_t>(i)])) << (8 * i);
    // A prefix with its top bit set turns negative here and is refused by the range check below.
    int32_t n = static_cast<int32_t>(raw);
    std::string_view stream = std::string_view(*bytes).substr(4);
    // The prefix is outside input: nothing is allocated for it beyond what the stream really holds.
    if (n < 0 || static_cast<size_t>(n) > engine::kDefaultMaxDecompressedBytes)
        throw std::runtime_error("GetUnCompressed: length prefix out of range");
    auto plain = engine::Bzip2DecompressPrefix(stream, static_cast<size_t>(n));
    if (!plain) throw std::runtime_error("GetUnCompressed: damaged stream or a length prefix beyond it");
    return *plain;
}

// XOR is its own inverse, so one function serves both directions with the same key. Only the key's
// low 16 bits count: with 0x10003 the mask is 3, and "A" (0x41) becomes "B" (0x42).
std::string Define::XOR_EncryptDecrypt(std::string_view text, uint32_t key) {
    std::u16string units = engine::Utf8ToUtf16(text);
    const char16_t k = static_cast<char16_t>(key & 0xFFFF);
    for (char16_t& u : units) u = static_cast<char16_t>(u ^ k);
    return engine::Utf16ToUtf8(units);
}

std::vector<uint8_t> Define::StringToByte(std::string_view text) {
    return {text.begin(), text.end()};
}

std::string Define::ByteToString(const std::vector<uint8_t>& bytes) {
    std::string s(bytes.begin(), bytes.end());
    if (engine::IsValidUtf8(s)) return s;
    return engine::Utf16ToUtf8(engine::Utf8ToUtf16(s));  // invalid sequences become U+FFFD
}

}  // namespace GameDefine
