#pragma once
// Hands the balance tables (quests, missions, artifacts, weapons, summons, potentials) the player's
// own stores: PlayerCounters, PlayerValues, SaveDataManager and the game clock, in place of the
// tables' built-in stand-ins.
//
// Installed by PlayerCounters::ApplyNewGameDefaults and SaveDataManager::LoadAllSaveData; doing it
// again changes nothing.
void InstallPlayerStoreAccess();
