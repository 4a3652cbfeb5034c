// The game rules' links, identity helpers, web GETs and cache files.
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>

#include "OnlineFixture.h"
#include "platform/engine/Settings.h"
#include "platform/widgets/Texture.h"

namespace tz::test {
namespace {

namespace fs = std::filesystem;
using Define = GameDefine::Define;

class GameDefineLinksTest : public OnlineFixture {
  protected:
    // Gives the tests access to the list of opened addresses. The cast is to a reference, so a
    // device of another type throws std::bad_cast instead of yielding a null pointer.
    services::LocalDevice& Device() { return dynamic_cast<services::LocalDevice&>(services::Get().Device()); }
};

TEST_F(GameDefineLinksTest, ConsentAddressDiffersOnlyInItsRandomPart) {
    const std::regex form(
        R"(https://backend\.example\.invalid/getGDPRMessageNew\?lang=10&force=0&os=aos&appName=Tzorvanimelka&ver=105&r=(\d{4}))");
    std::smatch a, b;
    const std::string first = Define::GetGDPRWeaURL(0), second = Define::GetGDPRWeaURL(0);
    ASSERT_TRUE(std::regex_match(first, a, form)) << first;
    ASSERT_TRUE(std::regex_match(second, b, form)) << second;
    // The two numbers are checked for their range only and not against each other, since two draws
    // may come out equal. The range is 1000 to 9998, slightly narrower than four digits would
    // allow.
    for (const auto* m : {&a, &b}) {
        const int r = std::stoi((*m)[1]);
        EXPECT_GE(r, 1000);
        EXPECT_LE(r, 9998);
    }
    // The argument ends up as the `force` parameter of the address.
    EXPECT_NE(Define::GetGDPRWeaURL(1).find("&force=1&"), std::string::npos);
}

TEST_F(GameDefineLinksTest, IdentityAndAccount) {
    EXPECT_EQ(Define::GetGameCenterIdnr(), "P-1001");
    EXPECT_EQ(Define::GetGameCenterNickName(), "Tester");
    services::Get().GameAccount().SignOut();
    EXPECT_EQ(Define::GetGameCenterIdnr(), "guest");
    EXPECT_EQ(Define::GetGameCenterNickName(), Define::UserName);

    const std::string model = Define::GetDeviceModel();
    // The model ends in seven digits that the pattern leaves open, so asking twice checks that
    // they stay the same between calls. The identifier is treated likewise below.
    EXPECT_EQ(Define::GetDeviceModel(), model);
    EXPECT_TRUE(std::regex_match(model, std::regex(R"(Local Device_local_\d{7})"))) << model;
    const std::string id = Define::GetUniqueIdentifier();
    EXPECT_TRUE(
        std::regex_match(id, std::regex(R"([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})")))
        << id;
    EXPECT_EQ(Define::GetUniqueIdentifier(), id);
}

TEST_F(GameDefineLinksTest, StorePageAndSupportMailAreEscaped) {
    // Escaping works on the UTF-8 bytes, so ü becomes two groups, %C3%BC, and a space becomes %20
    // and not a plus sign.
    EXPECT_EQ(Define::EscapeURL("a b/ü&?"), "a%20b%2F%C3%BC%26%3F");
    Define::app_bundle_idnr = "com.example.tzorvanimelka";
    Define::ConnectReviewPage();
    Define::OpenContactUS();
    // Both entries are read by index next, so the test stops here if one is missing. They stand in
    // the order of the calls: store page, then mail.
    ASSERT_EQ(Device().Opened().size(), 2u);
    EXPECT_EQ(Device().Opened()[0].address,
              "https://store.example.invalid/details?id=com.example.tzorvanimelka");
    const std::string mail = Device().Opened()[1].address;
    // rfind with position 0 tests for a prefix. The device digits that follow vary, so the text
    // after them is looked for separately.
    EXPECT_EQ(mail.rfind(
                  "mailto:support@example.invalid?subject=Tzorvanimelka%3A%20aos-v%201.05&body=Device%20Model"
                  "%20%3A%20Local%20Device_local_",
                  0),
              0u)
        << mail;
    EXPECT_NE(mail.find("Player%20Id%20%3A%20P-1001%0A%0A%0A"), std::string::npos) << mail;
}

TEST_F(GameDefineLinksTest, WebGetsReportTheirOutcome) {
    // Only "hello" has a reply; "nothing" is left without one and comes back as a 404.
    Backend().SetReply("hello", "world");
    // Empty until the callback runs, which keeps "not called yet" apart from "called with false".
    std::optional<std::pair<bool, std::string>> ok, missing;
    bool simpleCalled = false, simpleOnFailure = false;
    const std::string base = Backend().BaseUrl() + "/api/";
    // A generic forwarding lambda (as scene controllers wrap their callbacks) picks the (success, text) form.
    auto result = [&](bool s, const std::string& t) { ok = {s, t}; };
    Scene().StartRoutine(
        Define::GetHttpRequest(base + "hello", [result](auto&&... args) mutable { result(args...); }));
    Scene().StartRoutine(Define::GetHttpRequest(base + "nothing", [&](bool s, const std::string& t) {
        missing = {s, t};
    }));
    // A callback without parameters hears of success only. It learns nothing of a failure, which
    // the next request checks.
    Scene().StartRoutine(Define::GetHttpRequest(base + "hello", [&] { simpleCalled = true; }));
    Scene().StartRoutine(
        Define::GetHttpRequest(base + "nothing", SimpleCallback([&] { simpleOnFailure = true; })));
    ASSERT_TRUE(StepUntil([&] { return ok && missing && simpleCalled; }));
    // The failing request with the simple callback has no sign of completion to wait for, so a few
    // more frames give a wrong call the time to happen.
    Step(5);
    EXPECT_EQ(*ok, std::make_pair(true, std::string("world")));
    EXPECT_FALSE(missing->first);
    EXPECT_NE(missing->second.find("404"), std::string::npos) << missing->second;
    EXPECT_FALSE(simpleOnFailure);

    // The address look-up never blocks: it answers in a later frame.
    std::optional<std::pair<bool, std::string>> address;
    Define::GetIPAddress([&](bool s, const std::string& t) { address = {s, t}; });
    EXPECT_FALSE(address);
    ASSERT_TRUE(StepUntil([&] { return address.has_value(); }));
    EXPECT_EQ(*address, std::make_pair(true, std::string("203.0.113.7")));
}

TEST_F(GameDefineLinksTest, CacheFilesStayInsideTheDataFolder) {
    const fs::path folder = Define::dataPath();
    // Width and height differ, so a mix-up of the two while saving or loading would show.
    const auto picture = widgets::MakeTexture("p", 12, 7);
    struct Case {
        const char* url;
        const char* file;  // the file made in the data folder; null: refused
    };
    // The file name is what follows the last slash or backslash, without query and fragment. A
    // percent sign turns into an underscore and leading dots go: "..%2F..%2Fup.png" becomes
    // ".._2F.._2Fup.png" and then "_2F.._2Fup.png". With ".." nothing is left, so the address is
    // refused.
    const Case cases[] = {
        {"https://cdn.example/img/pic.png", "pic.png"},
        {"https://cdn.example/img/pic.png?v=3#top", "pic.png"},
        {"https://cdn.example/../../evil.png", "evil.png"},
        {"https://cdn.example/a\\..\\..\\win.png", "win.png"},
        {"https://cdn.example/x/..%2F..%2Fup.png", "_2F.._2Fup.png"},
        {"https://cdn.example/x/.hidden", "hidden"},
        {"https://cdn.example/x/..", nullptr},
        {"https://cdn.example/x/", nullptr},
        {"abc", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(Define::SaveImageToLocal(c.url, *picture), c.file != nullptr);
        std::shared_ptr<const widgets::Texture> loaded;
        // Loading gets the same address as saving and has to arrive at the same file name, or a
        // picture just saved would not be found.
        EXPECT_EQ(Define::GetImageFromLocal(c.url, loaded), c.file != nullptr);
        // A refused address has no file to look at, and joining a null pointer to the folder would
        // be undefined behaviour.
        if (!c.file) continue;
        EXPECT_TRUE(fs::is_regular_file(folder / c.file));
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->width, 12);
        EXPECT_EQ(loaded->height, 7);
    }
    for (const auto& entry : fs::recursive_directory_iterator(folder.parent_path()))
        EXPECT_EQ(entry.path().string().rfind(folder.parent_path().string(), 0), 0u);
    std::shared_ptr<const widgets::Texture> none;
    // pic.png is in the folder from the first case, so it is the ftp address that is refused and
    // not a missing file.
    EXPECT_FALSE(Define::GetImageFromLocal("ftp://cdn.example/img/pic.png", none));

    // An absolute path is accepted when it lies inside the data folder; a bare name is taken
    // relative to that folder.
    EXPECT_TRUE(Define::SaveTextFile((folder / "s00.txt").string(), "zero"));
    EXPECT_TRUE(Define::SaveTextFile("s01.txt", "one"));
    std::ifstream in(folder / "s00.txt");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "zero");
    EXPECT_TRUE(fs::is_regular_file(folder / "s01.txt"));
    for (const std::string& refused :
         {std::string("../outside.txt"), (folder / ".." / "outside.txt").string(),
          std::string("/tmp/tz_outside.txt"), folder.string(), std::string("")}) {
        EXPECT_FALSE(Define::SaveTextFile(refused, "x")) << refused;
    }
    // Both spellings with ".." would have ended up here, so this checks that a refusal also wrote
    // nothing.
    EXPECT_FALSE(fs::exists(folder.parent_path() / "outside.txt"));

