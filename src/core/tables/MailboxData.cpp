/*
 * Turns the JSON text of one mail into a record, puts it in the player's mailbox and counts the
 * mails still open. ParseMail fills a local record and hands it to Mailbox::emplace as its last
 * step, so a failure on an earlier field leaves the mailbox untouched. Dates become packed moments
 * on the way in, and IsActive later compares the packed expiry with the player data's clock. The
 * mailbox is a vector in arrival order plus a map from id to vector position, and the two must
 * change together.
 */
#include "core/tables/MailboxData.h"

#include <fmt/format.h>
#include <cstddef>

#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "core/player/PlayerDataAccess.h"
#include "core/tables/TableText.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/OutsideText.h"
#include "platform/engine/TextFormat.h"

namespace {

// Keeps the low 62 bits, the tick count; the two bits above hold the kind and must stay out of
// date arithmetic.
constexpr int64_t kTicksMask = 0x3FFFFFFFFFFFFFFF;
constexpr int64_t kTicksPerMillisecond = 10'000;

// Only an absent key gives nullopt. A present value without a text form gives the empty text,
// which ParseBool rejects, so such a flag fails the mail instead of keeping its default.
std::optional<std::string> TextOf(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    return ParseUtil::TextForm(*it).value_or(std::string());
}

// "true" / "false" in any letter case, blanks around allowed; nullopt for anything else.
std::optional<bool> ParseBool(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    auto equalsNoCase = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        // Setting bit 0x20 lowers an ASCII letter ('T' 0x54 becomes 't' 0x74), so the words passed
        // in must be lower case.
        for (size_t i = 0; i < word.size(); ++i)
            if ((text[i] | 0x20) != word[i]) return false;
        return true;
    };
    if (equalsNoCase("true")) return true;
    if (equalsNoCase("false")) return false;
    return std::nullopt;
}

std::optional<int32_t> IntegerOf(const nlohmann::json& value) {
    auto text = ParseUtil::TextForm(value);
    if (!text) return std::nullopt;
    return engine::ParseInt32(*text);
}

}  // namespace

int64_t MailboxData::PackedFromMilliseconds(int64_t ms) {
    if (ms == 0) return 0;
    // Limits are in milliseconds so the range test comes before the multiplication, which then
    // cannot overflow. Within them, ms 1000 gives the epoch plus 10,000,000 ticks.
    constexpr int64_t kMaxMs = (engine::kMaxTicks - engine::kUnixEpochTicks) / kTicksPerMillisecond;
    constexpr int64_t kMinMs = -engine::kUnixEpochTicks / kTicksPerMillisecond;
    if (ms > kMaxMs || ms < kMinMs) return 0;
    return engine::kUnixEpochTicks + ms * kTicksPerMillisecond;
}

bool MailboxData::ParseMail(std::string_view json, std::string* error) {
    auto fail = [&](const std::string& reason) {
        engine::LogWarning("mail not read: {}", reason);
        if (error) *error = reason;
        return false;
    };
    nlohmann::json doc = engine::ParseOutsideJson(json);
    if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");

    MailboxData mail;
    mail.mailId = ParseUtil::GetLong(&doc, "mailId");
    mail.type = ParseUtil::GetInt(&doc, "type");
    if (auto t = TextOf(doc, "title")) mail.title = *t;
    if (auto t = TextOf(doc, "content")) mail.content = *t;
    if (auto t = TextOf(doc, "hasReward")) {
        auto b = ParseBool(*t);
        if (!b) return fail("hasReward is not a boolean");
        mail.hasReward = *b;
    }
    if (auto t = TextOf(doc, "isClaimed")) {
        auto b = ParseBool(*t);
        if (!b) return fail("isClaimed is not a boolean");
        mail.isClaimed = *b;
    }
    if (auto it = doc.find("rewards"); it != doc.end() && !it->is_null()) {
        if (!it->is_array()) return fail("rewards is not a list");
        for (const auto& element : *it) {
            // An element without a rewardId is skipped, but {"rewardId": 7} without an amount
            // rejects the whole mail.
            if (!element.is_object() || !element.contains("rewardId")) continue;
            auto id = IntegerOf(element.at("rewardId"));
            if (!id) return fail("a reward id is not an integer");
            auto amount = element.contains("amount") ? IntegerOf(element.at("amount")) : std::nullopt;
            if (!amount) return fail(fmt::format("reward {} has no integer amount", *id));
            mail.rewards.emplace_back(*id, *amount);
        }
    }
    mail.createdAt = PackedFromMilliseconds(ParseUtil::GetLong(&doc, "createdAt"));
    mail.expireAt = PackedFromMilliseconds(ParseUtil::GetLong(&doc, "expireAt"));

    Mailbox& box = PlayerData().mailbox();
    // Copied first, because the record has been moved away by the time the duplicate message needs
    // the id.
    const int64_t id = mail.mailId;
    if (!box.emplace(id, std::move(mail))) return fail(fmt::format("mail {} is already in the mailbox", id));
    return true;
}

bool MailboxData::IsActive(const MailboxData& mail) {
    return IsActive(mail, PlayerData().GetCurrentTime());
}

// Division drops the fraction, so an expiry 0.4 s in the past gives 0 and still counts as active,
// while one a full second past gives -1. An expireAt of 0 is long past.
bool MailboxData::IsActive(const MailboxData& mail, int64_t nowPacked) {
    if (mail.isClaimed) return false;
    // Whole seconds, the fraction dropped toward zero, as every date difference of the game.
    int64_t seconds = ((mail.expireAt & kTicksMask) - (nowPacked & kTicksMask)) / engine::kTicksPerSecond;
    return seconds >= 0;
}

int MailboxData::CountActiveMails() {
    // One clock reading for the whole loop, so all mails are judged at the same moment.
    const int64_t now = PlayerData().GetCurrentTime();
    int count = 0;
    for (const auto& [id, mail] : PlayerData().mailbox())
        if (IsActive(mail, now)) ++count;
    return count;
}

// The iterator points into the vector, so a later emplace may invalidate it.
Mailbox::iterator Mailbox::find(int64_t id) {
    auto it = m_index.find(id);
    return it == m_index.end() ? m_mails.end() : m_mails.begin() + static_cast<std::ptrdiff_t>(it->second);
}

Mailbox::const_iterator Mailbox::find(int64_t id) const {
    auto it = m_index.find(id);
    return it == m_index.end() ? m_mails.end() : m_mails.begin() + static_cast<std::ptrdiff_t>(it->second);
}

bool Mailbox::emplace(int64_t id, MailboxData mail) {
    // The current size is the position the new mail will take: with 3 mails stored, the id maps to
    // 3. A refused insert means a duplicate, and the stored mail stays.
    if (!m_index.emplace(id, m_mails.size()).second) return false;
    m_mails.emplace_back(id, std::move(mail));
    return true;
}

// An index left behind would give positions outside the emptied vector.
void Mailbox::clear() {
    m_mails.clear();
    m_index.clear();
}
