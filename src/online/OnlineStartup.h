#pragma once
// Puts the online layer in place: installs the link through which core and the scene frame reach the
// back-end client (OnlineLink), and registers the start-up objects' templates "Prefabs/00 Gen/
// LocalPushManager", ".../InitializePlatformServices", ".../AppleLoginManager" and ".../QvGameManager".
// The executable and the tests call it once before the first scene; calling it again changes nothing.
void InstallOnline();
