/*
 * Tests the local device, the language names and the registry that holds all services. The device
 * only records addresses and quit requests, which the first test proves with a marker file that
 * must not appear. The registry test swaps in a store of its own, pumps it through the shared
 * Update, and then checks that Reset brings back fresh services inside the same registry object.
 */
#include "platform/services/Device.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/services/Services.h"

namespace services {
namespace {

TEST(LocalDevice, OpeningAnAddressRecordsItAndLaunchesNothing) {
    // The process id keeps test runs side by side from sharing a marker, and the removal below
    // clears one left by an earlier run.
    const std::filesystem::path marker =
        std::filesystem::temp_directory_path() / ("tz_device_marker_" + std::to_string(::getpid()));
    std::filesystem::remove(marker);
    // Pasted into the addresses below as the target of a touch command. There ${IFS} stands for
    // the blank, since an address holding a real blank is refused.
    const std::string m = marker.string();

    LocalDevice device;
    // Each would create the marker if it ever reached a shell or a launcher.
    const std::vector<std::string> opened = {
        "https://store.example.invalid/details?id=com.example&x=$(touch${IFS}" + m + ")",
        "mailto:support@example.invalid?subject=Tzorvanimelka%3A%20aos-v%201.05&body=`touch${IFS}" + m + "`",
        "HTTP://example.invalid/;touch${IFS}" + m,
    };
    for (const std::string& address : opened) EXPECT_TRUE(device.OpenAddress(address)) << address;

    // Refused are an empty address, other schemes, text without a scheme, and web addresses
    // containing a blank or a line break.
    const std::vector<std::string> refused = {
        "",           "file:///etc/passwd",          "javascript:alert(1)",
        "touch " + m, "https://example.invalid/a b", "https://example.invalid/\n" + m,
    };
    for (const std::string& address : refused) EXPECT_FALSE(device.OpenAddress(address)) << address;

    // Equal sizes show that the refused addresses were not recorded either.
    ASSERT_EQ(device.Opened().size(), opened.size());
    for (size_t i = 0; i < opened.size(); ++i) EXPECT_EQ(device.Opened()[i].address, opened[i]);
    EXPECT_EQ(device.Opened()[0].kind, AddressKind::Web);
    EXPECT_EQ(device.Opened()[1].kind, AddressKind::Mail);
    EXPECT_FALSE(std::filesystem::exists(marker));

    EXPECT_FALSE(device.QuitRequested());
    device.RequestQuit();
    EXPECT_TRUE(device.QuitRequested());
}

TEST(LocalDevice, LanguagesKeepThePlatformNumbersAndNames) {
    // Goes from 0 up to and including Unknown, so a language numbered after Unknown would not be
    // covered.
    for (int i = 0; i <= static_cast<int>(SystemLanguage::Unknown); ++i) {
        const auto language = static_cast<SystemLanguage>(i);
        EXPECT_EQ(ParseSystemLanguage(SystemLanguageName(language)), language) << i;
    }
    // The numbers outside services receive.
    EXPECT_EQ(static_cast<int>(SystemLanguage::English), 10);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Japanese), 22);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Korean), 23);
    EXPECT_EQ(static_cast<int>(SystemLanguage::ChineseTraditional), 41);
    // Names are matched without regard to case, and an unknown name gives no value at all rather
    // than Unknown.
    EXPECT_EQ(ParseSystemLanguage("chinesesimplified"), SystemLanguage::ChineseSimplified);
    EXPECT_EQ(ParseSystemLanguage("Klingon"), std::nullopt);

    LocalDevice device;
    device.MutableInfo().language = SystemLanguage::Korean;
    device.MutableInfo().osType = OsType::Ios;
    EXPECT_EQ(device.Info().language, SystemLanguage::Korean);
    EXPECT_EQ(device.Info().osType, OsType::Ios);

    const std::int64_t t0 = device.ElapsedRealtimeMs();
    // Equality is allowed because both readings can fall into the same millisecond.
    EXPECT_GE(device.ElapsedRealtimeMs(), t0);
    // Once set, this option replaces the running clock with a fixed reading.
    device.Options().elapsedRealtimeMs = 123456;
    EXPECT_EQ(device.ElapsedRealtimeMs(), 123456);
}

TEST(Services, RegistryHoldsReplaceableLocalServices) {
    // Starts from fresh services, whatever state another test left in the shared registry.
    Reset();
    Services& s = Get();
    EXPECT_NE(dynamic_cast<LocalStore*>(&s.Store()), nullptr);
    EXPECT_NE(&s.GameAccount(), &s.IosAccount()) << "two accounts, two instances";

    auto store = std::make_unique<LocalStore>(LocalStoreOptions{.connectSeconds = 1.0});
    // Ownership moves to the registry on the next line; this pointer is for comparing and is good
    // only while the registry keeps that store.
    LocalStore* mine = store.get();
    s.SetStore(std::move(store));
    EXPECT_EQ(&s.Store(), mine);
    s.Store().Connect();
    s.Update(1.0);  // one pump reaches every service
    EXPECT_EQ(mine->State(), StoreState::Connected);

    // The event and the quit request give Reset something to clear.
    s.Analytics().LogEvent({"VizeDorizir", {{"Video", "ShopRefresh"}}});
    s.Device().RequestQuit();
    Reset();
    // Reset renews the services but not the registry, so a reference from Get stays valid.
    EXPECT_EQ(&Get(), &s);
    EXPECT_EQ(Get().Store().State(), StoreState::Disconnected);
    EXPECT_TRUE(dynamic_cast<LocalAnalytics&>(Get().Analytics()).Events().empty());
    EXPECT_FALSE(Get().Device().QuitRequested());

    s.SetStore(nullptr);  // null puts a local one back
    EXPECT_NE(dynamic_cast<LocalStore*>(&s.Store()), nullptr);
}

}  // namespace
}  // namespace services
