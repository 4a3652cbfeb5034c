/*
 * Runs the weapon board between touches and the battle: it deals items into a ready box, lets the
 * player drag them onto a grid, merges equal weapons and opens closed cells. Items sit in one of
 * two lists, battleWeapons for those on the grid and m_waitingBlocks for the rest, and a dragged
 * item counts as waiting until it is dropped. OnFrame turns touch state into PickUp, MoveDragged
 * and Drop, and Drop hands over to placing, merging or cell opening. New items come from a
 * coroutine that first turns the leftovers into SP and then clones hidden templates. OnStart must
 * have filled the templates and cell tables before any of this can work.
 */
#include "board/GBlockBoard.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "battle/GBlock.h"
#include "battle/GPlayer.h"
#include "battle/GamePlay.h"
#include "battle/TouchInput.h"
#include "board/UIPanelReady.h"
#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "core/player/PlayerValues.h"
#include "core/tables/BalanceFormulas.h"
#include "core/tables/DailyQuestTable.h"
#include "core/tables/MissionBook.h"
#include "frame/UIPanelBasic.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/LocalText.h"
#include "platform/widgets/WorldRenderers.h"

namespace {

constexpr engine::Color kOpenTint{1, 1, 1, 1};
constexpr engine::Color kClosedTint{0, 0, 0, 0.5f};
constexpr engine::Color kHintValid{1, 1, 0, 0.5f};
constexpr engine::Color kHintInvalid{1, 0, 0, 1};
constexpr float kSlideSeconds = 0.15f;

void PlayWave(std::string_view name) {
    if (auto* d = GameDefine::Define::get()) d->PlayWave(name);
}

// The cell rule: the collider's position plus its offset, half its size each way, edges included; the
// transform's scale and rotation are not applied.
bool InRect(const engine::BoxCollider* box, engine::Vec3 p) {
    // With the box at x 1.8, no offset and a width of 0.9, x from 1.35 to 2.25 counts as inside.
    const engine::Vec3 c = box->GetNode()->Position();
    const engine::Vec2 o = box->Offset();
    const engine::Vec2 h{box->Size().x / 2, box->Size().y / 2};
    return p.x >= c.x + o.x - h.x && p.x <= c.x + o.x + h.x && p.y >= c.y + o.y - h.y &&
           p.y <= c.y + o.y + h.y;
}

}  // namespace

// The reserved sizes save reallocations; they are not limits on how many items the lists may hold.
GBlockBoard::GBlockBoard() {
    m_waitingBlocks.reserve(16);
    battleWeapons.reserve(40);
    m_tintedCells.reserve(kColumns * kRows);
}

// A copy carries the scene data; the board's state starts afresh.
GBlockBoard::GBlockBoard(const GBlockBoard& o)
    : GObject(o),
      m_boardReadyBox(o.m_boardReadyBox),
      m_posOfCreateBlock(o.m_posOfCreateBlock),
      m_platParent(o.m_platParent),
      m_strBattlePower(o.m_strBattlePower) {}

// The copy constructor takes over the source's pointers as they are, so this step has to point
// them at the cloned nodes and components. A new scene pointer needs an entry both there and here.
void GBlockBoard::OnCloned(const engine::CloneMap& map) {
    GObject::OnCloned(map);
    RemapComponent(map, m_boardReadyBox);
    for (engine::Node*& n : m_posOfCreateBlock) map.RemapInPlace(n);
    map.RemapInPlace(m_platParent);
    RemapComponent(map, m_strBattlePower);
}

void GBlockBoard::OnCreate() {
    GObject::OnCreate();
    // Opens the middle 3 by 3 cells of the grid, columns 1 to 3 and rows 2 to 4. With five columns
    // that is cell 11 for (1, 2) up to cell 23 for (3, 4).
    for (int x = 1; x <= 3; ++x)
        for (int y = 2; y <= 4; ++y) m_platStates[x][y] = 1;
}

void GBlockBoard::OnStart() {
    GObject::OnStart();
    if (GamePlay* play = GamePlay::get()) m_battleCamera = play->m_camera2d;
    LoadTemplates();
    if (m_platParent) {
        m_cellColliders.clear();
        m_cellSprites.clear();
        // The order of the children defines the cell numbers: child i is column i % kColumns, row
        // i / kColumns. Colliders are numbered by push order and sprites by child index, so the
        // two agree as long as every child carries a BoxCollider.
        for (size_t i = 0; i < m_platParent->ChildCount(); ++i) {
            engine::Node* child = m_platParent->Child(i);
            if (auto* box = child->GetComponent<engine::BoxCollider>()) m_cellColliders.push_back(box);
            if (auto* r = child->GetComponent<widgets::SpriteRenderer>())
                m_cellSprites[static_cast<int>(i)] = r;
        }
    }
    // Comes after the loop, because painting walks m_cellSprites.
    UpdatePlatBoard();
}

