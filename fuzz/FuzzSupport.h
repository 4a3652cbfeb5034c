#pragma once
// What every fuzz target shares: quiet logs and the fixed test keys the parsers read from the
// configuration (never the build's own keys).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Config.h"
#include "platform/engine/Log.h"

namespace tzfuzz {

inline constexpr std::string_view kBackendKey = "fuzz-backend-key-0123456789abcde";  // 32 bytes
inline constexpr std::string_view kBackendIV = "fuzz-backend-iv0";                   // 16 bytes
inline constexpr std::string_view kTextKey = "fuzz-text-key-01";                     // 16 bytes
inline constexpr std::string_view kTableKey = "1234567890123456";
inline constexpr std::string_view kTableIV = "fuzz-table-iv-00";

inline void SetUp() {
    engine::SetLogLevel(engine::LogLevel::Off);
    auto& config = engine::Config::Global();
    config.Set("aesKey", std::string(kBackendKey));
    config.Set("aesIV", std::string(kBackendIV));
    config.Set("textCipherKey", std::string(kTextKey));
    config.Set("tableKeyText", std::string(kTableKey));
    config.Set("tableInitVector", std::string(kTableIV));
}

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace tzfuzz
