/*
 * Gives mail rewards exactly as their ids say and keeps a list of claims whose answer is still
 * open, so that a lost answer can be made good at login. The list is a JSON array of mail ids,
 * encrypted under one settings key, and each function here reads it afresh instead of keeping a
 * copy in memory. For one claim the order is Note, then the request, then GiveMailReward for its
 * rewards, then Settle. SettleAfterLogin reads the mailbox, so it has to run after the login reply
 * has filled it.
 */
#include "core/save/MailClaims.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "core/player/PlayerValues.h"
#include "core/save/SaveDataManager.h"
#include "core/tables/StaticTables.h"
#include "platform/engine/Log.h"
#include "platform/engine/OutsideText.h"
#include "platform/engine/Settings.h"

namespace {

// The int currencies add at most an int's range; their caps lie far below it.
int AsInt(int64_t amount) {
    // Clamped before the cast because a plain cast would wrap: 3,000,000,000 becomes 2,147,483,647
    // here and not -1,294,967,296.
    return static_cast<int>(std::clamp<int64_t>(amount, INT32_MIN, INT32_MAX));
}

std::vector<int64_t> LoadNotes() {
    const std::string stored = engine::StoredSettings::Global().GetString(MailClaims::kKey);
    std::vector<int64_t> ids;
    if (stored.empty()) return ids;
    const nlohmann::json list = engine::ParseOutsideJson(GameDefine::Define::AES_Decrypt(stored));
    if (!list.is_array()) {
        engine::LogError("mail: the noted claims are unreadable");
        return ids;
    }
    // Elements that are not integers are skipped, so one bad element does not cost the other
    // notes.
    for (const auto& id : list)
        if (id.is_number_integer()) ids.push_back(id.get<int64_t>());
    return ids;
}

void StoreNotes(const std::vector<int64_t>& ids) {
    engine::StoredSettings& settings = engine::StoredSettings::Global();
    // With no claim left the key is removed, so the next load returns early without decrypting or
    // parsing.
    if (ids.empty())
        settings.DeleteKey(MailClaims::kKey);
    else
        settings.SetString(MailClaims::kKey, GameDefine::Define::AES_Encrypt(nlohmann::json(ids).dump()));
}

}  // namespace

void GiveMailReward(int rewardId, int64_t amount) {
    SaveDataManager& save = SaveDataManager::GetInstance();
    switch (rewardId) {
        case 1000: {
            const int64_t stamina = PlayerCounters::GetStamina() + amount;
            // The sum is taken in 64 bits and held at the int maximum, so 2,147,483,600 plus 100
            // is stored as 2,147,483,647.
            PlayerCounters::SetStamina(static_cast<int32_t>(std::min<int64_t>(stamina, INT32_MAX)));
            save.SaveField("A3");
            if (PlayerCounters::GetStamina() >= StaticTables::MaxStamina.GetValue()) {
                PlayerCounters::staminaRegenStart = 0;
                save.SaveField("D3");
            }
            break;
        }
        case 1001:
            PlayerCounters::SetGold(PlayerValues::AddClamped(amount));
            save.SaveField("A0");
            break;
        case 1002:
            PlayerCounters::SetGems(PlayerValues::AddGemsClamped(AsInt(amount)));
            save.SaveField("A1");
            break;
        case 1003:
            PlayerCounters::SetSummonStones(PlayerValues::AddStonesClamped(AsInt(amount)));
            save.SaveField("A2");
            break;
        default:
            break;
    }
}

namespace MailClaims {

bool Note(int64_t mailId) {
    std::vector<int64_t> ids = LoadNotes();
    // An id is listed once, since SettleAfterLogin gives the rewards once per listed id.
    if (std::find(ids.begin(), ids.end(), mailId) == ids.end()) ids.push_back(mailId);
    StoreNotes(ids);
    if (engine::StoredSettings::Global().Save()) return true;
    engine::LogError("mail: the claim of mail {} could not be noted on disk; it is not sent", mailId);
    return false;
}

bool Settle(int64_t mailId) {
    std::vector<int64_t> ids = LoadNotes();
    std::erase(ids, mailId);
    StoreNotes(ids);
    // GiveMailReward only writes to the settings, so this one sync carries both the new balances
    // and the dropped note. That is why the rewards have to be given before this call.
    if (engine::StoredSettings::Global().Save()) return true;
    engine::LogError("mail: the rewards of mail {} could not be synced to disk", mailId);
    return false;
}

bool IsNoted(int64_t mailId) {
    const std::vector<int64_t> ids = LoadNotes();
    return std::find(ids.begin(), ids.end(), mailId) != ids.end();
}

void SettleAfterLogin() {
    const std::vector<int64_t> ids = LoadNotes();
    if (ids.empty()) return;
    for (const int64_t id : ids) {
        const auto it = PlayerCounters::mailbox.find(id);
        if (it == PlayerCounters::mailbox.end()) {
            engine::LogError("mail: a claim of mail {} never reached the disk and the mail is gone", id);
        } else if (it->second.isClaimed) {
            // The back end took the claim; its answer never reached the disk.
            engine::LogInfo("mail: the rewards of mail {} are given after the claim's answer was lost", id);
            for (const ValuePair& reward : it->second.rewards)
                GiveMailReward(reward.first.GetValue(), reward.second.GetValue());
        }
    }
    // Every note is dropped whatever its outcome, so a later login cannot give the same rewards
    // again.
    StoreNotes({});
}

}  // namespace MailClaims
