/*
 * Identifies one registration by type, listener and phase, and undoes it through the interface
 * that made it.
 */
#include "gameapi/ListenerContainer.h"

#include "gameapi/PLGameAPI.h"

namespace gameapi {

bool ListenerContainer::equals(const std::string& type, const ApiListener& listener, bool useCapture) const {
    return type_ == type && listener_ == listener && useCapture_ == useCapture;
}

void ListenerContainer::dispose() {
    if (target_ && target_->hasEventListener(type_)) target_->removeSuperListener(type_, listener_, useCapture_);
    type_.clear();
    listener_.reset();
    useCapture_ = false;
    // With no target left, a second `dispose()` removes nothing.
    target_ = nullptr;
}

} // namespace gameapi
