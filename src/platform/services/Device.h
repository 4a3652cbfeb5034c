#pragma once
// The device: what it says about itself (model, name, system, language, elapsed time), opening an
// address or a mail with another application, and asking the application to quit.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

// The device language as the platform numbers it; the numbers are sent to outside services.
enum class SystemLanguage {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Hindi = 42,
    Unknown = 43,
};
std::string_view SystemLanguageName(SystemLanguage language);
// By name, as SystemLanguageName gives it ("Korean", "ChineseTraditional"); case-insensitive.
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name);

enum class OsType { Android = 0, Ios = 1 };

struct DeviceInfo {
    std::string model = "Local Device";
    std::string name = "local";
    std::string operatingSystem = "Local OS 1.0";
    OsType osType = OsType::Android;
    SystemLanguage language = SystemLanguage::English;
    std::string languageCode = "en";  // the locale's two-letter language code
};

enum class AddressKind { Web, Mail };

struct OpenedAddress {
    AddressKind kind = AddressKind::Web;
    std::string address;
};

class IDevice {
  public:
    virtual ~IDevice() = default;

    virtual const DeviceInfo& Info() const = 0;
    // Milliseconds since the device started, counting sleep; never goes back.
    virtual std::int64_t ElapsedRealtimeMs() const = 0;
    // Hands an http(s) or mailto address to the device. False (and a log line) for anything else.
    virtual bool OpenAddress(const std::string& address) = 0;
    // Asks the application to end; the frame loop reads QuitRequested and stops.
    virtual void RequestQuit() = 0;
    virtual bool QuitRequested() const = 0;
};

struct LocalDeviceOptions {
    DeviceInfo info;
    std::optional<std::int64_t> elapsedRealtimeMs;  // set: a fixed clock for tests
};

// This machine as the device. Addresses are recorded, never opened: no process is started.
class LocalDevice final : public IDevice {
  public:
    explicit LocalDevice(LocalDeviceOptions options = {}) : options_(std::move(options)) {}

    const DeviceInfo& Info() const override { return options_.info; }
    std::int64_t ElapsedRealtimeMs() const override;
    bool OpenAddress(const std::string& address) override;
    void RequestQuit() override { quit_.store(true); }
    bool QuitRequested() const override { return quit_.load(); }

    LocalDeviceOptions& Options() { return options_; }
    DeviceInfo& MutableInfo() { return options_.info; }
    const std::vector<OpenedAddress>& Opened() const { return opened_; }
    void ClearQuitRequest() { quit_.store(false); }

  private:
    LocalDeviceOptions options_;
    std::vector<OpenedAddress> opened_;
    std::atomic<bool> quit_{false};
};

}  // namespace services
