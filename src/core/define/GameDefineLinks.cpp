// The game rules' contacts with the world outside: the store page, the support mail, the consent
// message address, plain web GETs, the device's identity, the platform game account, and the small
// picture and text files kept in the game's cache folder.
//
// File names taken from outside (an address) are reduced to a safe base name inside that folder, and
// text files are written only inside it.
#include <openssl/rand.h>
#include <zlib.h>

#include <fmt/format.h>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "core/define/GameDefine.h"
#include "platform/engine/Config.h"
#include "platform/engine/FileReplace.h"
#include "platform/engine/Log.h"
#include "platform/engine/OutsideText.h"
#include "platform/engine/Random.h"
#include "platform/engine/Settings.h"
#include "platform/engine/WebRequest.h"
#include "platform/engine/World.h"
#include "platform/services/Services.h"
#include "platform/widgets/Texture.h"

namespace GameDefine {

namespace fs = std::filesystem;

namespace {

constexpr int kLargestPicture = 16384;  // pixels a side; anything larger is not one of ours

engine::StoredSettings& Settings() {
    return engine::StoredSettings::Global();
}

// The plain GETs of the game rules run on their own client, polled at the end of every frame of the
// world they were started in and gone with it (its requests then never call back).
class HelperWeb final : public engine::WorldService {
  public:
    explicit HelperWeb(engine::World& world) {
        world.AddHook(engine::World::HookStage::EndOfFrame, [this] { client.Poll(); });
    }
    engine::WebClient client;
};

engine::WebClient* HelperClient() {
    engine::World* world = engine::World::Current();
    return world ? &world->Service<HelperWeb>().client : nullptr;
}

// One GET as a routine waits for it; cancelled when the routine ends early.
struct PendingGet {
    engine::WebClient* client = nullptr;
    engine::WebRequestId id = 0;
    bool done = false;
    engine::WebResult result;

    ~PendingGet() {
        if (!done && id != 0 && client) client->Cancel(id);
    }
};

std::shared_ptr<PendingGet> StartGet(const std::string& url) {
    engine::WebClient* client = HelperClient();
    if (!client) return nullptr;
    auto pending = std::make_shared<PendingGet>();
    pending->client = client;
    std::weak_ptr<PendingGet> weak = pending;
    pending->id = client->Get(url, [weak](const engine::WebResult& result) {
        if (auto p = weak.lock()) {
            p->result = result;
            p->done = true;
        }
    });
    return pending;
}

// 32 random bits from the system's generator, so identifiers never depend on the game's seeded stream.
uint32_t SystemRandom() {
    uint32_t value = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) != 1) {
        engine::LogWarning("identity: the system random generator failed; using the clock");
        value = static_cast<uint32_t>(engine::Clock().UtcNow().time_since_epoch().count());
    }
    return value;
}

// The last path component of an address, reduced to letters, digits, "-", "_" and "." with no leading
// dot; empty when nothing is left.
std::string SafeBaseName(std::string_view url) {
    if (const size_t end = url.find_first_of("?#"); end != std::string_view::npos) url = url.substr(0, end);
    if (const size_t slash = url.find_last_of("/\\"); slash != std::string_view::npos)
        url = url.substr(slash + 1);
    std::string name;
    for (char c : url) {
        const bool safe = std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
        name += safe ? c : '_';
    }
    while (!name.empty() && name.front() == '.') name.erase(name.begin());
    if (name.size() > 128) name.resize(128);
    return name;
}

bool HasWebScheme(std::string_view url) {
    return url.find("http://") != std::string_view::npos || url.find("https://") != std::string_view::npos;
}

// Writes the bytes as the file `inside` (a path relative to the data folder), replacing it whole. No link
// on the way down from the data folder is followed, and a link in the file's place is refused.
bool WriteFileReplacing(const fs::path& inside, std::string_view bytes) {
    const std::string error = engine::ReplaceFileUnder(Define::dataPath(), inside, bytes);
    if (!error.empty()) {
        engine::LogWarning("file {} could not be written: {}", inside.filename().string(), error);
        return false;
    }
    return true;
}

