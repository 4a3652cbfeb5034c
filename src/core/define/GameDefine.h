#pragma once
// The game rules singleton and its static helpers, used by every subsystem.
//
// `Define` is both the one object that lives for the whole run (the persistent object "Define", made
// by get(): option settings, language, frame rate, and the per-frame and once-a-second housekeeping)
// and the static library every screen and game object calls: the game clock and day helpers, text
// encryption and packing, button wiring, sound effects, and small geometry, number and text helpers.
//
// Calls that would reach up into later layers are inverted: the back-end client reads `_HostURL`
// when it is made, and the scene fader installs `fadingQuery` so the click guard can hold clicks
// while a scene change runs. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/define/Callbacks.h"
#include "core/player/ProtectedValues.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/services/Device.h"
#include "platform/widgets/Handlers.h"

namespace engine {
class BoxCollider;
class Camera;
class Node;
}  // namespace engine

namespace widgets {
class SpriteRenderer;
struct Texture;
}  // namespace widgets

namespace GameDefine {

enum class OSType { ANDROID = 0, IOS = 1 };

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

// A calendar moment: 100-ns ticks since 0001-01-01 00:00:00 of its wall clock, and its kind. Moments
// read from the device clock are UTC; those derived from the server are unspecified.
struct Moment {
    int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    // The packed form stored in saves: ticks in bits 0 to 61, the kind in bits 62 and 63 (00
    // unspecified, 01 UTC, 10 local, whose ticks are then those of the UTC time). 0 is the earliest
    // moment and stands for "never".
    int64_t ToBinary() const;
    static Moment FromBinary(int64_t packed);
    bool operator==(const Moment&) const = default;
};

using SoundClip = std::shared_ptr<const engine::AudioClip>;
using ClickHandler = std::function<void(engine::Node*)>;
using PressHandler = std::function<void(engine::Node*, bool)>;

class Define : public engine::Component {
    TZ_COMPONENT(Define)
  public:
    // ---- build and run-wide values (other subsystems read and write them directly) ----

    static constexpr int32_t BUILD_VERSION = 105;
    static constexpr std::string_view AppVersion = "1.05";
    static constexpr std::string_view _AppName = "Tzorvanimelka";
    static inline OSType _OSType = OSType::ANDROID;
    // Configuration values ("appStoreId", "bundleId", "baseAddress"), read at start-up.
    static inline int64_t app_idnr = 0;
    static inline std::string app_bundle_idnr;
    // The back end's base address without a trailing "/"; the back-end client reads it when made.
    static inline std::string _HostURL;
    static inline int32_t screenwidth = 1200;
    static inline int32_t screenheight = 640;
    static inline float target_screen_width = 1200;
    static inline float target_screen_height = 640;
    static inline bool isNewBuildVersion = false;
    // The once-a-second work runs only while isPause is false and isAppReady is true.
    static inline bool isPause = false;
    static inline bool isAppReady = false;
    static inline std::string UserName;
    static inline std::string country = "US";
    static inline std::string ipaddress;
    // Slot 0: the back end's time, packed (0 until a login reply); slot 1: the device's elapsed real
    // time in milliseconds when slot 0 was set.
    static inline LongCounterArray gtime{2};
    // The device's elapsed real time in milliseconds, refreshed at start-up and once a second.
    static inline int64_t realtimeSinceStartupMilliseconds = 0;
    // Seconds of unpaused play; the advert code reads it and sets it back to 0.
    static inline float timerInterstitial = 0;
    static inline bool isVideoRunning = false;
    static inline bool isHorizontalScreen = false;
    static inline bool isApplicationQuit = false;
    static inline bool isApplicationPause = false;
    // Set by the scene fader: whether a scene change is running. Null means none is.
    using FadingQuery = bool (*)();
    static inline FadingQuery fadingQuery = nullptr;

    // ---- option settings, stored under their own names by save_option ----

    static inline int32_t enablesound = 5;        // effect volume step 0 to 10; 0 silences effects
    static inline int32_t enablemusic = 5;        // music volume step 0 to 10
    static inline int32_t enablealarm = 1;        // notifications on (1) or off (0)
    static inline int32_t enablePowerSaving = 0;  // 1: 40 frames a second, no damage numbers or shakes
    static inline int32_t enableLvRound = 1;
    static inline int32_t enableExponential = 1;  // number display: above 0 scientific; read_option forces 1
    static inline int32_t language = 0;           // index into kLanguageNames ("languageType")

