/*
 * Counts listener ids up from 1, since 0 marks a removed entry.
 */
#include "platform/widgets/Handlers.h"

namespace widgets::detail {

ListenerId NextListenerId() {
    static ListenerId next = 0;
    return ++next;
}

}  // namespace widgets::detail
