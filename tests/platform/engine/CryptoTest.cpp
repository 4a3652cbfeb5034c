/*
 * Checks the engine's byte coders: Base64, AES in CBC mode, raw DEFLATE and bzip2. Each is held to
 * a known output or leading marker, to round trips, and to an empty result instead of a crash when
 * the input is bad. The two decompressors also take a limit on the unpacked size, tested on both
 * sides of the boundary. The tests share no state; two small helpers supply the bytes they feed
 * in.
 */
#include "platform/engine/Crypto.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Turns pairs of hex digits into bytes, "0f7e" into 0x0f and 0x7e. A last odd digit is dropped by
// the loop bound, and std::stoi throws if a pair does not start with a hex digit, so use it for
// well-formed constants.
std::string FromHex(std::string_view hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// All 256 byte values in order, including NUL and those above 0x7f. This catches code that stops
// at a NUL or mishandles a negative char.
std::string AllBytes() {
    std::string s;
    for (int i = 0; i < 256; ++i) s.push_back(static_cast<char>(i));
    return s;
}

TEST(Base64, EncodesTheStandardVectorsAndRoundTripsEveryByte) {
    // The lengths 0 to 6 cover each padding case twice over; the last entry is there for the two
    // characters "+" and "/", which the plain words do not produce.
    const std::vector<std::pair<std::string, std::string>> vectors = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xfb\xff", "+/8="},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(engine::Base64Encode(plain), encoded);
        EXPECT_EQ(engine::Base64Decode(encoded), plain) << encoded;
    }
    EXPECT_EQ(engine::Base64Decode(engine::Base64Encode(AllBytes())), AllBytes());
}

TEST(Base64, StrictDecodeRejectsMalformedText) {
    // On the unused bits: in "Zh==" the h stands for 33, binary 100001, of which the upper two
    // bits are data. The lower four must be zero, as in g, which is 32. Accepting both would give
    // one byte two spellings.
    const char* bad[] = {
        "Zg=",       // not a multiple of 4
        "Zg",        // padding missing
        "Z===",      // too much padding
        "====",      //
        "Zm=v",      // padding inside
        "Zg==Zm9v",  // padding before the end
        "Zh==",      // unused bits set: would alias "Zg=="
        "Zm9=",      // unused bits set
        "Zm9-",      // URL-safe alphabet
        "Zm9v\n",    // line break
        " Zm9v",     // blank (the table reader repairs blanks itself)
        "Zm 9",      //
    };
    for (const char* text : bad) EXPECT_FALSE(engine::Base64Decode(text).has_value()) << '"' << text << '"';
    // The explicit length keeps the NUL and what follows; a plain literal would end at "Zm9v",
    // which is valid. The eight characters are a multiple of four, so the length rule cannot be
    // what refuses this text.
    EXPECT_FALSE(engine::Base64Decode(std::string_view("Zm9v\0AAA", 8)).has_value()) << "NUL inside";
}

// The first block of the CBC examples of NIST SP 800-38A; PKCS#7 then adds one block of padding.
TEST(AesCbc, MatchesTheNistVectorsFor128And256BitKeys) {
    const std::string iv = FromHex("000102030405060708090a0b0c0d0e0f");
    const std::string plain = FromHex("6bc1bee22e409f96e93d7e117393172a");
    struct Case {
        const char* key;
        const char* firstBlock;
    } cases[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c", "7649abac8119b246cee98e9b12e9197d"},
        {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
         "f58c4c04d6e5f1ba779eabfb5f7bfbd6"},
    };
    for (const Case& c : cases) {
        const std::string key = FromHex(c.key);
        auto cipher = engine::AesCbcEncrypt(plain, key, iv);
        ASSERT_TRUE(cipher);
        // The 16 bytes of plain text fill a block, so a whole block of padding follows. Only the
        // first block can be compared with the published one.
        ASSERT_EQ(cipher->size(), 32u);
        EXPECT_EQ(cipher->substr(0, 16), FromHex(c.firstBlock)) << c.key;
        EXPECT_EQ(engine::AesCbcDecrypt(*cipher, key, iv), plain);
    }
}

TEST(AesCbc, RoundTripsTextsOfEverySizeAroundABlock) {
    const std::string key128(16, 'k'), key256(32, 'K'), iv = "0123456789abcdef";
    for (const std::string& key : {key128, key256}) {
        // Sizes on both sides of the block edge: 15 bytes give 16, while 16 and 17 both give 32,
        // and 1000 give 1008.
        for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 1000u}) {
            const std::string plain(n, '\xc3');
            auto cipher = engine::AesCbcEncrypt(plain, key, iv);
            ASSERT_TRUE(cipher);
            EXPECT_EQ(cipher->size(), (n / 16 + 1) * 16) << n;  // always at least one padding byte
            EXPECT_EQ(engine::AesCbcDecrypt(*cipher, key, iv), plain) << n;
        }
    }
    // Same text, same key and IV: the same ciphertext (the fixed IV the game's formats use).
    EXPECT_EQ(engine::AesCbcEncrypt("Grüße", key128, iv), engine::AesCbcEncrypt("Grüße", key128, iv));
}

