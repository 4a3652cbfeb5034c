#pragma once
// The base of every screen: a UI panel loaded from "Panel/<name>" and kept in the current scene
// controller's screen registry. It shows and hides the screen (optionally destroying it), wires the close
// button and the background tap area, tells whether the opening animation still plays, moves a selection
// highlight, plays sounds, and pools the items of scroll lists. The hooks are empty here.
//
// Object fields point into the screen's own subtree; a copy of the screen points at its own objects.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"
#include "platform/engine/World.h"

namespace engine {
class Animator;
}
namespace widgets {
class Panel;
}

class UIPanelBasic : public engine::Component {
    TZ_COMPONENT(UIPanelBasic)
  public:
    // ---- screen data ----
    engine::Animator* m_animator = nullptr;
    bool m_isEnableBackKeyOut = false;
    bool m_isNotBasicPanel = false;
    engine::Node* m_btnExit = nullptr;
    engine::Node* m_btnExitBackground = nullptr;

    // ---- looked up on creation ----
    widgets::Panel* panel = nullptr;
    std::string m_openAnimationName;

    UIPanelBasic() = default;
    UIPanelBasic(const UIPanelBasic& o) = default;

    engine::Animator* anim() const { return m_animator; }
    bool isEnableBackKeyOut() const { return m_isEnableBackKeyOut; }
    bool isNotBasicPanel() const { return m_isNotBasicPanel; }
    engine::Node* btnExitBackground() const { return m_btnExitBackground; }
    engine::Node* GetButtonExit() const { return m_btnExit; }

    // Refreshes / redraws the content.
    virtual void UpdateWindow() {}
    virtual void RepaintWindow() {}
    // With a close button or a background area this is a click on close (`remove` is not applied);
    // otherwise OnOut(remove). The back key calls Exit(false).
    virtual void Exit(bool remove);
    // Plays "Button00" and hides the screen. The close button and the background call it with themselves.
    virtual void onClickExit(engine::Node* sender);
    // Shows the screen when it is hidden.
    virtual void OnIn();
    // Hides the screen; with `remove` the current scene controller also unregisters and destroys it.
    virtual void OnOut(bool remove);
    virtual void Show() { OnIn(); }
    virtual void onAnimationEvent(int evt) {}
    virtual void onAnimationEvent(std::string_view evt) {}

    // False without an animator; otherwise whether layer 0 is in another state than the opening clip, or
    // still inside the opening clip.
    bool isPlayingAnimation() const;
    // Hides `focusObject`; when `selected`, puts it under `parent` at (x, y, 0) and shows it 0.05 s later.
    void SelectionFocus(engine::Node* focusObject, engine::Node* parent, bool selected, float x, float y);
    void PlaySound(std::string_view name);
    void PlaySoundLoop(std::string_view name);

    // Scroll-list items: `pool` holds every item made, `used` those of the current fill. Hands out the
    // first hidden item of the pool (the template itself for an empty pool, else a new copy), under the
    // template's parent at the origin, shown and named after the count of `used` ("00", "01", ...). The
    // caller appends it to `used`.
    template <class T>
    T* GetObjectOfMemPool(std::vector<T*>& pool, std::vector<T*>& used, T* itemTemplate);
    // Hides every item of the pool and empties `used`.
    template <class T>
    void ResetMemPoolsOfScrollIItem(std::vector<T*>& pool, std::vector<T*>& used);

  protected:
    // Derived screens call the base step first.
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

  private:
    engine::Routine ShowFocusLater(engine::Handle<engine::Node> focus);
};

// A screen with no behaviour beyond the base.
class UIPanelCheat : public UIPanelBasic {
    TZ_COMPONENT(UIPanelCheat)
};

// Points a component field at the copy when the component lies inside a cloned subtree.
template <class T>
void RemapComponent(const engine::CloneMap& map, T*& field) {
    if (!field) return;
    field = dynamic_cast<T*>(map.Remap(static_cast<engine::Component*>(field)));
}

std::string TwoDigitName(size_t n);

template <class T>
T* UIPanelBasic::GetObjectOfMemPool(std::vector<T*>& pool, std::vector<T*>& used, T* itemTemplate) {
    T* item = nullptr;
    for (T* candidate : pool)
        if (candidate && !candidate->GetNode()->ActiveSelf()) {
            item = candidate;
            break;
        }
    if (!item) {
        if (!itemTemplate) return nullptr;
        if (pool.empty()) {
            item = itemTemplate;
        } else {
            engine::Node* copy =
                GetWorld().Clone(*itemTemplate->GetNode(), itemTemplate->GetNode()->Parent());
            item = copy->GetComponent<T>();
            if (!item) return nullptr;
        }
        pool.push_back(item);
    }
    engine::Node* node = item->GetNode();
    if (itemTemplate) node->SetParent(itemTemplate->GetNode()->Parent(), false);
    node->SetLocalScale({1, 1, 1});
    node->SetLocalPosition({0, 0, 0});
    node->SetActive(true);
    node->SetName(TwoDigitName(used.size()));
    return item;
}

template <class T>
void UIPanelBasic::ResetMemPoolsOfScrollIItem(std::vector<T*>& pool, std::vector<T*>& used) {
    for (T* item : pool)
        if (item) item->GetNode()->SetActive(false);
    used.clear();
}
