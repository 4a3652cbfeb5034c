// The stored-text cipher: any text decrypts to a text or to "" and never crashes; a UTF-8 text
// survives encryption and decryption.
#include <cstdlib>

#include "FuzzSupport.h"
#include "core/define/GameDefine.h"
#include "platform/engine/TextFormat.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tzfuzz::SetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = tzfuzz::Text(data, size);
    GameDefine::Define::AES_Decrypt(text);
    if (!text.empty() && engine::IsValidUtf8(text)) {
        const std::string cipher = GameDefine::Define::AES_Encrypt(text);
        if (cipher.empty() || GameDefine::Define::AES_Decrypt(cipher) != text) std::abort();
    }
    return 0;
}
