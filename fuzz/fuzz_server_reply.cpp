// A back-end reply as the client reads it: JSON first, else decryption, else the quote repair.
// Byte 0 picks the payload mode (bits 0-1) and whether the rest is first encrypted as the back end
// would (bit 2), so the decrypted-text paths are reached too.
#include <cstdlib>

#include "FuzzSupport.h"
#include "online/ServerReply.h"
#include "platform/engine/Crypto.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tzfuzz::SetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto mode = static_cast<PayloadMode>(data[0] & 3);
    std::string text(tzfuzz::Text(data + 1, size - 1));
    if (data[0] & 4) {
        auto cipher = engine::AesCbcEncrypt(text, tzfuzz::kBackendKey, tzfuzz::kBackendIV);
        if (!cipher) std::abort();
        text = engine::Base64Encode(*cipher);
    }
    static const ServerPayloadCipher cipher{std::string(tzfuzz::kBackendKey),
                                            std::string(tzfuzz::kBackendIV)};
    const ServerReply reply = cipher.Read(text, mode);
    // A code other than 0 only ever comes from a readable reply, and it is that reply's own.
    if (reply.code != 0 && (!reply.readable || ServerPayloadCipher::ResultOf(reply.text) != reply.code))
        std::abort();
    ServerPayloadCipher::Repair(text);
    return 0;
}
