#pragma once
// Byte-level helpers the game builds its text ciphers and packings on: Base64, AES-CBC with PKCS#7
// padding, raw DEFLATE and bzip2. Bytes travel in std::string; nothing here logs a key or a payload.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// ---- Base64 (RFC 4648 standard alphabet, "=" padding, no line breaks) ----

std::string Base64Encode(std::string_view bytes);

// Strict: the length must be a multiple of 4, only the 64 symbols plus one or two closing "=" are
// accepted, and the unused bits of the last symbol must be zero. Whitespace of any kind (blanks,
// line breaks) is rejected, not skipped: a caller that reads text which may carry it (the table
// reader maps blanks back to "+") repairs the text first. The empty text decodes to no bytes.
std::optional<std::string> Base64Decode(std::string_view text);

// ---- AES-CBC with PKCS#7 padding ----

// key: 16 bytes (AES-128) or 32 bytes (AES-256); iv: 16 bytes. Any other length gives nullopt.
// The ciphertext is always a whole number of 16-byte blocks, at least one.
std::optional<std::string> AesCbcEncrypt(std::string_view plain, std::string_view key, std::string_view iv);

// nullopt on a wrong key or IV length, a ciphertext that is empty or not whole blocks, or bad padding
// (which is also what a wrong key usually gives).
std::optional<std::string> AesCbcDecrypt(std::string_view cipher, std::string_view key, std::string_view iv);

// ---- Compression ----

// Decompression stops with nullopt once the output would exceed this many bytes, so a small
// hostile input cannot make us allocate without limit.
inline constexpr std::size_t kDefaultMaxDecompressedBytes = 64u * 1024u * 1024u;

// One raw DEFLATE stream (RFC 1951: no zlib or gzip header or trailer), finished. nullopt only if
// zlib itself fails.
std::optional<std::string> DeflateRaw(std::string_view bytes);

// Inflates exactly one raw DEFLATE stream. nullopt on a damaged or truncated stream, bytes after
// the end of the stream, an empty input, or output above maxBytes.
std::optional<std::string> InflateRaw(std::string_view data,
                                      std::size_t maxBytes = kDefaultMaxDecompressedBytes);

// One bzip2 stream (block size 900k), finished. nullopt only if libbz2 itself fails.
std::optional<std::string> Bzip2Compress(std::string_view bytes);

// Decompresses exactly one bzip2 stream; failure cases as for InflateRaw.
std::optional<std::string> Bzip2Decompress(std::string_view data,
                                           std::size_t maxBytes = kDefaultMaxDecompressedBytes);
// The first `count` bytes of one bzip2 stream, decompressing no further than that. nullopt when the
// stream is damaged or holds fewer bytes.
std::optional<std::string> Bzip2DecompressPrefix(std::string_view data, std::size_t count);

}  // namespace engine
