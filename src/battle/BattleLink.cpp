/*
 * Keeps one process-wide link pointer and answers with a default object while null.
 */
#include "battle/BattleLink.h"

namespace {
BattleLink g_defaults;
BattleLink* g_link = nullptr;
}  // namespace

BattleLink& BattleLink::Get() {
    return g_link ? *g_link : g_defaults;
}

void BattleLink::Install(BattleLink* link) {
    g_link = link;
}