    // The text resources under "Language/", by `language`.
    static constexpr std::array<std::string_view, 11> kLanguageNames = {
        "English", "Korean",   "Japan",  "Spain",   "Taiwan", "France",
        "Germany", "Portugal", "Russia", "Italian", "Vietnam"};

    // ---- the singleton ----

    // The singleton; made (object "Define", kept across scenes, start-up run at once) when missing.
    // Null only without a world.
    static Define* get();
    static Define* Instance() { return instance; }

    // Loads the options from the stored settings and applies the two volumes.
    static void read_option();
    // Writes the seven option keys and syncs the stored settings to disk.
    static void save_option();
    // Loads "Language/<GetLanguage()>" into the text store; a missing resource falls back to English.
    static void SettingLanguage();
    static services::SystemLanguage GetSystemLanguage();
    static std::string GetLanguage();
    // The device locale's two-letter language code.
    static std::string GetStringLanguage();
    // The language index a first start chooses for a device language.
    static int32_t DefaultLanguageFor(services::SystemLanguage deviceLanguage);
    // A rate of 0 or below means GetTargetFrameRate(). Returns the rate handed to the engine.
    static int SetTargetFrameRate(int rate);
    static int GetTargetFrameRate() { return enablePowerSaving != 0 ? 40 : 60; }
    // Second half of the start-up: host, player name, frame rate, random seed, screen, sounds, formulas.
    void InitializeDefine();
    static void Log(std::string_view text) {}

    // The number display of large amounts in the player's chosen mode.
    static std::string ToExpAlphabet(double value, bool grouped = true);

    // Logs an analytics event named `category` with one parameter `name` = `value`, and restarts the
    // heartbeat's count of seconds without an event.
    void SendGoogleAnalyticsEvent(std::string_view category, std::string_view name, std::string_view value);

    // Every static back to its value at program start, and no instance (a restart, for tests).
    static void ResetStatics();

    // ---- game time and day helpers (moments are packed unless typed Moment; seconds are whole) ----

    static void SetGlobalTime(int64_t serverPacked);
    // The device clock in UTC, unless it strays ten minutes or more from the server time moved on by
    // the elapsed real time; then that server time.
    static Moment GetCurrentTime();
    // 1970-01-01 (unspecified) plus `ms`; the earliest moment for 0 or outside the calendar.
    static Moment GetMillisecondsToBinary(int64_t ms);
    static int64_t GetBinaryToMilliseconds(Moment moment);
    // 0 for the packed value 0.
    static int64_t GetBinaryToMilliseconds(int64_t packed);
    // Seconds from b to a (a - b), cut toward zero.
    static int32_t GetDeltaTime(int64_t packedA, int64_t packedB);
    static int32_t GetDeltaTime(Moment a, int64_t packedB);
    static int32_t GetDeltaTimeOfCurrentTime(int64_t packed);
    // The same date at 00:00:00, unspecified.
    static Moment GetCurrentDay(Moment moment);
    // Seconds from now to 00:00 of the day after the given moment's date (negative once passed).
    static int32_t GetRemainSecondOfToday(int64_t packed);
    // Whole days between the moments in either order; under a day, 1 when the day of the month
    // differs, else 0.
    static int32_t GetDayCount(Moment a, Moment b);
    static int32_t GetDayCount(int64_t packedA, int64_t packedB);
    static int32_t GetDayCountOfCurrentTime(int64_t packed);
    // Whether the game clock's UTC date is later than the packed moment's: the daily reset and the
    // attendance book turn a day only forward, so a clock set back never begins a day again.
    static bool IsLaterDayOfCurrentTime(int64_t packed);
    // "mm:ss", "hh:mm:ss" with hours or withHours, or the text "RemainDay" (days, hours) from a day up.
    static std::string GetDeltaTimeToString(int64_t seconds, bool withHours);
    static std::string GetDeltaTimeToString(engine::Ticks duration, bool withHours);
    // "mm:ss" passed since the moment ("00:00" for none); `seconds` gets the seconds passed.
    static std::string GetRemainTimeStringToMinute(int64_t packed, int ignored, int32_t& seconds);
    // Counts a positive timer down; true when it reaches 0 (it is then set to 0).
    static bool UpdateTimer(float& timer, float step);

    // ---- text encryption and packing: every result is a text that fits a stored setting or JSON ----

