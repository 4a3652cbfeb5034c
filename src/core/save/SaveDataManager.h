#pragma once
// The local save: every saved player counter lives in the stored settings under its two-character
// key ("A0" gold ... "G0" artifact copies), as the AES text of the counter's text form, so no stored
// value is plain text. Game code changes a counter and then saves the keys it touched; nothing is
// saved implicitly. The start-up load reads every key once; a save can also be put off by a few
// seconds (QueueSave), at most one of them written a frame.
//
// Writes go to engine::StoredSettings::Global(), which the frame loop writes to disk at the end of
// the frame; SaveAllFields also syncs at once. Main thread only.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/define/Callbacks.h"

// A save waiting in the queue: the key and the seconds left before it is written.
struct SaveKeyPair {
    std::string key;
    float seconds = 0.0f;
};

class SaveDataManager {
  public:
    static constexpr int kKeyCount = 32;
    // The load order, which is also the order of a full save.
    static constexpr std::array<std::string_view, kKeyCount> kAllKeys = {
        "A0", "A1", "A2", "A3", "C4", "E5", "E6", "E7", "C8", "C5", "C9", "D0", "D1", "D2", "E8", "D3",
        "E9", "F0", "F1", "F2", "F3", "F4", "F5", "D4", "D5", "F6", "F7", "F8", "A4", "A5", "G0", "F9"};

    // The single instance, created on first call.
    static SaveDataManager& GetInstance();
    // Drops the instance (queued saves, the loaded mark), as a restart does.
    static void ResetInstance();

    // Stores the AES text of the key's counter under the key. An unknown key writes nothing; a text
    // that fails to encrypt is logged and writes nothing, so the previous entry stands. Does not
    // flush.
    void SaveField(std::string_view key);
    void SaveFields(std::span<const std::string_view> keys);
    void SaveFields(std::initializer_list<std::string_view> keys) {
        SaveFields(std::span(keys.begin(), keys.size()));
    }
    // Every key in load order, then syncs the stored settings to disk.
    void SaveAllFields();

    // The decrypted entry; "" when the key is not stored or the entry does not decrypt.
    std::string LoadText(std::string_view key) const;
    // 0 when the key is not stored or its text is not an integer.
    int64_t LoadLong(std::string_view key) const;
    int32_t LoadInt(std::string_view key) const;
    // Reads a stored key into its counter; a key that is not stored leaves the counter alone, and so
    // does an entry that is stored but cannot be decrypted (logged), since it is not ours to trust.
    void LoadField(std::string_view key);
    void LoadFields(std::span<const std::string_view> keys);

    // Once a run: loads every key, rebuilds the weapon collection bonus, then sets up the player
    // values (which runs the daily reset and stamina check). Later calls return at once.
    void LoadAllSaveData();

    // Writes the key after the given seconds; equal keys are not merged.
    void QueueSave(std::string_view key, float seconds);
    // Counts the queue down by dt (unscaled, so it runs while paused). The first entry that expires
    // is written and removed, and the entries after it wait for the next frame.
    void TickQueuedSaves(float dt);

    // Whether the key is one of the 32 saved counters.
    static bool IsSaveKey(std::string_view key);

    std::vector<SaveKeyPair> pendingSaves;
    bool isLoaded = false;

    // ---- whole save and sign-in (SaveDataManagerServer.cpp, SaveDataManagerLogin.cpp) ----
    // The back-end requests go through OnlineLink, which the online layer installs at start-up.

    // The whole-save document: the objects "number", "array", "dream" and "shop" of the current
    // counters and stored daily offers, as a JSON text.
    std::string BuildSaveJson() const;
    // Reads a whole-save document (already unpacked) into a staging copy and, only when every part is
    // valid and apply is set, puts it in place: counters, arrays and offers, all 32 keys saved and
    // synced, the weapon collection bonus rebuilt. 1 done (or valid, without apply); -1 no "A0" in
    // "number"; 0 anything else wrong. On -1 and 0 nothing changes. Never throws.
    int ParseServerSave(std::string_view text, bool apply = true);

    // Signs in to the platform game account when needed, then logs in to the back end. The callback
    // gets (true, "success") or (false, a message for the player), exactly once, on the main thread.
    void SignIn(ResultCallback callback);
    // Sends the login request with OnLoginReply as its completion (fails at once when offline).
    void SendLogin();
    // Applies a login reply: mailbox, server time, country, flags; then calls loginCallback.
    void OnLoginReply(bool success, int code, const std::string& text);
    void OnSignInStatus(bool success);
    void FailLogin() { OnLoginReply(false, 0, std::string()); }
    // Logged in to the back end and signed in to the platform game account.
    bool IsLoggedIn() const;

    bool isLoggedInFlag = false;
    ResultCallback loginCallback;
    bool serverIsNewPlayer = false;  // the login reply's "nw"
    bool serverHasSave = false;      // the login reply's "nz"

  private:
    SaveDataManager() = default;
};