void GBlockBoard::OnEnable() {
    if (m_strBattlePower) m_strBattlePower->SetText("0");
}

void GBlockBoard::LoadTemplates() {
    // Templates stand hidden under one inactive root; items are copies of them.
    m_templateRoot = GetNode()->CreateChild("Templates");
    m_templateRoot->SetActive(false);
    auto load = [this](int id) {
        engine::Node* n = GetWorld().Instantiate("Prefabs/01 Block/" + std::to_string(id), m_templateRoot);
        // A prefab that fails to load still takes an entry, as null, so code that walks
        // m_templates has to test each entry.
        m_templates.push_back(n ? n->GetComponent<GBlock>() : nullptr);
    };
    load(kSPBlock);
    for (int id = kFirstPiece; id <= kLastPiece; ++id) load(id);
    for (int slot = 0; slot < 5; ++slot) {
        // Deck slots lie in one flat list, five to a deck: slot 3 of deck 2 is entry 13. The five
        // slots get equal weight in the draw.
        const int id = PlayerCounters::deckSlots.GetAt(slot + 5 * PlayerCounters::deckIndex);
        load(id);
        m_weaponDraw.WeightedAdd(id, 20);
    }
}

// ---- cells ----

int GBlockBoard::GetPlatState(int x, int y) const {
    // Outside the grid the answer is -1, which is neither open (1) nor closed (0), so callers that
    // compare with either value reject such cells without a separate case.
    if (!InGrid({x, y})) return -1;
    return m_platStates[static_cast<size_t>(x)][static_cast<size_t>(y)];
}

void GBlockBoard::SetPlatState(int x, int y, int state) {
    if (InGrid({x, y})) m_platStates[static_cast<size_t>(x)][static_cast<size_t>(y)] = state;
}

engine::Color GBlockBoard::BaseTint(int cell) const {
    // Cell 11 splits into column 1, row 2, which starts open; cell 0 is (0, 0), which starts
    // closed.
    return GetPlatState(cell % kColumns, cell / kColumns) == 1 ? kOpenTint : kClosedTint;
}

void GBlockBoard::Tint(int cell, engine::Color c) {
    auto it = m_cellSprites.find(cell);
    if (it != m_cellSprites.end() && it->second) it->second->color = c;
}

void GBlockBoard::UpdatePlatBoard() {
    for (auto& [cell, r] : m_cellSprites) {
        if (!r) continue;
        r->SetEnabled(true);
        r->color = BaseTint(cell);
    }
}

engine::BoxCollider* GBlockBoard::CellCollider(int x, int y) const {
    if (!InGrid({x, y})) return nullptr;
    const size_t i = static_cast<size_t>(x + kColumns * y);
    return i < m_cellColliders.size() ? m_cellColliders[i] : nullptr;
}

// Returns the first match in cell order, so a point on an edge shared by two cells belongs to the
// lower number. -1 means no active cell lies under the point.
int GBlockBoard::CellUnder(engine::Vec3 p) const {
    for (size_t i = 0; i < m_cellColliders.size(); ++i) {
        engine::BoxCollider* box = m_cellColliders[i];
        if (box && box->GetNode()->ActiveInHierarchy() && InRect(box, p)) return static_cast<int>(i);
    }
    return -1;
}

bool GBlockBoard::InReadyBox(engine::Vec3 p) const {
    return m_boardReadyBox && InRect(m_boardReadyBox, p);
}

engine::Vec3 GBlockBoard::PivotOf(const GBlock* b) const {
    return b->GetNode()->Position();
}

// Lists the cells an item would cover with its origin on `cell`. From cell 12, origin (2, 2), a
// tile offset of (1, 0) adds (3, 2). Results may lie outside the grid, so callers test InGrid
// before using them.
GBlockBoard::Cells GBlockBoard::Footprint(const GBlock* b, int cell) const {
    const Cell origin{cell % kColumns, cell / kColumns};
    Cells cells;
    // An item without a tile list covers just its origin cell.
    if (b->tiles().empty()) {
        cells.cell[cells.count++] = origin;
        return cells;
    }
    for (const auto& [dx, dy] : b->tiles())
        if (cells.count < Cells::kMax) cells.cell[cells.count++] = {origin.first + dx, origin.second + dy};
    return cells;
}