    // Links inside the folder are never followed, neither on the way nor in the file's place.
    const fs::path outside = folder.parent_path() / "outside";
    fs::create_directories(outside);
    fs::create_directory_symlink(outside, folder / "linked");
    // The link's target does not exist. Writing through it would create target.txt in the outer
    // folder, which is why that folder must still be empty afterwards.
    fs::create_symlink(outside / "target.txt", folder / "s02.txt");
    EXPECT_FALSE(Define::SaveTextFile("linked/s00.txt", "x"));
    EXPECT_FALSE(Define::SaveTextFile("s02.txt", "x"));
    EXPECT_TRUE(fs::is_empty(outside));
    // "sub" does not exist yet; saving creates the folders it needs on the way.
    EXPECT_TRUE(Define::SaveTextFile("sub/s03.txt", "made"));

    // Unconfigured, the folder is the player's own beside the settings, not a shared temporary one.
    engine::Config::Global().Set("dataPath", "");
    const fs::path fallback = Define::dataPath();
    // Put back before the checks, so a failed expectation cannot leave the global configuration
    // without its data folder.
    engine::Config::Global().Set("dataPath", folder.string());
    const auto& settings = engine::StoredSettings::Global();
    // The fallback shares its parent folder with the settings file when the settings are open, and
    // otherwise lies in their default folder.
    EXPECT_EQ(fallback.parent_path(), settings.IsOpen() ? settings.FilePath().parent_path()
                                                        : engine::StoredSettings::DefaultFolder());

    // The message is an object inside one extra pair of quotes with the inner quotes unescaped,
    // which is not JSON as it stands; the reader still gets the object out. Broken text gives a
    // null value, not an exception.
    EXPECT_EQ(Define::ParseJsonMessage(R"("{"a":1}")")["a"], 1);
    EXPECT_TRUE(Define::ParseJsonMessage("{oops").is_null());
}

}  // namespace
}  // namespace tz::test