void PutBigEndian(std::string& out, uint32_t v) {
    out += static_cast<char>(v >> 24);
    out += static_cast<char>(v >> 16);
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v);
}

void PutChunk(std::string& out, const char* type, std::string_view data) {
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    std::string body(type, 4);
    body.append(data);
    out += body;
    PutBigEndian(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                                  static_cast<uInt>(body.size()))));
}

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

// A PNG of the size given. Headless pictures carry no pixels, so the picture is blank (transparent).
std::optional<std::string> EncodeBlankPng(int width, int height, bool alpha) {
    if (width <= 0 || height <= 0 || width > kLargestPicture || height > kLargestPicture) return std::nullopt;
    const int channels = alpha ? 4 : 3;
    const std::string row(static_cast<size_t>(width) * channels + 1, '\0');  // filter byte 0, then pixels
    z_stream z{};
    if (deflateInit(&z, Z_BEST_COMPRESSION) != Z_OK) return std::nullopt;
    std::string idat;
    std::array<unsigned char, 16384> buffer;
    auto drain = [&](int flush) {
        z.next_out = buffer.data();
        z.avail_out = static_cast<uInt>(buffer.size());
        const int rc = deflate(&z, flush);
        idat.append(reinterpret_cast<char*>(buffer.data()), buffer.size() - z.avail_out);
        return rc;
    };
    for (int y = 0; y < height; ++y) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.data()));
        z.avail_in = static_cast<uInt>(row.size());
        while (z.avail_in > 0)
            if (drain(Z_NO_FLUSH) == Z_STREAM_ERROR) break;
    }
    int rc;
    do rc = drain(Z_FINISH);
    while (rc == Z_OK);
    if (rc != Z_STREAM_END) {
        deflateEnd(&z);
        return std::nullopt;
    }
    deflateEnd(&z);
    std::string png(kPngSignature);
    std::string header;
    PutBigEndian(header, static_cast<uint32_t>(width));
    PutBigEndian(header, static_cast<uint32_t>(height));
    header += '\x08';                            // bit depth
    header += static_cast<char>(alpha ? 6 : 2);  // RGBA or RGB
    header += std::string(3, '\0');              // compression, filter, interlace
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", idat);
    PutChunk(png, "IEND", {});
    return png;
}

// The width and height of a PNG file's header; nullopt for anything that is not a plausible PNG.
std::optional<std::pair<int, int>> PngSize(std::string_view bytes) {
    if (bytes.size() < 33 || bytes.substr(0, 8) != kPngSignature || bytes.substr(12, 4) != "IHDR")
        return std::nullopt;
    auto read = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
    };
    const uint32_t w = read(16), h = read(20);
    if (w == 0 || h == 0 || w > kLargestPicture || h > kLargestPicture) return std::nullopt;
    return std::pair<int, int>(static_cast<int>(w), static_cast<int>(h));
}

}  // namespace

// ---- links ----

void Define::ConnectReviewPage() {
    const std::string page = engine::Config::Global().Get("storeDetailsAddress");
    services::Get().Device().OpenAddress(page + "?id=" + EscapeURL(app_bundle_idnr));
}

std::string Define::EscapeURL(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '_' || c == '.' || c == '~')
            out += c;
        else
            out += fmt::format("%{:02X}", u);
    }
    return out;
}

void Define::OpenContactUS() {
    const services::DeviceInfo& device = services::Get().Device().Info();
    const std::string subject = EscapeURL(std::string(_AppName) + ": " + "aos-v " + std::string(AppVersion));
    const std::string body =
        EscapeURL("Device Model : " + GetDeviceModel() + "\n" + "Device Name : " + device.name + "\n" +
                  "OS Version : " + device.operatingSystem + "\n" + "Player Id : " + GetGameCenterIdnr() +
                  "\n" + "\n\n");
    const std::string address = engine::Config::Global().Get("supportMailAddress");
    services::Get().Device().OpenAddress("mailto:" + address + "?subject=" + subject + "&body=" + body);
}

