// One mail record of the login reply.
#include "FuzzSupport.h"
#include "core/tables/MailboxData.h"
#include "core/player/PlayerDataAccess.h"

// Parses each input as one mail record and ignores the outcome, so only a crash or an escaping
// exception counts.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tzfuzz::SetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    MailboxData::ParseMail(tzfuzz::Text(data, size), &error);
    // The mailbox outlives the call; emptying it keeps inputs independent.
    PlayerData().mailbox().clear();
    return 0;
}