// A placed block that is being dragged is not counted, since PickUp has already taken it out of
// battleWeapons.
int GBlockBoard::GetPlacedBlockCountByType(WeaponType type) const {
    int n = 0;
    for (const GBlock* b : battleWeapons)
        if (b && b->weaponType() == type) ++n;
    return n;
}

// ---- touch ----

void GBlockBoard::OnFrame() {
    HandleTouch();
    // The power label is recalculated about once a second rather than at every change, so it can
    // lag briefly behind a placement or merge.
    m_powerTimer += GetWorld().GetTime().smoothDeltaTime;
    if (m_powerTimer >= 1) {
        m_powerTimer = 0;
        RefreshPower();
    }
}

void GBlockBoard::LogItems() const {
    // Leaves before any text is built when debug logging is off, so the calls after drops and
    // batches cost little.
    if (engine::GetLogLevel() > engine::LogLevel::Debug || !m_battleCamera) return;
    std::string text;
    auto add = [this, &text](const GBlock* b, const char* where) {
        if (!b || !b->GetNode()->ActiveInHierarchy()) return;
        const engine::Vec2 at = m_battleCamera->WorldToScreenPoint(b->GetNode()->Position()).xy();
        engine::Vec2 size;
        if (const engine::Collider* c = b->collider2d()) {
            const engine::Bounds box = c->GetBounds();
            // The item's size on screen is the difference of its two projected corners, which puts
            // it in the same units as the logged position.
            size = m_battleCamera->WorldToScreenPoint(box.Max()).xy() -
                   m_battleCamera->WorldToScreenPoint(box.Min()).xy();
        }
        fmt::format_to(std::back_inserter(text), "{}{} rank {} {} at {:.0f} {:.0f} size {:.0f} {:.0f}",
                       text.empty() ? "" : "; ", b->Kind(), b->rank(), where, at.x, at.y, size.x, size.y);
    };
    for (const GBlock* b : battleWeapons) add(b, "placed");
    for (const GBlock* b : m_waitingBlocks) add(b, "waiting");
    engine::LogDebug("board: {}", text.empty() ? "empty" : text);
}

void GBlockBoard::RefreshPower() {
    if (!m_strBattlePower) return;
    int64_t power = 0;
    for (const GBlock* b : battleWeapons) {
        if (!b || b->cltType() != ObjectKind::Block) continue;
        int crit = -1;
        power += PlayerValues::GetBlockDamage(b, crit);
    }
    m_strBattlePower->SetText(std::to_string(power));
}

void GBlockBoard::HandleTouch() {
    if (!m_battleCamera) return;
    const bool down = TouchInput::IsTouching();
    engine::Vec3 point = m_battleCamera->ScreenToWorldPoint(TouchInput::GetTouchPosition());
    // m_touchHeld turns the touch state into press, hold and release. It is set even when the
    // press hit nothing, so a finger that later slides over an item does not pick it up.
    if (down && !m_touchHeld) {
        PickUp(point);
        m_touchHeld = true;
    } else if (down) {
        // The dragged item can vanish during a hold, as DestroyItem and CancelDrag both clear the
        // pointer, so it is tested again here and on release.
        if (m_draggedBlock) MoveDragged(point);
    } else if (m_touchHeld) {
        if (m_draggedBlock) Drop();
        m_touchHeld = false;
    }
}

void GBlockBoard::PickUp(engine::Vec3 point) {
    UIPanelReady* ready = UIPanelReady::get();
    // While the wave's start waits, the placed blocks are what it takes: nothing is picked up.
    if (ready && (ready->isActivityConfirmPlatMode() || ready->isStarting())) return;
    auto hit = [&point](const GBlock* b) {
        return b && b->GetNode()->ActiveInHierarchy() && b->collider2d() &&
               b->collider2d()->OverlapPoint(point.xy());
    };
    GBlock* found = nullptr;
    bool fromBoard = false;
    // Waiting items are searched before placed ones and win where both lie under the finger.
    for (GBlock* b : m_waitingBlocks)
        if (hit(b)) {
            found = b;
            break;
        }
    if (!found) {
        for (GBlock* b : battleWeapons)
            if (hit(b)) {
                found = b;
                fromBoard = true;
                break;
            }
        if (found) {
            // Taking the block off the board at once keeps it from overlapping itself in PlaceAt
            // and from counting against its own type limit in Place. m_draggedFromBoard remembers
            // which list it has to go back to.
            Remove(battleWeapons, found);
            m_waitingBlocks.push_back(found);
        }
    }
    if (!found) return;
    m_draggedBlock = found;
    m_draggedFromBoard = fromBoard;
    const engine::Vec3 pos = found->GetNode()->Position();
    // x and y are the distance from finger to item, so the item does not jump to the finger, while
    // z is the item's own depth. Item at (2.0, 1.0), touch at (1.8, 1.1): the offset is (0.2,
    // -0.1), and a touch at (2.5, 1.5) moves the item to (2.7, 1.4).
    m_grabOffset = {pos.x - point.x, pos.y - point.y, pos.z};
    m_dragOrigin = pos;
    m_lastHintPosition = pos;
    EnableAllCellsForDragging();
}

