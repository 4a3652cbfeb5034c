#include "platform/engine/Crypto.h"

#include <bzlib.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <array>
#include <climits>
#include <memory>

#include "platform/engine/Log.h"

namespace engine {

namespace {

// zlib, libbz2 and EVP count in 32-bit sizes; larger inputs are refused rather than split.
constexpr std::size_t kMaxInput = static_cast<std::size_t>(INT_MAX) - 64;

constexpr std::size_t kChunk = 64 * 1024;

int Base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

const EVP_CIPHER* CipherFor(std::string_view key, std::string_view iv) {
    if (iv.size() != 16) return nullptr;
    if (key.size() == 16) return EVP_aes_128_cbc();
    if (key.size() == 32) return EVP_aes_256_cbc();
    return nullptr;
}

const unsigned char* Bytes(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

}  // namespace

// ---- Base64 ----

std::string Base64Encode(std::string_view bytes) {
    if (bytes.empty()) return {};
    if (bytes.size() > kMaxInput / 4 * 3) {
        LogError("base64: input of {} bytes is too large", bytes.size());
        return {};
    }
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), Bytes(bytes),
                            static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t pad = 0;
    if (!text.empty() && text.back() == '=') pad = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;

    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const std::size_t symbols = last ? 4 - pad : 4;
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            int v = 0;
            if (k < symbols) {
                v = Base64Value(static_cast<unsigned char>(text[i + k]));
                if (v < 0) return std::nullopt;  // also catches "=" before the end
            }
            group = (group << 6) | static_cast<std::uint32_t>(v);
        }
        // Non-zero unused bits would let two texts decode to the same bytes.
        if (pad == 1 && last && (group & 0xFFu) != 0) return std::nullopt;
        if (pad == 2 && last && (group & 0xFFFFu) != 0) return std::nullopt;
        out.push_back(static_cast<char>((group >> 16) & 0xFF));
        if (symbols > 2) out.push_back(static_cast<char>((group >> 8) & 0xFF));
        if (symbols > 3) out.push_back(static_cast<char>(group & 0xFF));
    }
    return out;
}

// ---- AES-CBC / PKCS#7 ----

std::optional<std::string> AesCbcEncrypt(std::string_view plain, std::string_view key, std::string_view iv) {
    const EVP_CIPHER* cipher = CipherFor(key, iv);
    if (!cipher) {
        LogError("aes: key of {} bytes or IV of {} bytes is not usable (need 16/32 and 16)", key.size(),
                 iv.size());
        return std::nullopt;
    }
    if (plain.size() > kMaxInput) return std::nullopt;
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), cipher, nullptr, Bytes(key), Bytes(iv)) != 1)
        return std::nullopt;

    std::string out(plain.size() + 16, '\0');
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    int len = 0;
    int tail = 0;
    if (EVP_EncryptUpdate(ctx.get(), dst, &len, Bytes(plain), static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), dst + len, &tail) != 1)
        return std::nullopt;
    out.resize(static_cast<std::size_t>(len + tail));
    return out;
}

std::optional<std::string> AesCbcDecrypt(std::string_view cipherText, std::string_view key,
                                         std::string_view iv) {
    const EVP_CIPHER* cipher = CipherFor(key, iv);
    if (!cipher) {
        LogError("aes: key of {} bytes or IV of {} bytes is not usable (need 16/32 and 16)", key.size(),
                 iv.size());
        return std::nullopt;
    }
    if (cipherText.empty() || cipherText.size() % 16 != 0 || cipherText.size() > kMaxInput)
        return std::nullopt;
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), cipher, nullptr, Bytes(key), Bytes(iv)) != 1)
        return std::nullopt;

    std::string out(cipherText.size() + 16, '\0');
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    int len = 0;
    int tail = 0;
    if (EVP_DecryptUpdate(ctx.get(), dst, &len, Bytes(cipherText), static_cast<int>(cipherText.size())) != 1)
        return std::nullopt;
    if (EVP_DecryptFinal_ex(ctx.get(), dst + len, &tail) != 1) return std::nullopt;  // bad padding
    out.resize(static_cast<std::size_t>(len + tail));
    return out;
}

// ---- raw DEFLATE ----

