/*
 * Looks up the receiver anew for each event; a target that is set but is no DragReceiver gives
 * null, without falling back to the scroll view.
 */
#include "platform/widgets/DragForwarder.h"

#include "platform/engine/Node.h"
#include "platform/widgets/ScrollView.h"

namespace widgets {

DragReceiver* DragForwarder::Target() const {
    if (engine::Component* c = target.Get()) return dynamic_cast<DragReceiver*>(c);
    return GetNode() ? GetNode()->GetComponentInParent<ScrollView>() : nullptr;
}

}  // namespace widgets
