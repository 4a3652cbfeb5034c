#pragma once
// One mail of the player's mailbox, read from a mail object of the login reply. The mailbox itself
// (mail id -> record) belongs to the player counters; these helpers fill and count it.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/tables/SmallRecords.h"

class MailboxData {
  public:
    int64_t mailId = 0;
    int32_t type = 0;
    std::string title;
    std::string content;
    bool hasReward = false;
    std::vector<ValuePair> rewards;  // (reward id, amount)
    // Packed moments; 0 (the earliest moment) when the mail did not say.
    int64_t createdAt = 0;
    int64_t expireAt = 0;
    bool isClaimed = false;

    // Reads one mail object and adds it to the player's mailbox under its id. On a text that is not
    // a JSON object, a flag that is not a boolean, a reward without an integer id or amount, or an
    // id already in the mailbox, nothing is added, the reason goes to `error` (when given) and the
    // log, and the result is false. Never throws.
    static bool ParseMail(std::string_view json, std::string* error = nullptr);
    // Not claimed, and the expiry lies zero or more whole seconds after the game clock.
    static bool IsActive(const MailboxData& mail);
    static bool IsActive(const MailboxData& mail, int64_t nowPacked);
    // Mails of the player's mailbox for which IsActive holds.
    static int CountActiveMails();

    // 1970-01-01 plus ms milliseconds as a packed moment (kind unspecified); 0 for ms 0 or a date
    // outside the representable range.
    static int64_t PackedFromMilliseconds(int64_t ms);
};

using Mailbox = std::map<int64_t, MailboxData>;
