// A login reply: flags, clock, country and the mail list read from outside text. One callback,
// whatever the text.
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "core/player/PlayerDataAccess.h"
#include "core/save/SaveDataManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tzfuzz::SetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SaveDataManager& saves = SaveDataManager::GetInstance();
    int calls = 0;
    saves.loginCallback = [&calls](bool, const std::string&) { ++calls; };
    saves.OnLoginReply(true, 1, std::string(tzfuzz::Text(data, size)));
    if (calls != 1) std::abort();
    PlayerData().mailbox().clear();
    return 0;
}