void GBlockBoard::MoveDragged(engine::Vec3 point) {
    const engine::Vec3 p{point.x + m_grabOffset.x, point.y + m_grabOffset.y, m_grabOffset.z};
    m_draggedBlock->GetNode()->SetPosition(p);
    const float dx = p.x - m_lastHintPosition.x, dy = p.y - m_lastHintPosition.y;
    // The hint is worked out again after the item has moved m_hintDistance from the last evaluated
    // spot, not on every frame. Both sides are squared, which saves a square root.
    if (dx * dx + dy * dy >= m_hintDistance * m_hintDistance) {
        m_lastHintPosition = p;
        EvaluateHint();
    }
}

void GBlockBoard::ResetTints() {
    // Restores colours from the current cell states, so it also works if a state changed while the
    // cell was tinted.
    for (int cell : m_tintedCells) Tint(cell, BaseTint(cell));
    m_tintedCells.clear();
}

void GBlockBoard::EvaluateHint() {
    ResetTints();
    GBlock* d = m_draggedBlock;
    const int cell = CellOf(d);
    // Off the grid the old hint has already been cleared and no new one is drawn.
    if (cell < 0) return;
    const Cells cells = Footprint(d, cell);
    bool valid = false;
    if (d->cltType() == ObjectKind::Block || d->cltType() == ObjectKind::Plat) {
        // Weapons need open cells and cell pieces need closed ones. Items of other kinds leave
        // `valid` false, so their cells show the invalid colour.
        const int want = d->cltType() == ObjectKind::Block ? 1 : 0;
        valid = d->cltType() != ObjectKind::Block || CanPlaceBlock(d->weaponType());
        for (const Cell& c : cells)
            if (!InGrid(c) || GetPlatState(c.first, c.second) != want) valid = false;
    }
    for (const Cell& c : cells) {
        const int index = c.first + kColumns * c.second;
        // The InGrid test must come first: (5, 2) is outside the grid, yet its index 15 is also
        // that of cell (0, 3), which would then be tinted by mistake.
        if (!InGrid(c) || static_cast<size_t>(index) >= m_cellColliders.size()) continue;
        m_tintedCells.push_back(index);
        Tint(index, valid ? kHintValid : kHintInvalid);
    }
    for (int i = 0; i < kColumns * kRows; ++i)
        if (GetPlatState(i % kColumns, i / kColumns) == 0 &&
            std::find(m_tintedCells.begin(), m_tintedCells.end(), i) == m_tintedCells.end()) {
            Tint(i, kClosedTint);
            m_tintedCells.push_back(i);
        }
}

void GBlockBoard::Drop() {
    ResetTints();
    // The local copy is needed because a merge or an opened cell destroys the item and clears
    // m_draggedBlock on the way.
    GBlock* d = m_draggedBlock;
    const int cell = CellOf(d);
    // An item that is neither a weapon nor a cell piece matches no branch; it stays in the waiting
    // list where it was let go.
    if (d->cltType() == ObjectKind::Block) {
        if (cell >= 0) {
            if (PlaceAt(d, cell)) PlayWave("BagEquip00");
        } else {
            MergeOffGrid(d);
            // After a merge the item is in no list, so the Contains test keeps ReturnDragged from
            // running with a cleared m_draggedBlock. An unmerged weapon may lie anywhere inside
            // the ready box; outside it goes back.
            if (Contains(m_waitingBlocks, d) && !InReadyBox(PivotOf(d))) ReturnDragged();
        }
    } else if (d->cltType() == ObjectKind::Plat) {
        if (cell >= 0)
            OpenCells(d, cell);
        else
            ReturnDragged();
    }
    UpdatePlatBoard();
    m_draggedBlock = nullptr;
    LogItems();
}

// Puts the item back as if it had not been moved. m_touchHeld is left alone, so a finger still
// down must lift before it can pick up again.
void GBlockBoard::CancelDrag() {
    if (!m_draggedBlock) return;
    ResetTints();
    ReturnDragged();
    UpdatePlatBoard();
    m_draggedBlock = nullptr;
}