std::string Define::GetGDPRWeaURL(int force) {
    const int language = static_cast<int>(services::Get().Device().Info().language);
    const char* os = _OSType != OSType::ANDROID ? "ios" : "aos";
    // A fresh number each time, so that no cache on the way answers for the service. The cosmetic
    // stream keeps the game's own stream untouched.
    const int r = engine::Random::Cosmetic().Range(1000, 9999);
    return fmt::format("{}?lang={}&force={}&os={}&appName={}&ver={}&r={}",
                       engine::Config::Global().Get("consentMessageAddress"), language, force, os, _AppName,
                       BUILD_VERSION, r);
}

// ---- web requests ----

engine::Routine Define::GetHttpRequestOnSuccess(std::string url, SimpleCallback callback) {
    std::shared_ptr<PendingGet> pending = StartGet(url);
    if (!pending) co_return;
    // The frame's shared pointer keeps it alive; the wait holds a plain pointer (GCC 12 destroys a
    // co_await temporary's captures twice when they own something).
    const PendingGet* waiting = pending.get();
    co_await engine::WaitUntil{[waiting] { return waiting->done; }};
    if (pending->result.Ok() && callback) callback();
}

engine::Routine Define::GetHttpRequestWithResult(std::string url, ResultCallback callback) {
    std::shared_ptr<PendingGet> pending = StartGet(url);
    if (!pending) {
        if (callback) callback(false, "No world to send the request in");
        co_return;
    }
    // The frame's shared pointer keeps it alive; the wait holds a plain pointer (GCC 12 destroys a
    // co_await temporary's captures twice when they own something).
    const PendingGet* waiting = pending.get();
    co_await engine::WaitUntil{[waiting] { return waiting->done; }};
    if (!callback) co_return;
    if (pending->result.Ok())
        callback(true, pending->result.body);
    else
        callback(false, pending->result.error);
}

void Define::GetIPAddress(ResultCallback callback) {
    engine::WebClient* client = HelperClient();
    const std::string service = engine::Config::Global().Get("publicAddressService");
    if (!client || service.empty()) {
        if (callback) callback(false, "No public address service");
        return;
    }
    client->Get(service, [callback](const engine::WebResult& result) {
        if (!callback) return;
        if (result.Ok())
            callback(true, result.body);
        else
            callback(false, result.error);
    });
}

// ---- device identity ----

std::string Define::GetDeviceModel() {
    const services::DeviceInfo& device = services::Get().Device().Info();
    if (!Settings().HasKey("C6")) {
        Settings().SetInt("C6", static_cast<int>(1'000'000 + SystemRandom() % 8'999'999u));
        Settings().Save();
    }
    return device.model + "_" + device.name + "_" + std::to_string(Settings().GetInt("C6"));
}

std::string Define::GetUniqueIdentifier() {
    std::string stored = Settings().GetString("UniqueIdentifier");
    if (!stored.empty()) return stored;
    std::array<unsigned char, 16> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        for (size_t i = 0; i < bytes.size(); i += 4) {
            const uint32_t r = SystemRandom();
            for (size_t j = 0; j < 4; ++j) bytes[i + j] = static_cast<unsigned char>(r >> (8 * j));
        }
    }
    std::string id;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
        id += fmt::format("{:02x}", bytes[i]);
    }
    Settings().SetString("UniqueIdentifier", id);
    return id;
}

// ---- platform game account ----

bool Define::isLoginGameCenter() {
    return services::Get().GameAccount().IsSignedIn();
}

std::string Define::GetGameCenterIdnr() {
    services::IGameAccount& account = services::Get().GameAccount();
    if (!account.IsSignedIn()) return "guest";
    std::string id = account.PlayerId();
    return id.empty() ? "guest" : id;
}

std::string Define::GetGameCenterNickName() {
    services::IGameAccount& account = services::Get().GameAccount();
    return account.IsSignedIn() ? account.PlayerName() : UserName;
}

