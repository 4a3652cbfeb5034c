#pragma once
// Small helpers the account screens share: wiring a button to a member handler through the screen's
// handle (a button that outlives its screen then does nothing), showing an object only when its state
// differs, and the fixed notice of a busy back-end client.
#include <string_view>

#include "core/define/GameDefine.h"
#include "platform/engine/Node.h"

inline constexpr std::string_view kNetworkBusyNotice = "The network is busy. Please wait a moment.";

template <class T>
void WireClick(T& screen, engine::Node* button, void (T::*handler)(engine::Node*)) {
    if (!button) return;
    auto self = screen.template HandleAs<T>();
    GameDefine::Define::AddClickEventListener(button, [self, handler](engine::Node* sender) {
        if (T* s = self.Get()) (s->*handler)(sender);
    });
}

inline void SetShown(engine::Node* node, bool shown) {
    if (node && node->ActiveSelf() != shown) node->SetActive(shown);
}