// Works on m_draggedBlock, which must be set. The item goes to the end of the list it came from,
// and the Contains test prevents a double entry.
void GBlockBoard::ReturnDragged() {
    GBlock* d = m_draggedBlock;
    d->GetNode()->SetPosition(m_dragOrigin);
    Remove(m_waitingBlocks, d);
    std::vector<GBlock*>& to = m_draggedFromBoard ? battleWeapons : m_waitingBlocks;
    if (!Contains(to, d)) to.push_back(d);
}

// ---- placing and merging ----

bool GBlockBoard::PlaceAt(GBlock* d, int cell) {
    // The whole footprint must be open. One closed or outside cell sends the item back before any
    // other block is touched.
    const Cells f = Footprint(d, cell);
    for (const Cell& c : f)
        if (!InGrid(c) || GetPlatState(c.first, c.second) != 1) {
            ReturnDragged();
            return false;
        }
    // Overlapping blocks are gathered first and handled afterwards, because merging and evicting
    // both erase from battleWeapons, which would break the loop over it.
    std::vector<GBlock*> overlapped;
    for (GBlock* b : battleWeapons) {
        if (!b || !b->GetNode()->ActiveInHierarchy()) continue;
        const int bc = CellOf(b);
        if (bc < 0) continue;
        const Cells bf = Footprint(b, bc);
        const bool shares = std::any_of(f.begin(), f.end(), [&bf](const Cell& c) { return bf.Contains(c); });
        if (shares) overlapped.push_back(b);
    }
    if (overlapped.empty()) return Place(d, cell);
    for (GBlock* t : overlapped)
        if (CanMerge(*t, *d) && CellOf(t) == cell) {
            MergeInto(d, t);
            for (GBlock* other : overlapped)
                if (other != t) SendToWaiting(other);
            return true;
        }
    // Evicting comes before Place, whose type limit counts the blocks still on the board:
    // replacing a block with another of its type frees the room for it.
    for (GBlock* other : overlapped) SendToWaiting(other);
    return Place(d, cell);
}

// `d` has to be the dragged item, since the refusal path goes through ReturnDragged. `cell` must
// be a valid index into m_cellColliders.
bool GBlockBoard::Place(GBlock* d, int cell) {
    if (GetPlacedBlockCountByType(d->weaponType()) >= kMaxPerType) {
        ReturnDragged();
        if (GamePlay* play = GamePlay::get())
            play->ShowNoticeMessagebox(widgets::LocalText::GetText("Text002"));
        return false;
    }
    Remove(m_waitingBlocks, d);
    battleWeapons.push_back(d);
    const engine::Vec3 at = m_cellColliders[static_cast<size_t>(cell)]->GetNode()->Position();
    // x and y snap to the cell while the item keeps its own depth.
    d->GetNode()->SetPosition({at.x, at.y, d->GetNode()->Position().z});
    return true;
}

bool GBlockBoard::CanMerge(const GBlock& a, const GBlock& b) {
    // Ranks 0 to 3 can merge; two equal weapons of rank 4 cannot.
    return a.Kind() == b.Kind() && a.rank() == b.rank() && a.rank() <= 3;
}

void GBlockBoard::CountMerge(int newRank) {
    DailyQuestTable::GetInstance().AddQuestProgress(1304, 1, false);
    MissionBook::GetInstance().AddMissionProgress(1603, 1, true);
    // newRank is the rank after the upgrade: a result of 3 counts towards 1305 as well, a result
    // of 2 does not.
    if (newRank > 2) DailyQuestTable::GetInstance().AddQuestProgress(1305, 1, false);
}

// `t` survives with the higher rank and `d` is used up. `d` leaves both lists before it is
// destroyed, so neither keeps a pointer to a dead item, and the rank is read last so that the new
// one is counted.
void GBlockBoard::MergeInto(GBlock* d, GBlock* t) {
    PlayWave("Merge");
    t->RankUpgradeOfCombine();
    if (GamePlay* play = GamePlay::get())
        play->CreateGame2DEffectOnceObject("EffMerge", t->GetCenter(), nullptr, 1);
    Remove(m_waitingBlocks, d);
    Remove(battleWeapons, d);
    DestroyItem(d);
    CountMerge(t->rank());
}

void GBlockBoard::SendToWaiting(GBlock* b) {
    Remove(battleWeapons, b);
    if (!Contains(m_waitingBlocks, b)) m_waitingBlocks.push_back(b);
    b->GetNode()->SetPosition(FreeSpawnPoint());
}

