#include "runtime/core/Deferred.h"

#include <vector>

namespace runtime::core {
namespace {
std::vector<std::shared_ptr<void>>& pending() {
    static auto* p = new std::vector<std::shared_ptr<void>>();
    return *p;
}
} // namespace

void Deferred::keep(std::shared_ptr<void> object) {
    if (object) pending().push_back(std::move(object));
}

void Deferred::drain() {
    // Destructors may drop further objects; repeat until nothing is left.
    while (!pending().empty()) {
        auto batch = std::move(pending());
        pending().clear();
        batch.clear();
    }
}

} // namespace runtime::core
