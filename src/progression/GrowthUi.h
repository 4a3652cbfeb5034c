#pragma once
// Small helpers the mission, attendance, potential, stage reward and tutorial screens share: switching an
// object only when its state differs, the received-items screen fed through the frame link, and the
// one-shot effects under the current scene's front root.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"

namespace widgets {
class Label;
}

namespace growth {

void SetShown(engine::Node* node, bool shown);
bool IsShown(const engine::Node* node);
void SetText(widgets::Label* label, std::string_view text);

// "PanelMainShopGetItems" with item id -> count; nothing outside a scene.
void ShowReceivedItems(const std::map<int, int64_t>& items);
// The received-items screen is shown now.
bool ReceivedItemsOpen();

// A one-shot effect under the front root at `source`'s place (the front root's origin without a source).
void PlayFrontEffect(std::string_view name, const engine::Node* source);

// The time left to the day's reset, "hh:mm:ss".
std::string TimeToDailyReset();

// "N0", "N1", "N2" with thousands separators.
std::string FormatN(double value, int decimals);

// The rows of a list made once: `first` itself, then copies of it, each named by its position ("00", "01",
// ...) under `parent` at scale 1 and shown.
std::string RowName(size_t position);
template <class T>
void BuildRows(std::vector<T*>& rows, T* first, engine::Node* parent, size_t count) {
    if (!first || !parent) return;
    for (size_t i = 0; i < count; ++i) {
        T* row =
            i == 0 ? first : first->GetWorld().Clone(*first->GetNode(), parent)->template GetComponent<T>();
        if (!row) continue;
        engine::Node* node = row->GetNode();
        node->SetName(RowName(i));
        node->SetParent(parent, false);
        node->SetLocalScale({1, 1, 1});
        node->SetActive(true);
        rows.push_back(row);
    }
}

}  // namespace growth
