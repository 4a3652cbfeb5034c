/*
 * Builds screen parts as nested nodes, each helper resting on a simpler one: a toggle is a button,
 * a button is a sprite with an optional label, and both sprite and label start from BuildChild.
 * The caller owns the detached root through its unique_ptr, while the raw pointers returned by the
 * other helpers refer to nodes and widgets held by the tree.
 */
#include "frame/ScreenBuild.h"

#include "platform/widgets/EventListener.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/LocalText.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/Sprite.h"
#include "frame/ToggleButton.h"

std::unique_ptr<engine::Node> BuildScreenRoot(std::string name, std::string_view layer, int depth) {
    auto root = std::make_unique<engine::Node>(std::move(name));
    root->SetLayerByName(layer);
    root->AddComponent<widgets::Panel>()->depth = depth;
    // The whole tree can be filled in while hidden, since children are added to the inactive root.
    root->SetActive(false);
    return root;
}

engine::Node* BuildChild(engine::Node& parent, std::string name, engine::Vec3 position) {
    engine::Node* child = parent.CreateChild(std::move(name));
    // The layer is copied once, at creation. A parent needs its final layer before children are
    // added, or they keep the old one.
    child->SetLayer(parent.Layer());
    child->SetLocalPosition(position);
    return child;
}

widgets::Sprite* BuildSprite(engine::Node& parent, std::string name, std::string spriteName,
                             engine::Vec2 size, int depth, engine::Vec3 position) {
    auto* sprite = BuildChild(parent, std::move(name), position)->AddComponent<widgets::Sprite>();
    sprite->spriteName = std::move(spriteName);
    sprite->SetSize(size.x, size.y);
    sprite->depth = depth;
    return sprite;
}

widgets::Label* BuildLabel(engine::Node& parent, std::string name, engine::Vec2 size, int depth,
                           engine::Vec3 position, std::string_view localKey) {
    engine::Node* node = BuildChild(parent, std::move(name), position);
    auto* label = node->AddComponent<widgets::Label>();
    label->SetSize(size.x, size.y);
    label->depth = depth;
    // Without a key no LocalizeLabel is added, so text set by the screen is not tied to a key.
    if (!localKey.empty()) node->AddComponent<widgets::LocalizeLabel>()->key = std::string(localKey);
    return label;
}

BuiltButton BuildButton(engine::Node& parent, std::string name, std::string spriteName, engine::Vec2 size,
                        int depth, engine::Vec3 position, std::string_view captionKey) {
    BuiltButton button;
    widgets::Sprite* sprite =
        BuildSprite(parent, std::move(name), std::move(spriteName), size, depth, position);
    button.node = sprite->GetNode();
    // Called once the sprite has its size, which the touch area is to match.
    widgets::MakeButton(*button.node);
    // An empty key still makes a label; only "-" leaves caption null. The label sits one depth
    // above its sprite, so at depth 5 the caption is at 6 and is not covered.
    if (captionKey != "-")
        button.caption = BuildLabel(*button.node, "Label", size, depth + 1, {}, captionKey);
    return button;
}

ToggleButton* BuildToggle(engine::Node& parent, std::string name, engine::Vec2 size, int depth,
                          engine::Vec3 position, std::string_view captionKey, std::string normal,
                          std::string press) {
    // normal is passed as a copy because it is needed again for m_normal below; moving it here
    // would lose the sprite name.
    BuiltButton built = BuildButton(parent, std::move(name), normal, size, depth, position, captionKey);
    auto* toggle = built.node->AddComponent<ToggleButton>();
    toggle->m_sprite = built.node->GetComponent<widgets::Sprite>();
    // Null when the caption key is "-".
    toggle->m_strTitle = built.caption;
    toggle->m_normal = std::move(normal);
    toggle->m_press = std::move(press);
    toggle->m_clrPress = {1, 0.92f, 0.3f, 1};
    toggle->m_clrNormal = {0.75f, 0.75f, 0.75f, 1};
    toggle->m_sizePress = 1.05f;
    return toggle;
}

// Each toggle's list also includes the toggle itself: with four tabs, each gets four entries.
// Entries are appended, so a second call with the same toggles would list them twice.
void GroupToggles(std::span<ToggleButton* const> group) {
    for (ToggleButton* t : group)
        for (ToggleButton* member : group) t->m_groups.emplace_back(member);
}