    // AES-128-CBC with the build's text key as key and IV, Base64. "" for an empty text or any failure.
    static std::string AES_Encrypt(std::string_view text);
    // "" for a text shorter than 2 characters or any failure (bad Base64, blocks, padding).
    static std::string AES_Decrypt(std::string_view text);
    // Base64 of one raw DEFLATE stream of the UTF-8 bytes.
    static std::string RunZip(std::string_view text);
    // Throws std::runtime_error on bad Base64, a damaged stream or an empty input.
    static std::string RunUnZip(std::string_view text);
    // Base64 of a 32-bit little-endian length and a bzip2 stream of the ASCII text (others become "?").
    static std::string GetCompressed(std::string_view text);
    // The first n bytes of the stream, n being the length prefix. Throws std::runtime_error on bad
    // input, including a length prefix that is negative or larger than the stream expands to.
    static std::string GetUnCompressed(std::string_view text);
    // XOR of every UTF-16 unit with the key's low 16 bits; applying it twice gives the text back.
    static std::string XOR_EncryptDecrypt(std::string_view text, uint32_t key);
    static std::vector<uint8_t> StringToByte(std::string_view text);
    static std::string ByteToString(const std::vector<uint8_t>& bytes);

    // ---- buttons: the disabled state is the "_disable" marker in the object's name ----
    // A null object makes every one of these do nothing.

    static constexpr std::string_view kDisableMarker = "_disable";
    static constexpr engine::Color kEnabledTint{1, 1, 1, 1};
    static constexpr engine::Color kDisabledTint{0.5f, 0.5f, 0.5f, 1};

    // Adds a click handler (the object's event listener is added when it has none). The id removes it.
    static widgets::ListenerId AddClickEventListener(engine::Node* object, ClickHandler handler);
    // The same, and sets the listener's click-hold time.
    static widgets::ListenerId AddClickEventListener(engine::Node* object, ClickHandler handler,
                                                     float holdSeconds);
    static bool PopClickEventListener(engine::Node* object, widgets::ListenerId id);
    // The handler gets true on press and false on release.
    static widgets::ListenerId AddPressEventListener(engine::Node* object, PressHandler handler);
    // Marks or unmarks the name and tints the own sprite (unless tagged "Exception"); with
    // withCollider also switches the touch areas. A call for the state the name already has does
    // nothing at all.
    static void SetButtonEnable(engine::Node* object, bool enable, bool withCollider);
    // Always applies: the name marker, the own sprite's picture, the tint of every sprite and texture
    // below, and the touch areas.
    static void SetButtonEnable(engine::Node* object, bool enable, std::string_view enabledSprite,
                                std::string_view disabledSprite, bool withCollider);
    // Tint and touch areas as SetButtonEnable, without reading or changing the name.
    static void SetButtonForceEnable(engine::Node* object, bool enable, bool withCollider);
    static bool isButtonEnable(const engine::Node* object);
    // SetButtonEnable(object, enable, true) when the object is active itself and its state differs.
    static void UpdateButtonEnable(engine::Node* object, bool enable);

    // ---- sound effects (instance) ----

    // The volume factor handed with each effect, by enablesound.
    std::array<float, 11> effectVolumeSteps = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f,
                                               0.7f, 0.8f, 0.9f, 1.0f, 1.0f};
    std::map<std::string, SoundClip, std::less<>> soundClips;
    // Clip names played through the guard, with the real time of the play, oldest first.
    std::vector<std::pair<std::string, double>> recentSounds;

    // Plays an effect unless the name is empty, has no clip or was played less than 0.1 s of real
    // time ago. Returns the clip, or null.
    SoundClip PlayWave(std::string_view name, bool loop = false);
    // The same without the guard and never looping.
    SoundClip PlayWaveDuplicate(std::string_view name);
    // PlayWave(name, false) after `seconds` of real time.
    void PlayWaveForSceond(std::string name, float seconds);
    // When no clip is loaded yet: every clip of the resource folder "Sound", by clip name.
    void LoadingSoundFiles();
    float SoundGuardTimer() const { return soundGuardTimer; }
    float SecondTimer() const { return secondTimer; }
    float secondsSinceAnalyticsEvent = 600;

    // ---- geometry, number and text helpers (degrees unless said otherwise) ----

