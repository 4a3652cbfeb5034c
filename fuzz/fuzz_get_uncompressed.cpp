// The length-prefixed bzip2 packing: a hostile length prefix or stream is refused with an exception.
#include <exception>

#include "FuzzSupport.h"
#include "core/define/GameDefine.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tzfuzz::SetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        GameDefine::Define::GetUnCompressed(tzfuzz::Text(data, size));
    } catch (const std::exception&) {
    }
    return 0;
}
