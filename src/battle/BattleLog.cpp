/*
 * Each call to Record stamps an event with its frame, stores it while there is room, then updates
 * the totals and the running hash whether it was stored or not. The hash depends on the order of
 * events as well as their contents.
 */
#include "battle/BattleLog.h"

#include <fmt/format.h>
#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

void BattleLog::Record(BattleEvent kind, int32_t a, int32_t b, int64_t c, int d) {
    BattleLogRecord r;
    if (engine::World* w = engine::World::Current())
        r.frame = static_cast<uint32_t>(w->GetTime().frameCount - m_startFrame);
    r.kind = kind;
    // Narrowed to eight bits, so d has to fit -128 to 127.
    r.d = static_cast<int8_t>(d);
    r.a = a;
    r.b = b;
    r.c = c;
    if (m_records.size() < kKept) {
        m_records.push_back(r);
    } else if (!m_fullLogged) {
        m_fullLogged = true;
        engine::LogInfo("battle log keeps its first {} records; later ones are counted and hashed", kKept);
    }
    ++m_total;
    // The remainder keeps the index inside the array; kinds 1 to 11 each get their own slot.
    ++m_counts[static_cast<size_t>(kind) % kKinds];
    m_lastFrame = r.frame;
    // FNV-1a over the record's bytes; the padding is always zero.
    unsigned char bytes[sizeof r];
    std::memcpy(bytes, &r, sizeof r);
    for (unsigned char byte : bytes) {
        m_hash ^= byte;
        m_hash *= 0x100000001b3ull;
    }
}

// The start frame survives, so later records still count from it.
void BattleLog::Clear() {
    m_records.clear();
    std::fill(std::begin(m_counts), std::end(m_counts), 0);
    m_total = 0;
    m_lastFrame = 0;
    m_hash = kSeed;
    m_fullLogged = false;
}

size_t BattleLog::Count(BattleEvent kind) const {
    return m_counts[static_cast<size_t>(kind) % kKinds];
}

std::string BattleLog::Describe(const BattleLogRecord& r) {
    // Indexed by the enum's value, so a new kind needs its name at the matching position.
    static const char* const names[] = {"?",    "state",   "wave",   "spawn",  "hit",     "kill",
                                        "drop", "levelup", "choice", "result", "herohit", "queued"};
    const auto k = static_cast<size_t>(r.kind);
    return fmt::format("{} {} {} {} {} {}", r.frame, k < std::size(names) ? names[k] : "?", r.a, r.b, r.c,
                       static_cast<int>(r.d));
}
