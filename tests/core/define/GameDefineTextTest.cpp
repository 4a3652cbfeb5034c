// The text cipher and packing helpers of the game rules.
#include <gtest/gtest.h>

#include "core/define/GameDefine.h"
#include "platform/engine/Config.h"
#include "platform/engine/Crypto.h"

using GameDefine::Define;

namespace {

struct TextHelpers : ::testing::Test {
    TextHelpers() { engine::Config::Global().Set("textCipherKey", "unit-test-key-01"); }
};

TEST_F(TextHelpers, AesRoundTripLengthsAndFailures) {
    for (std::string t : {"a", "ünïcødé ✓", "0123456789abcde", "0123456789abcdef", "{\"json\":[1,2]}"})
        EXPECT_EQ(Define::AES_Decrypt(Define::AES_Encrypt(t)), t);
    EXPECT_EQ(Define::AES_Encrypt("abc"), Define::AES_Encrypt("abc")) << "a fixed IV gives equal ciphertexts";
    EXPECT_EQ(Define::AES_Encrypt("0123456789abcde").size(), 24u);
    EXPECT_EQ(Define::AES_Encrypt("0123456789abcdef").size(), 44u);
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
    EXPECT_EQ(engine::InflateRaw(*raw), text);
    EXPECT_EQ(Define::RunUnZip(zipped), text);
    EXPECT_THROW(Define::RunUnZip(""), std::runtime_error);
    EXPECT_THROW(Define::RunUnZip("@@@@"), std::runtime_error);
    EXPECT_THROW(Define::RunUnZip(engine::Base64Encode("garbage!")), std::runtime_error);
}

TEST_F(TextHelpers, BzipPackingAndItsLengthPrefix) {
    EXPECT_EQ(Define::GetUnCompressed(Define::GetCompressed("abc")), "abc");
    EXPECT_EQ(Define::GetUnCompressed(Define::GetCompressed("né")), "n?");
    // A hostile prefix: negative, or far beyond anything the game packs.
    auto packed = *engine::Base64Decode(Define::GetCompressed("abc"));
    for (uint32_t prefix : {0xFFFFFFFFu, 0x7FFFFFFFu}) {
        std::string bad = packed;
        for (int i = 0; i < 4; ++i)
            bad[static_cast<size_t>(i)] = static_cast<char>((prefix >> (8 * i)) & 0xFF);
        EXPECT_THROW(Define::GetUnCompressed(engine::Base64Encode(bad)), std::runtime_error);
    }
    // A longer prefix leaves zero bytes after the stream's end.
    std::string longer = packed;
    longer[0] = 5;
    EXPECT_EQ(Define::GetUnCompressed(engine::Base64Encode(longer)), std::string("abc\0\0", 5));
    EXPECT_THROW(Define::GetUnCompressed("AA=="), std::runtime_error);
}

TEST_F(TextHelpers, XorIsItsOwnInverse) {
    std::string t = "Hello ✓";
    EXPECT_EQ(Define::XOR_EncryptDecrypt(Define::XOR_EncryptDecrypt(t, 0x1234), 0x1234), t);
    EXPECT_EQ(Define::XOR_EncryptDecrypt(t, 0), t);
    EXPECT_NE(Define::XOR_EncryptDecrypt(t, 7), t);
}

}  // namespace
