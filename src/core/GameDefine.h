#pragma once
// The game rules singleton and its static helpers, used by every subsystem.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace GameDefine {

class Define {
public:
    // ---- text encryption and packing: every result is a text that fits a stored setting or JSON ----

    // AES-128-CBC with the build's text key as key and IV, Base64. "" for an empty text or any failure.
    static std::string AES_Encrypt(std::string_view text);
    // "" for a text shorter than 2 characters or any failure (bad Base64, blocks, padding).
    static std::string AES_Decrypt(std::string_view text);
    // Base64 of one raw DEFLATE stream of the UTF-8 bytes.
    static std::string RunZip(std::string_view text);
    // Throws std::runtime_error on bad Base64, a damaged stream or an empty input.
    static std::string RunUnZip(std::string_view text);
    // Base64 of a 32-bit little-endian length and a bzip2 stream of the ASCII text (others become "?").
    static std::string GetCompressed(std::string_view text);
    // Throws std::runtime_error on bad input, including a length prefix that is negative or larger
    // than the stream can hold.
    static std::string GetUnCompressed(std::string_view text);
    // XOR of every UTF-16 unit with the key's low 16 bits; applying it twice gives the text back.
    static std::string XOR_EncryptDecrypt(std::string_view text, uint32_t key);
    static std::vector<uint8_t> StringToByte(std::string_view text);
    static std::string ByteToString(const std::vector<uint8_t>& bytes);
};

}  // namespace GameDefine
