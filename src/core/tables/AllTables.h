#pragma once
// Every balance table loaded once at start-up, so a packed table that exists but cannot be read stops
// the game before play instead of failing again on each later use.
#include <string>

// Loads every table; the error of the first one that exists but does not decrypt or parse (naming its
// resource), or an empty text when all could be read. A missing table loads empty.
std::string LoadAllTables();
