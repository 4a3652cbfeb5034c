#pragma once
// The board of the battle scene: a grid of 5 x 7 cells (closed or open) on which the player drags the
// items a creation batch offers from the waiting area (the ready box) onto the grid. Weapon blocks and the
// SP bonus block cover open cells, cell-opening pieces cover closed cells and open them (confirmed or
// cancelled on the ready screen). A twin dropped on a twin merges into the next rank. The blocks placed
// on the grid become the hero's weapons when the wave starts.
//
// Frame step: touch handling (pick up, move with the placement hint, drop), then the power label.
// Creation batches run as routines after the frame step; touches go on meanwhile.
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "core/define/GObject.h"
#include "core/tables/WeaponType.h"
#include "core/tables/WeightedRandomTable.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace engine {
class BoxCollider;
class Camera;
class Node;
}  // namespace engine
namespace widgets {
class Label;
class SpriteRenderer;
}  // namespace widgets
class GBlock;

class GBlockBoard : public GObject {
    TZ_COMPONENT(GBlockBoard)
  public:
    static constexpr int kColumns = 5;
    static constexpr int kRows = 7;
    static constexpr int kMaxPerType = 8;
    static constexpr int kSPBlock = 2000;
    static constexpr int kFirstPiece = 2900;
    static constexpr int kLastPiece = 2908;

    // ---- scene data ----
    engine::BoxCollider* m_boardReadyBox = nullptr;
    std::vector<engine::Node*> m_posOfCreateBlock;
    engine::Node* m_platParent = nullptr;
    widgets::Label* m_strBattlePower = nullptr;

    // A batch is running; the ready screen refuses new ones and clears it when the battle starts.
    bool isCreatingBlock = false;
    // The placed blocks in placement order: what the battle receives.
    std::vector<GBlock*> battleWeapons;

    GBlockBoard();
    GBlockBoard(const GBlockBoard& o);

    void Initialize() {}
    // Starts a batch as a routine and returns at once.
    void CreateRandomBlocks(bool isFree);
    int ConvertUnplacedBlocksToSP();
    // A block held by a finger goes back to where it was picked up (its cell, or the ready box).
    void CancelDrag();
    void EnableConfirmPlatMode(bool confirm);
    int GetBattleBlocksCount() const { return static_cast<int>(battleWeapons.size()); }
    int GetPlacedBlockCountByType(WeaponType type) const;
    bool CanPlaceBlock(WeaponType type) const { return GetPlacedBlockCountByType(type) < kMaxPerType; }
    int GetPlatState(int x, int y) const;
    void SetPlatState(int x, int y, int state);
    void UpdatePlatBoard();
    void EnableAllCellsForDragging() { UpdatePlatBoard(); }

    const std::vector<GBlock*>& waitingBlocks() const { return m_waitingBlocks; }
    GBlock* draggedBlock() const { return m_draggedBlock; }
    int batchCounter() const { return m_batchCounter; }
    // The cell's hit area (null outside the grid or without a cell object).
    engine::BoxCollider* CellCollider(int x, int y) const;
    // The cell (x + kColumns * y) under the item's pivot; -1 off the grid.
    int CellOf(const GBlock* b) const { return b ? CellUnder(PivotOf(b)) : -1; }
    // Twins of one weapon and rank merge, up to rank 4.
    static bool CanMerge(const GBlock& a, const GBlock& b);
    // The lucky rank a new weapon block takes, by the hero's highest weapon rank and a roll of 0..99.
    static int LuckyRankFor(int highestRank, int roll);

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnCloned(const engine::CloneMap& map) override;

  private:
    using Cell = std::pair<int, int>;
    // The cells an item covers; fixed room, so a drag allocates nothing.
    struct Cells {
        static constexpr size_t kMax = 9;
        std::array<Cell, kMax> cell{};
        size_t count = 0;
        const Cell* begin() const { return cell.data(); }
        const Cell* end() const { return cell.data() + count; }
        bool Contains(Cell c) const { return std::find(begin(), end(), c) != end(); }
    };
    void LoadTemplates();
    void HandleTouch();
    void PickUp(engine::Vec3 point);
    void MoveDragged(engine::Vec3 point);
    void Drop();
    void EvaluateHint();
    void ResetTints();
    void ReturnDragged();
    bool PlaceAt(GBlock* d, int cell);
    // False (the item back where it was picked up) when its weapon has kMaxPerType placed.
    bool Place(GBlock* d, int cell);
    // `d` merges into its twin `t`, which takes the next rank.
    void MergeInto(GBlock* d, GBlock* t);
    void SendToWaiting(GBlock* b);
    void MergeOffGrid(GBlock* d);
    void OpenCells(GBlock* d, int cell);
    void CountMerge(int newRank);
    // The first active cell whose rectangle holds the point; -1 without one.
    int CellUnder(engine::Vec3 p) const;
    engine::Vec3 PivotOf(const GBlock* b) const;
    Cells Footprint(const GBlock* b, int cell) const;
    bool InGrid(Cell c) const {
        return c.first >= 0 && c.first < kColumns && c.second >= 0 && c.second < kRows;
    }
    bool InReadyBox(engine::Vec3 p) const;
    void Tint(int cell, engine::Color c);
    engine::Color BaseTint(int cell) const;
    engine::Vec3 FreeSpawnPoint() const;
    GBlock* MakeItem(int templateIndex);
    void DestroyItem(GBlock* b);
    static void Remove(std::vector<GBlock*>& list, GBlock* b);
    static bool Contains(const std::vector<GBlock*>& list, const GBlock* b);
    engine::Routine BatchRoutine(bool isFree);
    int DrawTemplate(int i, int& piecesDrawn, int firstId, bool anyPlaced);
    int LuckyRank() const;
    void RefreshPower();
    // With debug logging, the items as they settle (after a batch, after a drop): kind, rank, placed or
    // waiting, screen point and size, so someone watching a window's log can tell where twins lie.
    void LogItems() const;

    std::array<std::array<int32_t, kRows>, kColumns> m_platStates{};
    std::vector<engine::BoxCollider*> m_cellColliders;
    std::map<int, widgets::SpriteRenderer*> m_cellSprites;
    std::vector<GBlock*> m_templates;
    WeightedRandomTable m_weaponDraw;
    std::vector<GBlock*> m_waitingBlocks;
    GBlock* m_draggedBlock = nullptr;
    engine::Vec3 m_grabOffset;
    engine::Vec3 m_dragOrigin;
    bool m_draggedFromBoard = false;
    engine::Vec3 m_lastHintPosition;
    float m_hintDistance = 0.08f;
    std::vector<int> m_tintedCells;
    bool m_touchHeld = false;
    std::optional<Cells> m_pendingCells;
    engine::Vec3 m_pendingOrigin;
    int m_pendingKind = -1;
    bool m_pendingPlats = false;
    int m_batchCounter = 0;
    int m_repeatSmallPiece = 0;
    float m_powerTimer = 0;
    engine::Camera* m_battleCamera = nullptr;
    engine::Node* m_templateRoot = nullptr;
};