void Define::SubmitLeaderboardScore(int64_t score, std::string_view boardId) {
    if (isLoginGameCenter()) services::Get().GameAccount().ReportScore(std::string(boardId), score);
}

void Define::SubmitAchievement(std::string_view achievementId) {
    if (isLoginGameCenter())
        services::Get().GameAccount().ReportAchievement(std::string(achievementId), 100.0);
}

void Define::ShowAchievementUI() {
    services::Get().GameAccount().ShowAchievementsUI();
}

void Define::ShowLeaderboardUI() {
    services::Get().GameAccount().ShowLeaderboardUI();
}

// ---- files ----

std::string Define::dataPath() {
    std::string configured = engine::Config::Global().Get("dataPath");
    if (!configured.empty()) return configured;
    // Beside the stored settings, in the player's own folder: a shared temporary folder would let
    // anyone on the machine plant files or links there first.
    const engine::StoredSettings& settings = Settings();
    const fs::path folder =
        settings.IsOpen() ? settings.FilePath().parent_path() : engine::StoredSettings::DefaultFolder();
    return (folder / "files").string();
}

bool Define::SaveImageToLocal(std::string_view url, const widgets::Texture& texture) {
    if (url.size() <= 3) return false;
    const std::string name = SafeBaseName(url);
    if (name.empty()) {
        engine::LogWarning("picture cache: no file name in the address");
        return false;
    }
    auto png = EncodeBlankPng(texture.width, texture.height, true);
    if (!png) {
        engine::LogWarning("picture cache: a picture of {} x {} is not stored", texture.width,
                           texture.height);
        return false;
    }
    return WriteFileReplacing(name, *png);
}

bool Define::GetImageFromLocal(std::string_view url, std::shared_ptr<const widgets::Texture>& texture) {
    if (url.size() <= 3 || !HasWebScheme(url)) return false;
    const std::string name = SafeBaseName(url);
    if (name.empty()) return false;
    const fs::path path = fs::path(dataPath()) / name;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string head(64, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    auto size = PngSize(head);
    if (!size) {
        engine::LogWarning("picture cache: {} is not a picture", name);
        return false;
    }
    texture = widgets::MakeTexture(path.string(), size->first, size->second);
    return true;
}

engine::Routine Define::ScreenshotEncode(std::string fileName,
                                         std::function<void(const widgets::Texture*)> callback) {
    co_await engine::EndOfFrame{};
    engine::World* world = engine::World::Current();
    const int width = world ? static_cast<int>(world->ScreenWidth()) : 0;
    const int height = world ? static_cast<int>(world->ScreenHeight()) : 0;
    co_await engine::NextFrame{};
    const std::string name = SafeBaseName(fileName);
    auto png = EncodeBlankPng(width, height, false);
    if (name.empty() || !png || !WriteFileReplacing(name, *png)) engine::LogWarning("screenshot not stored");
    if (callback) callback(nullptr);
}

bool Define::SaveTextFile(std::string_view path, std::string_view text) {
    const fs::path folder = fs::path(dataPath()).lexically_normal();
    fs::path target = fs::path(path);
    if (target.is_relative()) target = folder / target;
    target = target.lexically_normal();
    // Inside the data folder only: the relative path from the folder must not climb out of it.
    const fs::path inside = target.lexically_relative(folder);
    if (inside.empty() || inside.is_absolute() || *inside.begin() == ".." || *inside.begin() == "." ||
        !target.has_filename()) {
        engine::LogWarning("text file refused: the path leaves the game's data folder");
        return false;
    }
    return WriteFileReplacing(inside, text);
}

nlohmann::json Define::ParseJsonMessage(std::string_view text) {
    while (!text.empty() && text.front() == '"') text.remove_prefix(1);
    while (!text.empty() && text.back() == '"') text.remove_suffix(1);
    nlohmann::json value = engine::ParseOutsideJson(text);
    if (value.is_discarded()) {
        engine::LogWarning("a message is not JSON");
        return nullptr;
    }
    return value;
}

}  // namespace GameDefine