    // `dir` when angle is 0; otherwise turned counter-clockwise and of length 1 ((0, 0) when degenerate).
    static engine::Vec2 RotateDirection(engine::Vec2 dir, float angle);
    static engine::Vec2 AngleToDirection(float angle);
    engine::Vec3 RotationVectorZ(float angle, engine::Vec3 v);
    // (a - b) flat on z and of length 1; zero when a and b (nearly) coincide.
    static engine::Vec3 GetDirectionNormalize(engine::Vec3 a, engine::Vec3 b);
    static float GetDistance(engine::Vec3 a, engine::Vec3 b);
    // Radians, from the cross and dot products.
    static float GetAngle(float x1, float y1, float x2, float y2);
    // Strictly inside the box in its own space. Boxes are flat, so only x and y count.
    static bool PointInBox(engine::Vec3 p, const engine::BoxCollider& box);
    static inline engine::Vec2 lastCurvePoint2D;
    static inline engine::Vec3 lastCurvePoint3D;
    static engine::Vec2 GetBezierCurv2D(engine::Vec2 p0, engine::Vec2 p1, engine::Vec2 p2, float t);
    static engine::Vec3 GetBezierCurv3D(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, float t);
    static float GetLinerFloat(float a, float b, float t);
    // t = value / (end - min(start, end)) within 0..1; an empty span counts as reached (t = 1).
    static float GetLinerFloat(float a, float b, float start, float end, float value);
    static engine::Vec2 GetLinerVector2D(engine::Vec2 a, engine::Vec2 b, float start, float end, float value);
    static engine::Vec3 GetLinerVector3(engine::Vec3 a, engine::Vec3 b, float start, float end, float value);
    static float LerpFloat(float a, float b, float t) { return (b - a) * t + a; }
    static double LerpDouble(double a, double b, double t) { return (b - a) * t + a; }
    float GetRateValue(float a, float b, float t) { return (b - a) * t + a; }
    float GetRatePer(float a, float b, float v) { return (v - a) / (b - a); }
    float increase_clamp(float value, float min, float max, float step);
    static int IncreasedIngeger(int value, int step, int max) {
        return value + step < max ? value + step : max;
    }
    static int64_t ClampMin(int64_t value, int64_t min) { return value > min ? value : min; }
    static bool isContain(float x, float min, float max) { return min <= x && x <= max; }
    static bool isContain(int64_t x, int64_t min, int64_t max) { return min <= x && x <= max; }
    static bool isContain(int x, int min, int max) { return min <= x && x <= max; }
    // a to the power b, at least 1.
    static float Pow(float a, float b);
    // The zero-based group of a one-based position; 0 for a size of 0 or below.
    static int GenerateIndex(int position, int size);
    static int GetNumberDigitLength(int64_t n);
    static int SetFlag(int flags, int bits) { return (flags & bits) != 0 ? flags : flags | bits; }
    static bool GetFlag(int flags, int bits) { return (flags & bits) != 0; }
    static void EmptyArray(std::span<int> array, int value);
    std::string ConvertIntArrayToString(std::span<const int> array);
    // None for an empty text, or (logged) for an entry that is not a decimal integer.
    std::optional<std::vector<int>> ConvertStringToIntArray(std::string_view text);
    // `text` with every text of `remove` taken out, then cut at each separator character (empty entries
    // kept).
    static std::vector<std::string> split_string(std::string_view separators, std::string_view text,
                                                 std::span<const std::string> remove = {});
    // The integer after the leading characters are stripped; 0 (logged) when there is none.
    int GetIndexFromString(std::string_view text, std::string_view leading);
    static bool isVilidateString(std::string_view text, int minLength);
    bool CheckingSpecialText(std::string_view text);
    // "[RRGGBB]", the label colour tag.
    std::string HexConverter(engine::Color colour);
    static engine::Color GetColor(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }
    static void SetAlphaColorOfSprite(widgets::SpriteRenderer& renderer, float alpha);
    static bool LayerName(int layer, std::string_view name);
    static void SetGameLayerRecursive(engine::Node* object, int layer);
    static void SetPosition(engine::Node* object, engine::Vec3 position);
    static void SetLocalPosition(engine::Node* object, engine::Vec3 position);
    static void SetLocalPositionX(engine::Node* object, float x);
    static void SetLocalPositionY(engine::Node* object, float y);
    static void SetLocalPositionZ(engine::Node* object, float z);
    static void SetLocalRotation(engine::Node* object, engine::Vec3 euler);
    static void SetLocalRotationY(engine::Node* object, float y);
    static void SetLocalRotationZ(engine::Node* object, float z);
    static void SetLocalScaleX(engine::Node* object, float x);
    float GenerateScreenAspect();
    void SubmitScreenRatio(std::span<engine::Camera* const> cameras) { GenerateScreenAspect(); }
    static bool isAbnormalScreen();
    // The first digit of the system version after "iPhone OS "; -1 when it is not a digit.
    static int iOSVersion();
    // Draws the pixel region (sx, sy, sw, sh), counted from the texture's top-left, into the GUI
    // rectangle (x, y, w, h), alpha blended.
    void DrawTextureWithTexCoords(const std::shared_ptr<const widgets::Texture>& texture, float x, float y,
                                  float w, float h, float sx, float sy, float sw, float sh);
    // A closed circle drawn with the points; empties the list when it decides either way.
    bool isGestureCircleDone(std::vector<engine::Vec2>& points);

