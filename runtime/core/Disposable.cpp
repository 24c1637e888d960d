#include "runtime/core/Disposable.h"

namespace runtime::core {

Disposable::~Disposable() { endRegistrations(); }

void Disposable::dispose() {
    if (disposed_) return;
    disposed_ = true;
    endRegistrations();
    onDispose();
}

void Disposable::addRegistration(Registration registration) {
    if (disposed_) {
        registration.end();
        return;
    }
    registrations_.push_back(std::move(registration));
}

void Disposable::endRegistrations() {
    // Taken out first: ending one may run code that registers or disposes again.
    std::vector<Registration> ending = std::move(registrations_);
    registrations_.clear();
    for (auto it = ending.rbegin(); it != ending.rend(); ++it) it->end();
}

} // namespace runtime::core
