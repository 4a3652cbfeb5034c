#pragma once
// One row per enemy kind ("Data/EnemyTable"): attack type, projectile, speed, knockback resistance,
// death sound, artifact drop chances, attack and health. Every kind a stage places needs a row.
#include <cstdint>
#include <map>
#include <string>

#include "core/player/ProtectedValues.h"

class EnemyInfo {
  public:
    int32_t Id = 0;
    int32_t type = 0;          // 0 melee (hurts by contact), 1 ranged (shoots)
    int32_t bullet = 0;        // projectile resource "ShotEnemy{bullet:00}"
    float move = 0.0f;         // world units per second
    float knockres = 0.5f;     // subtracted from every knockback force
    std::string Die;           // sound played when it dies; empty for none
    float DropArtifact00 = 0;  // percent chance of an artifact piece
    float DropArtifact01 = 0;  // percent chance of an artifact

    int32_t GetAtt() const { return att.GetValue(); }
    void SetAtt(int32_t value) { att.SetValue(value); }
    int32_t GetHpp() const { return hpp.GetValue(); }
    void SetHpp(int32_t value) { hpp.SetValue(value); }

  private:
    ProtectedInt att;  // contact and projectile damage
    ProtectedInt hpp;  // base health
};

class EnemyTable {
  public:
    // Loads the table; a missing resource leaves it empty. Throws TableError on a bad resource.
    EnemyTable();
    static EnemyTable& GetInstance();

    // Throws std::out_of_range for a kind without a row.
    EnemyInfo& GetEnemyInfo(int id);
    const std::map<int, EnemyInfo>& Rows() const { return rows_; }

  private:
    std::map<int, EnemyInfo> rows_;
};