TEST(AesCbc, RefusesBadKeysAndBadCiphertexts) {
    const std::string key(16, 'k'), iv(16, 'i');
    // These 19 bytes encrypt to two blocks, so the cuts to 17 and 15 bytes below really shorten
    // the text.
    const std::string good = *engine::AesCbcEncrypt("a table row of text", key, iv);
    std::string tamperedPadding = good;
    // Changing one bit of the last cipher block scrambles that whole block when it is decrypted,
    // and its padding with it. The inputs are fixed, so the outcome is the same on every run;
    // after changing the text or key, check that this case and the wrong key still fail.
    tamperedPadding.back() ^= 0x55;

    EXPECT_FALSE(engine::AesCbcEncrypt("x", std::string(15, 'k'), iv));
    // AES itself also knows 24-byte keys, but this interface takes 16 or 32 bytes and nothing
    // between.
    EXPECT_FALSE(engine::AesCbcEncrypt("x", std::string(24, 'k'), iv));
    EXPECT_FALSE(engine::AesCbcEncrypt("x", key, std::string(8, 'i')));

    struct Case {
        const char* what;
        std::string cipher;
        std::string key;
        std::string iv;
    } cases[] = {
        {"empty", "", key, iv},
        {"not whole blocks", good.substr(0, 17), key, iv},
        {"short", good.substr(0, 15), key, iv},
        {"bad padding", tamperedPadding, key, iv},
        {"wrong key", good, std::string(16, 'K'), iv},
        {"key too long", good, std::string(33, 'k'), iv},
        {"IV too short", good, key, std::string(15, 'i')},
    };
    // The first four cases fail on the ciphertext, the wrong key on the padding it leaves behind,
    // and the last two on the size of the key or IV.
    for (const Case& c : cases) EXPECT_FALSE(engine::AesCbcDecrypt(c.cipher, c.key, c.iv)) << c.what;
}

TEST(Deflate, RoundTripsRawStreamsWithoutAnyHeader) {
    // The finished empty raw stream is one empty fixed block: no zlib header, no checksum.
    EXPECT_EQ(engine::DeflateRaw(""), std::string("\x03\x00", 2));
    // One byte, multi-byte UTF-8, all byte values and a 1 MiB run, so that both hardly
    // compressible and extremely compressible data pass through.
    for (const std::string& text : {std::string("a"), std::string("{\"number\":{\"A0\":5}} äöü ☃"),
                                    AllBytes(), std::string(1 << 20, 'z')}) {
        auto packed = engine::DeflateRaw(text);
        ASSERT_TRUE(packed);
        EXPECT_EQ(engine::InflateRaw(*packed), text);
    }
}

TEST(Deflate, FailsCleanlyOnGarbageTruncationAndBombs) {
    const std::string text(10 << 20, '\0');  // 10 MiB of zeros packs to a few kilobytes
    const std::string packed = *engine::DeflateRaw(text);
    ASSERT_LT(packed.size(), 64u * 1024u);

    EXPECT_FALSE(engine::InflateRaw(""));
    EXPECT_FALSE(engine::InflateRaw("this is not a deflate stream at all"));
    EXPECT_FALSE(engine::InflateRaw(packed.substr(0, packed.size() / 2))) << "truncated";
    EXPECT_FALSE(engine::InflateRaw(packed + "x")) << "bytes after the end";
    // A complete zlib wrapping of the empty text: two header bytes, the empty raw stream 03 00,
    // and a four-byte checksum. The length is given because the bytes contain NULs. It must fail
    // because raw streams are expected here.
    EXPECT_FALSE(engine::InflateRaw(std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8))) << "zlib framing";
    // The limit counts unpacked bytes and is inclusive: a text of exactly that size still comes
    // out whole.
    EXPECT_FALSE(engine::InflateRaw(packed, text.size() - 1)) << "one byte over the limit";
    EXPECT_EQ(engine::InflateRaw(packed, text.size()), text) << "exactly at the limit";
}

TEST(Bzip2, RoundTripsAndFailsCleanly) {
    for (const std::string& text :
         {std::string(), std::string("abc"), AllBytes(), std::string(300000, 'q')}) {
        auto packed = engine::Bzip2Compress(text);
        ASSERT_TRUE(packed);
        // Only three characters are compared, since the fourth in a bzip2 header is the block size
        // digit.
        EXPECT_EQ(packed->substr(0, 3), "BZh");
        EXPECT_EQ(engine::Bzip2Decompress(*packed), text);
    }
    const std::string big(4 << 20, 'b');
    const std::string packed = *engine::Bzip2Compress(big);
    EXPECT_FALSE(engine::Bzip2Decompress(""));
    // The start is a valid header, so the refusal has to come from the block data after it.
    EXPECT_FALSE(engine::Bzip2Decompress("BZh9 but then nothing sensible"));
    // The last four bytes cut into the checksum at the end of the stream: all of the data is
    // there, but the stream is unfinished.
    EXPECT_FALSE(engine::Bzip2Decompress(packed.substr(0, packed.size() - 4))) << "truncated";
    EXPECT_FALSE(engine::Bzip2Decompress(packed + "tail")) << "bytes after the end";
    EXPECT_FALSE(engine::Bzip2Decompress(packed, big.size() - 1)) << "over the limit";
    EXPECT_EQ(engine::Bzip2Decompress(packed, big.size()), big);
}

}  // namespace