engine::Vec3 GBlockBoard::FreeSpawnPoint() const {
    for (engine::Node* p : m_posOfCreateBlock) {
        if (!p) continue;
        const engine::Vec3 at = p->Position();
        // A point is taken when an active waiting item lies within 0.1 of it. Offsets of 0.06 and
        // 0.06 give 0.0072, below 0.01, so taken; 0.1 and 0.1 give 0.02, so free.
        const bool taken =
            std::any_of(m_waitingBlocks.begin(), m_waitingBlocks.end(), [&at](const GBlock* w) {
                if (!w || !w->GetNode()->ActiveInHierarchy()) return false;
                const engine::Vec3 q = w->GetNode()->Position();
                const float dx = q.x - at.x, dy = q.y - at.y;
                return dx * dx + dy * dy <= 0.01f;
            });
        if (!taken) return at;
    }
    // With all points taken, items share the last one. Without usable points the centre of the
    // ready box serves, then the world origin.
    if (!m_posOfCreateBlock.empty() && m_posOfCreateBlock.back())
        return m_posOfCreateBlock.back()->Position();
    return m_boardReadyBox ? m_boardReadyBox->GetNode()->Position() : engine::Vec3{};
}

// Merges into a waiting weapon whose collider holds the pivot of `d`. `d` itself is in the same
// list, hence the w != d test. Without a partner nothing changes, and Drop decides where the item
// ends up.
void GBlockBoard::MergeOffGrid(GBlock* d) {
    const engine::Vec3 pivot = PivotOf(d);
    GBlock* p = nullptr;
    for (GBlock* w : m_waitingBlocks)
        if (w && w != d && w->GetNode()->ActiveInHierarchy() && w->cltType() == ObjectKind::Block &&
            CanMerge(*w, *d) && w->collider2d() && w->collider2d()->OverlapPoint(pivot.xy())) {
            p = w;
            break;
        }
    if (!p) return;
    MergeInto(d, p);
    // The merged block waits last.
    Remove(m_waitingBlocks, p);
    Remove(battleWeapons, p);
    m_waitingBlocks.push_back(p);
}

void GBlockBoard::OpenCells(GBlock* d, int cell) {
    const Cells f = Footprint(d, cell);
    for (const Cell& c : f)
        if (!InGrid(c) || GetPlatState(c.first, c.second) != 0) {
            // Resetting the position is enough here, because the piece has not left the waiting
            // list yet.
            d->GetNode()->SetPosition(m_dragOrigin);
            return;
        }
    // Cells, origin and kind are stored before the piece is destroyed; they are all that
    // EnableConfirmPlatMode has to undo the opening with.
    m_pendingCells = f;
    m_pendingOrigin = m_dragOrigin;
    m_pendingKind = d->Kind();
    m_pendingPlats = true;
    if (UIPanelReady* ready = UIPanelReady::get()) ready->EnableConfirmPlatMode(true);
    for (const Cell& c : f) SetPlatState(c.first, c.second, 1);
    UpdatePlatBoard();
    Remove(m_waitingBlocks, d);
    DestroyItem(d);
}

void GBlockBoard::EnableConfirmPlatMode(bool confirm) {
    // Refusing closes the cells again and builds a new piece of the same kind at its old place, as
    // the first one is gone. Confirming skips this, so the cells stay open.
    if (!confirm && m_pendingPlats && m_pendingCells) {
        for (const Cell& c : *m_pendingCells) SetPlatState(c.first, c.second, 0);
        UpdatePlatBoard();
        if (m_pendingKind > 0)
            for (size_t i = 0; i < m_templates.size(); ++i)
                if (m_templates[i] && m_templates[i]->Kind() == m_pendingKind) {
                    if (GBlock* piece = MakeItem(static_cast<int>(i))) {
                        piece->GetNode()->SetPosition(m_pendingOrigin);
                        m_waitingBlocks.push_back(piece);
                    }
                    break;
                }
    }
    // The pending state is cleared before the panel is told, so a call back into this method would
    // find nothing left to undo.
    m_pendingCells.reset();
    m_pendingKind = -1;
    m_pendingPlats = false;
    UIPanelReady* ready = UIPanelReady::get();
    if (ready && ready->isActivityConfirmPlatMode()) ready->EnableConfirmPlatMode(false);
}

// ---- items ----

