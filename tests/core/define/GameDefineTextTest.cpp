// The text cipher and packing helpers of the game rules.
#include <gtest/gtest.h>

#include <optional>

#include "core/define/GameDefine.h"
#include "platform/engine/Config.h"
#include "platform/engine/Crypto.h"

using GameDefine::Define;

namespace {

// Checks the text helpers by packing and unpacking, and by feeding them damaged input. The two
// families fail differently: AES_Decrypt answers bad text with an empty string, while RunUnZip and
// GetUnCompressed throw std::runtime_error. The fixture puts a 16-character cipher key into the
// global configuration before each test, and the AES calls read it from there.
struct TextHelpers : ::testing::Test {
    TextHelpers() { engine::Config::Global().Set("textCipherKey", "unit-test-key-01"); }
};

TEST_F(TextHelpers, AesRoundTripLengthsAndFailures) {
    for (std::string t : {"a", "ünïcødé ✓", "0123456789abcde", "0123456789abcdef", "{\"json\":[1,2]}"})
        EXPECT_EQ(Define::AES_Decrypt(Define::AES_Encrypt(t)), t);
    EXPECT_EQ(Define::AES_Encrypt("abc"), Define::AES_Encrypt("abc")) << "a fixed IV gives equal ciphertexts";
    // Padding always adds at least one byte: 15 bytes fill one 16-byte block, which is 24 Base64
    // characters, while 16 bytes need a second block, and 32 bytes make 44 characters.
    EXPECT_EQ(Define::AES_Encrypt("0123456789abcde").size(), 24u);
    EXPECT_EQ(Define::AES_Encrypt("0123456789abcdef").size(), 44u);
    // The last text is well-formed Base64 for exactly one block, so it gets past decoding and the
    // length check and has to be refused by the decryption.
    for (std::string bad : {"", "A", "not base64!", "AAAAAAAAAAAAAAAAAAAAAA=="})
        EXPECT_EQ(Define::AES_Decrypt(bad), "") << bad;
    EXPECT_EQ(Define::AES_Encrypt(""), "");
    // A short key is zero-filled, a long one cut after 16 bytes.
    engine::Config::Global().Set("textCipherKey", "unit-test-key-01-and-more");
    EXPECT_EQ(Define::AES_Decrypt(Define::AES_Encrypt("x")), "x");
}

TEST_F(TextHelpers, ZipAgainstAnIndependentInflate) {
    std::string text = "save data ✓ " + std::string(500, 'x');
    std::string zipped = Define::RunZip(text);
    auto raw = engine::Base64Decode(zipped);
    ASSERT_TRUE(raw);
    // The engine's own inflater reads the bytes as a bare deflate stream, so a fault shared by
    // RunZip and RunUnZip would still show.
    EXPECT_EQ(engine::InflateRaw(*raw), text);
    EXPECT_EQ(Define::RunUnZip(zipped), text);
    EXPECT_THROW(Define::RunUnZip(""), std::runtime_error);
    EXPECT_THROW(Define::RunUnZip("@@@@"), std::runtime_error);
    EXPECT_THROW(Define::RunUnZip(engine::Base64Encode("garbage!")), std::runtime_error);
}

TEST_F(TextHelpers, BzipPackingAndItsLengthPrefix) {
    EXPECT_EQ(Define::GetUnCompressed(Define::GetCompressed("abc")), "abc");
    // Text outside ASCII doesn't survive: the two UTF-8 bytes of é come back as a single question
    // mark.
    EXPECT_EQ(Define::GetUnCompressed(Define::GetCompressed("né")), "n?");
    // The prefix is outside input: it gives the first bytes of the stream, and never asks for more
    // than the stream holds (60 MiB from a 44-character text, or a negative length).
    const std::string packed = *engine::Base64Decode(Define::GetCompressed("abcdef"));
    struct Case {
        uint32_t prefix;
        std::optional<std::string> result;  // nullopt: refused
    };
    const Case cases[] = {
        {6, "abcdef"},
        {2, "ab"},
        {0, ""},
        {7, std::nullopt},
        {60u << 20, std::nullopt},
        {0x7FFFFFFFu, std::nullopt},
        {0xFFFFFFFFu, std::nullopt},
    };
    for (const Case& c : cases) {
        std::string text = packed;
        // Overwrites the four prefix bytes, lowest first, so 6 becomes 06 00 00 00. The compressed
        // data behind them stays the same in each case.
        for (int i = 0; i < 4; ++i)
            text[static_cast<size_t>(i)] = static_cast<char>((c.prefix >> (8 * i)) & 0xFF);
        const std::string encoded = engine::Base64Encode(text);
        if (c.result)
            EXPECT_EQ(Define::GetUnCompressed(encoded), *c.result) << c.prefix;
        else
            EXPECT_THROW(Define::GetUnCompressed(encoded), std::runtime_error) << c.prefix;
    }
    // Decodes to a single byte, too short to hold the four-byte prefix.
    EXPECT_THROW(Define::GetUnCompressed("AA=="), std::runtime_error);
}

TEST_F(TextHelpers, XorIsItsOwnInverse) {
    std::string t = "Hello ✓";
    EXPECT_EQ(Define::XOR_EncryptDecrypt(Define::XOR_EncryptDecrypt(t, 0x1234), 0x1234), t);
    // Key 0 changes nothing, so the text comes back as it was.
    EXPECT_EQ(Define::XOR_EncryptDecrypt(t, 0), t);
    EXPECT_NE(Define::XOR_EncryptDecrypt(t, 7), t);
}

}  // namespace
