#pragma once
// The registry of a manager's transitions: one instance of each under its name.
#include "engine/transitions/core/ITransition.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine::transitions {

class TransitionManager;

class Transitions {
public:
    // Registers the seven transitions: "crossFade", "fadeToBlack", "slideLeftSplit",
    // "flipPlane", "pageTurn", "pageTurnV" and "ripple", in that order.
    Transitions();

    // Stores the instance under the name (case-sensitive) and appends the name to the order;
    // a manager registered already is handed to it.
    void registerTransition(const std::string& name, std::shared_ptr<core::ITransition> transition);
    // Keeps the manager and hands it to every registered transition, in order.
    void registerManager(TransitionManager* manager);

    // The instance stored under exactly this name; null when none is.
    core::ITransition* lookup(const std::string& name) const;
    const std::vector<std::string>& names() const { return names_; }
    TransitionManager* manager() const { return manager_; }

private:
    std::map<std::string, std::shared_ptr<core::ITransition>> byName_;
    std::vector<std::string> names_;
    TransitionManager* manager_ = nullptr;
};

} // namespace engine::transitions