GBlock* GBlockBoard::MakeItem(int templateIndex) {
    GBlock* t = m_templates[static_cast<size_t>(templateIndex)];
    if (!t) return nullptr;
    // The clone gets a parent outside the inactive template root, since under that root it would
    // stay hidden even when set active.
    engine::Node* parent = m_boardReadyBox ? m_boardReadyBox->GetNode() : GetNode();
    engine::Node* n = GetWorld().Clone(*t->GetNode(), parent);
    GBlock* item = n ? n->GetComponent<GBlock>() : nullptr;
    if (!item) return nullptr;
    GamePlay* play = GamePlay::get();
    item->Initialize(play && play->IsInBattleMode());
    n->SetActive(true);
    return item;
}

void GBlockBoard::DestroyItem(GBlock* b) {
    if (m_draggedBlock == b) m_draggedBlock = nullptr;
    // Destruction is queued, so the node is switched off at once; hit tests and searches that
    // check ActiveInHierarchy then skip it. Removing it from the lists is the caller's job.
    b->GetNode()->SetActive(false);
    GetWorld().QueueDestroy(b->GetNode());
}

void GBlockBoard::Remove(std::vector<GBlock*>& list, GBlock* b) {
    std::erase(list, b);
}

bool GBlockBoard::Contains(const std::vector<GBlock*>& list, const GBlock* b) {
    return std::find(list.begin(), list.end(), b) != list.end();
}

// ---- creation batches ----

void GBlockBoard::CreateRandomBlocks(bool isFree) {
    // Returns before the batch is complete; isCreatingBlock tells when the routine is still at
    // work.
    StartRoutine(BatchRoutine(isFree));
}

int GBlockBoard::ConvertUnplacedBlocksToSP() {
    GamePlay* play = GamePlay::get();
    int count = 0;
    for (GBlock* b : m_waitingBlocks) {
        if (!b || !b->GetNode()->ActiveInHierarchy()) continue;
        const int sp =
            BalanceFormulas::GetConvertSP(b->rank(), b->cltType(), static_cast<int>(b->tiles().size()));
        const engine::Vec3 at = b->GetNode()->Position();
        if (play) {
            play->CreateSPObject(at, sp);
            play->CreateGame2DEffectOnceObject("EffMobDie", at, nullptr, 1);
        }
        DestroyItem(b);
        ++count;
    }
    // The list is emptied after the loop because DestroyItem does not touch it.
    m_waitingBlocks.clear();
    return count;
}

int GBlockBoard::DrawTemplate(int i, int& piecesDrawn, int firstId, bool anyPlaced) {
    int kind = BalanceFormulas::RollBlockKind(m_batchCounter, piecesDrawn);
    // The first item of a batch, and both items for an empty board, are weapons whatever was
    // rolled.
    if (i == 0 || !anyPlaced) kind = 0;
    int id = 0;
    if (kind == 2) {
        id = kSPBlock;
    } else if (kind == 1) {
        id = BalanceFormulas::RollLuckyBlockKind();
        ++piecesDrawn;
        if (id == kFirstPiece) {
            // The third kFirstPiece in a row is swapped for 2901 or 2902 and the count restarts.
            // The run carries over between batches; weapons and the SP block do not break it, but
            // another piece does.
            if (++m_repeatSmallPiece > 2) {
                m_repeatSmallPiece = 0;
                id = engine::Random::Gameplay().Range(0, 100) >= 50 ? 2902 : 2901;
            }
        } else {
            m_repeatSmallPiece = 0;
        }
    } else {
        id = m_weaponDraw.WeightedPick(100);
        // An empty board gets two different weapons; a deck of one weapon cannot give them.
        if (!anyPlaced && i == 1 && m_weaponDraw.WeightedCount() > 1)
            while (id == firstId) id = m_weaponDraw.WeightedPick(100);
    }
    for (size_t t = 0; t < m_templates.size(); ++t)
        if (m_templates[t] && m_templates[t]->Kind() == id) return static_cast<int>(t);
    // No loaded template has this id; the batch then goes on with one item fewer.
    return -1;
}

int GBlockBoard::LuckyRank() const {
    int highest = 0;
    if (GPlayer* hero = GPlayer::get())
        for (const GBlock* w : hero->allWeapons())
            if (w) highest = std::max(highest, w->rank());
    return LuckyRankFor(highest, engine::Random::Gameplay().Range(0, 100));
}

// Both thresholds are tested from the rarest result up. For a highest rank of 3, roll 2 gives 2,
// roll 5 gives 1 and roll 8 gives 0. Ranks above 4 give no bonus.
int GBlockBoard::LuckyRankFor(int highestRank, int roll) {
    switch (highestRank) {
        case 0:
            return roll < 5 ? 1 : 0;
        case 1:
            return roll < 6 ? 1 : 0;
        case 2:
            return roll < 7 ? 1 : 0;
        case 3:
            return roll < 3 ? 2 : (roll < 8 ? 1 : 0);
        case 4:
            return roll < 4 ? 2 : (roll < 10 ? 1 : 0);
        default:
            return 0;
    }
}

