#pragma once
// What grids and tables share: the list of children they lay out, in order.
#include <functional>
#include <vector>

#include "platform/engine/Node.h"

namespace widgets {

enum class LayoutSorting { None, Alphabetic, Custom };
using LayoutOrder = std::function<bool(const engine::Node*, const engine::Node*)>;

// The direct children of `parent` in their order, or sorted by name (byte order, stable) or by `custom`;
// with `hideInactive` the children not active in the hierarchy are left out.
void LayoutChildren(const engine::Node& parent, bool hideInactive, LayoutSorting sorting,
                    const LayoutOrder& custom, std::vector<engine::Node*>& out);

// After a layout with keepWithinPanel: keeps `content` inside its panel and refreshes the scroll bars of
// the panel's scroll view.
void KeepWithinPanel(engine::Node& content);

}  // namespace widgets
