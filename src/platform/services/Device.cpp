/*
 * Describes the local device: language names, a boot-time clock and a check on addresses to open.
 * Names and enum values convert through one table indexed by the enum's number. An address must
 * pass a scheme check and then a length and character check before it is recorded, and nothing is
 * launched.
 */
#include "platform/services/Device.h"

#include <time.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/engine/Log.h"

namespace services {

namespace {

// The position is the enum value, so the order must follow SystemLanguage exactly: "Korean" is at
// index 23. "Unknown" stays last because it is also the fallback name.
constexpr std::array<std::string_view, 44> kLanguageNames = {
    "Afrikaans",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "Chinese",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "German",
    "Greek",
    "Hebrew",
    "Hungarian",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Norwegian",
    "Polish",
    "Portuguese",
    "Romanian",
    "Russian",
    "SerboCroatian",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
    "ChineseSimplified",
    "ChineseTraditional",
    "Hindi",
    "Unknown",
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Comparing sizes first keeps std::equal from reading past the end of b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values other than EOF, which a plain char above
               // 0x7f can be, hence the cast.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

// In bytes and inclusive: 8192 passes, 8193 is refused.
constexpr size_t kMaxAddressLength = 8192;

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
    // A negative value turns into a huge index here, so it also ends at the fallback name.
    const auto i = static_cast<size_t>(language);
    return i < kLanguageNames.size() ? kLanguageNames[i] : kLanguageNames.back();
}

std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name) {
    for (size_t i = 0; i < kLanguageNames.size(); ++i) {
        // "Unknown" is itself a match and returns that enum value; only a name absent from the
        // table gives nullopt.
        if (EqualsIgnoreCase(kLanguageNames[i], name)) return static_cast<SystemLanguage>(i);
    }
    return std::nullopt;
}

std::int64_t LocalDevice::ElapsedRealtimeMs() const {
    if (options_.elapsedRealtimeMs) return *options_.elapsedRealtimeMs;
    timespec ts{};
    // The boot-time clock includes time spent suspended; the monotonic clock is used only if the
    // first call fails.
    if (::clock_gettime(CLOCK_BOOTTIME, &ts) != 0) ::clock_gettime(CLOCK_MONOTONIC, &ts);
    // Widened before multiplying to keep the product in 64 bits. 12 s and 345678901 ns give 12000
    // + 345 = 12345 ms.
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

bool LocalDevice::OpenAddress(const std::string& address) {
    AddressKind kind;
    if (StartsWithIgnoreCase(address, "https://") || StartsWithIgnoreCase(address, "http://")) {
        kind = AddressKind::Web;
    } else if (StartsWithIgnoreCase(address, "mailto:")) {
        kind = AddressKind::Mail;
    } else {
        engine::LogWarning("device: refused to open an address that is neither http(s) nor mailto");
        return false;
    }
    // An escaped address has no blanks or control characters; one that does was not built by us.
    const bool clean =
        address.size() <= kMaxAddressLength && std::none_of(address.begin(), address.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            // Unsigned, so bytes from 0x80 up pass; as negative chars they would count as below
            // 0x20 and be refused.
            return u <= 0x20 || u == 0x7f;
        });
    if (!clean) {
        engine::LogWarning("device: refused to open an address with blanks or control characters");
        return false;
    }
    opened_.push_back({kind, address});
    // The log gets only the kind and the length; the full text is kept in opened_.
    engine::LogInfo("device: would open {} ({} characters)",
                    kind == AddressKind::Mail ? "a mail" : "an address", address.size());
    return true;
}

}  // namespace services