engine::Routine GBlockBoard::BatchRoutine(bool isFree) {
    if (m_templates.empty() || !m_boardReadyBox) co_return;
    GamePlay* play = GamePlay::get();
    isCreatingBlock = true;
    ++m_batchCounter;
    // Taken before the conversion empties the list; it decides whether the pause is needed.
    const int waiting = static_cast<int>(m_waitingBlocks.size());
    ConvertUnplacedBlocksToSP();
    if (waiting > 0) co_await engine::WaitSeconds{1.5f};
    // The battle object is fetched again after each wait, since it may have changed or gone while
    // the routine was suspended.
    play = GamePlay::get();
    const int count = BalanceFormulas::RollBlocksPerCreation();
    const bool anyPlaced = !battleWeapons.empty();
    const int price = BalanceFormulas::GetBlockCreateCost(play ? play->GetCreateBlockCount() : 1);
    // Both this exit and the normal end clear isCreatingBlock; a new exit has to do the same, or
    // the flag stays set.
    if (!isFree && (!play || play->GetTotalSP() < price)) {
        isCreatingBlock = false;
        co_return;
    }
    const int m = anyPlaced ? count : 2;
    std::vector<int> drawn;
    int piecesDrawn = 0, firstId = 0;
    for (int i = 0; i < m; ++i) {
        const int t = DrawTemplate(i, piecesDrawn, firstId, anyPlaced);
        if (i == 0 && t >= 0) firstId = m_templates[static_cast<size_t>(t)]->Kind();
        if (t >= 0) drawn.push_back(t);
    }
    // Slide-in from the ready box to the spawn points.
    const engine::Vec3 box = m_boardReadyBox->GetNode()->Position();
    // Handles: a slid item may be merged away or converted before the slide ends.
    std::vector<std::pair<engine::Handle<engine::Node>, engine::Vec3>> items;
    for (size_t i = 0; i < drawn.size(); ++i) {
        engine::Vec3 target = box;
        if (m_posOfCreateBlock.empty()) {
            const float w = 0.8f * m_boardReadyBox->GetNode()->LocalScale().x;
            // Spreads the items evenly over 80% of the box's x scale. With m = 3 they land at
            // -w/4, 0 and +w/4 from the centre.
            target.x = box.x - w / 2 + static_cast<float>(i + 1) * w / static_cast<float>(m + 1);
        } else if (i < m_posOfCreateBlock.size() && m_posOfCreateBlock[i]) {
            target = m_posOfCreateBlock[i]->Position();
        }
        GBlock* item = MakeItem(drawn[i]);
        if (!item) continue;
        // Lucky ranks start with wave 2 and apply to weapons, not to pieces or the SP block.
        if (item->cltType() == ObjectKind::Block && play && play->wave() > 1)
            if (const int lucky = LuckyRank(); lucky > 0) {
                item->SetRankUpgradeOfCombine(lucky);
                play->CreateGame2DEffectOnceObject("EffCreateLucky", item->GetCenter(), item->GetNode(), 1);
                PlayWave("Merge");
            }
        item->GetNode()->SetPosition(box);
        m_waitingBlocks.push_back(item);
        items.emplace_back(item->GetNode()->GetHandle(), target);
    }
    float elapsed = 0;
    while (elapsed < kSlideSeconds) {
        co_await engine::NextFrame{};
        elapsed += GetWorld().GetTime().deltaTime;
        const float u = std::clamp(elapsed / kSlideSeconds, 0.0f, 1.0f);
        // Eases in and out: a quarter of the time covers about 16% of the way, half the time
        // exactly half.
        const float t = u * u * (3 - 2 * u);
        for (auto& [item, target] : items)
            if (engine::Node* n = item.Get(); n && !n->IsDestroyed())
                n->SetPosition(box + (target - box) * t);
    }
    // Sets the exact target, free of rounding left over from the interpolation.
    for (auto& [item, target] : items)
        if (engine::Node* n = item.Get(); n && !n->IsDestroyed()) n->SetPosition(target);
    play = GamePlay::get();
    // The price is taken once the items are out, and the creation count that feeds the next price
    // rises with it. A free batch changes neither.
    if (!isFree && play) {
        play->AddSP(-price);
        play->IncrementCreateBlockCount();
    }
    if (UIPanelReady* ready = UIPanelReady::get()) ready->UpdateWindow();
    isCreatingBlock = false;
    LogItems();
}
