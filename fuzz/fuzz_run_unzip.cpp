// The save packing: RunUnZip refuses what it cannot read with an exception, never a crash or an
// unbounded allocation; RunZip's output always unpacks to the same text.
#include <cstdlib>
#include <exception>

#include "FuzzSupport.h"
#include "core/define/GameDefine.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tzfuzz::SetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = tzfuzz::Text(data, size);
    try {
        GameDefine::Define::RunUnZip(text);
    } catch (const std::exception&) {
    }
    if (!text.empty()) {
        std::string back;
        try {
            back = GameDefine::Define::RunUnZip(GameDefine::Define::RunZip(text));
        } catch (const std::exception&) {
            std::abort();
        }
        if (back != text) std::abort();
    }
    return 0;
}
