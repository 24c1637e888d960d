/*
 * Builds the set of transitions a manager can play and finds them by name. The map holds the
 * instances, while the name list keeps the order of registration. The constructor fills both
 * before there is a manager; registerManager() later hands it to the instances stored so far, and
 * registerTransition() to those added afterwards.
 */
#include "engine/transitions/Transitions.h"

#include "engine/transitions/CrossFadeTransition.h"
#include "engine/transitions/FadeToBlackTransition.h"
#include "engine/transitions/FlipPlane3dTransition.h"
#include "engine/transitions/RippleTransition.h"
#include "engine/transitions/SlideLeftSplitTransition.h"
#include "engine/transitions/pageTurn/PageTurnHTransition.h"
#include "engine/transitions/pageTurn/PageTurnVTransition.h"

#include <stdexcept>

namespace engine::transitions {

Transitions::Transitions() {
    registerTransition("crossFade", std::make_shared<CrossFadeTransition>());
    registerTransition("fadeToBlack", std::make_shared<FadeToBlackTransition>());
    registerTransition("slideLeftSplit", std::make_shared<SlideLeftSplitTransition>());
    registerTransition("flipPlane", std::make_shared<FlipPlane3dTransition>());
    registerTransition("pageTurn", std::make_shared<pageTurn::PageTurnHTransition>());
    registerTransition("pageTurnV", std::make_shared<pageTurn::PageTurnVTransition>());
    registerTransition("ripple", std::make_shared<RippleTransition>());
}

void Transitions::registerTransition(const std::string& name, std::shared_ptr<core::ITransition> transition) {
    if (!transition) throw std::invalid_argument("Transitions.registerTransition: no transition for \"" + name + "\"");
    // Has to precede the move below, which leaves the pointer null.
    if (manager_) transition->setTransitionManager(manager_);
    byName_[name] = std::move(transition);
    names_.push_back(name);
}

void Transitions::registerManager(TransitionManager* manager) {
    manager_ = manager;
    // Each listed name was stored in the map first and none is erased, so indexing adds no empty
    // entry.
    for (auto& name : names_) byName_[name]->setTransitionManager(manager);
}

core::ITransition* Transitions::lookup(const std::string& name) const {
    auto it = byName_.find(name);
    // The caller gets no ownership; the pointer holds while the instance stays registered.
    return it == byName_.end() ? nullptr : it->second.get();
}

} // namespace engine::transitions
