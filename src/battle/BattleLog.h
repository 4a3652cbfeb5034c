#pragma once
// The battle's event log: every state change, wave start, spawn, hit, kill, drop taken, level-up, ability
// choice and result is one fixed-size record, folded into a 64-bit hash as it is appended. Tests, the
// replay check and the scripted player read the same facts. The first kKept records are kept; later ones
// still go into the hash, the counts and the last frame, so a long fight never grows the log (appending
// allocates nothing) and its hash still covers every event.
#include <cstdint>
#include <string>
#include <vector>

enum class BattleEvent : uint8_t {
    State = 1,      // a: new GameState
    WaveStart = 2,  // a: wave, b: enemies to kill
    Spawn = 3,      // a: enemy idnr, b: kind
    Hit = 4,        // a: target idnr, b: attacker idnr, c: damage dealt, d: result
    Kill = 5,       // a: enemy idnr, b: kind
    DropTaken = 6,  // a: drop kind, b: value
    LevelUp = 7,    // a: new level
    Choice = 8,     // a: ability id
    Result = 9,     // a: 1 success, 0 failure
    HeroHit = 10,   // a: attacker idnr, c: damage dealt, d: result
    Queued = 11,    // a: kind, b: 1 rush
};

struct BattleLogRecord {
    uint32_t frame = 0;
    BattleEvent kind = BattleEvent::State;
    int8_t d = 0;
    int16_t pad = 0;
    int32_t a = 0;
    int32_t b = 0;
    int64_t c = 0;
};
static_assert(sizeof(BattleLogRecord) == 24);

class BattleLog {
  public:
    static constexpr uint64_t kSeed = 0xcbf29ce484222325ull;

    BattleLog() { m_records.reserve(kKept); }

    // Records count frames from this one (the battle scene's first), so runs compare across worlds.
    void SetStartFrame(uint64_t frame) { m_startFrame = frame; }
    void Record(BattleEvent kind, int32_t a = 0, int32_t b = 0, int64_t c = 0, int d = 0);
    void Clear();
    uint64_t Hash() const { return m_hash; }
    // The kept records, oldest first; Total() counts every record appended.
    const std::vector<BattleLogRecord>& Records() const { return m_records; }
    size_t Total() const { return m_total; }
    size_t Count(BattleEvent kind) const;
    // The frame of the latest record (0 for an empty log).
    uint32_t LastFrame() const { return m_lastFrame; }
    // One line per record, for test failures and the scripted player.
    static std::string Describe(const BattleLogRecord& r);

    static constexpr size_t kKept = 1 << 15;

  private:
    static constexpr size_t kKinds = 16;
    std::vector<BattleLogRecord> m_records;
    size_t m_counts[kKinds] = {};
    size_t m_total = 0;
    uint32_t m_lastFrame = 0;
    uint64_t m_hash = kSeed;
    bool m_fullLogged = false;
    uint64_t m_startFrame = 0;
};