std::optional<std::string> DeflateRaw(std::string_view bytes) {
    if (bytes.size() > kMaxInput) return std::nullopt;
    z_stream s{};
    if (deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        LogError("deflate: cannot initialise zlib");
        return std::nullopt;
    }
    std::string out(deflateBound(&s, static_cast<uLong>(bytes.size())), '\0');
    s.next_in = const_cast<Bytef*>(Bytes(bytes));
    s.avail_in = static_cast<uInt>(bytes.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    const int ret = deflate(&s, Z_FINISH);  // the bound guarantees one call is enough
    const std::size_t produced = out.size() - s.avail_out;
    deflateEnd(&s);
    if (ret != Z_STREAM_END) {
        LogError("deflate: zlib failed ({})", ret);
        return std::nullopt;
    }
    out.resize(produced);
    return out;
}

std::optional<std::string> InflateRaw(std::string_view data, std::size_t maxBytes) {
    if (data.empty() || data.size() > kMaxInput) return std::nullopt;
    z_stream s{};
    if (inflateInit2(&s, -15) != Z_OK) {
        LogError("inflate: cannot initialise zlib");
        return std::nullopt;
    }
    s.next_in = const_cast<Bytef*>(Bytes(data));
    s.avail_in = static_cast<uInt>(data.size());

    std::string out;
    std::array<Bytef, kChunk> buf;
    int ret = Z_OK;
    bool ok = true;
    while (ret != Z_STREAM_END) {
        s.next_out = buf.data();
        s.avail_out = static_cast<uInt>(buf.size());
        ret = inflate(&s, Z_NO_FLUSH);
        // Z_BUF_ERROR here means the input ran out before the stream ended.
        if (ret != Z_OK && ret != Z_STREAM_END) {
            ok = false;
            break;
        }
        const std::size_t got = buf.size() - s.avail_out;
        if (out.size() + got > maxBytes) {
            ok = false;
            break;
        }
        out.append(reinterpret_cast<const char*>(buf.data()), got);
    }
    const bool trailing = ok && s.avail_in != 0;
    inflateEnd(&s);
    if (!ok || trailing) return std::nullopt;
    return out;
}

// ---- bzip2 ----

std::optional<std::string> Bzip2Compress(std::string_view bytes) {
    if (bytes.size() > kMaxInput) return std::nullopt;
    bz_stream s{};
    if (BZ2_bzCompressInit(&s, 9, 0, 0) != BZ_OK) {
        LogError("bzip2: cannot initialise the compressor");
        return std::nullopt;
    }
    s.next_in = const_cast<char*>(bytes.data());
    s.avail_in = static_cast<unsigned int>(bytes.size());
    std::string out;
    std::array<char, kChunk> buf;
    int ret = BZ_FINISH_OK;
    while (ret == BZ_FINISH_OK || ret == BZ_RUN_OK) {
        s.next_out = buf.data();
        s.avail_out = static_cast<unsigned int>(buf.size());
        ret = BZ2_bzCompress(&s, BZ_FINISH);
        out.append(buf.data(), buf.size() - s.avail_out);
    }
    BZ2_bzCompressEnd(&s);
    if (ret != BZ_STREAM_END) {
        LogError("bzip2: compression failed ({})", ret);
        return std::nullopt;
    }
    return out;
}

namespace {

// Decompresses until the stream ends, or, with `prefixOnly`, until `limit` bytes are out.
std::optional<std::string> Bzip2Run(std::string_view data, std::size_t limit, bool prefixOnly) {
    if (data.empty() || data.size() > kMaxInput) return std::nullopt;
    bz_stream s{};
    if (BZ2_bzDecompressInit(&s, 0, 0) != BZ_OK) {
        LogError("bzip2: cannot initialise the decompressor");
        return std::nullopt;
    }
    s.next_in = const_cast<char*>(data.data());
    s.avail_in = static_cast<unsigned int>(data.size());
    std::string out;
    std::array<char, kChunk> buf;
    int ret = BZ_OK;
    bool ok = true;
    while (ret != BZ_STREAM_END && !(prefixOnly && out.size() >= limit)) {
        s.next_out = buf.data();
        s.avail_out =
            static_cast<unsigned int>(std::min(buf.size(), prefixOnly ? limit - out.size() : buf.size()));
        const unsigned int room = s.avail_out;
        ret = BZ2_bzDecompress(&s);
        const std::size_t got = room - s.avail_out;
        if ((ret != BZ_OK && ret != BZ_STREAM_END) || out.size() + got > limit) {
            ok = false;
            break;
        }
        out.append(buf.data(), got);
        // libbz2 keeps answering BZ_OK when it starves; no input and room left means truncated.
        if (ret == BZ_OK && s.avail_in == 0 && s.avail_out != 0) {
            ok = false;
            break;
        }
    }
    const bool trailing = ok && !prefixOnly && s.avail_in != 0;
    BZ2_bzDecompressEnd(&s);
    if (!ok || trailing || (prefixOnly && out.size() < limit)) return std::nullopt;
    return out;
}

}  // namespace

std::optional<std::string> Bzip2Decompress(std::string_view data, std::size_t maxBytes) {
    return Bzip2Run(data, maxBytes, false);
}

std::optional<std::string> Bzip2DecompressPrefix(std::string_view data, std::size_t count) {
    if (count == 0) return std::string();
    return Bzip2Run(data, count, true);
}

}  // namespace engine
