// A whole-save document from the back end: applied only when every part is valid, never throws.
// The stored settings stay in memory (never opened on disk).
#include <cstdlib>

#include "FuzzSupport.h"
#include "core/player/PlayerCounters.h"
#include "core/save/SaveDataManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tzfuzz::SetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SaveDataManager& saves = SaveDataManager::GetInstance();
    const std::string before = saves.BuildSaveJson();
    const int result = saves.ParseServerSave(tzfuzz::Text(data, size));
    if (result != 1 && result != 0 && result != -1) std::abort();
    // A refused document changes nothing.
    if (result != 1 && saves.BuildSaveJson() != before) std::abort();
    if (result == 1) PlayerCounters::ResetStatics();
    return 0;
}