    // ---- links, platform services and web helpers (GameDefineLinks.cpp) ----

    // Opens the store page: "storeDetailsAddress" + "?id=" + the bundle id.
    static void ConnectReviewPage();
    static void ConnectIOSAppLink(std::string_view appId) {}
    // Opens a support mail to "supportMailAddress" with the subject and the device lines, escaped.
    static void OpenContactUS();
    // Percent-encoding of the UTF-8 bytes; only letters, digits and "-_.~" stay (a blank is "%20").
    static std::string EscapeURL(std::string_view text);
    // "consentMessageAddress" with lang, force, os, appName, ver and a fresh random r (1000 to 9998).
    static std::string GetGDPRWeaURL(int force);
    // GETs as routines the caller starts on its own object (StartRoutine); the request ends with the
    // routine. A callback taking (success, text) always gets the body or the error; one taking nothing
    // is called on success only. The form is chosen by what the callback can be called with, (success,
    // text) first, so that a generic lambda never makes the call ambiguous.
    template <class F>
    static engine::Routine GetHttpRequest(std::string url, F&& callback) {
        if constexpr (std::is_invocable_v<F&, bool, const std::string&>)
            return GetHttpRequestWithResult(std::move(url), ResultCallback(std::forward<F>(callback)));
        else
            return GetHttpRequestOnSuccess(std::move(url), SimpleCallback(std::forward<F>(callback)));
    }
    static engine::Routine GetHttpRequestOnSuccess(std::string url, SimpleCallback callback);
    static engine::Routine GetHttpRequestWithResult(std::string url, ResultCallback callback);
    // The public address from "publicAddressService", asynchronously (never blocks a frame); the
    // callback gets (true, address) or (false, reason) in a later frame.
    static void GetIPAddress(ResultCallback callback);
    // Device model + "_" + device name + "_" + the installation number "C6" (made once).
    static std::string GetDeviceModel();
    // The stored "UniqueIdentifier", made once: 32 random hexadecimal digits in groups 8-4-4-4-12.
    static std::string GetUniqueIdentifier();
    static bool isLoginGameCenter();
    // The platform account's id while signed in, else "guest".
    static std::string GetGameCenterIdnr();
    // The platform account's name while signed in, else UserName.
    static std::string GetGameCenterNickName();
    static void SubmitLeaderboardScore(int64_t score, std::string_view boardId);
    static void SubmitAchievement(std::string_view achievementId);
    static void ShowAchievementUI();
    static void ShowLeaderboardUI();
    // The game's cache folder: the configuration value "dataPath", else "files" in the stored settings'
    // folder (the player's own, never a shared temporary folder).
    static std::string dataPath();
    // Files named after an address use its last path component reduced to a safe base name inside
    // dataPath. Headless pictures carry no pixels: the file is a blank PNG of the picture's size.
    static bool SaveImageToLocal(std::string_view url, const widgets::Texture& texture);
    // False for a short or non-web address, a missing file or one that is not a PNG.
    static bool GetImageFromLocal(std::string_view url, std::shared_ptr<const widgets::Texture>& texture);
    // Waits for the end of the frame and one more frame, then stores a PNG of the screen's size.
    static engine::Routine ScreenshotEncode(std::string fileName,
                                            std::function<void(const widgets::Texture*)> callback);
    // Writes (replacing) a file inside dataPath only: a relative path is taken from there, and a path
    // that leaves the folder or goes through a link is refused (false, logged).
    static bool SaveTextFile(std::string_view path, std::string_view text);
    // The text with its outer double quotes stripped, read as JSON; null (logged) when it is not JSON.
    static nlohmann::json ParseJsonMessage(std::string_view text);

  protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnAppPause(bool paused) override;
    void OnAppQuit() override;
    void OnDestroy() override;

  private:
    static inline Define* instance = nullptr;
    void RunStartUp();
    void OnEverySecond();
    void PurgeOneRecentSound(double now);
    void SeedRandom();
    engine::Routine PlayWaveLater(std::string name, float seconds);

    float soundGuardTimer = 0;
    float secondTimer = 0;
};

// The device's elapsed real time. Phones ask the game's plug-in; here it is the device clock's
// monotonic time since boot (engine::Clock(), which tests replace).
class AndroidPluginUtil {
  public:
    // Milliseconds, sleep included; 0 when unavailable.
    static int64_t GetElapsedRealtime();
    static void QuitApp();
};

}  // namespace GameDefine
