#pragma once
// Mail claims and their rewards on disk. A claim is noted in a synced save before it is sent, and its
// rewards and the dropped note go to disk in one synced save as soon as the back end's answer comes. A
// note still there at the next login belongs to a claim whose answer never reached the disk: when the
// back end holds that mail as claimed, the mail's listed rewards are given then; when it does not, the
// claim never landed and the mail can be claimed again. Main thread only.
#include <cstdint>
#include <string_view>

namespace MailClaims {

// Stored-settings key of the noted claims.
inline constexpr std::string_view kKey = "MailClaims";

// Notes a claim about to be sent; false when the note could not be synced to disk (nothing may be sent).
bool Note(int64_t mailId);
// Drops the note of a claim whose rewards were just given and syncs them together; false when the
// save failed (the note stays on disk, so the next login settles the claim).
bool Settle(int64_t mailId);
// Whether a claim of the mail is noted.
bool IsNoted(int64_t mailId);
// After the login reply filled the mailbox: settles every noted claim as the back end sees its mail.
// Writes the settings but does not sync them.
void SettleAfterLogin();

}  // namespace MailClaims

// Gives one mail reward as the back end listed it: stamina (no cap; a full bar stops the refill), gold,
// gems or summon stones (each up to its cap), saved at once. Other ids give nothing.
void GiveMailReward(int rewardId, int64_t amount);
