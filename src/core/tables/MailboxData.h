#pragma once
// One mail of the player's mailbox, read from a mail object of the login reply. The mailbox itself
// (the mails in reply order, found by id) belongs to the player counters; these helpers fill and count it.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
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

// The player's mails in the order of the login reply, found by mail id.
class Mailbox {
  public:
    using Entry = std::pair<const int64_t, MailboxData>;
    using iterator = std::vector<Entry>::iterator;
    using const_iterator = std::vector<Entry>::const_iterator;

    iterator begin() { return m_mails.begin(); }
    iterator end() { return m_mails.end(); }
    const_iterator begin() const { return m_mails.begin(); }
    const_iterator end() const { return m_mails.end(); }
    iterator find(int64_t id);
    const_iterator find(int64_t id) const;
    bool contains(int64_t id) const { return m_index.contains(id); }
    size_t count(int64_t id) const { return m_index.count(id); }
    // Throws std::out_of_range for an id not in the mailbox.
    MailboxData& at(int64_t id) { return m_mails.at(m_index.at(id)).second; }
    const MailboxData& at(int64_t id) const { return m_mails.at(m_index.at(id)).second; }
    // Adds the mail after the others; false (nothing added) when its id is already in.
    bool emplace(int64_t id, MailboxData mail);
    void clear();
    bool empty() const { return m_mails.empty(); }
    size_t size() const { return m_mails.size(); }

  private:
    std::vector<Entry> m_mails;
    std::map<int64_t, size_t> m_index;
};
